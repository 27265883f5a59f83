#include "ImportPipeline.h"

#include "HandEvaluation.h"
#include "HandRebuilder.h"
#include "RoomReaders.h"
#include "SessionWriter.h"
#include "TextDecoding.h"

#include <QMutex>
#include <QRunnable>
#include <QThreadPool>
#include <QWaitCondition>

#include <memory>

namespace {

QString messageFor(const QString &label, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(label, reason);
}

// The hands of one file, shared by the tasks that judge them. A task claims the next hand not
// yet taken, so that the thread that runs the import works too and no hand waits for a pool
// that is busy (or is the very pool the import runs on); a task that finds every hand taken
// leaves at once, touching nothing but this.
struct SharedHands
{
    QVector<ImportedHand> hands;
    QVector<QByteArray> elements; // by hand, empty when left out
    QVector<QString> reasons;     // by hand, empty when imported
    std::atomic_int next{0};
    int done = 0;
    QMutex mutex;
    QWaitCondition allDone;
};

void judge(SharedHands &shared, int index, const std::function<void(int, int)> &progress,
           const std::atomic_bool &cancelled)
{
    const ImportedHand &imported = shared.hands.at(index);
    QByteArray element;
    QString reason;
    if (cancelled) {
        reason = QStringLiteral("the import was cancelled");
    } else {
        RebuiltHand rebuilt;
        if (HandRebuilder::rebuild(imported, rebuilt, reason) && HandEvaluation::evaluate(rebuilt, reason))
            element = SessionWriter::handElement(rebuilt);
    }
    int done = 0;
    const int total = shared.hands.size();
    {
        QMutexLocker lock(&shared.mutex);
        shared.elements[index] = element;
        shared.reasons[index] = element.isEmpty() ? reason : QString();
        done = ++shared.done;
        if (done == total)
            shared.allDone.wakeAll();
    }
    if (progress)
        progress(done, total);
}

// Judges hands until none is left to claim.
void judgeClaimed(SharedHands &shared, const std::function<void(int, int)> &progress, const std::atomic_bool &cancelled)
{
    for (int index; (index = shared.next++) < shared.hands.size();)
        judge(shared, index, progress, cancelled);
}

} // namespace

namespace ImportPipeline {

RoomReading readFile(const QByteArray &file, QString *room)
{
    const TextDecoding::Decoded decoded = TextDecoding::decode(file);
    RoomReading reading = RoomReaders::standard().read(decoded.text, room);
    if (reading.handsFound > MaxHandsPerFile) {
        reading.fileRefusal = QStringLiteral("the file holds %1 hands, more than the %2 one import takes")
                                  .arg(reading.handsFound)
                                  .arg(MaxHandsPerFile);
        reading.hands.clear();
        reading.refusals.clear();
    }
    return reading;
}

Outcome run(const QByteArray &file, QThreadPool &workers, const std::function<void(int done, int total)> &progress,
            const std::atomic_bool &cancelled)
{
    // 1. Decoded and read: a file refused as a whole says why and ends here.
    Outcome outcome;
    QString room;
    RoomReading reading = readFile(file, &room);
    outcome.handsFound = reading.handsFound;
    QVector<SessionWriter::Error> errors;
    if (!reading.fileRefusal.isEmpty()) {
        outcome.refusal = reading.fileRefusal;
        errors.append({QString(), reading.fileRefusal});
        outcome.errorDocument = SessionWriter::errorDocument(errors);
        return outcome;
    }
    for (const HandRefusal &refusal : reading.refusals)
        errors.append({refusal.hand, messageFor(QStringLiteral("%1 hand %2").arg(room, refusal.hand), refusal.reason)});

    // 2. Each hand rebuilt, judged and written by one task of the pool; this thread helps.
    auto shared = std::make_shared<SharedHands>();
    shared->hands = std::move(reading.hands);
    const int total = shared->hands.size();
    shared->elements.resize(total);
    shared->reasons.resize(total);
    for (int t = 0; t < total; ++t) {
        workers.start(QRunnable::create([shared, progress, &cancelled]() {
            // Only a claimed hand may touch the caller's state: it waits for every claimed hand.
            const int index = shared->next++;
            if (index < shared->hands.size())
                judge(*shared, index, progress, cancelled);
        }));
    }
    judgeClaimed(*shared, progress, cancelled);
    {
        QMutexLocker lock(&shared->mutex);
        while (shared->done < total)
            shared->allDone.wait(&shared->mutex);
    }

    // 3. The documents, hands in file order; a cancelled import says so once, for the file.
    QVector<QByteArray> elements;
    for (int i = 0; i < total; ++i) {
        if (!shared->elements.at(i).isEmpty())
            elements.append(shared->elements.at(i));
        else if (!cancelled)
            errors.append({shared->hands.at(i).number, messageFor(shared->hands.at(i).label(), shared->reasons.at(i))});
    }
    outcome.handsImported = elements.size();
    if (!elements.isEmpty())
        outcome.sessionDocument = SessionWriter::sessionDocument(elements);
    if (cancelled) {
        outcome.refusal = QStringLiteral("the import was cancelled");
        errors.append({QString(), outcome.refusal});
    }
    outcome.errorDocument = SessionWriter::errorDocument(errors);
    return outcome;
}

} // namespace ImportPipeline
