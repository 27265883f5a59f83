/*
 * Checks that hand histories, from a poker room and from the program's own tables, are read into
 * ImportedHand values field by field, and that what can't be read is refused with a reason. Texts
 * go as bytes through ImportPipeline::readFile, whose RoomReading carries the hands read beside
 * the refusals, so one broken hand need not cost the others. Broken and re-encoded inputs are made
 * by changing the bytes of good sample files. The last test goes full circle: a hand is played,
 * written as text, read, rebuilt and compared with the one played.
 */
#include "ExportReader.h"
#include "HandFixture.h"
#include "HandHistoryFiles.h"
#include "HandRebuilder.h"
#include "ImportPipeline.h"
#include "ReaderText.h"
#include "Winners.h"

#include <QTextStream>
#include <QtTest>

using namespace HandHistoryFiles;

// Keeps no state between tests: each builds its own readings from the sample files or from bytes
// made on the spot.
class RoomReadersTest : public QObject
{
    Q_OBJECT

private slots:
    void readsAmountsAsRoomsWriteThem_data();
    void readsAmountsAsRoomsWriteThem();
    void readsEveryField_data();
    void readsEveryField();
    void readsTheMovesInOrder();
    void readsEveryEncodingAlike_data();
    void readsEveryEncodingAlike();
    void refusesFilesWithTheReason_data();
    void refusesFilesWithTheReason();
    void refusesABrokenHandAndReadsTheRest_data();
    void refusesABrokenHandAndReadsTheRest();
    void readsWhatTheTrainingTablesWrite_data();
    void readsWhatTheTrainingTablesWrite();
};

void RoomReadersTest::readsAmountsAsRoomsWriteThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("decimalComma");
    QTest::addColumn<bool>("ok");
    // Amounts are whole thousandths of the currency unit, so $0.05 is 50 and no rounding of
    // fractions comes in.
    QTest::addColumn<qint64>("amount");

    QTest::newRow("dollars") << "$0.05" << false << true << qint64(50);
    QTest::newRow("whole") << "1500" << false << true << qint64(1500000);
    // Without a decimal comma, commas part the thousands: 1,234.56 is 1234560 thousandths.
    QTest::newRow("thousands") << "$1,234.56" << false << true << qint64(1234560);
    QTest::newRow("euro sign") << QStringLiteral("\u20ac12") << false << true << qint64(12000);
    QTest::newRow("code after") << "0.10 USD" << false << true << qint64(100);
    // The finest amount that can be held: one more digit other than zero has no place.
    QTest::newRow("thousandths") << "0.125" << false << true << qint64(125);
    // Zeros past the third decimal change nothing, so 2.5000 reads as 2500.
    QTest::newRow("zeros beyond") << "2.5000" << false << true << qint64(2500);
    // With a decimal comma the two signs swap roles: the point parts the thousands and 1.234,5
    // becomes 1234500.
    QTest::newRow("decimal comma") << QStringLiteral("1.234,5 \u20ac") << true << true << qint64(1234500);
    // Refused instead of rounded to 0, which would lose money without a word.
    QTest::newRow("sub-thousandth") << "0.0001" << false << false << qint64(0);
    QTest::newRow("two points") << "1.2.3" << false << false << qint64(0);
    QTest::newRow("no digits") << "$" << false << false << qint64(0);
    QTest::newRow("letters inside") << "1x5" << false << false << qint64(0);
}

void RoomReadersTest::readsAmountsAsRoomsWriteThem()
{
    QFETCH(QString, text);
    QFETCH(bool, decimalComma);
    qint64 amount = 0;
    QTEST(ReaderText::amount(text, &amount, decimalComma), "ok");
    QFETCH(bool, ok);
    // The amount is compared only after a successful read; the rows that fail make no demand on
    // what is left in it.
    if (ok)
        QTEST(amount, "amount");
    QVector<CardCode> cards;
    // Several brackets make one list, in order, and "10d" is the same card as TD. This check does
    // not depend on the row.
    QVERIFY(ReaderText::cards(QStringLiteral("[Ah 10d] [2c]"), &cards));
    QCOMPARE(cards, (QVector<CardCode>{CardCode::fromText("AH"), CardCode::fromText("TD"), CardCode::fromText("2C")}));
    // One card that doesn't read refuses the whole text, although the ace before it is good.
    QVERIFY(!ReaderText::cards(QStringLiteral("[Ah Xd]"), &cards));
}

void RoomReadersTest::readsEveryField_data()
{
    QTest::addColumn<QString>("file");
    // Picks the hand within the file, since some files hold more than one.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("room");
    QTest::addColumn<bool>("tournament");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<int>("tableSize");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("seats");
    // Players sitting out are counted among the seats as well: five seats with one sitting out
    // leave four in the hand.
    QTest::addColumn<int>("sittingOut");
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
    QTest::addColumn<QDateTime>("start");

    // The zone decides the instant: 20:15:02 on 14 March 2026 is 19:15:02 UTC in Paris, but in New
    // York, on summer time by then, it is 00:15:02 UTC the next day.
    const QTimeZone paris("Europe/Paris");
    const QTimeZone newYork("America/New_York");
    // The uncalled 0.40 goes back to its player and is no part of the pot: 0.63 collected and 0.02
    // rake make the pot of 0.65. Zeros are written qint64(0) because a value's type has to match
    // its column's exactly.
    QTest::newRow("cash, uncalled bet") << "pokerstars/cash.txt"
                                        << "200000000001"
                                        << "PokerStars" << false << "USD" << 6 << 2 << 4 << 0 << units(0.1) << qint64(0)
                                        << "Hero"
                                        << "AHKD" << 7 << 3 << 0 << units(0.4) << units(0.63) << units(0.02)
                                        << QDateTime(QDate(2026, 3, 14), QTime(20, 15, 2), paris);
    // 3.37 collected and 0.13 rake make a pot of 3.50; the bets were all called, so nothing is
    // returned.
    QTest::newRow("cash, showdown, sitting out")
        << "pokerstars/cash.txt"
        << "200000000002"
        << "PokerStars" << false << "USD" << 6 << 3 << 5 << 1 << units(0.1) << qint64(0) << "Hero"
        << "9S9C" << 14 << 5 << 2 << qint64(0) << units(3.37) << units(0.13)
        << QDateTime(QDate(2026, 3, 14), QTime(20, 16, 40), paris);
    // 88 collected and 3 rake add up to the total pot of 91 that readsTheMovesInOrder() checks for
    // the same hand. The amount collected is the sum over the main and side pots.
    QTest::newRow("all-in, side pots") << "pokerstars/allin-side-pots.txt"
                                       << "200000000010"
                                       << "PokerStars" << false << "USD" << 9 << 1 << 3 << 0 << units(0.5) << qint64(0)
                                       << "Hero"
                                       << "QSQD" << 5 << 5 << 3 << qint64(0) << units(88) << units(3)
                                       << QDateTime(QDate(2026, 3, 15), QTime(21, 0), newYork);
    // Tournament chips are counted in thousandths too, so the big blind of 100 is stored as
    // 100000. No rake is taken from the pot.
    QTest::newRow("tournament, antes") << "pokerstars/tournament.txt"
                                       << "200000000020"
                                       << "PokerStars" << true << "TC" << 9 << 6 << 4 << 0 << units(100) << units(10)
                                       << "Hero"
                                       << "ADJD" << 7 << 3 << 0 << units(400) << units(690) << qint64(0)
                                       << QDateTime(QDate(2026, 3, 16), QTime(18, 30), newYork);
    // Here the button's seat is 0, the dealer position as the file gives it: zero is a real seat
    // and must not be taken for a missing button.
    QTest::newRow("own export, uncalled bet")
        << "pokerbrivel/training.txt"
        << "5001"
        << "PokerBrivel" << false << "USD" << 6 << 0 << 3 << 0 << units(1) << qint64(0) << "You"
        << "ASKS" << 6 << 3 << 0 << units(4) << units(6.5) << qint64(0)
        << QDateTime(QDate(2027, 1, 4), QTime(10, 0), Qt::UTC);
    QTest::newRow("own export, showdown")
        << "pokerbrivel/training.txt"
        << "5002"
        << "PokerBrivel" << false << "USD" << 6 << 1 << 3 << 0 << units(1) << qint64(0) << "You"
        << "8H8D" << 11 << 5 << 2 << qint64(0) << units(19) << qint64(0)
        << QDateTime(QDate(2027, 1, 4), QTime(10, 1, 30), Qt::UTC);
}

void RoomReadersTest::readsEveryField()
{
    QFETCH(QString, file);
    QFETCH(QString, number);
    const RoomReading reading = ImportPipeline::readFile(fixture(file));
    // value(0) gives a blank refusal when there is none, so making the message can't reach past
    // the end of an empty list.
    QVERIFY2(reading.refusals.isEmpty(), qPrintable(reading.refusals.value(0).reason));
    const ImportedHand *hand = handNumbered(reading, number);
    // Stops here when no hand has that number, before the pointer is used.
    QVERIFY(hand);
    QTEST(hand->room, "room");
    QTEST(hand->kind == ImportedHand::Kind::Tournament, "tournament");
    QTEST(hand->currency, "currency");
    QTEST(hand->tableSize, "tableSize");
    QTEST(hand->buttonSeat, "button");
    QTEST(int(hand->seats.size()), "seats");
    // Cast to int, like the sizes around it, because QTEST compares with a column of exactly that
    // type.
    QTEST(int(std::count_if(hand->seats.begin(), hand->seats.end(), [](const auto &s) { return s.sittingOut; })),
          "sittingOut");
    QTEST(hand->bigBlind, "bigBlind");
    QTEST(hand->ante, "ante");
    QTEST(hand->hero, "hero");
    const auto cards = hand->holeCards.value(hand->hero);
    // The cards are joined in the order they were read, so AHKD and KDAH would not be equal.
    QTEST(QString::fromStdString(cards[0].text() + cards[1].text()), "heroCards");
    QTEST(int(hand->actions.size()), "moves");
    QTEST(int(hand->board.size()), "boardCards");
    QTEST(int(hand->showed.size()), "showed");
    // Returned bets are kept per entry; the rows give their sum.
    qint64 returned = 0;
    for (const ImportedHand::Returned &r : hand->returned)
        returned += r.amount;
    QTEST(returned, "returned");
    QTEST(sumOf(hand->collected), "collected");
    QTEST(hand->rake, "rake");
    QFETCH(QDateTime, start);
    QCOMPARE(hand->startTime, start);
    QCOMPARE(hand->startTime.toUTC(), start.toUTC());
}

void RoomReadersTest::readsTheMovesInOrder()
{
    // The raise of the side-pot hand: every move with its street total or added chips.
    const RoomReading reading = ImportPipeline::readFile(fixture(QStringLiteral("pokerstars/allin-side-pots.txt")));
    // The file has a single hand, so it is taken by position and not by number.
    QCOMPARE(reading.hands.size(), 1);
    const ImportedHand &hand = reading.hands.first();
    // Says how to read the raises below: a raise holds the player's total for the street, while a
    // call holds the chips added.
    QCOMPARE(hand.raiseAmounts, ImportedHand::RaiseAmounts::RaiseTo);
    using A = ImportedHand::Action;
    // Emil raises to 1.50 and later adds 18.50, 20 in all. Hero raises to 5 and adds 30.50, which
    // matches Fanny's 35.50. Together that is 20 + 35.50 + 35.50 = 91, the total pot checked
    // below. Reading a raise as added chips, or a call as a total, would break this sum.
    const QVector<std::tuple<QString, int, qint64, bool>> expected{{"Emil", A::Raise, units(1.5), false},
                                                                   {"Hero", A::Raise, units(5), false},
                                                                   {"Fanny", A::Raise, units(35.5), true},
                                                                   {"Emil", A::Call, units(18.5), true},
                                                                   {"Hero", A::Call, units(30.5), false}};
    // Compared before the loop, which goes by the expected moves and would otherwise run past a
    // shorter list.
    QCOMPARE(hand.actions.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(hand.actions.at(i).player, std::get<0>(expected.at(i)));
        QCOMPARE(int(hand.actions.at(i).type), std::get<1>(expected.at(i)));
        QCOMPARE(hand.actions.at(i).amount, std::get<2>(expected.at(i)));
        QCOMPARE(hand.actions.at(i).allIn, std::get<3>(expected.at(i)));
    }
    // The order counts here, not just who showed.
    QCOMPARE(hand.showed, (QStringList{"Fanny", "Hero", "Emil"}));
    QCOMPARE(hand.totalPot, units(91));
}

// The rows carry the same text as their file with other line ends, blanks or encodings, so none of
// them may change what is read.
void RoomReadersTest::readsEveryEncodingAlike_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");

    for (const QString &file : {QStringLiteral("pokerstars/cash.txt"), QStringLiteral("pokerbrivel/training.txt")}) {
        // The sample is taken to have plain \n line ends: with \r\n in it, the replacement below
        // would give \r\r\n.
        const QByteArray lf = fixture(file);
        QByteArray crlf = lf;
        crlf.replace("\n", "\r\n");
        QByteArray cr = lf;
        cr.replace("\n", "\r");
        QByteArray blanks = lf;
        // Blanks go before the line end, so a reader that compares whole lines has to trim them
        // first.
        blanks.replace("\n", "  \t\n");
        QByteArray mixed = crlf;
        // Starts from \r\n and gives the section headings a lone \r and the lines of seat 2 a lone
        // \n, so all three line ends meet in one text.
        mixed.replace("\r\n*** ", "\r*** ").replace("\r\nSeat 2", "\nSeat 2");
        // The file's name is part of the row's name, which keeps the rows of the two files apart.
        QTest::newRow(qPrintable(file + " lf")) << file << lf;
        QTest::newRow(qPrintable(file + " crlf, utf-8 mark")) << file << QByteArray("\xEF\xBB\xBF") + crlf;
        QTest::newRow(qPrintable(file + " cr")) << file << cr;
        QTest::newRow(qPrintable(file + " mixed")) << file << mixed;
        QTest::newRow(qPrintable(file + " trailing blanks")) << file << blanks;
        QTest::newRow(qPrintable(file + " utf-16le, marked")) << file << QByteArray("\xFF\xFE") + utf16(crlf, false);
        // With no mark in front, the byte order has to be told from the bytes themselves.
        QTest::newRow(qPrintable(file + " utf-16be, unmarked")) << file << utf16(lf, true);
        // The length of 2 is needed, since the literal would otherwise end at the NUL byte. The
        // lines after the first then start with a NUL. A copy of lf is changed because replace
        // works in place.
        QTest::newRow(qPrintable(file + " nul bytes")) << file << QByteArray(lf).replace("\n", QByteArray("\n\0", 2));
    }
}

void RoomReadersTest::readsEveryEncodingAlike()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    verifyReadsAlike(file, bytes);
}

void RoomReadersTest::refusesFilesWithTheReason_data()
{
    // Columns have to exist before the first row is added. A row gives the bytes of a whole file
    // and the words expected in the reason.
    addFileRefusedColumns();

    QTest::newRow("empty") << QByteArray() << "the file is empty";
    // Line ends and blanks alone count as an empty file, with the same reason as no bytes at all.
    QTest::newRow("blank lines only") << QByteArray("\r\n  \r\n") << "the file is empty";
    QTest::newRow("no room's") << QByteArray("Dear diary,\ntoday I played cards.\n") << "not a hand history";
    // Comes from a known room but holds no hand to play back, so it gets a reason of its own
    // instead of "not a hand history".
    QTest::newRow("tournament summary") << fixture("pokerstars/summary.txt") << "tournament summary";
    QTest::newRow("omaha") << fixture("pokerstars/omaha.txt") << "Omaha Pot Limit, not No-Limit Hold'em";
    QByteArray limit = fixture("pokerstars/cash.txt");
    // Replaces every occurrence, so both hands of the file change and none is left to read. If the
    // sample's wording changes, nothing is replaced and the row tests an intact file: keep the two
    // in step.
    limit.replace("Hold'em No Limit", "Hold'em Limit");
    QTest::newRow("limit hold'em") << limit << "Hold'em Limit, not No-Limit Hold'em";
    QByteArray shortDeck = fixture("pokerstars/cash.txt");
    // The stakes are replaced along with the game's name, since this game's header names a button
    // blind instead of two blinds.
    shortDeck.replace("Hold'em No Limit ($0.05/$0.10 USD)", "6+ Hold'em No Limit (Button Blind $0.10 USD)");
    QTest::newRow("short deck") << shortDeck << "6+ Hold'em";
    QByteArray stud = fixture("pokerstars/omaha.txt");
    // Made from the Omaha sample by changing the game's name, so the refusal has to come from the
    // header, whatever the moves below it look like.
    stud.replace("Omaha Pot Limit", "7 Card Stud Limit");
    QTest::newRow("stud") << stud << "Stud";
    QByteArray draw = fixture("pokerstars/omaha.txt");
    draw.replace("Omaha Pot Limit", "Triple Draw 2-7 Lowball Limit");
    QTest::newRow("draw") << draw << "Lowball";
}

void RoomReadersTest::refusesFilesWithTheReason()
{
    verifyFileRefusedRow();
}

// A row names the file, the text to find, what replaces it, the number of the hand that breaks and
// the words expected in the reason.
void RoomReadersTest::refusesABrokenHandAndReadsTheRest_data()
{
    addOneHandRefusedColumns();

    // A stray letter inside an amount refuses the hand; reading just the 0.2 before it would give
    // a wrong call.
    QTest::newRow("garbled amount") << "pokerstars/cash.txt" << QByteArray("Dario: calls $0.20")
                                    << QByteArray("Dario: calls $0.2x0") << "200000000001"
                                    << "does not read";
    // The readable ($1) later on the line must not stand in for the garbled amount before it.
    QTest::newRow("summary winnings garbled")
        << "pokerstars/cash.txt" << QByteArray("Seat 1: Hero collected ($0.63)")
        << QByteArray("Seat 1: Hero collected ($0.6x3) and won ($1)") << "200000000001"
        << "does not read";
    // Seven more seats follow seat 5, up to number 12, and the reason has to name the seat at
    // fault.
    QTest::newRow("more seats than a table has")
        << "pokerstars/cash.txt" << QByteArray("Seat 5: Dario ($10 in chips)\n")
        << QByteArray("Seat 5: Dario ($10 in chips)\nSeat 6: P6 ($1 in chips)\nSeat 7: P7 ($1 in chips)\n"
                      "Seat 8: P8 ($1 in chips)\nSeat 9: P9 ($1 in chips)\nSeat 10: P10 ($1 in chips)\n"
                      "Seat 11: P11 ($1 in chips)\nSeat 12: P12 ($1 in chips)\n")
        << "200000000001"
        << "Seat 12";
    // The hand's own player is known by the cards dealt to him. With two such lines there is no
    // telling which one it is, so the hand is refused instead of taking the first.
    QTest::newRow("cards dealt to two players")
        << "pokerstars/cash.txt" << QByteArray("Dealt to Hero [Ah Kd]\n")
        << QByteArray("Dealt to Hero [Ah Kd]\nDealt to Bram [5c 5d]\n") << "200000000001"
        << "its own player is not known";
    // Without the summary heading the hand counts as cut short, even though the line with the
    // total pot is still there.
    QTest::newRow("cut short") << "pokerstars/cash.txt" << QByteArray("*** SUMMARY ***\nTotal pot $0.65")
                               << QByteArray("Total pot $0.65") << "200000000001"
                               << "cut short";
    // The stakes are not guessed from the blinds posted: a header without them is refused.
    QTest::newRow("no blinds in the header")
        << "pokerstars/cash.txt" << QByteArray("($0.05/$0.10 USD) - 2026/03/14 20:15:02")
        << QByteArray("- 2026/03/14 20:15:02") << "200000000001"
        << "no blinds";
    // Zed has no seat in the hand. The text to find runs on into Ben's move, so it matches only a
    // fold by Ada that Ben's move follows.
    QTest::newRow("export: a move of nobody")
        << "pokerbrivel/training.txt" << QByteArray("Move: Ada folds 0\nMove: Ben")
        << QByteArray("Move: Zed folds 0\nMove: Ben") << "5001"
        << "Move: Zed";
    // The winner's line alone does not finish a hand; GameEnd has to follow it.
    QTest::newRow("export: no end") << "pokerbrivel/training.txt" << QByteArray("Winner: You 6.50\nGameEnd")
                                    << QByteArray("Winner: You 6.50") << "5001"
                                    << "no end";
    // The long text ends with dealer position 0, which hand 5001 has and hand 5002 has not, so the
    // game type changes in the first of them alone.
    QTest::newRow("export: another game")
        << "pokerbrivel/training.txt"
        << QByteArray("GameType:NoLimit\nGameCurrency: $\nSmallBlindStake: 0.5\nBigBlindStake: 1\nAnteStake: "
                      "0\nTableName: Table\nMax number of players: 6\nMyPlayerName: You\nDealerPosition: 0")
        << QByteArray("GameType:PotLimit\nGameCurrency: $\nSmallBlindStake: 0.5\nBigBlindStake: 1\nAnteStake: "
                      "0\nTableName: Table\nMax number of players: 6\nMyPlayerName: You\nDealerPosition: 0")
        << "5001"
        << "PotLimit, not No-Limit Hold'em";
}

void RoomReadersTest::refusesABrokenHandAndReadsTheRest()
{
    QFETCH(QString, file);
    // Two hands, one of them refused.
    const RoomReading plain = ImportPipeline::readFile(fixture(file));
    // Makes sure that the untouched file reads in full. Otherwise a refusal might not come from
    // the change, and "the rest" would prove nothing.
    QCOMPARE(plain.handsFound, 2);
    QCOMPARE(plain.hands.size(), 2);
    verifyOneHandRefusedRow();
}

void RoomReadersTest::readsWhatTheTrainingTablesWrite_data()
{
    // One stake per seat, in seat order; 0 leaves the seat empty.
    QTest::addColumn<QVector<qint64>>("stakes");
    QTest::addColumn<int>("button");
    QTest::addColumn<qint64>("ante");
    QTest::addColumn<QStringList>("deck");
    // The first number of a move is 0 for a fold, 1 for a check or call and 2 for a raise. A raise
    // gives the street total, a call the chips added.
    QTest::addColumn<QVector<Move>>("moves");

    // Hole cards from the first seat after the button, then the board.
    QTest::newRow("folded to the big blind")
        << QVector<qint64>{units(100), units(100), units(100)} << 0 << qint64(0)
        << QStringList{"AS", "KS", "2C", "7D", "QH", "QD"} << QVector<Move>{{0, 0}, {0, 0}};
    // Seat 3 is empty, so four players take eight cards and five make the board. Seat 1 raises to
    // 3, seat 2 calls 3, seat 4 folds its small blind, and seat 0 adds 2 to its big blind of 1.
    // Three players then check on three streets, the nine moves of {1, 0}.
    QTest::newRow("raised, called, checked down")
        << QVector<qint64>{units(100), units(60), units(100), 0, units(40)} << 2 << qint64(0)
        << QStringList{"AS", "KS", "2C", "7D", "QH", "QD", "9H", "9C", "3D", "4D", "5D", "JC", "TC"}
        << QVector<Move>{{2, units(3)}, {1, units(3)}, {0, 0}, {1, units(2)}, {1, 0}, {1, 0}, {1, 0},
                         {1, 0},        {1, 0},        {1, 0}, {1, 0},        {1, 0}, {1, 0}};
    // After the ante of 0.50, seat 1 has 99.50 left and raises all of it. Seat 2 has 0.50 in as
    // small blind and adds 99. Seat 0 has 30 less the ante and the big blind of 1, so it is all in
    // with 28.50.
    QTest::newRow("all in with antes") << QVector<qint64>{units(30), units(100), units(100)} << 1 << units(0.5)
                                       << QStringList{"AS", "KS", "2C", "7D", "QH", "QD", "9H", "9C", "3D", "4D", "5D"}
                                       << QVector<Move>{{2, units(99.5)}, {1, units(99)}, {1, units(28.5)}};
}

void RoomReadersTest::readsWhatTheTrainingTablesWrite()
{
    QFETCH(QVector<qint64>, stakes);
    QFETCH(int, button);
    QFETCH(qint64, ante);
    QFETCH(QStringList, deck);
    QFETCH(QVector<Move>, moves);
    HandFixture::Table table;
    table.stakes = stakes;
    table.buttonSeat = button;
    table.ante = ante;
    table.userSeat = 0;
    HandFixture fixture(table);
    // The deck has to be arranged before play() deals from it.
    fixture.arrangeDeck(deck);
    QVERIFY(fixture.play(moves));
    // The moves given may end before the hand does, as after the all-in, where the board still has
    // to come.
    QVERIFY(fixture.playToEnd());
    fixture.hand()->setHandId(QStringLiteral("77"));
    QString text;
    QTextStream out(&text);
    fixture.hand()->writeTextHistory(out);
    // The stream may hold text back, so it is flushed before the string is read.
    out.flush();

    // Read back and rebuilt, it is the hand the table played.
    const RoomReading reading = ImportPipeline::readFile(text.toUtf8());
    QVERIFY2(reading.refusals.isEmpty(), qPrintable(reading.refusals.value(0).reason));
    QCOMPARE(reading.hands.size(), 1);
    RebuiltHand rebuilt;
    QString reason;
    QVERIFY2(HandRebuilder::rebuild(reading.hands.first(), rebuilt, reason), qPrintable(reason + "\n" + text));
    // Both hands are asked with the same arguments, so the two lists can be compared move by move.
    const QList<BettingAction *> played = fixture.hand()->bettingActions({0, 1, 2, -2}, true);
    const QList<BettingAction *> read = rebuilt.hand->bettingActions({0, 1, 2, -2}, true);
    QCOMPARE(read.size(), played.size());
    for (int i = 0; i < played.size(); ++i) {
        // The rebuilt hand has players of its own, so they are matched by name and not by pointer.
        QCOMPARE(read.at(i)->player()->name(), played.at(i)->player()->name());
        QCOMPARE(read.at(i)->move(), played.at(i)->move());
        QCOMPARE(read.at(i)->amount(), played.at(i)->amount());
    }
    for (const PokerPlayer *player : fixture.hand()->seats()) {
        // Empty seats are null in the list, as seat 3 is in the second row.
        if (!player)
            continue;
        const PokerPlayer *copy = nullptr;
        // Keeps the player found so far when a seat is empty or has another name. The names at a
        // table have to differ for this to find the right one.
        for (const PokerPlayer *seated : rebuilt.hand->seats())
            copy = seated && seated->name() == player->name() ? seated : copy;
        QVERIFY(copy);
        // The empty seat must survive the trip: the player in seat 4 may not move up to seat 3.
        QCOMPARE(rebuilt.hand->seatIndexOf(copy), fixture.hand()->seatIndexOf(player));
        // Compares the outcome too, player by player, so a split into side pots that goes wrong
        // shows even when the moves agree.
        QCOMPARE(rebuilt.hand->winners()->winningsOf(copy), fixture.hand()->winners()->winningsOf(player));
    }
    QCOMPARE(rebuilt.hero->name(), fixture.hand()->heroPlayer()->name());
}

// Nothing here needs a window, so a main function without a GUI will do and the tests run without
// a display.
QTEST_GUILESS_MAIN(RoomReadersTest)
#include "tst_room_readers.moc"
