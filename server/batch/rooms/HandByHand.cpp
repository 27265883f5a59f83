/*
 * Walks the lines once, and every header that format.start accepts ends as exactly one entry, in
 * hands or in refusals.
 */
#include "HandByHand.h"

#include "ReaderText.h"

namespace HandByHand {

RoomReading read(const QString &text, const Format &format)
{
    RoomReading reading;
    const QStringList lines = ReaderText::linesOf(text, format.runOnStarts);
    std::unique_ptr<ImportedHand> hand; // the hand the parser fills, while inside one
    std::unique_ptr<HandLines> parser;
    QString reason;
    bool summaryFile = false;
    const auto close = [&]() {
        if (!parser)
            return;
        // An earlier refusal skips finish, so the first reason stands; the reason text, not the
        // returned bool, decides.
        if (reason.isEmpty())
            parser->finish(&reason);
        if (reason.isEmpty())
            reading.hands.append(*hand);
        else
            reading.refusals.append({hand->number, reason});
        parser.reset();
        hand.reset();
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty())
            continue;
        auto next = std::make_unique<ImportedHand>();
        QString nextReason;
        std::unique_ptr<HandLines> started = format.start(line, *next, &nextReason);
        if (started) {
            close();
            ++reading.handsFound;
            // Parsers may refer to their hand: moving the pointer keeps its address, and close()
            // has already dropped the previous parser.
            hand = std::move(next);
            hand->firstLine = i + 1;
            reason = nextReason;
            parser = std::move(started);
            continue;
        }
        // Once a first header is met a parser is always set, so summary marks count only ahead of
        // it.
        if (!parser) {
            summaryFile = summaryFile || (format.isSummary && format.isSummary(line));
            continue;
        }
        if (reason.isEmpty())
            parser->line(line, &reason);
    }
    // No header follows the last hand to close it.
    close();
    reading.fileRefusal = ReaderText::fileRefusal(reading, summaryFile);
    return reading;
}

} // namespace HandByHand
