/*
 * Reads fixtures through ImportPipeline::readFile and holds the resulting ImportedHand records
 * against tables, each test taking its own view: the fields, the moves, or the seats with the
 * forced bets. The field test then plays the hand through HandRebuilder, so its rows have to
 * describe play that is possible. Variants for the encoding and refusal tests are made in memory
 * by replacing text, and shared helpers judge them. Rows point into the fixtures by file and hand
 * number, so a change to a fixture has to be followed in the tables.
 */
#include "HandFixture.h"
#include "HandHistoryFiles.h"
#include "HandRebuilder.h"
#include "ImportPipeline.h"
#include "TextDecoding.h"

#include <QtTest>

// The readers of the Bovada and Winning Poker Network formats: every field of the record from
// fixtures in each format, the moves with their amounts, the encodings the rooms write, and the
// files and hands they refuse.

namespace {

using namespace HandHistoryFiles;

using A = ImportedHand::Action;
// One expected entry of ImportedHand::actions. The rows fill it by position, so a field added or
// moved here changes what the values in the tables mean.
struct ExpectedMove
{
    QString player;
    // Kept as a plain int; the comparison casts the action's own type to match.
    int type = A::Fold;
    // In thousandths, as units() makes them. For a raise this is the total the player reaches on
    // the street, for a call or bet the chips added by the move.
    qint64 amount = 0;
    bool allIn = false;
};
using Moves = QVector<ExpectedMove>;

} // namespace

// The macro specializes a Qt template, so it has to stand outside the unnamed namespace. It
// registers the list under its short name for addColumn<Moves> and QFETCH.
Q_DECLARE_METATYPE(Moves)

class RoomsReaders1Test : public QObject
{
    Q_OBJECT

private slots:
    // The slots come in pairs: Qt Test calls the one ending in _data first and then runs its
    // partner once per row. The link is the name alone.
    void readsEveryField_data();
    void readsEveryField();
    void readsTheMovesInOrder_data();
    void readsTheMovesInOrder();
    void readsTheSeatsInTableOrder_data();
    void readsTheSeatsInTableOrder();
    void readsEveryEncodingAlike_data();
    void readsEveryEncodingAlike();
    void refusesFilesWithTheReason_data();
    void refusesFilesWithTheReason();
    void refusesABrokenHandAndReadsTheRest_data();
    void refusesABrokenHandAndReadsTheRest();
};

// Values go into a row by position and must have their column's exact type, hence qint64(0) for
// zero amounts among the plain int counts.
void RoomsReaders1Test::readsEveryField_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("room");
    // Kept apart from the room because one reader serves several brands: the ignition row expects
    // room "Ignition" from the reader "Bovada".
    QTest::addColumn<QString>("reader");
    QTest::addColumn<bool>("tournament");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<int>("tableSize");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("seats");
    QTest::addColumn<int>("sittingOut");
    QTest::addColumn<qint64>("smallBlind");
    QTest::addColumn<qint64>("bigBlind");
    QTest::addColumn<qint64>("ante");
    QTest::addColumn<QString>("hero");
    QTest::addColumn<QString>("heroCards");
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("boardCards");
    QTest::addColumn<int>("showed");
    QTest::addColumn<qint64>("returned");
    QTest::addColumn<qint64>("collected");
    QTest::addColumn<qint64>("rake");
    // The pot as the file states it. In the cash rows it equals collected plus rake, as in 7.40 +
    // 0.20 = 7.60 for the first hand.
    QTest::addColumn<qint64>("totalPot");
    QTest::addColumn<QDateTime>("start");

    QTest::newRow("bovada: raise, uncalled bet, sitting out")
        << "bovada/cash.txt"
        << "3000000001"
        << "Bovada"
        << "Bovada" << false << "USD" << 6 << 1 << 5 << 1 << units(0.1) << units(0.25) << qint64(0) << "UTG"
        << "AHJD" << 9 << 3 << 0 << units(5.5) << units(7.4) << units(0.2) << units(7.6)
        << QDateTime(QDate(2026, 5, 2), QTime(14, 3, 11), Qt::LocalTime);
    // The three players put in 30, 30 and 14, which makes 74. With 72.50 collected, the rake that
    // the file leaves out has to be worked out as 1.50.
    QTest::newRow("bovada: all-in, side pot, rake not written")
        << "bovada/cash.txt"
        << "3000000002"
        << "Bovada"
        << "Bovada" << false << "USD" << 6 << 2 << 5 << 0 << units(0.25) << units(0.5) << qint64(0) << "Small Blind"
        << "QSQD" << 7 << 5 << 3 << qint64(0) << units(72.5) << units(1.5) << units(74)
        << QDateTime(QDate(2026, 5, 2), QTime(14, 5, 40), Qt::UTC);
    // Everyone folds to the big blind. The part of it that nobody called is not listed as returned
    // but stays in the amount collected: 0.05 + 0.10 = 0.15.
    QTest::newRow("ignition: a walk, paid with the blind nobody called")
        << "bovada/cash.txt"
        << "3000000003"
        << "Ignition"
        << "Bovada" << false << "USD" << 6 << 3 << 4 << 0 << units(0.05) << units(0.1) << qint64(0) << "Big Blind"
        << "KD7S" << 3 << 0 << 0 << qint64(0) << units(0.15) << qint64(0) << units(0.15)
        << QDateTime(QDate(2026, 5, 2), QTime(14, 7, 2), Qt::LocalTime);
    // Five antes of 25, twice 1950 from the all-in and its call, and the big blind's 200 add up to
    // the 4225 collected.
    QTest::newRow("bovada: tournament, antes, seats by listing")
        << "bovada/tournament.txt"
        << "3000000100"
        << "Bovada"
        << "Bovada" << true << "TC" << 6 << 3 << 5 << 0 << units(100) << units(200) << units(25) << "UTG+1"
        << "ACJC" << 6 << 5 << 2 << qint64(0) << units(4225) << qint64(0) << units(4225)
        << QDateTime(QDate(2026, 5, 3), QTime(20, 10), Qt::LocalTime);
    // After the ante the big blind has 215 left for a blind of 300. Four antes make 100, the small
    // blind adds 150, and 215 is matched once: 680. The 385 that went in above 215 comes back.
    QTest::newRow("bovada: a blind that takes the last chips")
        << "bovada/tournament.txt"
        << "3000000101"
        << "Bovada"
        << "Bovada" << true << "TC" << 6 << 1 << 4 << 0 << units(150) << units(300) << units(25) << "Dealer"
        << "9S9H" << 3 << 5 << 2 << units(385) << units(680) << qint64(0) << units(680)
        << QDateTime(QDate(2026, 5, 3), QTime(20, 12, 30), Qt::LocalTime);
    QTest::newRow("winning: all-in raise, sitting out, rake and fee")
        << "winning/cash.txt"
        << "900000001"
        << "Winning"
        << "Winning" << false << "USD" << 6 << 2 << 6 << 1 << units(0.05) << units(0.1) << qint64(0) << "Hero"
        << "KCKH" << 11 << 5 << 2 << qint64(0) << units(19.35) << units(1) << units(20.35)
        << QDateTime(QDate(2026, 6, 1), QTime(19, 20, 5), Qt::UTC);
    // The uncalled 0.65 is kept out of both the collected amount and the pot, which are 0.60 each.
    QTest::newRow("winning: uncalled bet, paid in the summary")
        << "winning/cash.txt"
        << "900000002"
        << "Winning"
        << "Winning" << false << "USD" << 6 << 3 << 5 << 0 << units(0.05) << units(0.1) << qint64(0) << "Hero"
        << "7D7C" << 6 << 0 << 0 << units(0.65) << units(0.6) << qint64(0) << units(0.6)
        << QDateTime(QDate(2026, 6, 1), QTime(19, 22, 40), Qt::UTC);
    // The amounts collected have to be taken from the summary here, and the blind nobody called
    // stays inside them, as in the ignition walk.
    QTest::newRow("winning: a walk, paid in the summary only")
        << "winning/cash.txt"
        << "900000003"
        << "Winning"
        << "Winning" << false << "USD" << 6 << 4 << 4 << 0 << units(0.05) << units(0.1) << qint64(0) << "Hero"
        << "QD4S" << 3 << 0 << 0 << qint64(0) << units(0.15) << qint64(0) << units(0.15)
        << QDateTime(QDate(2026, 6, 1), QTime(19, 23, 30), Qt::UTC);
    // The all-in and its call make twice 1190, the shorter all-in 840 including its blind, the
    // fold leaves 50 and the antes 40: 3310. Of that, 2 x (1190 - 840) = 700 is the side pot.
    QTest::newRow("winning: tournament, antes, side pot")
        << "winning/tournament.txt"
        << "900000100"
        << "Winning"
        << "Winning" << true << "TC" << 9 << 2 << 4 << 0 << units(50) << units(100) << units(10) << "Hero"
        << "AHQH" << 5 << 5 << 3 << qint64(0) << units(3310) << qint64(0) << units(3310)
        << QDateTime(QDate(2026, 6, 2), QTime(21, 0), Qt::UTC);
    // Bea and Hero each put in 0.45 before the flop and 4.40 after it, and a folded blind adds
    // 0.05. That is 9.75, or 9.44 collected and 0.31 rake.
    QTest::newRow("winning, older tables: raises by what they add, one waits, utf-16")
        << "winning/old-cash.txt"
        << "800000001"
        << "Winning"
        << "Winning" << false << "USD" << 6 << 3 << 5 << 1 << units(0.02) << units(0.05) << qint64(0) << "Hero"
        << "THTD" << 9 << 5 << 2 << qint64(0) << units(9.44) << units(0.31) << units(9.75)
        << QDateTime(QDate(2026, 6, 3), QTime(10, 4, 7), Qt::LocalTime);
    // The rake expected here is -1, where the other tournament rows have 0. Code that adds the
    // rake to a pot therefore has to cut it off at zero first.
    QTest::newRow("winning, older tables: heads-up tournament, antes")
        << "winning/old-tournament.txt"
        << "800000100"
        << "Winning"
        << "Winning" << true << "TC" << 2 << 2 << 2 << 0 << units(25) << units(50) << units(5) << "Hero"
        << "AS9C" << 3 << 5 << 2 << qint64(0) << units(2960) << qint64(-1) << units(2960)
        << QDateTime(QDate(2026, 6, 4), QTime(20, 15, 30), Qt::LocalTime);
}

void RoomsReaders1Test::readsEveryField()
{
    QFETCH(QString, file);
    QFETCH(QString, number);
    QString reader;
    const RoomReading reading = ImportPipeline::readFile(fixture(file), &reader);
    QTEST(reader, "reader");
    // With no refusals value(0) gives a default-made entry, so the message can be built without
    // reading past the end of the list.
    QVERIFY2(reading.refusals.isEmpty(), qPrintable(reading.refusals.value(0).reason));
    const ImportedHand *hand = handNumbered(reading, number);
    QVERIFY(hand);
    QTEST(hand->room, "room");
    QCOMPARE(hand->game, QStringLiteral("Hold'em No Limit"));
    QTEST(hand->kind == ImportedHand::Kind::Tournament, "tournament");
    QTEST(hand->currency, "currency");
    QTEST(hand->tableSize, "tableSize");
    QTEST(hand->buttonSeat, "button");
    QTEST(int(hand->seats.size()), "seats");
    // The cast brings the count to the int of its column, as QTEST wants equal types on both
    // sides.
    QTEST(int(std::count_if(hand->seats.begin(), hand->seats.end(), [](const auto &s) { return s.sittingOut; })),
          "sittingOut");
    QTEST(hand->smallBlind, "smallBlind");
    QTEST(hand->bigBlind, "bigBlind");
    QTEST(hand->ante, "ante");
    QTEST(hand->hero, "hero");
    // value() below would return a default-made pair for a hero without cards; this check reports
    // the lack itself and not a puzzling difference in the card text.
    QVERIFY(hand->holeCards.contains(hand->hero));
    const auto cards = hand->holeCards.value(hand->hero);
    QTEST(QString::fromStdString(cards[0].text() + cards[1].text()), "heroCards");
    QTEST(int(hand->actions.size()), "moves");
    QTEST(int(hand->board.size()), "boardCards");
    QTEST(int(hand->showed.size()), "showed");
    QTEST(sumOf(hand->returned), "returned");
    QTEST(sumOf(hand->collected), "collected");
    // The winnings in the summary are recorded apart from the amounts collected, yet both have to
    // reach the same total, also where the file names the payment in only one place.
    QTEST(sumOf(hand->summaryWon), "collected");
    QTEST(hand->rake, "rake");
    QTEST(hand->totalPot, "totalPot");
    QFETCH(QDateTime, start);
    QCOMPARE(hand->startTime, start);
    QCOMPARE(hand->startTime.toUTC(), start.toUTC());

    // What was read is a hand the rules engine plays through to the same pots.
    RebuiltHand rebuilt;
    QString reason;
    // A reason from the rebuild shows that the record breaks the rules of play, even when its
    // fields have matched the row one by one.
    QVERIFY2(HandRebuilder::rebuild(*hand, rebuilt, reason), qPrintable(reason));
}

void RoomsReaders1Test::readsTheMovesInOrder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("number");
    QTest::addColumn<Moves>("moves");
    QTest::addColumn<QStringList>("showed");

    // UTG's raise to 8.50 tops a raise to 3, so 5.50 goes back when the big blind folds; that is
    // the returned amount in the field test. The big blind's call of 0.50 adds to the 0.25 already
    // posted and so matches the raise to 0.75.
    QTest::newRow("bovada: raises to street totals, calls by what they add")
        << "bovada/cash.txt"
        << "3000000001" << Moves{{"UTG", A::Raise, units(0.75), false},    {"Dealer", A::Fold, 0, false},
                                 {"Small Blind", A::Fold, 0, false},       {"Big Blind", A::Call, units(0.5), false},
                                 {"Big Blind", A::Check, 0, false},        {"UTG", A::Bet, units(1), false},
                                 {"Big Blind", A::Raise, units(3), false}, {"UTG", A::Raise, units(8.5), false},
                                 {"Big Blind", A::Fold, 0, false}}
        << QStringList();
    // What an all-in is depends on the bet it faces. The big blind's 30 is above 5 and so a raise;
    // the dealer's 12.50 on top of 1.50 reaches 14, short of 30, and so is a call.
    QTest::newRow("bovada: an all-in that raises, one that calls for less")
        << "bovada/cash.txt"
        << "3000000002"
        << Moves{{"UTG", A::Fold, 0, false},
                 {"UTG+1", A::Fold, 0, false},
                 {"Dealer", A::Raise, units(1.5), false},
                 {"Small Blind", A::Raise, units(5), false},
                 {"Big Blind", A::Raise, units(30), true},
                 {"Dealer", A::Call, units(12.5), true},
                 {"Small Blind", A::Call, units(25), false}}
        << QStringList{"Big Blind", "Small Blind", "Dealer"};
    // A move counted twice would put its chips in twice and upset the turn order. UTG+1 raises to
    // 450 and then adds 1500 to match the 1950 all-in.
    QTest::newRow("bovada: a line written twice is one move")
        << "bovada/tournament.txt"
        << "3000000100" << Moves{{"UTG", A::Fold, 0, false},       {"UTG+1", A::Raise, units(450), false},
                                 {"Dealer", A::Fold, 0, false},    {"Small Blind", A::Raise, units(1950), true},
                                 {"Big Blind", A::Fold, 0, false}, {"UTG+1", A::Call, units(1500), false}}
        << QStringList{"Small Blind", "UTG+1"};
    // Hero's last call shows the difference in what amounts mean: the raise went to 250, the
    // all-in to 1190, so the call adds 940.
    QTest::newRow("winning: raises to street totals, an all-in raise") << "winning/tournament.txt"
                                                                       << "900000100"
                                                                       << Moves{{"Hero", A::Raise, units(250), false},
                                                                                {"Ulla", A::Raise, units(1190), true},
                                                                                {"Vito", A::Fold, 0, false},
                                                                                {"Wanda", A::Call, units(740), true},
                                                                                {"Hero", A::Call, units(940), false}}
                                                                       << QStringList{"Hero", "Ulla", "Wanda"};
    // Street totals start again from zero on each street: after 0.45 before the flop come a bet of
    // 0.50 and raises to 1.50 and 4.40, and the last call adds 4.40 - 1.50 = 2.90.
    QTest::newRow("winning, older tables: what a raise adds becomes its street total")
        << "winning/old-cash.txt"
        << "800000001" << Moves{{"Abel", A::Fold, 0, false},
                                {"Bea", A::Raise, units(0.15), false},
                                {"Hero", A::Raise, units(0.45), false},
                                {"Cruz", A::Fold, 0, false},
                                {"Bea", A::Call, units(0.3), false},
                                {"Hero", A::Bet, units(0.5), false},
                                {"Bea", A::Raise, units(1.5), false},
                                {"Hero", A::Raise, units(4.4), true},
                                {"Bea", A::Call, units(2.9), false}}
        << QStringList{"Bea", "Hero"};
    // The file writes Hero's all-in as 1425, the chips added. With the big blind of 50 already in,
    // the street total is 1475, and Dora, at 120, has 1355 to call.
    QTest::newRow("winning, older tables: the blinds count in a raise's total")
        << "winning/old-tournament.txt"
        << "800000100"
        << Moves{{"Dora", A::Raise, units(120), false},
                 {"Hero", A::Raise, units(1475), true},
                 {"Dora", A::Call, units(1355), false}}
        << QStringList{"Hero", "Dora"};
}

void RoomsReaders1Test::readsTheMovesInOrder()
{
    QFETCH(QString, file);
    QFETCH(QString, number);
    QFETCH(Moves, moves);
    const RoomReading reading = ImportPipeline::readFile(fixture(file));
    const ImportedHand *hand = handNumbered(reading, number);
    QVERIFY(hand);
    QCOMPARE(hand->raiseAmounts, ImportedHand::RaiseAmounts::RaiseTo);
    // Compared before the loop, so that at(i) cannot run past either list when a move was lost or
    // added.
    QCOMPARE(hand->actions.size(), moves.size());
    for (int i = 0; i < moves.size(); ++i) {
        QCOMPARE(hand->actions.at(i).player, moves.at(i).player);
        // Both sides are brought to int, because the expected type is stored as a number and
        // QCOMPARE wants equal types.
        QCOMPARE(int(hand->actions.at(i).type), moves.at(i).type);
        QCOMPARE(hand->actions.at(i).amount, moves.at(i).amount);
        QCOMPARE(hand->actions.at(i).allIn, moves.at(i).allIn);
    }
    QTEST(hand->showed, "showed");
}

void RoomsReaders1Test::readsTheSeatsInTableOrder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QVector<int>>("numbers");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<qint64>>("stacks");
    QTest::addColumn<QStringList>("forcedBets"); // player:type:amount[:all-in] in posting order

    // Seat 5 is a gap that must be kept, since the numbers come from the file. UTG+1 in seat 6 is
    // the one sitting out: it has a stack and a place in the list, but no bet and no move.
    QTest::newRow("bovada: the file's seat numbers")
        << "bovada/cash.txt"
        << "3000000001" << QVector<int>{1, 2, 3, 4, 6}
        << QStringList{"Dealer", "Small Blind", "Big Blind", "UTG", "UTG+1"}
        << QVector<qint64>{units(20), units(12.4), units(25), units(30.15), units(18)}
        << QStringList{"Small Blind:1:100", "Big Blind:2:250"};
    // Seats numbered past a table of six are given the numbers 1 to 5 by their place in the list.
    // The button has to follow: the field test expects it on 3, which is the dealer's new number.
    QTest::newRow("bovada: tournament seats numbered past the table")
        << "bovada/tournament.txt"
        << "3000000100" << QVector<int>{1, 2, 3, 4, 5}
        << QStringList{"UTG", "UTG+1", "Dealer", "Small Blind", "Big Blind"}
        << QVector<qint64>{units(3450), units(5120), units(2800), units(1975), units(4400)}
        << QStringList{"UTG:0:25000",       "UTG+1:0:25000",        "Dealer:0:25000",    "Small Blind:0:25000",
                       "Big Blind:0:25000", "Small Blind:1:100000", "Big Blind:2:200000"};
    // The big blind starts with 240 and pays 25 as an ante, so just 215 of the 300 can be posted.
    // The stacks listed are those from before the antes.
    QTest::newRow("bovada: an all-in for the blind")
        << "bovada/tournament.txt"
        << "3000000101" << QVector<int>{1, 3, 4, 6} << QStringList{"Dealer", "Small Blind", "Big Blind", "UTG"}
        << QVector<qint64>{units(6000), units(2400), units(240), units(3100)}
        << QStringList{"Dealer:0:25000", "Small Blind:0:25000",  "Big Blind:0:25000",
                       "UTG:0:25000",    "Small Blind:1:150000", "Big Blind:2:215000:all-in"};
    // The stack of 20 is gone with the ante, so the small blind posts nothing later and the list
    // goes straight on to the big blind. The all-in stands in its place among the antes.
    QTest::newRow("bovada: an all-in for the ante while the antes go round")
        << "bovada/tournament.txt"
        << "3000000102" << QVector<int>{1, 3, 4, 6} << QStringList{"UTG", "Dealer", "Small Blind", "Big Blind"}
        << QVector<qint64>{units(6580), units(2250), units(20), units(3075)}
        << QStringList{"UTG:0:25000", "Dealer:0:25000", "Small Blind:0:20000:all-in", "Big Blind:0:25000",
                       "Big Blind:2:300000"};
    QTest::newRow("winning: the seat numbers, who sits out")
        << "winning/cash.txt"
        << "900000001" << QVector<int>{1, 2, 3, 4, 5, 6} << QStringList{"Orla", "Piet", "Quin", "Hero", "Rosa", "Sven"}
        << QVector<qint64>{units(10), units(12.4), units(8.75), units(10), units(4.1), units(15.3)}
        << QStringList{"Quin:1:50", "Hero:2:100"};
    // With two players the button posts the small blind. The button is on seat 2, so Dora posts 25
    // and Hero 50, while the antes are listed in seat order.
    QTest::newRow("winning, older tables: antes before the blinds")
        << "winning/old-tournament.txt"
        << "800000100" << QVector<int>{1, 2} << QStringList{"Hero", "Dora"} << QVector<qint64>{units(1480), units(1520)}
        << QStringList{"Hero:0:5000", "Dora:0:5000", "Dora:1:25000", "Hero:2:50000"};
}

void RoomsReaders1Test::readsTheSeatsInTableOrder()
{
    QFETCH(QString, file);
    QFETCH(QString, number);
    QFETCH(QVector<int>, numbers);
    QFETCH(QStringList, names);
    QFETCH(QVector<qint64>, stacks);
    QFETCH(QStringList, forcedBets);
    const RoomReading reading = ImportPipeline::readFile(fixture(file));
    const ImportedHand *hand = handNumbered(reading, number);
    QVERIFY(hand);
    // Guards the at(i) calls below, and catches a seat too many, which the loop over the expected
    // numbers would pass over.
    QCOMPARE(hand->seats.size(), numbers.size());
    for (int i = 0; i < numbers.size(); ++i) {
        QCOMPARE(hand->seats.at(i).number, numbers.at(i));
        QCOMPARE(hand->seats.at(i).name, names.at(i));
        QCOMPARE(hand->seats.at(i).stack, stacks.at(i));
    }
    QStringList posted;
    for (const ImportedHand::ForcedBet &bet : hand->forcedBets)
        posted.append(QStringLiteral("%1:%2:%3%4")
                          .arg(bet.player)
                          .arg(int(bet.type))
                          .arg(bet.amount)
                          .arg(bet.allIn ? QStringLiteral(":all-in") : QString()));
    QCOMPARE(posted, forcedBets);
}

void RoomsReaders1Test::readsEveryEncodingAlike_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");

    for (const QString &file : {QStringLiteral("bovada/cash.txt"), QStringLiteral("bovada/tournament.txt"),
                                QStringLiteral("winning/cash.txt"), QStringLiteral("winning/old-cash.txt")}) {
        // Decoded first because one of these fixtures is UTF-16, where replacing single bytes
        // would tear the characters apart. The step to \r\n below counts on the decoded text
        // having bare \n line ends.
        QByteArray lf = TextDecoding::decode(fixture(file)).text.toUtf8();
        QByteArray crlf = lf;
        crlf.replace("\n", "\r\n");
        QByteArray mixed = crlf;
        // Only the section headings go back to \n, so both kinds of line end meet in one file.
        mixed.replace("\r\n*** ", "\n*** ");
        QTest::newRow(qPrintable(file + " lf")) << file << lf;
        QTest::newRow(qPrintable(file + " crlf, utf-8 mark")) << file << QByteArray("\xEF\xBB\xBF") + crlf;
        QTest::newRow(qPrintable(file + " mixed")) << file << mixed;
        // FF FE is the byte order mark for little-endian UTF-16, which has to go before the
        // encoded text.
        QTest::newRow(qPrintable(file + " utf-16le, marked")) << file << QByteArray("\xFF\xFE") + utf16(crlf, false);
        // The extra byte is half of a UTF-16 unit, as in a file cut off in the middle of a
        // character. It must cost none of the hands before it.
        QTest::newRow(qPrintable(file + " utf-16le, odd last byte"))
            << file << QByteArray("\xFF\xFE") + utf16(crlf, false) + QByteArray(1, '\0');
    }
}

void RoomsReaders1Test::readsEveryEncodingAlike()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    // A check that fails inside the helper returns from the helper only, so steps added after this
    // call would still run.
    verifyReadsAlike(file, bytes);
}

void RoomsReaders1Test::refusesFilesWithTheReason_data()
{
    // Sets the columns, so it has to come before the rows: the file's bytes and the reason
    // expected.
    addFileRefusedColumns();

    QTest::newRow("bovada: fixed limit") << fixture("bovada/limit.txt") << "HOLDEM Fixed Limit, not No-Limit Hold'em";
    // replace() changes the array in place and at each match, so the edit is made on a copy of the
    // fixture that belongs to this row.
    QByteArray omaha = fixture("bovada/cash.txt");
    omaha.replace("HOLDEM No Limit", "OMAHA Pot Limit");
    QTest::newRow("bovada: omaha") << omaha << "OMAHA Pot Limit, not No-Limit Hold'em";
    QByteArray tourLimit = fixture("bovada/tournament.txt");
    tourLimit.replace("No Limit- Level", "Pot Limit- Level");
    // The cash header names game and limit together, the tournament header is changed only at its
    // limit, and the reason follows suit: "OMAHA Pot Limit" above but just "Pot Limit" here.
    QTest::newRow("bovada: pot-limit tournament") << tourLimit << "Pot Limit, not No-Limit Hold'em";
    QByteArray winningOmaha = fixture("winning/cash.txt");
    winningOmaha.replace("Holdem(No Limit)", "Omaha(Pot Limit)");
    QTest::newRow("winning: omaha") << winningOmaha << "Omaha(Pot Limit), not No-Limit Hold'em";
    QByteArray olderOmaha = fixture("winning/old-tournament.txt");
    olderOmaha.replace("(Hold'em)", "(Omaha)");
    QTest::newRow("winning, older tables: omaha") << olderOmaha << "Omaha, not No-Limit Hold'em";
}

void RoomsReaders1Test::refusesFilesWithTheReason()
{
    verifyFileRefusedRow();
}

void RoomsReaders1Test::refusesABrokenHandAndReadsTheRest_data()
{
    addOneHandRefusedColumns();

    // The pattern has to match the fixture's bytes exactly, with its spacing and line ends. The
    // row number says which hand the edit is meant to spoil.
    QTest::newRow("bovada: garbled amount") << "bovada/cash.txt" << QByteArray("Big Blind : Calls $0.50")
                                            << QByteArray("Big Blind : Calls $0.5x0") << "3000000001"
                                            << "does not read";
    QTest::newRow("bovada: garbled cards") << "bovada/cash.txt" << QByteArray("Dealer : Card dealt to a spot [9c 9h]")
                                           << QByteArray("Dealer : Card dealt to a spot [9c 9x]") << "3000000002"
                                           << "does not read";
    // Only the heading goes; the pot line stays. It is the heading that tells the reader the hand
    // was written to its end.
    QTest::newRow("bovada: cut short") << "bovada/cash.txt" << QByteArray("*** SUMMARY ***\r\nTotal Pot($0.15)")
                                       << QByteArray("Total Pot($0.15)") << "3000000003"
                                       << "cut short";
    // This format names players by their position, so a position that no seat line introduced is a
    // player nobody knows.
    QTest::newRow("bovada: a move of nobody seated")
        << "bovada/cash.txt" << QByteArray("UTG+1 : Folds") << QByteArray("UTG+3 : Folds") << "3000000002"
        << "UTG+3 moves but has no seat";
    // Taking out the one big blind line leaves the hand without stakes, so for this cash hand the
    // posted blind is where they come from. The blank before \r\n belongs to the line and has to
    // be in the pattern.
    QTest::newRow("bovada: no blinds anywhere")
        << "bovada/cash.txt" << QByteArray("Big Blind : Big blind/Bring in $0.25 \r\n") << QByteArray() << "3000000001"
        << "no stakes";
    // A cap is a move the record has no type for, so the hand is refused with its own reason and
    // not read as a raise.
    QTest::newRow("winning: a capped game") << "winning/cash.txt" << QByteArray("Piet raises $3.50 to $5.00")
                                            << QByteArray("Piet caps $5.00") << "900000001"
                                            << "Piet caps the betting";
    QTest::newRow("winning: garbled amount") << "winning/cash.txt" << QByteArray("Quin raises $0.25 to $0.25")
                                             << QByteArray("Quin raises $0.25 to $0.2x5") << "900000002"
                                             << "does not read";
    // The line before the heading is part of the pattern, because the heading alone occurs in
    // other hands as well and each match would be replaced.
    QTest::newRow("winning: cut short") << "winning/cash.txt" << QByteArray("Orla does not show\n*** SUMMARY ***")
                                        << QByteArray("Orla does not show") << "900000003"
                                        << "cut short";
    QTest::newRow("winning, older tables: a move of a player without a name")
        << "winning/old-tournament.txt" << QByteArray("Player Hero allin (1425)") << QByteArray("Player  allin (1425)")
        << "800000100"
        << "a player who has no seat (\"\") moves";
    // The expected text stops inside the quoted line, right after the altered stakes, so it does
    // not depend on what follows them.
    QTest::newRow("winning, older tables: a game line without stakes")
        << "winning/old-tournament.txt" << QByteArray("Game ID: 800000100 25/50")
        << QByteArray("Game ID: 800000100 25:50") << ""
        << "the line \"Game ID: 800000100 25:50";
}

void RoomsReaders1Test::refusesABrokenHandAndReadsTheRest()
{
    verifyOneHandRefusedRow();
}

// Needs no display, as it runs on a QCoreApplication. The moc file has to be included after the
// class, which is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(RoomsReaders1Test)
#include "tst_rooms_readers1.moc"
