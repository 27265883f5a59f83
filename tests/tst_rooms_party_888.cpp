/*
 * Feeds stored hand histories, whole or with small edits made in memory, through
 * ImportPipeline::readFile and compares the hands that come out with tables of expected values.
 * The field, bet and encoding tests look at what is read, and the refusal tests at the reason
 * given for a file or for one damaged hand. The last test passes the hands on to HandRebuilder, so
 * the figures have to balance under the rules of the game and not only match the tables. Amounts
 * are whole thousandths: units(0.25) in one table is 250 in another.
 */
#include "HandFixture.h"
#include "HandHistoryFiles.h"
#include "HandRebuilder.h"
#include "ImportPipeline.h"
#include "ReaderText.h"

#include <QtTest>

// The PartyPoker and 888poker readers, on hand-written files in each room's format.
namespace {

using namespace HandHistoryFiles;

// Joins the cards with nothing between them and in the order they were read, so one entry such as
// "7C2DQS" checks three board cards and their order in a single comparison.
QString cardsText(const QVector<CardCode> &cards)
{
    QString text;
    for (const CardCode &card : cards)
        text += QString::fromStdString(card.text());
    return text;
}

// "Name raise 1500 all-in": a move as the tables below write it, amounts in thousandths.
QString moveText(const ImportedHand::Action &action)
{
    // The action's enum value is the index, so these words have to follow the enum's order, from
    // fold at 0 to raise at 4. After a change there, the texts would name the wrong move or the
    // index would run past the table.
    static const char *const types[] = {"fold", "check", "call", "bet", "raise"};
    // The all-in suffix brings its own leading blank and %4 touches %3, so a move that is not
    // all-in ends right after its amount: "Kai fold 0" beside "Lea raise 4000 all-in".
    return QStringLiteral("%1 %2 %3%4")
        .arg(action.player, QLatin1String(types[action.type]))
        .arg(action.amount)
        .arg(action.allIn ? QStringLiteral(" all-in") : QString());
}

// Gives a forced bet the same shape as moveText gives a move, so a big blind of 0.25 from Hero
// becomes "Hero big 250". A blind that takes the last chips gets the suffix too, as in "Cid big
// 250000 all-in".
QString forcedBetText(const ImportedHand::ForcedBet &bet)
{
    // Indexed by ForcedBet's enum value: ante is 0, small 1, big 2. The tables of
    // tst_rooms_readers1.cpp hold the same values as bare digits, so a new order in the enum has
    // to be followed in both places.
    static const char *const types[] = {"ante", "small", "big", "dead", "extra", "straddle"};
    return QStringLiteral("%1 %2 %3%4")
        .arg(bet.player, QLatin1String(types[bet.type]))
        .arg(bet.amount)
        .arg(bet.allIn ? QStringLiteral(" all-in") : QString());
}

} // namespace

// Qt Test finds its work by slot name: before it runs a test it calls the slot of the same name
// with _data added, then runs the test once for each row that slot made. The two therefore have to
// be renamed together.
class RoomsParty888Test : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryField_data();
    void readsEveryField();
    void readsTheBetsInOrder_data();
    void readsTheBetsInOrder();
    void readsAmountsInEveryStyle_data();
    void readsAmountsInEveryStyle();
    void readsEveryEncodingAlike_data();
    void readsEveryEncodingAlike();
    void refusesFilesWithTheReason_data();
    void refusesFilesWithTheReason();
    void refusesABrokenHandAndReadsTheRest_data();
    void refusesABrokenHandAndReadsTheRest();
    void rebuildsEveryHandItReads_data();
    void rebuildsEveryHandItReads();
};

// Rows are filled by position, so their values have to follow the order of these columns and have
// exactly their types. That is why a zero amount is written qint64(0), as a bare 0 would arrive as
// an int. String literals go in as QString.
void RoomsParty888Test::readsEveryField_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("room");
    QTest::addColumn<bool>("tournament");
    QTest::addColumn<QString>("tournamentId");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("tableName");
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
    QTest::addColumn<QString>("board");
    QTest::addColumn<QStringList>("showed");
    QTest::addColumn<qint64>("returned");
    QTest::addColumn<qint64>("collected");
    QTest::addColumn<qint64>("rake");
    QTest::addColumn<QDateTime>("start");

    // These expected times are tied to named zones, so they mean the same moment on every machine.
    // Daylight saving counts: 20:15:02 on 15 March 2026 in New York is 00:15:02 UTC on the 16th,
    // while 18:30 in Paris a day later is still winter time, 17:30 UTC.
    const QTimeZone newYork("America/New_York");
    const QTimeZone paris("Europe/Paris");
    // The 888 rows take the written time as local time, so the moment they expect moves with the
    // zone of the machine that runs the test.
    const auto local = [](int month, int day, int h, int m, int s) {
        return QDateTime(QDate(2026, month, day), QTime(h, m, s), Qt::LocalTime);
    };
    // 888poker: its collected amounts leave the uncalled bet out, except the older brand's.
    QTest::newRow("888: cash, uncalled bet")
        << "888poker/cash.txt"
        << "900000001"
        << "888poker" << false << ""
        << ""
        << "USD"
        << "Lisbon" << 6 << 2 << 4 << 0 << units(0.5) << units(1) << qint64(0) << "Hero"
        << "AHKD" << 7 << "7C2DQS" << QStringList() << units(4) << units(6.7) << units(0.3) << local(3, 14, 20, 15, 2);
    QTest::newRow("888: cash, raised on the river, shown and mucked")
        << "888poker/cash.txt"
        << "900000002"
        << "888poker" << false << ""
        << ""
        << "USD"
        << "Lisbon" << 6 << 4 << 4 << 0 << units(0.5) << units(1) << qint64(0) << "Hero"
        << "9S9C" << 14 << "9H5D2CKH3S" << QStringList{"Hero"} << qint64(0) << units(65.75) << units(1.75)
        << local(3, 14, 20, 16, 40);
    // The payout here has the uncalled 2 inside it, so the reader has to split it: 2 returned and
    // 2.85 collected, which with 0.15 rake leaves a contested pot of 3.
    QTest::newRow("888: older brand, uncalled bet paid within the pot")
        << "888poker/cash.txt"
        << "900000003"
        << "888poker" << false << ""
        << ""
        << "USD"
        << "Lisbon" << 6 << 6 << 3 << 0 << units(0.5) << units(1) << qint64(0) << "Hero"
        << "4C4D" << 7 << "4HTCJD" << QStringList() << units(2) << units(2.85) << units(0.15)
        << local(3, 14, 20, 18, 5);
    // Emil puts in 20 in all, Hero and Fanny 35.50 each, which makes 91: the 88 collected over all
    // the pots plus 3 rake. Nothing comes back, as the highest bet is matched in full.
    QTest::newRow("888: decimal commas, suit words, side pots")
        << "888poker/european.txt"
        << "900000010"
        << "888poker" << false << ""
        << ""
        << "EUR"
        << "Bremen" << 9 << 1 << 3 << 0 << units(0.25) << units(0.5) << qint64(0) << "Hero"
        << "QSQD" << 5 << "2C7H8SKD3H" << QStringList{"Fanny", "Hero", "Emil"} << qint64(0) << units(88) << units(3)
        << local(3, 15, 21, 0, 0);
    // The four antes of 20 are part of the 1280 collected, while the uncalled 700 stays out of it.
    QTest::newRow("888: tournament, antes, Spanish suit letters")
        << "888poker/tournament.txt"
        << "900000020"
        << "888poker" << true << "5550001"
        << ""
        << "TC"
        << "#3" << 9 << 6 << 4 << 0 << units(100) << units(200) << units(20) << "Hero"
        << "AHJH" << 7 << "JC8D3S" << QStringList() << units(700) << units(1280) << qint64(0)
        << local(3, 16, 18, 30, 0);
    // PartyPoker's classic form pays the uncalled bet with the pot and writes no rake.
    QTest::newRow("party: cash, uncalled bet in the win")
        << "partypoker/cash.txt"
        << "800000001"
        << "PartyPoker" << false << ""
        << ""
        << "USD"
        << "Podgorica" << 6 << 3 << 4 << 0 << units(0.1) << units(0.25) << qint64(0) << "Hero"
        << "6D7D" << 9 << "6H2C3C" << QStringList() << units(1.5) << units(2.14) << units(0.11)
        << QDateTime(QDate(2026, 3, 15), QTime(20, 15, 2), newYork);
    // Hero goes all-in to 27.04 and Max matches 25.75, so 1.29 comes back. The rest is 4 from Lea,
    // 0.10 from the small blind and twice 25.75: 55.60, or 54.60 collected and 1 rake.
    QTest::newRow("party: all-in, side pots, a pot of the uncalled bet")
        << "partypoker/cash.txt"
        << "800000002"
        << "PartyPoker" << false << ""
        << ""
        << "USD"
        << "Podgorica" << 6 << 4 << 4 << 0 << units(0.1) << units(0.25) << qint64(0) << "Hero"
        << "QSQD" << 5 << "2C7H8SKD3H" << QStringList{"Lea", "Hero"} << units(1.29) << units(54.6) << units(1)
        << QDateTime(QDate(2026, 3, 15), QTime(20, 17, 40), newYork);
    // Four seats are read but three antes paid, since the seat that is not dealt in stays in the
    // list marked as sitting out. The pot is 3 x 20 in antes, the small blind's 100 and twice 500,
    // which makes 1160.
    QTest::newRow("party: tournament, blinds not written, a seat not dealt in")
        << "partypoker/tournament.txt"
        << "800000020"
        << "PartyPoker" << true << "7770001"
        << "4"
        << "TC"
        << "Turbo #4455" << 6 << 5 << 4 << 1 << units(100) << units(200) << units(20) << "Hero"
        << "ADJD" << 5 << "JC8D3S" << QStringList() << units(700) << units(1160) << qint64(0)
        << QDateTime(QDate(2026, 3, 16), QTime(18, 30), paris);
    // Both players put in 300, 600 and 350 over the streets, 1250 each, so 2500 is collected and
    // nothing returned.
    QTest::newRow("party: tournament named in the header, heads-up showdown")
        << "partypoker/tournament.txt"
        << "800000021"
        << "PartyPoker" << true << "7770001"
        << "5"
        << "TC"
        << "Turbo #4455" << 6 << 2 << 2 << 0 << units(150) << units(300) << qint64(0) << "Hero"
        << "KCKH" << 9 << "9D4S2H6CTS" << QStringList{"Cid", "Hero"} << qint64(0) << units(2500) << qint64(0)
        << QDateTime(QDate(2026, 3, 16), QTime(18, 40), paris);
    // Hero's all-in to 23.21 meets a call that ends at 17.55, which returns 5.66. Both also paid
    // 2.65 before the flop and the small blind left 0.10: 40.50 in all, 38.50 collected and 2
    // rake.
    QTest::newRow("party: newer form, cash, rake written")
        << "partypoker/newer.txt"
        << "17706597666abc0001"
        << "PartyPoker" << false << ""
        << ""
        << "USD"
        << "Table 7488952" << 6 << 1 << 4 << 0 << units(0.1) << units(0.25) << qint64(0) << "Hero"
        << "9C9H" << 8 << "JC7D6CTS2S" << QStringList{"Finn", "Hero"} << units(5.66) << units(38.5) << units(2)
        << QDateTime(QDate(2026, 3, 16), QTime(12, 55, 26), newYork);
    // The 1430 is three antes of 60, the small blind's 250 and twice 500. The 600 returned is what
    // went in above the big blind and was not called.
    QTest::newRow("party: newer form, tournament, antes")
        << "partypoker/newer.txt"
        << "16194828757579abc0002"
        << "PartyPoker" << true << "302466038"
        << ""
        << "TC"
        << "(302466038) Table #22" << 9 << 2 << 3 << 0 << units(250) << units(500) << units(60) << "Hero"
        << "AHQH" << 3 << "" << QStringList() << units(600) << units(1430) << qint64(0)
        << QDateTime(QDate(2026, 3, 17), QTime(12, 0, 14), newYork);
}

void RoomsParty888Test::readsEveryField()
{
    QFETCH(QString, file);
    QFETCH(QString, number);
    QString room;
    // The second argument receives the name of the reader that took the file. It is checked apart
    // from the room stored in the hand, and for these two formats both have to give the same name.
    const RoomReading reading = ImportPipeline::readFile(fixture(file), &room);
    // value(0) yields a default-made entry when there are no refusals, so building the message
    // cannot index past the end of the list.
    QVERIFY2(reading.refusals.isEmpty(), qPrintable(reading.refusals.value(0).reason));
    const ImportedHand *hand = handNumbered(reading, number);
    // A failed QVERIFY leaves the function, so a number that was not found ends the row here,
    // before the pointer is used.
    QVERIFY(hand);
    QTEST(room, "room");
    QTEST(hand->room, "room");
    QCOMPARE(hand->game, ImportedHand::noLimitHoldem());
    QTEST(hand->kind == ImportedHand::Kind::Tournament, "tournament");
    QTEST(hand->tournamentId, "tournamentId");
    QTEST(hand->level, "level");
    QTEST(hand->currency, "currency");
    QTEST(hand->tableName, "tableName");
    QTEST(hand->tableSize, "tableSize");
    QTEST(hand->buttonSeat, "button");
    // QTEST compares with the column only when the types agree exactly. The container's size and
    // the count from std::count_if are wider integers on common platforms, hence the casts to the
    // int the column holds.
    QTEST(int(hand->seats.size()), "seats");
    QTEST(int(std::count_if(hand->seats.begin(), hand->seats.end(), [](const auto &s) { return s.sittingOut; })),
          "sittingOut");
    QTEST(hand->smallBlind, "smallBlind");
    QTEST(hand->bigBlind, "bigBlind");
    QTEST(hand->ante, "ante");
    QTEST(hand->hero, "hero");
    const auto cards = hand->holeCards.value(hand->hero);
    // The two cards are compared in the order they were dealt: "AHKD" would not match a hand read
    // as "KDAH".
    QTEST(QString::fromStdString(cards[0].text() + cards[1].text()), "heroCards");
    QCOMPARE(hand->raiseAmounts, ImportedHand::RaiseAmounts::RaiseTo);
    QTEST(int(hand->actions.size()), "moves");
    QTEST(cardsText(hand->board), "board");
    QTEST(hand->showed, "showed");
    // A player listed as having shown needs cards on record, or a later showdown would have
    // nothing to compare.
    for (const QString &name : hand->showed)
        QVERIFY(hand->holeCards.contains(name));
    // Returned, collected and rake together have to equal all the chips put in. In hand 800000001
    // three players pay 0.75 and Hero bets 1.50 more, 3.75 in all, which is 1.50 returned, 2.14
    // collected and 0.11 rake.
    QTEST(sumOf(hand->returned), "returned");
    QTEST(sumOf(hand->collected), "collected");
    QTEST(hand->rake, "rake");
    QFETCH(QDateTime, start);
    // QDateTime values compare as moments, so a reader may keep the start in another zone than the
    // table does and still match.
    QCOMPARE(hand->startTime, start);
    QCOMPARE(hand->startTime.toUTC(), start.toUTC());
}

// Checks the text of whole bet lists, so a wrong order, a wrong type or a lost all-in mark fails
// as clearly as a wrong amount. Calls and bets hold the chips added, raises the total for the
// street: in hand 900000010 Hero raises to 5000 and later calls 30500 to reach 35500.
void RoomsParty888Test::readsTheBetsInOrder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("from"); // a change to the file first, when not empty
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("forcedBets");
    QTest::addColumn<QStringList>("moves");

    // Every raise as the street total it goes to, though the rooms write the chips it adds.
    QTest::newRow("888: raises over blinds, all-in calls")
        << "888poker/european.txt" << QByteArray() << QByteArray() << "900000010"
        << QStringList{"Hero small 250", "Fanny big 500"}
        << QStringList{"Emil raise 1500", "Hero raise 5000", "Fanny raise 35500", "Emil call 18500", "Hero call 30500"};
    // The inserted line holds two figures, 0.50 dead and 1 live, and is read as one bet of type
    // dead with their sum, 1500. Gerda's fold afterwards is still a move of its own.
    QTest::newRow("888: a returning player's blinds")
        << "888poker/cash.txt" << QByteArray("Jana posts big blind [$1]\r\n")
        << QByteArray("Jana posts big blind [$1]\r\nGerda posts dead blind [$0.50 + $1]\r\n") << "900000001"
        << QStringList{"Ivo small 500", "Jana big 1000", "Gerda dead 1500"}
        << QStringList{"Gerda fold 0", "Hero raise 3000", "Ivo call 2500", "Jana fold 0",
                       "Ivo check 0",  "Hero bet 4000",   "Ivo fold 0"};
    // The reader has to work out what such an all-in is from the bets before it. Lea's 4000 is
    // above the blind of 250 and Hero's 27040 above Max's 10000, so both become raises.
    QTest::newRow("party: all-in written without its kind")
        << "partypoker/cash.txt" << QByteArray() << QByteArray() << "800000002"
        << QStringList{"Kai small 100", "Hero big 250"}
        << QStringList{"Lea raise 4000 all-in", "Max raise 10000", "Kai fold 0", "Hero raise 27040 all-in",
                       "Max call 15750"};
    // Here the room writes one figure for blind and dead money together, 0.35, so the bet is taken
    // over as 350 with nothing to add up.
    QTest::newRow("party: a returning player's blinds")
        << "partypoker/cash.txt" << QByteArray("Kai posts big blind [$0.25 USD].\r\n")
        << QByteArray("Kai posts big blind [$0.25 USD].\r\nLea posts big blind + dead [$0.35 USD].\r\n") << "800000001"
        << QStringList{"Max small 100", "Kai big 250", "Lea dead 350"}
        << QStringList{"Hero raise 750", "Lea fold 0",    "Max call 650", "Kai call 500", "Max check 0",
                       "Kai check 0",    "Hero bet 1500", "Max fold 0",   "Kai fold 0"};
    // The header's Blinds-Antes(100/200 -20) is the source for the blinds. They are added after
    // the three antes, so the list keeps the order in which the chips would be posted.
    QTest::newRow("party: blinds the file leaves out, after the antes")
        << "partypoker/tournament.txt" << QByteArray() << QByteArray() << "800000020"
        << QStringList{"Ana ante 20000", "Hero ante 20000", "Cid ante 20000", "Ana small 100000", "Hero big 200000"}
        << QStringList{"Cid raise 500000", "Ana fold 0", "Hero call 300000", "Hero bet 700000", "Cid fold 0"};
    // The blind is 300 but the edited stack only 250, so the blind worked out is cut to 250 and
    // marked all-in. The later moves keep the amounts of the unedited hand: this test stops at
    // reading and does not play the hand through.
    QTest::newRow("party: a short stack's blind the file leaves out")
        << "partypoker/tournament.txt" << QByteArray("Seat 5: Cid ( 1,250 )") << QByteArray("Seat 5: Cid ( 250 )")
        << "800000021" << QStringList{"Hero small 150000", "Cid big 250000 all-in"}
        << QStringList{"Hero call 150000", "Cid check 0",           "Cid check 0",
                       "Hero bet 600000",  "Cid call 600000",       "Cid check 0",
                       "Hero check 0",     "Cid bet 350000 all-in", "Hero call 350000"};
    // Hero's stack of 25.86 less the 2.65 paid before the flop leaves 23.21, the street total
    // expected for the all-in raise.
    QTest::newRow("party: newer form, all-in marked after the move")
        << "partypoker/newer.txt" << QByteArray() << QByteArray() << "17706597666abc0001"
        << QStringList{"Egon small 100", "Finn big 250"}
        << QStringList{"Hero raise 850",          "Dora fold 0",           "Egon fold 0",
                       "Finn raise 2650",         "Hero call 1800",        "Finn bet 5130",
                       "Hero raise 23210 all-in", "Finn call 12420 all-in"};
    // With the line break gone the reader still has to find where one move ends and the next
    // player's name begins. The expected lists are those of the hand with its lines intact.
    QTest::newRow("party: lines run into each other")
        << "partypoker/cash.txt" << QByteArray("Lea folds\r\nMax calls") << QByteArray("Lea foldsMax calls")
        << "800000001" << QStringList{"Max small 100", "Kai big 250"}
        << QStringList{"Hero raise 750", "Lea fold 0",    "Max call 650", "Kai call 500", "Max check 0",
                       "Kai check 0",    "Hero bet 1500", "Max fold 0",   "Kai fold 0"};
}

void RoomsParty888Test::readsTheBetsInOrder()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, number);
    QFETCH(QStringList, forcedBets);
    QFETCH(QStringList, moves);
    QByteArray bytes = fixture(file);
    // Without this check a pattern that no longer fits the file would change nothing, and the row
    // would go on testing the unedited hand.
    QVERIFY(from.isEmpty() || bytes.contains(from));
    // Replaces each occurrence in the file, so other hands may change too; only the numbered hand
    // is looked at below. In rows with an empty pattern the replacement is empty as well, and the
    // bytes stay as they are.
    bytes.replace(from, to);
    const RoomReading reading = ImportPipeline::readFile(bytes);
    const ImportedHand *hand = handNumbered(reading, number);
    QVERIFY(hand);
    QStringList readBets;
    for (const ImportedHand::ForcedBet &bet : hand->forcedBets)
        readBets.append(forcedBetText(bet));
    QCOMPARE(readBets, forcedBets);
    QStringList readMoves;
    for (const ImportedHand::Action &action : hand->actions)
        readMoves.append(moveText(action));
    QCOMPARE(readMoves, moves);
}

void RoomsParty888Test::readsAmountsInEveryStyle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<qint64>("amount");

    // With a single kind of mark, the digits behind it decide in these rows: three make it a
    // thousands mark, so "1,250" is 1250 and "1.550" is 1550, while one or two make it a decimal
    // mark, so "0,38" is 0.38.
    QTest::newRow("sign before, thousands") << "$1,250" << true << units(1250);
    QTest::newRow("code after") << "$0.65 USD" << true << units(0.65);
    QTest::newRow("sign and code") << "\u20AC0.05 EUR" << true << units(0.05);
    QTest::newRow("decimal comma, sign after") << "0,38 $" << true << units(0.38);
    QTest::newRow("decimal comma, sign before") << "$0,25 USD" << true << units(0.25);
    // When dot and comma both occur, the last one is the decimal mark: "1.050,25" and "1,050.25"
    // are the same 1050.25.
    QTest::newRow("both marks, comma last") << "1.050,25 \u20AC" << true << units(1050.25);
    QTest::newRow("both marks, dot last") << "1,050.25" << true << units(1050.25);
    QTest::newRow("a dot grouping thousands") << "1.550 $" << true << units(1550);
    QTest::newRow("a comma grouping thousands") << "1,500" << true << units(1500);
    QTest::newRow("marks grouping twice") << "1.250.000" << true << units(1250000);
    QTest::newRow("blanks grouping thousands") << "1 123 698" << true << units(1123698);
    QTest::newRow("one decimal") << "$2.0" << true << units(2);
    QTest::newRow("a clause's comma after it") << "$44.16," << true << units(44.16);
    QTest::newRow("no digits") << "all-in" << false << qint64(0);
    QTest::newRow("letters inside") << "0.6x5" << false << qint64(0);
}

void RoomsParty888Test::readsAmountsInEveryStyle()
{
    QFETCH(QString, text);
    // Starts at a value no row expects, so a call that reports success without storing an amount
    // is caught, even for zero.
    qint64 amount = -1;
    QTEST(ReaderText::amountAnyStyle(text, &amount), "reads");
    QFETCH(bool, reads);
    // For a text that is turned down only the false result counts; the amount in those rows is a
    // filler.
    if (reads)
        QTEST(amount, "amount");
}

void RoomsParty888Test::readsEveryEncodingAlike_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");

    for (const QString &file : {QStringLiteral("888poker/cash.txt"), QStringLiteral("partypoker/cash.txt"),
                                QStringLiteral("partypoker/newer.txt"), QStringLiteral("partypoker/tournament.txt")}) {
        QByteArray lf = fixture(file);
        // Brings the file down to bare \n first. Adding \r to text that still had \r\n would give
        // \r\r\n and change the lines themselves.
        lf.replace("\r\n", "\n");
        QByteArray crlf = lf;
        crlf.replace("\n", "\r\n");
        QByteArray mixed = crlf;
        // Puts three line ends into one file: \n before the dealing lines, a lone \r before seat
        // 2, and \r\n elsewhere.
        mixed.replace("\r\n** Dealing", "\n** Dealing").replace("\r\nSeat 2", "\rSeat 2");
        QTest::newRow(qPrintable(file + " lf")) << file << lf;
        QTest::newRow(qPrintable(file + " crlf, utf-8 mark")) << file << QByteArray("\xEF\xBB\xBF") + crlf;
        QTest::newRow(qPrintable(file + " mixed")) << file << mixed;
        QTest::newRow(qPrintable(file + " trailing blanks")) << file << QByteArray(lf).replace("\n", " \t\n");
        QTest::newRow(qPrintable(file + " utf-16le")) << file << QByteArray("\xFF\xFE") + utf16(crlf, false);
        // The length has to be given, since a QByteArray made from a plain literal would stop at
        // the nul byte.
        QTest::newRow(qPrintable(file + " nul bytes")) << file << QByteArray(lf).replace("\n", QByteArray("\n\0", 2));
    }
    // A hand written straight after the last line of the one before.
    QByteArray joined = fixture("888poker/cash.txt");
    joined.replace("$6.70 ]\r\n\r\n#Game No", "$6.70 ]#Game No");
    QTest::newRow("888poker/cash.txt hands run into each other") << "888poker/cash.txt" << joined;
    joined = fixture("partypoker/cash.txt");
    joined.replace("$3.64 USD\r\nGame #", "$3.64 USDGame #");
    QTest::newRow("partypoker/cash.txt hands run into each other") << "partypoker/cash.txt" << joined;
    joined = fixture("partypoker/newer.txt");
    // This file ends its lines with \n alone, unlike the cash files above, so patterns for it must
    // not contain \r.
    joined.replace("7d ]\n*****", "7d ]*****");
    QTest::newRow("partypoker/newer.txt hands run into each other") << "partypoker/newer.txt" << joined;
    // The European file as the room writes it (cp1252) and as UTF-8.
    QByteArray utf8 = fixture("888poker/european.txt");
    // The single cp1252 byte 0x80 is the euro sign; it gives way to the sign's UTF-8 bytes, so the
    // same text arrives in two encodings.
    utf8.replace('\x80', "\u20AC");
    QTest::newRow("888poker/european.txt utf-8") << "888poker/european.txt" << utf8;
}

void RoomsParty888Test::readsEveryEncodingAlike()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    verifyReadsAlike(file, bytes);
}

void RoomsParty888Test::refusesFilesWithTheReason_data()
{
    // Has to run before the first row, because it sets the columns the rows are filled into: the
    // file's bytes, the room and the reason.
    addFileRefusedByRoomColumns();

    QTest::newRow("888: tournament summary") << fixture("888poker/summary.txt") << "888poker"
                                             << "tournament summary";
    // The edit works on the copy that fixture() returns and changes each place where the game is
    // named. The expected reason repeats the game in the file's own words, here "Fix Limit
    // Holdem".
    QTest::newRow("888: limit hold'em") << fixture("888poker/cash.txt").replace("No Limit Holdem", "Fix Limit Holdem")
                                        << "888poker"
                                        << "Fix Limit Holdem, not No-Limit Hold'em";
    QTest::newRow("888: omaha") << fixture("888poker/cash.txt").replace("No Limit Holdem", "Pot Limit Omaha")
                                << "888poker"
                                << "Pot Limit Omaha, not No-Limit Hold'em";
    QTest::newRow("party: omaha") << fixture("partypoker/omaha.txt") << "PartyPoker"
                                  << "Omaha Hi Game Table (PL), not No-Limit Hold'em";
    QTest::newRow("party: double hold'em")
        << fixture("partypoker/cash.txt").replace("NL Texas Hold'em", "NL Double Hold'em") << "PartyPoker"
        << "NL Double Hold'em, not No-Limit Hold'em";
    QTest::newRow("party: limit hold'em")
        << fixture("partypoker/cash.txt").replace("NL Texas Hold'em", "FL Texas Hold'em") << "PartyPoker"
        << "FL Texas Hold'em, not No-Limit Hold'em";
    QTest::newRow("party: newer form, pot limit")
        << fixture("partypoker/newer.txt").replace("Game Table (NL)", "Game Table (PL)") << "PartyPoker"
        << "Texas Holdem Game Table (PL), not No-Limit Hold'em";
}

void RoomsParty888Test::refusesFilesWithTheReason()
{
    verifyFileRefusedByRoomRow();
}

void RoomsParty888Test::refusesABrokenHandAndReadsTheRest_data()
{
    addOneHandRefusedColumns();

    // The pattern spans two lines to pin the edit to one hand: a seat line alone might occur in
    // several, and each match would be changed.
    QTest::newRow("888: a player without a name")
        << "888poker/cash.txt" << QByteArray("Seat 1: Gerda ( $100 )\r\nSeat 2: Hero ( $85.40 )")
        << QByteArray("Seat 1:  ( $100 )\r\nSeat 2: Hero ( $85.40 )") << "900000001"
        << "the player of seat 1 has no name";
    QTest::newRow("888: garbled amount") << "888poker/cash.txt" << QByteArray("Ivo calls [$2.50]")
                                         << QByteArray("Ivo calls [$2.5x0]") << "900000001"
                                         << "\"Ivo calls [$2.5x0]\" does not read";
    QTest::newRow("888: cut short") << "888poker/cash.txt" << QByteArray("Ivo folds\r\n** Summary **")
                                    << QByteArray("Ivo folds") << "900000001"
                                    << "cut short";
    QTest::newRow("888: a board card that is none")
        << "888poker/cash.txt" << QByteArray("[ 7c, 2d, Qs ]") << QByteArray("[ 7c, 2d, Qx ]") << "900000001"
        << "does not read";
    // The copies alone fill the largest table the record allows, and the hand's other three seats
    // push it over.
    QTest::newRow("888: more seats than a table has")
        << "888poker/cash.txt" << QByteArray("Seat 6: Jana ( $40 )\r\n")
        << QByteArray("Seat 6: Jana ( $40 )\r\n").repeated(ImportedHand::MostSeats) << "900000001"
        << "\"Seat 6: Jana ( $40 )\" does not read";
    QTest::newRow("party: more seats than a table has")
        << "partypoker/newer.txt" << QByteArray("Seat 4: Hero ($25.86)\n")
        << QByteArray("Seat 4: Hero ($25.86)\n").repeated(ImportedHand::MostSeats) << "17706597666abc0001"
        << "\"Seat 4: Hero ($25.86)\" does not read";
    // The empty replacement takes the seat line out while the player's bets stay, so the reader
    // meets a name it cannot place.
    QTest::newRow("party: a player with no seat")
        << "partypoker/cash.txt" << QByteArray("Seat 1: Kai ( $25.35 USD )\r\n") << QByteArray() << "800000001"
        << "Kai plays without a seat in the file";
    QTest::newRow("party: garbled amount") << "partypoker/cash.txt" << QByteArray("Max calls [$0.65 USD]")
                                           << QByteArray("Max calls [$0.6x5 USD]") << "800000001"
                                           << "does not read";
    // This line holds the whole payout, the 2.14 pot and the uncalled 1.50. Without it nobody is
    // paid, and the hand counts as unfinished.
    QTest::newRow("party: cut short") << "partypoker/cash.txt" << QByteArray("Hero wins $3.64 USD\r\n") << QByteArray()
                                      << "800000001"
                                      << "cut short";
    QTest::newRow("party: garbled blinds") << "partypoker/tournament.txt" << QByteArray("Blinds-Antes(100/200 -20)")
                                           << QByteArray("Blinds-Antes(1x0/200 -20)") << "800000020"
                                           << "does not read";
    QTest::newRow("party: newer form, garbled raise")
        << "partypoker/newer.txt" << QByteArray("Hero raises 0.85 to 0.85") << QByteArray("Hero raises 0.8x5 to 0.85")
        << "17706597666abc0001"
        << "does not read";
    QTest::newRow("party: newer form, shown cards that are none")
        << "partypoker/newer.txt" << QByteArray("lost $20.20[ Ac, Kd ]") << QByteArray("lost $20.20[ Ac ]")
        << "17706597666abc0001"
        << "does not read";
}

void RoomsParty888Test::refusesABrokenHandAndReadsTheRest()
{
    verifyOneHandRefusedRow();
}

void RoomsParty888Test::rebuildsEveryHandItReads_data()
{
    QTest::addColumn<QString>("file");
    for (const char *file : {"888poker/cash.txt", "888poker/european.txt", "888poker/tournament.txt",
                             "partypoker/cash.txt", "partypoker/tournament.txt", "partypoker/newer.txt"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

void RoomsParty888Test::rebuildsEveryHandItReads()
{
    // The uncalled bets, the payouts and the rake the readers work out add up with the rules.
    QFETCH(QString, file);
    const RoomReading reading = ImportPipeline::readFile(fixture(file));
    // Makes sure that no hand was refused; otherwise the loop would quietly test fewer hands than
    // the file has.
    QCOMPARE(reading.hands.size(), reading.handsFound);
    for (const ImportedHand &hand : reading.hands) {
        RebuiltHand rebuilt;
        QString reason;
        QVERIFY2(HandRebuilder::rebuild(hand, rebuilt, reason), qPrintable(hand.label() + ": " + reason));
        // The rake is cut off at zero because a record can hold -1 there, which must not lower the
        // pot. For hand 900000010 this gives 88 + 3 = 91.
        QCOMPARE(rebuilt.hand->potTotal(), sumOf(hand.collected) + qMax<qint64>(0, hand.rake));
        QCOMPARE(rebuilt.hero->name(), hand.hero);
    }
}

// Runs on a QCoreApplication, so no display is needed. The moc output is included below, after the
// class it belongs to, because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(RoomsParty888Test)
#include "tst_rooms_party_888.moc"
