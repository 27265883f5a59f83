/*
 * Plays hands read from the rooms' files through the rules engine and checks that the outcome is
 * the file's, or that the hand is refused with a fitting reason. A fixture's bytes, in some tests
 * changed by a text replacement, go through ImportPipeline::readFile(), and
 * HandRebuilder::rebuild() turns the hand read into a RebuiltHand or explains why not. The tests
 * then compare the pot, the winnings, the returned bets and the decisions recorded for the file's
 * own player. Several tests build on the first hand of the same cash game fixture, so a changed
 * amount or wording there breaks the replacements and the expected reasons together.
 */
#include "HandFixture.h"
#include "HandRebuilder.h"
#include "ImportPipeline.h"
#include "ShowDown.h"
#include "Winners.h"

#include <QFile>
#include <QtTest>

namespace {

// Ends the whole program where a fixture cannot be opened, since the checks that follow would have
// nothing to work on.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/hands/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The first hand of a text, read; the test fails where it does not read.
ImportedHand readHand(const QByteArray &bytes)
{
    const RoomReading reading = ImportPipeline::readFile(bytes);
    if (reading.hands.isEmpty())
        qWarning() << "not read:" << reading.fileRefusal
                   << (reading.refusals.isEmpty() ? QString() : reading.refusals.first().reason);
    // value(0) gives an empty hand for an empty list, where first() would not be allowed. The
    // warning above then tells why the test fails.
    return reading.hands.value(0);
}

// Empty seats are null in the list and are passed over. The result is null where nobody has the
// name, and it belongs to the rebuilt hand, so it must not be used after that hand is gone.
PokerPlayer *named(const RebuiltHand &rebuilt, const QString &name)
{
    for (PokerPlayer *player : rebuilt.hand->seats()) {
        if (player && player->name() == name)
            return player;
    }
    return nullptr;
}

} // namespace

class HandRebuilderTest : public QObject
{
    Q_OBJECT

private slots:
    void rebuildsTheHand_data();
    void rebuildsTheHand();
    void recordsTheOwnPlayersDecisions();
    void takesAFoldWhereCheckingWasFree_data();
    void takesAFoldWhereCheckingWasFree();
    void takesTheEnginesReturnWhereTheFileWritesNone_data();
    void takesTheEnginesReturnWhereTheFileWritesNone();
    void takesTheCallOfAShortAllInBlind_data();
    void takesTheCallOfAShortAllInBlind();
    void leavesOutWithTheReason_data();
    void leavesOutWithTheReason();
};

void HandRebuilderTest::rebuildsTheHand_data()
{
    QTest::addColumn<QString>("file");
    // Counted from 0 within the file.
    QTest::addColumn<int>("hand");
    QTest::addColumn<int>("seated");
    QTest::addColumn<int>("streets");
    // Amounts are whole numbers of type qint64. A row's value must have exactly its column's type,
    // hence qint64(0) and not a plain 0.
    QTest::addColumn<qint64>("pot");
    QTest::addColumn<QString>("winner");
    QTest::addColumn<qint64>("won");
    QTest::addColumn<qint64>("returned");
    QTest::addColumn<int>("shown");

    // Hero and Dario put in 0.30 each and the small blind 0.05, which makes 0.65. The rake of 0.02
    // leaves 0.63. The flop bet of 0.40 was not called, so it goes back and is not part of the
    // pot.
    QTest::newRow("uncalled bet") << "pokerstars/cash.txt" << 0 << 4 << 2 << units(0.65) << "Hero" << units(0.63)
                                  << units(0.4) << 0;
    QTest::newRow("showdown, a player sitting out")
        << "pokerstars/cash.txt" << 1 << 4 << 4 << units(3.5) << "Bram" << units(3.37) << qint64(0) << 2;
    QTest::newRow("side pots") << "pokerstars/allin-side-pots.txt" << 0 << 3 << 4 << units(91) << "Fanny" << units(88)
                               << qint64(0) << 3;
    // No rake in a tournament: the winner gets the whole pot of 690, and the 400 returned are
    // again not in it.
    QTest::newRow("tournament antes") << "pokerstars/tournament.txt" << 0 << 4 << 2 << units(690) << "Hero"
                                      << units(690) << units(400) << 0;
    QTest::newRow("own export") << "pokerbrivel/training.txt" << 1 << 3 << 4 << units(19) << "You" << units(19)
                                << qint64(0) << 2;
    // Folds where checking was free: the folders' chips stay in the pot, and they are out of it.
    QTest::newRow("opponents fold for nothing")
        << "pokerstars/free-folds.txt" << 0 << 4 << 2 << units(0.4) << "Hero" << units(0.38) << units(0.2) << 0;
    QTest::newRow("the own player folds for nothing")
        << "pokerstars/free-folds.txt" << 1 << 4 << 4 << units(0.7) << "Dario" << units(0.67) << qint64(0) << 2;
}

void HandRebuilderTest::rebuildsTheHand()
{
    QFETCH(QString, file);
    QFETCH(int, hand);
    const RoomReading reading = ImportPipeline::readFile(fixture(file));
    RebuiltHand rebuilt;
    QString reason;
    // The reason is printed on failure, so a refused hand tells at once what did not fit.
    QVERIFY2(HandRebuilder::rebuild(reading.hands.at(hand), rebuilt, reason), qPrintable(reason));
    int seated = 0;
    for (const PokerPlayer *player : rebuilt.hand->seats())
        seated += player ? 1 : 0;
    QTEST(seated, "seated");
    // The streets are counted up to the first that was not dealt. A hand that ends on the flop has
    // two; the limit of 4 keeps the loop from asking for a street after the river.
    int streets = 0;
    while (streets < 4 && rebuilt.hand->street(streets))
        ++streets;
    QTEST(streets, "streets");
    QTEST(rebuilt.hand->potTotal(), "pot");
    QFETCH(QString, winner);
    QVERIFY(rebuilt.hand->winners());
    QTEST(rebuilt.hand->winners()->winningsOf(named(rebuilt, winner)), "won");
    // Adds up what the engine itself gave back, so the column's 0 means that there was no such
    // action or nothing in it.
    qint64 returned = 0;
    for (const BettingAction *payback : rebuilt.hand->bettingActions({MoveCode::Payback}, true))
        returned += payback->amount();
    QTEST(returned, "returned");
    // A hand that ends by folds has no showdown object, which counts as no hands shown.
    QTEST(rebuilt.hand->showDown() ? int(rebuilt.hand->showDown()->ranks().size()) : 0, "shown");
    QCOMPARE(rebuilt.hero->name(), reading.hands.at(hand).hero);
    QCOMPARE(rebuilt.hero->playerType(), int(PokerPlayer::User));
}

void HandRebuilderTest::recordsTheOwnPlayersDecisions()
{
    // Hero raises, then calls the shove: two decisions, each as the table stood then.
    RebuiltHand rebuilt;
    QString reason;
    QVERIFY(HandRebuilder::rebuild(readHand(fixture("pokerstars/allin-side-pots.txt")), rebuilt, reason));
    // Only the own player's moves are recorded. The others' moves show up in the situations.
    QCOMPARE(rebuilt.decisions.size(), 2);
    const RebuiltHand::Decision &raise = rebuilt.decisions.at(0);
    QCOMPARE(raise.street, 0);
    // One action came before the raise, and the situation holds just that one. The call below has
    // index 4 and four actions before it, so the index is also the number of actions already seen.
    QCOMPARE(raise.actionIndex, 1);
    QCOMPARE(raise.move, int(MoveCode::Raise));
    QCOMPARE(raise.amount, units(4.75)); // to 5 with 0.25 in: the chips it adds
    // The type tells what was possible at the spot: 2 here, where a raise is open, 1 where he can
    // just call or fold, and 0 where there is nothing to call.
    QCOMPARE(raise.balanceType, 2);
    QCOMPARE(raise.balanceCategory, 1);
    QCOMPARE(raise.situation.actions.size(), 1);
    const RebuiltHand::Decision &call = rebuilt.decisions.at(1);
    QCOMPARE(call.actionIndex, 4);
    QCOMPARE(call.move, int(MoveCode::Call));
    // Again the chips added: with 5 already in, 30.5 more bring him to 35.5.
    QCOMPARE(call.amount, units(30.5));
    QCOMPARE(call.balanceType, 1); // nobody is left to raise against
    QCOMPARE(call.situation.actions.size(), 4);
    // Only his cards, and no board yet: the others' shown cards and the coming board stay out.
    for (const RebuiltHand::Decision &decision : rebuilt.decisions) {
        // Counts the known cards over all players. Two means Hero's own pair and nothing of anyone
        // else's, although the hand went to a showdown and the file shows more.
        int known = 0;
        for (const auto &cards : decision.situation.holeCards)
            known += (cards[0].isKnown() ? 1 : 0) + (cards[1].isKnown() ? 1 : 0);
        QCOMPARE(known, 2);
        for (const CardCode card : decision.situation.board)
            QVERIFY(!card.isKnown());
    }
}

void HandRebuilderTest::takesAFoldWhereCheckingWasFree_data()
{
    QTest::addColumn<int>("hand");
    QTest::addColumn<QStringList>("folders"); // those who fold where they could check
    QTest::addColumn<int>("ownFold");         // which of the own player's decisions is his fold (-1: none)

    QTest::newRow("the big blind, then the small blind on the flop") << 0 << QStringList{"Colette", "Bram"} << -1;
    // His decision 0 is the one before the flop, so the fold is decision 1.
    QTest::newRow("the own player on the flop") << 1 << QStringList{"Hero"} << 1;
}

void HandRebuilderTest::takesAFoldWhereCheckingWasFree()
{
    // Taken as a check, the folder would stay in the hand and owe the file moves it never
    // wrote: the file's fold must stand as the fold it is.
    QFETCH(int, hand);
    QFETCH(QStringList, folders);
    QFETCH(int, ownFold);
    const RoomReading reading = ImportPipeline::readFile(fixture(QStringLiteral("pokerstars/free-folds.txt")));
    RebuiltHand rebuilt;
    QString reason;
    QVERIFY2(HandRebuilder::rebuild(reading.hands.at(hand), rebuilt, reason), qPrintable(reason));
    for (const QString &name : folders) {
        const PokerPlayer *folder = named(rebuilt, name);
        QVERIFY(folder);
        // All three have to agree: the status, no winnings, and a single fold action that moves no
        // chips.
        QCOMPARE(folder->status(), int(PlayerStatus::Folded));
        QCOMPARE(rebuilt.hand->winners()->winningsOf(folder), qint64(0));
        int folds = 0;
        // The action list is searched as well as the status, so a fold entered twice, or entered
        // with an amount, is noticed.
        for (const BettingAction *action : rebuilt.hand->bettingActions({MoveCode::Fold}, true)) {
            if (action->player() == folder) {
                ++folds;
                QCOMPARE(action->amount(), qint64(0));
                QCOMPARE(action->added(), qint64(0));
            }
        }
        QCOMPARE(folds, 1);
    }
    // The rest is about the own player's fold, which the first row does not have.
    if (ownFold < 0)
        return;
    // His decision goes to the strategy as the client sends a fold: move 0, nothing added, at a
    // spot with nothing to call.
    QVERIFY(ownFold < rebuilt.decisions.size());
    const RebuiltHand::Decision &fold = rebuilt.decisions.at(ownFold);
    QCOMPARE(fold.move, int(MoveCode::Fold));
    QCOMPARE(fold.amount, qint64(0));
    // Street 1 is the flop, as streets count from 0 before the flop.
    QCOMPARE(fold.street, 1);
    QCOMPARE(fold.balanceType, 0);
    // A decision recorded after the fold would mean that the rebuilder still had him in the hand.
    QCOMPARE(rebuilt.decisions.size(), ownFold + 1); // out of the hand, he decides no more
}

void HandRebuilderTest::takesTheEnginesReturnWhereTheFileWritesNone_data()
{
    // The first row replaces a text by itself, so its one change is the removal of the uncalled
    // bet's line, which the test makes for each row.
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("reason");

    // Old files write no uncalled bet: the engine gives it back, and the payout shows whether the
    // file counts it in what its owner collects.
    QTest::newRow("not counted in") << QByteArray("Hero collected $0.63") << QByteArray("Hero collected $0.63")
                                    << QString();
    // The total of 1.05 is the pot of 0.65 plus the returned 0.40. The test raises Hero's payout
    // to match, from 0.63 to 1.03.
    QTest::newRow("counted in") << QByteArray("Total pot $0.65") << QByteArray("Total pot $1.05") << QString();
    // 1.43 is 0.63 plus twice 0.40. A bet can come back once, so the hand has to be refused.
    QTest::newRow("counted in twice") << QByteArray("Hero collected $0.63") << QByteArray("Hero collected $1.43")
                                      << "the file pays out 1.43";
    // Again 0.40 too much, but paid to Dario. The bet was Hero's, so it cannot explain what Dario
    // collects.
    QTest::newRow("counted in by another")
        << QByteArray("Hero collected $0.63") << QByteArray("Dario collected $1.03") << "the file pays out 1.03";
}

void HandRebuilderTest::takesTheEnginesReturnWhereTheFileWritesNone()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, reason);
    QByteArray bytes = fixture(QStringLiteral("pokerstars/cash.txt"));
    // The line goes first and the row's own change follows, so both act on the same text.
    bytes.replace("Uncalled bet ($0.40) returned to Hero\n", "").replace(from, to);
    // Counted in: the payout and the summary's total hold the returned bet too.
    if (from.startsWith("Total"))
        bytes.replace("Hero collected $0.63", "Hero collected $1.03");
    RebuiltHand rebuilt;
    QString why;
    // One comparison for both kinds of row: the rebuild must succeed exactly where no reason is
    // expected.
    QCOMPARE(HandRebuilder::rebuild(readHand(bytes), rebuilt, why), reason.isEmpty());
    // A text contains the empty string, so this holds by itself for the rows that are taken.
    QVERIFY2(why.contains(reason), qPrintable(why));
    if (!reason.isEmpty())
        return;
    // The file writes no return any more, so this one comes from the engine.
    QCOMPARE(rebuilt.hand->bettingActions({MoveCode::Payback}, true).size(), 1);
    // 0.63 in both rows that are taken. Where the file says 1.03, the returned 0.40 must not be
    // counted as won.
    QCOMPARE(rebuilt.hand->winners()->winningsOf(rebuilt.hero), units(0.63));
}

void HandRebuilderTest::takesTheCallOfAShortAllInBlind_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("hand");
    QTest::addColumn<QByteArray>("from"); // a change to the hand; empty: as the fixture has it
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("caller");
    QTest::addColumn<qint64>("call");
    QTest::addColumn<QString>("reason"); // empty: the hand is taken

    // A big blind all-in for less than a full blind: the rooms write the call of what matches
    // the most anyone has in, the engine would ask for the rest of the full blind.
    QTest::newRow("the small blind matches a short all-in caller")
        << "pokerstars/short-blind.txt" << 0 << QByteArray() << QByteArray() << "Lou" << units(80) << QString();
    // For this hand the engine by itself would ask for 0.25, as the refusals below say. The file's
    // 0.15 is right because the blind's all-in is 0.10 short of a full blind.
    QTest::newRow("the own player calls the difference")
        << "pokerstars/short-blind.txt" << 1 << QByteArray() << QByteArray() << "Hero" << units(0.15) << QString();
    // "Small Blind" is the player's name in this file, and he is looked up by it like anyone else.
    QTest::newRow("the blind short after his ante")
        << "bovada/short-blind.txt" << 0 << QByteArray() << QByteArray() << "Small Blind" << units(80) << QString();
    QTest::newRow("the blind short after his ante, raises written as bets")
        << "winamax/tournament.txt" << 1 << QByteArray() << QByteArray() << "Hero" << units(70) << QString();
    // Only the call that matches the all-in exactly: any other short call is a fault of the file.
    QTest::newRow("a call short of the all-in")
        << "pokerstars/short-blind.txt" << 1 << QByteArray("Hero: calls $0.15") << QByteArray("Hero: calls $0.10")
        << "Hero" << qint64(0) << "Hero's call of 0.1 before the flop does not fit (the call is 0.25)";
    // 0.20 lies between the two amounts that make sense, 0.15 to match the all-in and 0.25 for the
    // full blind, so it must be refused too.
    QTest::newRow("a call beyond the all-in, short of the blind")
        << "pokerstars/short-blind.txt" << 1 << QByteArray("Hero: calls $0.15") << QByteArray("Hero: calls $0.20")
        << "Hero" << qint64(0) << "Hero's call of 0.2 before the flop does not fit (the call is 0.25)";
}

void HandRebuilderTest::takesTheCallOfAShortAllInBlind()
{
    QFETCH(QString, file);
    QFETCH(int, hand);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, caller);
    QFETCH(qint64, call);
    QFETCH(QString, reason);
    QByteArray bytes = fixture(file);
    // Catches a row whose text is no longer in the fixture, where the replacement would do
    // nothing. An empty text is found in any file, so unchanged rows pass.
    QVERIFY(bytes.contains(from));
    if (!from.isEmpty())
        bytes.replace(from, to);
    const RoomReading reading = ImportPipeline::readFile(bytes);
    QVERIFY(hand < reading.hands.size());
    const ImportedHand &imported = reading.hands.at(hand);
    RebuiltHand rebuilt;
    QString why;
    QCOMPARE(HandRebuilder::rebuild(imported, rebuilt, why), reason.isEmpty());
    // Compared as a whole, not as a part, so the reason must also stay empty where the hand is
    // taken.
    QCOMPARE(why, reason);
    if (!reason.isEmpty())
        return;
    // The file's call as it was played, and nothing left uncalled to give back.
    const PokerPlayer *player = named(rebuilt, caller);
    QVERIFY(player);
    int calls = 0;
    // The call has to stand as the file wrote it. A call entered at the full blind and then partly
    // returned would leave the same pot, but it would show up here as a Payback.
    for (const BettingAction *action : rebuilt.hand->preflop()->bettingActions()) {
        QVERIFY(action->move() != MoveCode::Payback);
        if (action->player() == player && action->move() == MoveCode::Call) {
            ++calls;
            QCOMPARE(action->amount(), call);
            QCOMPARE(action->added(), call);
        }
    }
    QCOMPARE(calls, 1);
    QVERIFY(rebuilt.hand->bettingActions({MoveCode::Payback}, true).isEmpty());
    // The chips: the pot is the file's total, and each player collects what the file says.
    QCOMPARE(rebuilt.hand->potTotal(), imported.totalPot);
    // A player can collect more than once in a hand, for instance from a main and a side pot, so
    // his entries are added up.
    QHash<QString, qint64> collected;
    for (const ImportedHand::Collected &entry : imported.collected)
        collected[entry.player] += entry.amount;
    // Whoever is not in the table gets 0 from value(), so the losers are checked to win nothing.
    for (const PokerPlayer *seat : rebuilt.hand->seats()) {
        if (seat)
            QCOMPARE(rebuilt.hand->winners()->winningsOf(seat), collected.value(seat->name()));
    }
    // The own player's call goes to the strategy with the chips he put in.
    if (player == rebuilt.hero) {
        QVERIFY(!rebuilt.decisions.isEmpty());
        QCOMPARE(rebuilt.decisions.first().move, int(MoveCode::Call));
        // The chips he really added, not the larger amount the engine would have asked for.
        QCOMPARE(rebuilt.decisions.first().amount, call);
        QCOMPARE(rebuilt.decisions.first().balanceType, 1); // nobody is left to raise against
    }
}

void HandRebuilderTest::leavesOutWithTheReason_data()
{
    // Each row breaks one thing in a hand that otherwise fits, and expects a part of the reason.
    // In the first, Dario has his blind of 0.10 in against a raise to 0.30, so the call is 0.20
    // and not 0.25.
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("reason");

    // Each a change to the first hand of the cash fixture.
    QTest::newRow("call of the wrong amount") << QByteArray("Dario: calls $0.20") << QByteArray("Dario: calls $0.25")
                                              << "Dario's call of 0.25 before the flop does not fit (the call is 0.2)";
    // The big blind of 0.10 has to be raised by at least as much again, to 0.20. The upper end,
    // 10, is Hero's whole stack.
    QTest::newRow("raise below the minimum")
        << QByteArray("Hero: raises $0.20 to $0.30") << QByteArray("Hero: raises $0.05 to $0.15")
        << "Hero's raise to 0.15 before the flop does not fit (the rules allow 0.2 to 10)";
    // Without Bram's fold the file's next move is Colette's, while the engine still waits for
    // Bram.
    QTest::newRow("out of turn") << QByteArray("Bram: folds\n") << QByteArray()
                                 << "Colette moves before the flop out of turn: Bram is to act";
    // Dario faces the bet of 0.40 and the file stops there, so the hand has no end to rebuild.
    QTest::newRow("moves end early")
        << QByteArray("Dario: folds\nUncalled bet ($0.40) returned to Hero\nHero collected $0.63 from pot")
        << QByteArray() << "the file's moves end while Dario is still to act on the flop";
    // Dario's fold leaves Hero alone in the hand, so no move can follow it.
    QTest::newRow("a move after the end")
        << QByteArray("Dario: folds\n") << QByteArray("Dario: folds\nBram: calls $0.40\n")
        << "the betting is over by the rules before Bram's call of 0.4 on the flop";
    QTest::newRow("not no-limit hold'em")
        << QByteArray("Hold'em No Limit") << QByteArray("Hold'em Pot Limit") << "not No-Limit Hold'em";
    QTest::newRow("own cards not shown") << QByteArray("Dealt to Hero [Ah Kd]\n") << QByteArray()
                                         << "the file shows no cards of its own player";
    // 0.60 paid out and 0.02 raked make 0.62, which is 0.03 less than the 0.65 put in.
    QTest::newRow("payout does not add up") << QByteArray("Hero collected $0.63") << QByteArray("Hero collected $0.60")
                                            << "the amounts do not add up: the players put 0.65 into the pot, the file "
                                               "pays out 0.6 and rakes 0.02";
    QTest::newRow("total does not add up")
        << QByteArray("Total pot $0.65") << QByteArray("Total pot $0.75") << "the file's total is 0.75";
    // The whole bet of 0.40 was uncalled, so returning 0.30 would leave 0.10 without an owner.
    QTest::newRow("uncalled bet differs") << QByteArray("Uncalled bet ($0.40)") << QByteArray("Uncalled bet ($0.30)")
                                          << "the rules engine returns 0.4 uncalled to Hero, the file 0.3";
    QTest::newRow("small blind out of place")
        << QByteArray("Colette: posts small blind") << QByteArray("Bram: posts small blind")
        << "Bram posts the small blind, which the rules engine has Colette post";
    QTest::newRow("big blind of another size")
        << QByteArray("Dario: posts big blind $0.10") << QByteArray("Dario: posts big blind $0.20")
        << "Dario posts a big blind of 0.2 where the rules engine takes 0.1";
    // Small and big blind in one post, 0.05 and 0.10, by a player who has neither blind in this
    // hand.
    QTest::newRow("dead blind") << QByteArray("Dario: posts big blind $0.10\n")
                                << QByteArray("Dario: posts big blind $0.10\nBram: posts small & big blinds $0.15\n")
                                << "Bram posts a dead blind";
    QTest::newRow("straddle") << QByteArray("Dario: posts big blind $0.10\n")
                              << QByteArray("Dario: posts big blind $0.10\nHero: posts straddle $0.20\n")
                              << "Hero posts a straddle";
    QTest::newRow("blind out of turn") << QByteArray("Dario: posts big blind $0.10\n")
                                       << QByteArray("Dario: posts big blind $0.10\nBram: posts big blind $0.10\n")
                                       << "Bram posts a blind out of turn";
    // Bram alone posts an ante. The engine takes it from the whole table or not at all, so the
    // refusal names Colette, who posted none.
    QTest::newRow("ante the table does not take")
        << QByteArray("Colette: posts small blind")
        << QByteArray("Bram: posts the ante $0.01\nColette: posts small blind")
        << "Colette posts no ante, which the rules engine takes from every player";
    QTest::newRow("run twice") << QByteArray("*** FLOP *** [7c 2d Ks]")
                               << QByteArray("*** FIRST FLOP *** [7c 2d Ks]\n*** SECOND FLOP *** [7c 2d Kh]")
                               << "the board was run 2 times";
    QTest::newRow("cash-out") << QByteArray("Hero: doesn't show hand")
                              << QByteArray("Dario cashed out the hand for $0.10") << "cashed out";
    QTest::newRow("own player sits out") << QByteArray("Seat 1: Hero ($10 in chips)")
                                         << QByteArray("Seat 1: Hero ($10 in chips) is sitting out")
                                         << "the file's own player Hero is not dealt in";
    // With the flop's line gone, the flop's moves read as moves before the flop. By then the
    // engine has closed that round and gone on.
    QTest::newRow("board short of the streets")
        << QByteArray("*** FLOP *** [7c 2d Ks]\nDario: checks\nHero: bets $0.40\nDario: folds")
        << QByteArray("Dario: checks\nHero: bets $0.40\nDario: folds")
        << "Dario's check comes before the flop, where the rules engine is on the flop";
}

void HandRebuilderTest::leavesOutWithTheReason()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, reason);
    QByteArray bytes = fixture(QStringLiteral("pokerstars/cash.txt"));
    // The fixture holds several hands, and replace() changes every place it finds. Cutting the
    // text before the second hand keeps the change to the first.
    const int second = bytes.indexOf("PokerStars Hand #200000000002");
    bytes.truncate(second);
    // A row whose text has gone from the fixture fails here, and not later with a puzzling reason.
    QVERIFY(bytes.contains(from));
    bytes.replace(from, to);
    const RoomReading reading = ImportPipeline::readFile(bytes);
    QString why;
    // A hand can be turned down at three points: the reader refuses the hand, it refuses the file,
    // or the rebuilder refuses what was read. The rows name just the reason, so a check may move
    // from one point to another without a change here.
    if (!reading.refusals.isEmpty()) {
        why = reading.refusals.first().reason;
    } else if (!reading.fileRefusal.isEmpty()) {
        why = reading.fileRefusal;
    } else {
        RebuiltHand rebuilt;
        // Reached when the reader had no objection, so the rebuilder has to be the one that
        // refuses.
        QVERIFY(!HandRebuilder::rebuild(reading.hands.first(), rebuilt, why));
    }
    QVERIFY2(why.contains(reason), qPrintable(why));
}

// No widgets are involved, so the test runs without a GUI application and needs no display.
QTEST_GUILESS_MAIN(HandRebuilderTest)
#include "tst_hand_rebuilder.moc"
