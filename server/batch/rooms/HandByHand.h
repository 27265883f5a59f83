#pragma once

#include "RoomReader.h"

#include <QRegularExpression>

#include <functional>
#include <memory>

// The reading of a format whose hands each start with a header line and are read line by line:
// the hands are cut at their headers, each one's lines go to a parser of its own, and a hand
// whose line does not read is refused while the next hand reads on.
namespace HandByHand {

// One hand's lines after its header, in order.
class HandLines
{
public:
    virtual ~HandLines() = default;
    // False with the one-line reason when the line refuses the hand; no more lines come then.
    virtual bool line(const QString &text, QString *reason) = 0;
    // After the hand's last line: false with the reason when the hand is not whole.
    virtual bool finish(QString *reason) = 0;
};

// The lines of a hand whose header is read first: startAt makes one on each hand it finds.
class HeaderedHandLines : public HandLines
{
public:
    explicit HeaderedHandLines(ImportedHand &hand)
        : m_hand(hand)
    {
    }

    // False with the one-line reason when the header refuses the hand.
    virtual bool header(const QRegularExpressionMatch &match, QString *reason) = 0;

protected:
    ImportedHand &m_hand;
};

struct Format
{
    // Marks of a hand's start that a room may write straight after the last line before.
    QStringList runOnStarts;
    // A parser for the hand when the line is a hand's header (null when it is none); may set a
    // reason, which refuses the hand at once.
    std::function<std::unique_ptr<HandLines>(const QString &line, ImportedHand &hand, QString *reason)> start;
    // Whether a line outside every hand marks a tournament summary (none for a format that has none).
    std::function<bool(const QString &line)> isSummary;
};

RoomReading read(const QString &text, const Format &format);

// A Format's start for the hands that open with a line `header` matches: a Parser (a
// HeaderedHandLines) is made on the hand and what the file holds for all its hands, `shared`,
// and given the match first.
template <class Parser, class... Shared>
std::function<std::unique_ptr<HandLines>(const QString &, ImportedHand &, QString *)>
startAt(const QRegularExpression &header, Shared... shared)
{
    return
        [&header, shared...](const QString &line, ImportedHand &hand, QString *reason) -> std::unique_ptr<HandLines> {
            const QRegularExpressionMatch match = header.match(line);
            if (!match.hasMatch())
                return nullptr;
            auto parser = std::make_unique<Parser>(hand, shared...);
            parser->header(match, reason);
            return parser;
        };
}

} // namespace HandByHand
