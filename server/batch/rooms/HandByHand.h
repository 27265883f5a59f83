#pragma once

#include "RoomReader.h"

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

struct Format
{
    // Marks of a hand's start that a room may write straight after the last line before.
    QStringList runOnStarts;
    // A parser for the hand when the line is a hand's header (null when it is none); may set a
    // reason, which refuses the hand at once.
    std::function<std::unique_ptr<HandLines>(const QString &line, ImportedHand &hand, QString *reason)> start;
    // Whether a line outside every hand marks a tournament summary.
    std::function<bool(const QString &line)> isSummary;
};

RoomReading read(const QString &text, const Format &format);

} // namespace HandByHand
