#pragma once

#include "RoomReader.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

class QThreadPool;

// The import of one uploaded hand-history file: decoded once, read by its room's reader into
// hand records, each hand rebuilt with the rules engine, every decision of the file's own player
// judged by the strategy, and the session and error documents written from the rebuilt hands.
namespace ImportPipeline {

struct Outcome
{
    QByteArray sessionDocument; // the session document (XML, uncompressed); empty when no hand was imported
    QByteArray errorDocument;   // the error document (XML, uncompressed), always written (may list no error)
    int handsFound = 0;         // hand headers met in the file
    int handsImported = 0;
    QString refusal; // non-empty: the whole file is refused (not a hand history, summary only, other game, too
                     // many hands); the error document says why
};

// Reads, rebuilds and evaluates every hand of one uploaded file (already decompressed). `workers` evaluates hands in
// parallel; `progress(done, total)` is called from any thread as hands are done; `cancelled` is polled between hands.
Outcome run(const QByteArray &file, QThreadPool &workers, const std::function<void(int done, int total)> &progress,
            const std::atomic_bool &cancelled);

constexpr int MaxHandsPerFile = 100000;

// The first steps of run(), for tools that look at files without judging them: the file decoded
// and read by its room's reader (`room` its name, empty when no reader knows the file). A file
// with more than MaxHandsPerFile hands is refused as a whole.
RoomReading readFile(const QByteArray &file, QString *room = nullptr);

} // namespace ImportPipeline
