/*
 * Runs the hand history import from file bytes to its two XML documents, the session and the
 * errors, and reads both back to check them. Small helpers run the pipeline on a pool of three
 * threads, parse the error entries and flatten a session's judgements into one list. The broadest
 * test rebuilds and judges each hand a second time, directly, and compares it field by field with
 * the hand that came back through readSession. The others alter the input, the cancel flag or the
 * size of the pool and check counts, reasons and judgements. Each test runs its own import, so
 * none relies on another having gone before.
 */
#include "HandEvaluation.h"
#include "HandRebuilder.h"
#include "ImportPipeline.h"
#include "SessionReader.h"
#include "ShowDown.h"
#include "Winners.h"

#include <QFile>
#include <QThreadPool>
#include <QXmlStreamReader>
#include <QtTest>

#include <mutex>

namespace {

// Test data is looked up under TEST_DATA_DIR, a string literal the build has to define. A missing
// file ends the whole program through qFatal, so callers, the _data functions among them, need not
// check for an empty result.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/hands/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The common way into the import for these tests. It returns when the run is over; progress, if
// given, gets one entry for each report, added to what it already holds.
ImportPipeline::Outcome runPipeline(const QByteArray &file, QVector<std::pair<int, int>> *progress = nullptr,
                                    bool cancel = false)
{
    QThreadPool workers;
    // More than one thread, so hands can be judged side by side and a result that depended on
    // their order could show up.
    workers.setMaxThreadCount(3);
    std::mutex mutex;
    // Set before the run begins, so a cancelled run is cancelled from its first hand and the
    // outcome does not hang on timing.
    const std::atomic_bool cancelled{cancel};
    return ImportPipeline::run(
        file, workers,
        [&](int done, int total) {
            // Reports may come from several workers at once, and appending to the vector is not
            // thread-safe.
            const std::lock_guard<std::mutex> lock(mutex);
            if (progress)
                progress->append({done, total});
        },
        cancelled);
}

struct ErrorEntry
{
    // The id of the hand the entry is about; empty when the entry is about the whole file.
    QString hand;
    QString message;
};

// The error document as the client's import database reads it.
QVector<ErrorEntry> readErrors(const QByteArray &document, bool *valid)
{
    QVector<ErrorEntry> errors;
    QXmlStreamReader xml(document);
    *valid = xml.readNextStartElement() && xml.name() == QLatin1String("errors");
    // Each child of the root counts as one entry, whatever its name. The loop inside then reads
    // that child's own children until its end tag.
    while (*valid && xml.readNextStartElement()) {
        ErrorEntry entry;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("hand")) {
                entry.hand = xml.attributes().value(QLatin1String("id")).toString();
                // Only the attribute has been read so far. Without the skip, the next
                // readNextStartElement would meet the end of this element, return false and end
                // the entry before its message.
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("message")) {
                // Reads on to the element's end tag by itself, so no skip is needed here.
                entry.message = xml.readElementText();
            } else {
                xml.skipCurrentElement();
            }
        }
        errors.append(entry);
    }
    *valid = *valid && !xml.hasError();
    return errors;
}

// The size the root element declares, which tests compare with the number of hands or errors. A
// document with no root gives -1, so it cannot be taken for a size of 0; a root without the
// attribute gives 0.
int sizeAttribute(const QByteArray &document)
{
    QXmlStreamReader xml(document);
    return xml.readNextStartElement() ? xml.attributes().value(QLatin1String("size")).toInt() : -1;
}

// Every judgement the session document carries, in hand order: seat, street, move and record.
struct Judged
{
    // The seat index, not the player: players are separate objects in each session read, so
    // pointers could not be compared between two of them.
    int seat;
    // Counted from 0, before the flop, so 1 is the flop.
    int street;
    // A MoveCode value.
    int move;
    // The full record, so that comparing two judgements compares all their slots.
    EvalResult record;
};
QVector<Judged> judgements(const SessionDocument &session)
{
    QVector<Judged> out;
    // Hands, streets and actions are taken in their stored order, so two sessions with the same
    // play give lists that match index by index.
    for (const SessionHand &entry : session.hands) {
        for (int s = 0; s < 4; ++s) {
            const PokerRound *street = entry.hand->street(s);
            // A street the hand did not reach is null and counts as one with no actions.
            for (const BettingAction *action : street ? street->bettingActions() : QVector<BettingAction *>()) {
                EvalResult record;
                // evaluation returns false for an action without a judgement; such actions are
                // left out, so the list can be shorter than the play.
                if (action->evaluation(record))
                    out.append({entry.hand->seatIndexOf(action->player()), s, action->move(), record});
            }
        }
    }
    return out;
}

} // namespace

// The _data slots supply the rows for the tests they are named after. There are no members and no
// set-up slot: whatever a test needs it makes itself.
class ImportPipelineTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTripsThroughTheSessionReader_data();
    void roundTripsThroughTheSessionReader();
    void judgesOnlyWhatThePlayerCouldSee_data();
    void judgesOnlyWhatThePlayerCouldSee();
    void judgesAFoldWhereCheckingWasFreeAsAFold();
    void listsTheHandsLeftOut();
    void refusesAWholeFileWithItsReason_data();
    void refusesAWholeFileWithItsReason();
    void reportsProgressAndStopsWhenCancelled();
    void runsOnAPoolWithNoThreadToSpare();
};

void ImportPipelineTest::roundTripsThroughTheSessionReader_data()
{
    QTest::addColumn<QString>("file");
    // The number of hands in the file. The test wants this many found and just as many imported,
    // so each of these files must import without a hand left out.
    QTest::addColumn<int>("hands");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("currency");

    QTest::newRow("cash") << "pokerstars/cash.txt" << 2 << "PokerStars"
                          << "USD";
    QTest::newRow("side pots") << "pokerstars/allin-side-pots.txt" << 1 << "PokerStars"
                               << "USD";
    QTest::newRow("tournament") << "pokerstars/tournament.txt" << 1 << "PokerStars"
                                << "TC";
    QTest::newRow("own export") << "pokerbrivel/training.txt" << 2 << "PokerBrivel"
                                << "USD";
    QTest::newRow("folds where checking was free") << "pokerstars/free-folds.txt" << 2 << "PokerStars"
                                                   << "USD";
    // Big blinds all-in for less than a full blind, called for the all-in amount as rooms write it.
    QTest::newRow("short all-in blind called") << "bovada/short-blind.txt" << 1 << "Bovada"
                                               << "TC";
    QTest::newRow("short all-in blind after antes") << "winamax/tournament.txt" << 2 << "Winamax"
                                                    << "TC";
}

void ImportPipelineTest::roundTripsThroughTheSessionReader()
{
    QFETCH(QString, file);
    QFETCH(int, hands);
    const QByteArray bytes = fixture(file);
    const ImportPipeline::Outcome outcome = runPipeline(bytes);
    QVERIFY(outcome.refusal.isEmpty());
    QCOMPARE(outcome.handsFound, hands);
    QCOMPARE(outcome.handsImported, hands);
    QCOMPARE(sizeAttribute(outcome.sessionDocument), hands);
    bool valid = false;
    // A clean import still yields a well-formed error document, one with no entries.
    QVERIFY(readErrors(outcome.errorDocument, &valid).isEmpty());
    QVERIFY(valid);

    const SessionDocument session = readSession(outcome.sessionDocument);
    QVERIFY2(session.isValid(), qPrintable(session.error));
    QCOMPARE(int(session.hands.size()), hands);
    // The same bytes read once more, to have the hands as the file tells them. Hand h here is
    // compared with hand h of the session, so the import must keep the file's order even though
    // several threads judge.
    const RoomReading reading = ImportPipeline::readFile(bytes);
    for (int h = 0; h < hands; ++h) {
        // What came back is the hand the rebuilder made of the file, judged the same way.
        RebuiltHand expected;
        QString reason;
        // Rebuilding comes first, as evaluate adds its judgements to the rebuilt hand. Both are
        // the steps the import should have taken, so expected holds what the document must give
        // back.
        QVERIFY(HandRebuilder::rebuild(reading.hands.at(h), expected, reason));
        QVERIFY(HandEvaluation::evaluate(expected, reason));
        const SessionHand &got = session.hands.at(std::size_t(h));
        const PokerHandNL &hand = *got.hand;
        QCOMPARE(hand.handId(), reading.hands.at(h).number);
        QTEST(got.info.origin, "origin");
        QTEST(got.info.currency, "currency");
        QCOMPARE(got.info.tableSize, expected.tableSize);
        // Date and time are compared apart, so what counts is the clock reading in the file and
        // not the time zone attached to it.
        QCOMPARE(got.info.dateTime.date(), reading.hands.at(h).startTime.date());
        QCOMPARE(got.info.dateTime.time(), reading.hands.at(h).startTime.time());
        QCOMPARE(hand.smallBlind(), expected.hand->smallBlind());
        QCOMPARE(hand.bigBlind(), expected.hand->bigBlind());
        QCOMPARE(hand.ante(), expected.hand->ante());
        // The two buttons are different player objects; their seat indexes are what can be equal.
        QCOMPARE(hand.seatIndexOf(hand.button()), expected.hand->seatIndexOf(expected.hand->button()));
        QCOMPARE(hand.seats().size(), MaxSeats);
        for (int seat = 0; seat < MaxSeats; ++seat) {
            // value gives null past the end of the list, so the rebuilt hand may hold fewer seats
            // than MaxSeats. The hand read back must hold them all, with null for an empty one.
            const PokerPlayer *want = expected.hand->seats().value(seat);
            const PokerPlayer *have = hand.seats().at(seat);
            QCOMPARE(bool(have), bool(want));
            if (!want)
                continue;
            QCOMPARE(have->name(), want->name());
            QCOMPARE(have->stake(), want->stake());
            QCOMPARE(hand.anteOf(have), expected.hand->anteOf(want));
            QCOMPARE(hand.blindsOf(have), expected.hand->blindsOf(want));
            QCOMPARE(hand.winners()->winningsOf(have), expected.hand->winners()->winningsOf(want));
            // Cards: the ones the file shows, and none it does not.
            const QList<Card *> cards = hand.holeCards(have);
            const QList<Card *> wanted = expected.hand->holeCards(want);
            // The rebuilt hand says whose cards the file showed. For any other player the session
            // must hold no cards at all, not even a placeholder.
            if (expected.cardsKnown.contains(want)) {
                QCOMPARE(cards.size(), 2);
                QCOMPARE(cards.at(0)->code(), wanted.at(0)->code());
                QCOMPARE(cards.at(1)->code(), wanted.at(1)->code());
            } else {
                QVERIFY(cards.isEmpty());
            }
        }
        // Boards are compared by card code and in order, since the card objects belong to
        // different hands.
        QList<CardCode> board;
        for (const Card *card : hand.boardCards())
            board.append(card->code());
        QList<CardCode> wantedBoard;
        for (const Card *card : expected.hand->boardCards())
            wantedBoard.append(card->code());
        QCOMPARE(board, wantedBoard);
        for (int s = 0; s < 4; ++s) {
            // Both hands must have reached the same streets; past this check, a street present in
            // one is present in the other.
            QCOMPARE(bool(hand.street(s)), bool(expected.hand->street(s)));
            if (!hand.street(s))
                continue;
            const QVector<BettingAction *> &got = hand.street(s)->bettingActions();
            const QVector<BettingAction *> &want = expected.hand->street(s)->bettingActions();
            // Checked before the loop, which uses one index for both lists.
            QCOMPARE(got.size(), want.size());
            for (int a = 0; a < want.size(); ++a) {
                QCOMPARE(got.at(a)->player()->name(), want.at(a)->player()->name());
                QCOMPARE(got.at(a)->move(), want.at(a)->move());
                QCOMPARE(got.at(a)->amount(), want.at(a)->amount());
                // A payback's added chips are the reader's to fill (the amount is what counts).
                if (want.at(a)->move() != MoveCode::Payback)
                    QCOMPARE(got.at(a)->added(), want.at(a)->added());
                EvalResult gotRecord;
                EvalResult wantRecord;
                // The calls return whether the action is judged and fill the records on the way,
                // so the next comparison relies on this line having run. For an action that is not
                // judged both records keep their starting values and compare equal.
                QCOMPARE(got.at(a)->evaluation(gotRecord), want.at(a)->evaluation(wantRecord));
                // The flag the document cannot carry as the reader wants it aside, every slot.
                wantRecord.setInteger(HandEvaluation::Slot::SituationFlag, 0);
                QCOMPARE(gotRecord, wantRecord);
                // Judged: exactly the file's own player's moves.
                QCOMPARE(got.at(a)->evaluation(gotRecord), got.at(a)->player()->name() == reading.hands.at(h).hero
                                                               && got.at(a)->move() != MoveCode::Payback);
            }
        }
        // A hand that ended without a showdown has none on either side; the ranks are counted only
        // where there is one.
        QCOMPARE(bool(hand.showDown()), bool(expected.hand->showDown()));
        if (hand.showDown())
            QCOMPARE(hand.showDown()->ranks().size(), expected.hand->showDown()->ranks().size());
    }
    // Judgements are verdicts: no negative chances or errors, a balance type the stores know.
    for (const Judged &judged : judgements(session)) {
        QVERIFY(judged.record.real(0) >= 0 && judged.record.real(1) >= 0);
        QVERIFY(judged.record.integer(HandEvaluation::Slot::BalanceType) >= 0
                && judged.record.integer(HandEvaluation::Slot::BalanceType) <= 2);
        // Slot 63 holds the error of the move, the same slot the test for free folds reads.
        QVERIFY(judged.record.real(63) >= 0);
    }
}

void ImportPipelineTest::judgesOnlyWhatThePlayerCouldSee_data()
{
    QTest::addColumn<QString>("file");
    // from and to are pairs by index: each text in from is replaced by the one at the same place
    // in to.
    QTest::addColumn<QByteArrayList>("from");
    QTest::addColumn<QByteArrayList>("to");

    // The cards stand twice in the file, in the line where they are shown and in the summary. Both
    // are changed together, so that the hand does not contradict itself.
    QTest::newRow("the river caller's cards")
        << "pokerstars/cash.txt" << QByteArrayList{"Bram: shows [Qh Kh]", "showed [Qh Kh]"}
        << QByteArrayList{"Bram: shows [Ad 4d]", "showed [Ad 4d]"};
    QTest::newRow("both all-in players' cards")
        << "pokerstars/allin-side-pots.txt"
        << QByteArrayList{"Fanny: shows [Ac As]", "Emil: shows [Jc Jd]", "showed [Ac As]", "showed [Jc Jd]"}
        << QByteArrayList{"Fanny: shows [4c 5c]", "Emil: shows [Kc Ks]", "showed [4c 5c]", "showed [Kc Ks]"};
}

// Imports a file twice, the second time with other players' cards changed. Those cards came to
// light after the moves were made, so each judgement must come out the same; one that differs has
// drawn on cards the player could not see.
void ImportPipelineTest::judgesOnlyWhatThePlayerCouldSee()
{
    QFETCH(QString, file);
    QFETCH(QByteArrayList, from);
    QFETCH(QByteArrayList, to);
    const QByteArray original = fixture(file);
    QByteArray changed = original;
    for (int i = 0; i < from.size(); ++i) {
        // Makes sure the change takes hold. If a fixture were edited and the text no longer found,
        // the test would compare a file with itself and pass.
        QVERIFY(changed.contains(from.at(i)));
        changed.replace(from.at(i), to.at(i));
    }
    const SessionDocument before = readSession(runPipeline(original).sessionDocument);
    const SessionDocument after = readSession(runPipeline(changed).sessionDocument);
    QVERIFY(before.isValid() && after.isValid());
    const QVector<Judged> a = judgements(before);
    const QVector<Judged> b = judgements(after);
    // With no judgements the loop below would check nothing and still pass.
    QVERIFY(!a.isEmpty());
    QCOMPARE(b.size(), a.size());
    for (int i = 0; i < a.size(); ++i) {
        QCOMPARE(b.at(i).seat, a.at(i).seat);
        QCOMPARE(b.at(i).street, a.at(i).street);
        QCOMPARE(b.at(i).record, a.at(i).record);
    }
}

void ImportPipelineTest::judgesAFoldWhereCheckingWasFreeAsAFold()
{
    // Hero folds a set on the flop where he could check: the fold gives up the pot, so its error
    // is at least what the check was worth. Judged as a check, it passed as no error at all.
    const ImportPipeline::Outcome outcome = runPipeline(fixture(QStringLiteral("pokerstars/free-folds.txt")));
    QCOMPARE(outcome.handsImported, 2);
    const SessionDocument session = readSession(outcome.sessionDocument);
    QVERIFY2(session.isValid(), qPrintable(session.error));
    const PokerHandNL &hand = *session.hands.at(1).hand;
    // Stays -1 if nobody is called Hero, and then the seat comparison below fails, as no seat has
    // that index.
    int hero = -1;
    for (const PokerPlayer *player : hand.seats())
        hero = player && player->name() == QLatin1String("Hero") ? hand.seatIndexOf(player) : hero;
    int folds = 0;
    // Goes over the judgements of both hands and picks out the folds; the count at the end
    // requires exactly one.
    for (const Judged &judged : judgements(session)) {
        if (judged.move != MoveCode::Fold)
            continue;
        ++folds;
        QCOMPARE(judged.seat, hero);
        QCOMPARE(judged.street, 1);
        const double check = judged.record.real(16); // the value of checking (a call of nothing)
        const double error = judged.record.real(63);
        QVERIFY2(check > 0, qPrintable(QString::number(check)));
        // The small allowance is for rounding: with a check worth 0.5, an error of 0.49995 passes
        // and one of 0.4998 does not.
        QVERIFY2(error >= check - 1e-4, qPrintable(QStringLiteral("error %1, check %2").arg(error).arg(check)));
        QVERIFY(judged.record.real(64) > 0);
        QCOMPARE(judged.record.integer(HandEvaluation::Slot::BalanceType), 0);
    }
    // Without this, a fold that was not judged, or judged as another move, would skip every check
    // in the loop unnoticed.
    QCOMPARE(folds, 1);
}

void ImportPipelineTest::listsTheHandsLeftOut()
{
    // The first hand broken, the second fine: one imported, one listed with its reason.
    QByteArray bytes = fixture(QStringLiteral("pokerstars/cash.txt"));
    // A call of 0.25 where 0.20 is due makes the first hand impossible to rebuild, while the
    // second stays as it was.
    bytes.replace("Dario: calls $0.20", "Dario: calls $0.25");
    const ImportPipeline::Outcome outcome = runPipeline(bytes);
    QVERIFY(outcome.refusal.isEmpty());
    QCOMPARE(outcome.handsFound, 2);
    QCOMPARE(outcome.handsImported, 1);
    QCOMPARE(sizeAttribute(outcome.sessionDocument), 1);
    const SessionDocument session = readSession(outcome.sessionDocument);
    QVERIFY(session.isValid());
    // The hand that was left out leaves no gap: the second hand of the file is the first of the
    // session.
    QCOMPARE(session.hands.front().hand->handId(), QStringLiteral("200000000002"));
    bool valid = false;
    const QVector<ErrorEntry> errors = readErrors(outcome.errorDocument, &valid);
    QVERIFY(valid);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().hand, QStringLiteral("200000000001"));
    // The message names the room, hand, player, amount and street, so a person can find the line
    // in the file. Amounts are written without trailing zeros, so 0.20 reads 0.2.
    QCOMPARE(errors.first().message,
             QStringLiteral("PokerStars hand 200000000001: Dario's call of 0.25 before the flop "
                            "does not fit (the call is 0.2)"));
    QCOMPARE(sizeAttribute(outcome.errorDocument), 1);
}

void ImportPipelineTest::refusesAWholeFileWithItsReason_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("found");
    // A part of the refusal, not the whole of it: the test looks for it inside the text.
    QTest::addColumn<QString>("reason");

    QTest::newRow("empty") << QByteArray() << 0 << "the file is empty";
    QTest::newRow("no room's") << QByteArray("<html><body>results</body></html>") << 0 << "not a hand history";
    QTest::newRow("summary only") << fixture("pokerstars/summary.txt") << 0 << "tournament summary";
    // Hands are counted as found even when the file is refused, so found is 1 here though nothing
    // is imported.
    QTest::newRow("another game") << fixture("pokerstars/omaha.txt") << 1 << "Omaha Pot Limit";
    QByteArray many;
    // The loop includes the limit itself, so it makes one hand too many: with i from 0 to 100000
    // there are 100001. Each is just a start and an end with a client line between, enough to be
    // counted.
    for (int i = 0; i <= ImportPipeline::MaxHandsPerFile; ++i)
        many += "GameStart\nPokerClient: ExportFormat\nGameEnd\n";
    QTest::newRow("too many hands") << many << ImportPipeline::MaxHandsPerFile + 1 << "more than the 100000";
}

void ImportPipelineTest::refusesAWholeFileWithItsReason()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    const ImportPipeline::Outcome outcome = runPipeline(file);
    QVERIFY2(outcome.refusal.contains(reason), qPrintable(outcome.refusal));
    QTEST(outcome.handsFound, "found");
    QCOMPARE(outcome.handsImported, 0);
    // A refused file gives no session document at all, not one with no hands in it.
    QVERIFY(outcome.sessionDocument.isEmpty());
    bool valid = false;
    const QVector<ErrorEntry> errors = readErrors(outcome.errorDocument, &valid);
    QVERIFY(valid);
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().hand.isEmpty()); // about the whole file
    // The refusal reaches the person through the error document, so the text must be the same in
    // both.
    QCOMPARE(errors.first().message, outcome.refusal);
}

void ImportPipelineTest::reportsProgressAndStopsWhenCancelled()
{
    const QByteArray bytes = fixture(QStringLiteral("pokerbrivel/training.txt"));
    QVector<std::pair<int, int>> progress;
    const ImportPipeline::Outcome done = runPipeline(bytes, &progress);
    QCOMPARE(done.handsImported, 2);
    // Workers can deliver their reports in any order; sorted, they can be compared with a fixed
    // list.
    std::sort(progress.begin(), progress.end());
    // The extra brackets keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(progress, (QVector<std::pair<int, int>>{{1, 2}, {2, 2}}));

    // runPipeline appends, so the reports of the first run have to go.
    progress.clear();
    const ImportPipeline::Outcome cancelled = runPipeline(bytes, &progress, true);
    QCOMPARE(cancelled.handsFound, 2);
    QCOMPARE(cancelled.handsImported, 0);
    QVERIFY(cancelled.sessionDocument.isEmpty());
    // A cancelled run gives its reason in the same field as a refused file, so a caller has one
    // place to look.
    QVERIFY(!cancelled.refusal.isEmpty());
    QCOMPARE(progress.size(), 2); // every hand is accounted for, none judged
    bool valid = false;
    const QVector<ErrorEntry> errors = readErrors(cancelled.errorDocument, &valid);
    QVERIFY(valid);
    QCOMPARE(errors.size(), 1); // said once, for the file
    QVERIFY(errors.first().hand.isEmpty());
    QCOMPARE(errors.first().message, cancelled.refusal);
}

void ImportPipelineTest::runsOnAPoolWithNoThreadToSpare()
{
    // The import runs as the only task a one-thread pool can run, and hands that pool its hands:
    // the calling thread judges them itself rather than wait for a thread that never comes.
    QThreadPool workers;
    workers.setMaxThreadCount(1);
    const QByteArray bytes = fixture(QStringLiteral("pokerstars/cash.txt"));
    // The flag, the bytes, the pool and the outcome are captured by reference in the task, so they
    // must stay alive until waitForDone returns.
    const std::atomic_bool cancelled{false};
    ImportPipeline::Outcome outcome;
    workers.start(QRunnable::create(
        [&]() { outcome = ImportPipeline::run(bytes, workers, std::function<void(int, int)>(), cancelled); }));
    // Waits with no time limit, so an import that blocked on its own pool would hang here. Once it
    // returns the task has finished, and outcome can be read without a lock.
    workers.waitForDone();
    QCOMPARE(outcome.handsImported, 2);
}

// No window or font is needed, so the tests run with a core application and without a display.
QTEST_GUILESS_MAIN(ImportPipelineTest)
#include "tst_import_pipeline.moc"
