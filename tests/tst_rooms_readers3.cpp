/*
 * Runs the three readers over stored fixture files through ImportPipeline::readFile and compares
 * what comes back with tables of expected values. Each test slot has a partner ending in _data
 * that fills its rows. A slot reads the bytes of its row, looks up one hand by its number and
 * turns the hand's lists into short strings, so that a failure shows a readable line. The same
 * hand numbers return in several tables: one checks its fields, one its moves and payouts, one
 * whether HandRebuilder accepts it. The last three pairs feed altered bytes, to show which changes
 * must make no difference and which must be refused with a given reason.
 */
#include "HandFixture.h"
#include "HandHistoryFiles.h"
#include "HandRebuilder.h"
#include "ImportPipeline.h"

#include <QtTest>

// The readers of GGPoker, Winamax and iPoker: each fixture hand read into the record's fields,
// every move and payout as the file writes it, the hands the rules engine rebuilds, and the
// files and hands each format refuses.

namespace {

using namespace HandHistoryFiles;

// Amounts are whole thousandths, so 12400 becomes "12.40" and 50 becomes "0.05". The text keeps
// two decimals; a third one is rounded away and would not show up in the lists compared below.
QString money(qint64 amount)
{
    return QString::number(double(amount) / 1000, 'f', 2);
}

// The record's lists as short lines, for tables of cases that read like the file.
QStringList forcedBetsOf(const ImportedHand &hand)
{
    // The words are picked by the numeric value of bet.type, so their order has to follow the
    // enum's. A new kind of forced bet needs its word here at the same position.
    static const char *const types[] = {"ante", "small", "big", "dead", "extra", "straddle"};
    QStringList lines;
    for (const ImportedHand::ForcedBet &bet : hand.forcedBets)
        lines << QStringLiteral("%1 %2 %3%4")
                     .arg(bet.player, QLatin1String(types[bet.type]), money(bet.amount),
                          bet.allIn ? QStringLiteral(" all-in") : QString());
    return lines;
}

// Lists the moves in the order the record holds them, which the tables compare as well. The street
// leads each line as its number, so "1:Pim checks" is a move on the flop.
QStringList movesOf(const ImportedHand &hand)
{
    static const char *const types[] = {"folds", "checks", "calls", "bets", "raises"};
    QStringList lines;
    for (const ImportedHand::Action &action : hand.actions) {
        // The street is a number and goes in by its own arg call. The name and the word then go in
        // together, in one pass, so a percent sign in a player's name is not taken for a place to
        // fill.
        QString line =
            QStringLiteral("%1:%2 %3").arg(action.street).arg(action.player, QLatin1String(types[action.type]));
        // Folds and checks carry no amount. The test relies on the enum's order, with Call, Bet
        // and Raise after the two moves without chips.
        if (action.type >= ImportedHand::Action::Call)
            line += QLatin1Char(' ') + money(action.amount);
        if (action.allIn)
            line += QStringLiteral(" all-in");
        lines << line;
    }
    return lines;
}

// Joins three lists of the record in a fixed order: returned, collected, then the summary's won.
// The tables must keep that order of groups, while inside a group the record's own order counts.
QStringList payoutsOf(const ImportedHand &hand)
{
    QStringList lines;
    for (const ImportedHand::Returned &returned : hand.returned)
        lines << QStringLiteral("%1 returned %2").arg(returned.player, money(returned.amount));
    for (const ImportedHand::Collected &collected : hand.collected)
        lines << QStringLiteral("%1 collected %2").arg(collected.player, money(collected.amount));
    for (const ImportedHand::Collected &won : hand.summaryWon)
        lines << QStringLiteral("%1 won %2").arg(won.player, money(won.amount));
    return lines;
}

// Gives both hole cards as one text, such as "AHKD", and an empty text for a player whose cards
// the record does not hold. The lookup comes first because indexing the cards of an absent player
// would have nothing to stand on.
QString cardsOf(const ImportedHand &hand, const QString &player)
{
    if (!hand.holeCards.contains(player))
        return QString();
    const auto cards = hand.holeCards.value(player);
    return QString::fromStdString(cards[0].text() + cards[1].text());
}

QString boardOf(const ImportedHand &hand)
{
    QString text;
    for (const CardCode &card : hand.board)
        text += QString::fromStdString(card.text());
    return text;
}

// A seated player who is not dealt in stays in the list and gets " out" after the stack, so the
// rows can tell such a seat from an empty one.
QStringList seatsOf(const ImportedHand &hand)
{
    QStringList lines;
    for (const ImportedHand::Seat &seat : hand.seats)
        lines << QStringLiteral("%1 %2 %3%4")
                     .arg(seat.number)
                     .arg(seat.name, money(seat.stack), seat.sittingOut ? QStringLiteral(" out") : QString());
    return lines;
}

// A text in windows-1252, as older files of some rooms are.
QByteArray cp1252(const QByteArray &utf8)
{
    // Characters other than the euro sign keep just their low byte. That is right for ASCII and
    // for U+00A0 to U+00FF, where windows-1252 agrees with Unicode; a fixture with other
    // characters would need its own mapping here, as the euro sign has.
    QByteArray bytes;
    for (const QChar c : QString::fromUtf8(utf8))
        bytes.append(c == QChar(0x20AC) ? char(0x80) : char(c.unicode())); // the euro sign is 0x80
    return bytes;
}

} // namespace

// Qt Test finds each test by its slot and the rows by the same name with _data, so the two have to
// be renamed together. The object keeps no fields: what a test needs comes from its row and the
// fixtures, and no test depends on another having run.
class RoomsReaders3Test : public QObject
{
    Q_OBJECT

private slots:
    void readsTheHand_data();
    void readsTheHand();
    void readsEveryMoveAndPayout_data();
    void readsEveryMoveAndPayout();
    void rebuildsOrLeavesOutWithTheReason_data();
    void rebuildsOrLeavesOutWithTheReason();
    void readsEveryVariantAlike_data();
    void readsEveryVariantAlike();
    void refusesFilesWithTheReason_data();
    void refusesFilesWithTheReason();
    void refusesABrokenHandAndReadsTheRest_data();
    void refusesABrokenHandAndReadsTheRest();
};

void RoomsReaders3Test::readsTheHand_data()
{
    // Values in a row are matched to the columns by position, and Qt Test checks their types. That
    // is why a missing ante is written qint64(0) and not 0: a plain int does not fit a qint64
    // column.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("tournament"); // its id; empty for a cash game
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("tableSize");
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("seats"); // "number name stack [out]"
    QTest::addColumn<qint64>("smallBlind");
    QTest::addColumn<qint64>("bigBlind");
    QTest::addColumn<qint64>("ante");
    QTest::addColumn<QString>("hero");
    QTest::addColumn<QString>("heroCards");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QStringList>("showed"); // "name cards"
    QTest::addColumn<qint64>("totalPot");
    QTest::addColumn<qint64>("rake");
    QTest::addColumn<QDateTime>("start");

    // The pot leaves out the bet nobody called. Olaf's 0.05 and 0.30 each from Hero and Pim make
    // 0.65, and without the 0.03 rake 0.62 is left to collect; Hero's 0.40 on the flop is not
    // counted.
    QTest::newRow("ggpoker cash, uncalled bet")
        << "ggpoker/cash.txt"
        << "RC1000000001"
        << "GGPoker"
        << ""
        << ""
        << "USD"
        << "RushAndCash7" << 6 << 2 << QStringList{"1 Wren 10.00", "2 Hero 12.40", "3 Olaf 9.85", "4 Pim 10.10"}
        << units(0.05) << units(0.1) << qint64(0) << "Hero"
        << "AHKD"
        << "7C2DQS" << QStringList{} << units(0.65) << units(0.03)
        << QDateTime(QDate(2026, 3, 14), QTime(20, 15, 2), Qt::LocalTime);
    // The straddle of 0.20 must not change the stakes: the big blind stays 0.10. The pot of 6.10
    // is 0.30 of blinds and missed blinds without the straddle, 0.60 from each of the two players
    // before the flop, 0.80 each on it and 1.50 each on the river.
    QTest::newRow("ggpoker cash, straddle, missed blind, showdown")
        << "ggpoker/cash.txt"
        << "RC1000000002"
        << "GGPoker"
        << ""
        << ""
        << "USD"
        << "RushAndCash7" << 6 << 3
        << QStringList{"1 Wren 10.00", "2 Hero 12.72", "3 Olaf 9.80", "4 Pim 9.80", "5 Quinn 5.00"} << units(0.05)
        << units(0.1) << qint64(0) << "Hero"
        << "9S9C"
        << "TD4H4S2CKH" << QStringList{"Wren JCJD", "Hero 9S9C"} << units(6.1) << units(0.29)
        << QDateTime(QDate(2026, 3, 14), QTime(20, 16, 40), Qt::LocalTime);
    // Antes count in the pot but not in the street's bets. Four antes of 25 make 100; with 3025
    // from Ines and 8395 each from Kai and Hero that gives 19915.
    QTest::newRow("ggpoker tournament, antes, side pot")
        << "ggpoker/tournament.txt"
        << "TM3000000001"
        << "GGPoker"
        << "8800001"
        << "4"
        << "TC"
        << "12" << 8 << 6 << QStringList{"1 Hero 12500.00", "3 Ines 3050.00", "6 Juno 20000.00", "8 Kai 8420.00"}
        << units(100) << units(200) << units(25) << "Hero"
        << "ADJD"
        << "2S7HJC4D9S" << QStringList{"Ines ASAH", "Kai KSKH", "Hero ADJD"} << units(19915) << qint64(0)
        << QDateTime(QDate(2026, 3, 16), QTime(18, 30), Qt::LocalTime);
    QTest::newRow("ggpoker tournament, blanks before the level")
        << "ggpoker/tournament.txt"
        << "TM3000000002"
        << "GGPoker"
        << "8800001"
        << "5"
        << "TC"
        << "12" << 8 << 8 << QStringList{"1 Hero 4355.00", "6 Juno 19975.00", "8 Kai 19890.00"} << units(150)
        << units(300) << units(40) << "Hero"
        << "TCTH"
        << "" << QStringList{} << units(720) << qint64(0)
        << QDateTime(QDate(2026, 3, 16), QTime(18, 41, 12), Qt::LocalTime);
    // The level is already 6, but the blinds and the ante expected are 150, 300 and 40, the same
    // as in the level 5 hand above. The fields follow what was posted in the hand.
    QTest::newRow("ggpoker tournament, first hand of a level at the blinds before it")
        << "ggpoker/tournament.txt"
        << "TM3000000003"
        << "GGPoker"
        << "8800001"
        << "6"
        << "TC"
        << "12" << 8 << 1 << QStringList{"1 Hero 5075.00", "6 Juno 19255.00", "8 Kai 19850.00"} << units(150)
        << units(300) << units(40) << "Hero"
        << "7S2D"
        << "KC8D3H" << QStringList{} << units(720) << qint64(0)
        << QDateTime(QDate(2026, 3, 16), QTime(18, 52, 30), Qt::LocalTime);
    // The Winamax rows give their start in UTC, where the GGPoker and iPoker rows use local time.
    // The name "Le Chat" holds a blank, so a reader cannot end a name at the first one.
    QTest::newRow("winamax cash, uncalled bet, a blank in a name")
        << "winamax/cash.txt"
        << "5000001-12-1773500000"
        << "Winamax"
        << ""
        << ""
        << "EUR"
        << "Lyon 03" << 6 << 2 << QStringList{"1 Wren 10.00", "2 Hero 12.40", "3 Le Chat 9.85", "4 Pim 10.10"}
        << units(0.05) << units(0.1) << qint64(0) << "Hero"
        << "AHKD"
        << "7C2DQS" << QStringList{} << units(0.65) << units(0.03)
        << QDateTime(QDate(2026, 3, 14), QTime(20, 15, 2), Qt::UTC);
    // Quinn has a seat and a stack but is not dealt in, and must be kept and marked as out. The
    // pot is 2.50 from Pim and 4.00 each from Wren and Hero, 10.50 in all.
    QTest::newRow("winamax cash, all-ins, side pots, a player not dealt in")
        << "winamax/cash.txt"
        << "5000001-13-1773500100"
        << "Winamax"
        << ""
        << ""
        << "EUR"
        << "Lyon 03" << 6 << 3
        << QStringList{"1 Wren 4.00", "2 Hero 12.62", "3 Le Chat 9.80", "4 Pim 2.50", "5 Quinn 6.00 out"} << units(0.05)
        << units(0.1) << qint64(0) << "Hero"
        << "QSQD"
        << "2S7HJC4D9S" << QStringList{"Pim ASAH", "Wren KSKH", "Hero QSQD"} << units(10.5) << units(0.5)
        << QDateTime(QDate(2026, 3, 14), QTime(20, 16, 42), Qt::UTC);
    // The total pot is -1 because the file gives it shortened, as 6.83k, which is no exact amount.
    // It also counts the uncalled 475: 6350 and 475 make 6825. The reader must not pass the
    // rounded figure on as the pot.
    QTest::newRow("winamax tournament, the ante in the stakes, bounties")
        << "winamax/tournament.txt"
        << "880000123456789-17-1773682200"
        << "Winamax"
        << "880001"
        << "6"
        << "TC"
        << "Nuit Blanche(880001)#012" << 8 << 6
        << QStringList{"1 Hero 12500.00", "3 Ines 3050.00", "6 Juno 20000.00", "8 Kai 8420.00"} << units(100)
        << units(200) << units(25) << "Hero"
        << "ADJD"
        << "2S7HJC4D9S" << QStringList{"Ines KCQC", "Hero ADJD"} << qint64(-1) << qint64(0)
        << QDateTime(QDate(2026, 3, 16), QTime(18, 30), Qt::UTC);
    // The big blind field stays at 300 although Tom Pouce, with 250 chips, could post just 220
    // after his ante of 30. A short post must not be taken for the level's blind.
    QTest::newRow("winamax tournament, a short all-in blind")
        << "winamax/tournament.txt"
        << "880000123456789-18-1773682300"
        << "Winamax"
        << "880001"
        << "7"
        << "TC"
        << "Nuit Blanche(880001)#012" << 8 << 8
        << QStringList{"1 Hero 16850.00", "3 Tom Pouce 250.00", "6 Juno 19975.00", "8 Kai 8195.00"} << units(150)
        << units(300) << units(30) << "Hero"
        << "TCTH"
        << "KC8D3H5S2C" << QStringList{"Tom Pouce 9C9D", "Hero TCTH"} << units(560) << qint64(0)
        << QDateTime(QDate(2026, 3, 16), QTime(18, 31, 40), Qt::UTC);
    // In the iPoker rows the table size expected equals the highest seat number in the hand: 8
    // here, and 10 in the next hand at the same table, where Quinn sits in seat 10.
    QTest::newRow("ipoker cash, uncalled bet")
        << "ipoker/cash.xml"
        << "7000000001"
        << "iPoker"
        << ""
        << ""
        << "USD"
        << "Lindau, 700000001" << 8 << 3 << QStringList{"1 Wren 10.00", "3 Hero 12.40", "5 Olaf 9.85", "8 Pim 10.10"}
        << units(0.05) << units(0.1) << qint64(0) << "Hero"
        << "AHKD"
        << "7C2DQS" << QStringList{} << units(0.65) << units(0.03)
        << QDateTime(QDate(2026, 3, 14), QTime(20, 15, 2), Qt::LocalTime);
    QTest::newRow("ipoker cash, all-ins, side pots, a player sitting out")
        << "ipoker/cash.xml"
        << "7000000002"
        << "iPoker"
        << ""
        << ""
        << "USD"
        << "Lindau, 700000001" << 10 << 5
        << QStringList{"1 Wren 4.00", "3 Hero 12.62", "5 Olaf 9.80", "8 Pim 2.50", "10 Quinn 6.00 out"} << units(0.05)
        << units(0.1) << qint64(0) << "Hero"
        << "QSQD"
        << "2S7HJC4D9S" << QStringList{"Wren KSKH", "Hero QSQD", "Pim ASAH"} << units(10.5) << units(0.5)
        << QDateTime(QDate(2026, 3, 14), QTime(20, 16, 42), Qt::LocalTime);
    // Nobody sits in seat 7, yet the button must stay there and not move to a player. The level is
    // empty and the total pot -1 in the iPoker tournament rows. The iPoker rows list shown hands
    // in seat order, unlike the GGPoker row of the same deal, where Ines comes first.
    QTest::newRow("ipoker tournament, antes, the button on an empty seat")
        << "ipoker/tournament.xml"
        << "8000000001"
        << "iPoker"
        << "8800001"
        << ""
        << "TC"
        << "Nightly Stack $20, 8800001" << 8 << 7
        << QStringList{"1 Hero 12500.00", "3 Ines 3050.00", "6 Juno 20000.00", "8 Kai 8420.00"} << units(100)
        << units(200) << units(25) << "Hero"
        << "ADJD"
        << "2S7HJC4D9S" << QStringList{"Hero ADJD", "Ines ASAH", "Kai KSKH"} << qint64(-1) << qint64(0)
        << QDateTime(QDate(2026, 3, 16), QTime(18, 30), Qt::LocalTime);
    QTest::newRow("ipoker tournament, an uncalled all-in")
        << "ipoker/tournament.xml"
        << "8000000002"
        << "iPoker"
        << "8800001"
        << ""
        << "TC"
        << "Nightly Stack $20, 8800001" << 8 << 8 << QStringList{"1 Hero 4355.00", "6 Juno 19975.00", "8 Kai 19890.00"}
        << units(150) << units(300) << units(40) << "Hero"
        << "TCTH"
        << "" << QStringList{} << qint64(-1) << qint64(0)
        << QDateTime(QDate(2026, 3, 16), QTime(18, 41, 12), Qt::LocalTime);
    // The comma in the table's name has to survive, while commas in amounts are read as decimal
    // points. The name is built with fromUtf8 because it starts with a euro sign.
    QTest::newRow("ipoker tournament, decimal comma and day first")
        << "ipoker/tournament-decimal-comma.xml"
        << "8100000001"
        << "iPoker"
        << "547000001"
        << ""
        << "TC" << QString::fromUtf8("\u20AC0,50 Doppio 3 Gioc., 547000001") << 5 << 1
        << QStringList{"1 Hero 1500.00", "3 Ines 1500.00", "5 Juno 1500.00"} << units(10) << units(20) << qint64(0)
        << "Hero"
        << "JCQS"
        << "TH2S6HQH2C" << QStringList{"Hero JCQS", "Ines QDKH"} << qint64(-1) << qint64(0)
        << QDateTime(QDate(2026, 3, 16), QTime(18, 30), Qt::LocalTime);
}

// Checks the file first and the hand after it: no refusals, the hand found, then field by field. A
// failed check ends the slot at once, so a null hand is never followed.
void RoomsReaders3Test::readsTheHand()
{
    QFETCH(QString, file);
    QFETCH(QString, number);
    QFETCH(QString, tournament);
    QFETCH(QStringList, showed);
    QFETCH(QDateTime, start);
    QString room;
    const RoomReading reading = ImportPipeline::readFile(fixture(file), &room);
    // The message may be built even when the check passes, so it takes value(0), which gives an
    // empty refusal for an empty list where at(0) would not be allowed.
    QVERIFY2(reading.refusals.isEmpty(), qPrintable(reading.refusals.value(0).reason));
    QVERIFY(reading.fileRefusal.isEmpty());
    const ImportedHand *hand = handNumbered(reading, number);
    QVERIFY(hand);
    QTEST(room, "room");
    QTEST(hand->room, "room");
    // The table has no column for the kind of hand. An empty tournament id stands for a cash game,
    // so a row that forgets its id would expect the wrong kind.
    QCOMPARE(hand->kind, tournament.isEmpty() ? ImportedHand::Kind::Cash : ImportedHand::Kind::Tournament);
    QCOMPARE(hand->tournamentId, tournament);
    QTEST(hand->level, "level");
    QCOMPARE(hand->game, QStringLiteral("Hold'em No Limit"));
    QTEST(hand->currency, "currency");
    QTEST(hand->tableName, "table");
    QTEST(hand->tableSize, "tableSize");
    QTEST(hand->buttonSeat, "button");
    QTEST(seatsOf(*hand), "seats");
    QTEST(hand->smallBlind, "smallBlind");
    QTEST(hand->bigBlind, "bigBlind");
    QTEST(hand->ante, "ante");
    QTEST(hand->hero, "hero");
    QTEST(cardsOf(*hand, hand->hero), "heroCards");
    QTEST(boardOf(*hand), "board");
    QStringList shown;
    // The order of the players who showed is compared too. A player listed here whose cards were
    // not read yields the name and a trailing blank, which matches no row.
    for (const QString &name : hand->showed)
        shown << name + QLatin1Char(' ') + cardsOf(*hand, name);
    QCOMPARE(shown, showed);
    QTEST(hand->totalPot, "totalPot");
    QTEST(hand->rake, "rake");
    // QDateTime values are equal when they name the same moment. A Winamax time taken as local
    // would therefore fail wherever local time differs from UTC.
    QCOMPARE(hand->startTime, start);
    QCOMPARE(hand->startTime.toUTC(), start.toUTC());
}

void RoomsReaders3Test::readsEveryMoveAndPayout_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("raiseAmounts");
    QTest::addColumn<QStringList>("forcedBets"); // "player type amount [all-in]"
    QTest::addColumn<QStringList>("moves");      // "street:player move [amount] [all-in]"
    QTest::addColumn<QStringList>("payouts");    // returned, collected, then the summary's won

    // Each row expects RaiseTo: the amount of a raise is the player's total on that street, blinds
    // included, while a call is the chips added. Hero's raise to 0.30 over Pim's big blind of 0.10
    // makes Pim's call 0.20.
    const int raiseTo = int(ImportedHand::RaiseAmounts::RaiseTo);
    QTest::newRow("ggpoker cash, uncalled bet")
        << "ggpoker/cash.txt"
        << "RC1000000001" << raiseTo << QStringList{"Olaf small 0.05", "Pim big 0.10"}
        << QStringList{"0:Wren folds", "0:Hero raises 0.30", "0:Olaf folds", "0:Pim calls 0.20",
                       "1:Pim checks", "1:Hero bets 0.40",   "1:Pim folds"}
        << QStringList{"Hero returned 0.40", "Hero collected 0.62", "Hero won 0.62"};
    // The straddle counts towards Wren's later call: 0.60 less the 0.20 already in is 0.40. Olaf's
    // missed blinds are two posts, a dead one of 0.05 and an extra one of 0.10. Nothing is
    // returned, as the last bet of 1.50 was called.
    QTest::newRow("ggpoker cash, straddle, missed blind")
        << "ggpoker/cash.txt"
        << "RC1000000002" << raiseTo
        << QStringList{"Pim small 0.05", "Quinn big 0.10", "Olaf dead 0.05", "Olaf extra 0.10", "Wren straddle 0.20"}
        << QStringList{"0:Hero raises 0.60", "0:Olaf folds",  "0:Pim folds",      "0:Quinn folds",
                       "0:Wren calls 0.40",  "1:Wren checks", "1:Hero bets 0.80", "1:Wren calls 0.80",
                       "2:Wren checks",      "2:Hero checks", "3:Wren bets 1.50", "3:Hero calls 1.50"}
        << QStringList{"Wren collected 5.81", "Wren won 5.81"};
    // Main pot: 100 of antes and three times 3025 make 9175 for Ines. Side pot: twice the 5370
    // that Kai and Hero put in beyond her makes 10740. The summary names the winners in another
    // order than the collected lines, and each list keeps its own.
    QTest::newRow("ggpoker tournament, all-ins, side pot")
        << "ggpoker/tournament.txt"
        << "TM3000000001" << raiseTo << QStringList{"Ines ante 25.00", "Juno ante 25.00",  "Kai ante 25.00",
                                                    "Hero ante 25.00", "Kai small 100.00", "Hero big 200.00"}
        << QStringList{"0:Ines raises 3025.00 all-in", "0:Juno folds", "0:Kai raises 8395.00 all-in",
                       "0:Hero calls 8195.00"}
        << QStringList{"Kai collected 10740.00", "Ines collected 9175.00", "Ines won 9175.00", "Kai won 10740.00"};
    // The file says that Hero collected 1.02, with his uncalled bet inside. The reader has to
    // split it into 0.40 returned and 0.62 collected, or the payout would exceed the pot of 0.65.
    QTest::newRow("winamax cash, the uncalled bet inside what was collected")
        << "winamax/cash.txt"
        << "5000001-12-1773500000" << raiseTo << QStringList{"Le Chat small 0.05", "Pim big 0.10"}
        << QStringList{"0:Wren folds", "0:Hero raises 0.30", "0:Le Chat folds", "0:Pim calls 0.20",
                       "1:Pim checks", "1:Hero bets 0.40",   "1:Pim folds"}
        << QStringList{"Hero returned 0.40", "Hero collected 0.62", "Hero won 0.62"};
    // The pots before rake are 7.50 for three players and 3.00 for Wren and Hero. The rake of 0.50
    // falls on both in proportion, which leaves 7.14 and 2.86, together 10.00. Hero adds 3.70 to
    // his 0.30 to match Wren's 4.00.
    QTest::newRow("winamax cash, a raise over players all-in")
        << "winamax/cash.txt"
        << "5000001-13-1773500100" << raiseTo << QStringList{"Pim small 0.05", "Wren big 0.10"}
        << QStringList{"0:Hero raises 0.30", "0:Le Chat folds", "0:Pim raises 2.50 all-in", "0:Wren raises 4.00 all-in",
                       "0:Hero calls 3.70"}
        << QStringList{"Wren collected 2.86", "Pim collected 7.14", "Wren won 2.86", "Pim won 7.14"};
    // Hero's 600 before the flop is the hand's one raise. The big blind already counts as a bet
    // there, so a bet in the file has to become a raise in the record. On the turn Ines has 1525
    // left against 2000, and the difference of 475 goes back to Hero.
    QTest::newRow("winamax tournament, a raise written as a bet")
        << "winamax/tournament.txt"
        << "880000123456789-17-1773682200" << raiseTo
        << QStringList{"Ines ante 25.00", "Juno ante 25.00",  "Kai ante 25.00",
                       "Hero ante 25.00", "Kai small 100.00", "Hero big 200.00"}
        << QStringList{"0:Ines calls 200.00",        "0:Juno folds",        "0:Kai calls 100.00",
                       "0:Hero raises 600.00",       "0:Ines calls 400.00", "0:Kai folds",
                       "1:Hero bets 900.00",         "1:Ines calls 900.00", "2:Hero bets 2000.00",
                       "2:Ines calls 1525.00 all-in"}
        << QStringList{"Hero returned 475.00", "Hero collected 6350.00", "Hero won 6350.00"};
    // The blind is 250 less the ante of 30, so 220 and all-in. Hero then calls 70, since his small
    // blind of 150 needs to reach 220 and not 300. Four antes and twice 220 make the 560
    // collected.
    QTest::newRow("winamax tournament, a short all-in blind")
        << "winamax/tournament.txt"
        << "880000123456789-18-1773682300" << raiseTo
        << QStringList{"Hero ante 30.00", "Tom Pouce ante 30.00", "Juno ante 30.00",
                       "Kai ante 30.00",  "Hero small 150.00",    "Tom Pouce big 220.00 all-in"}
        << QStringList{"0:Juno folds", "0:Kai folds", "0:Hero calls 70.00"}
        << QStringList{"Hero collected 560.00", "Hero won 560.00"};
    // The iPoker rows have no "won" lines: their expected payouts end with what was collected.
    QTest::newRow("ipoker cash, the uncalled bet inside what was won")
        << "ipoker/cash.xml"
        << "7000000001" << raiseTo << QStringList{"Olaf small 0.05", "Pim big 0.10"}
        << QStringList{"0:Wren folds", "0:Hero raises 0.30", "0:Olaf folds", "0:Pim calls 0.20",
                       "1:Pim checks", "1:Hero bets 0.40",   "1:Pim folds"}
        << QStringList{"Hero returned 0.40", "Hero collected 0.62"};
    // Here the file gives an all-in as the chips it adds, so the reader must add what the player
    // already has in on the street. Pim's 2.50 includes the small blind of 0.05, and Wren's 4.00
    // the big blind of 0.10.
    QTest::newRow("ipoker cash, all-ins as the chips they add, in the moves' order")
        << "ipoker/cash.xml"
        << "7000000002" << raiseTo << QStringList{"Pim small 0.05", "Wren big 0.10"}
        << QStringList{"0:Hero raises 0.30", "0:Olaf folds", "0:Pim raises 2.50 all-in", "0:Wren raises 4.00 all-in",
                       "0:Hero calls 3.70"}
        << QStringList{"Wren collected 2.86", "Pim collected 7.14"};
    QTest::newRow("ipoker tournament, all-in raises")
        << "ipoker/tournament.xml"
        << "8000000001" << raiseTo << QStringList{"Ines ante 25.00", "Juno ante 25.00",  "Kai ante 25.00",
                                                  "Hero ante 25.00", "Kai small 100.00", "Hero big 200.00"}
        << QStringList{"0:Ines raises 3025.00 all-in", "0:Juno folds", "0:Kai raises 8395.00 all-in",
                       "0:Hero calls 8195.00"}
        << QStringList{"Ines collected 9175.00", "Kai collected 10740.00"};
    // Hero has 4355, pays an ante of 40 and goes all-in for 4315. Juno's blind covers 300 of it,
    // so 4015 is returned. Three antes of 40 and twice 300 leave 720.
    QTest::newRow("ipoker tournament, an uncalled all-in")
        << "ipoker/tournament.xml"
        << "8000000002" << raiseTo
        << QStringList{"Hero ante 40.00", "Juno ante 40.00", "Kai ante 40.00", "Hero small 150.00", "Juno big 300.00"}
        << QStringList{"0:Kai folds", "0:Hero raises 4315.00 all-in", "0:Juno folds"}
        << QStringList{"Hero returned 4015.00", "Hero collected 720.00"};
    // Ines's 1500 includes her small blind of 10, and Hero's call adds 1440 to his 60. Twice 1500
    // and Juno's folded 20 make 3020. An amount with its comma misread would break these sums.
    QTest::newRow("ipoker tournament, decimal comma")
        << "ipoker/tournament-decimal-comma.xml"
        << "8100000001" << raiseTo << QStringList{"Ines small 10.00", "Juno big 20.00"}
        << QStringList{"0:Hero raises 60.00", "0:Ines raises 1500.00 all-in", "0:Juno folds",
                       "0:Hero calls 1440.00 all-in"}
        << QStringList{"Ines collected 3020.00"};
}

// The raise mode is cast to int because QTEST looks up its column by the type of the value given,
// and the column holds int. Without the right mode the raise amounts in the moves could not be
// interpreted.
void RoomsReaders3Test::readsEveryMoveAndPayout()
{
    QFETCH(QString, file);
    QFETCH(QString, number);
    const RoomReading reading = ImportPipeline::readFile(fixture(file));
    const ImportedHand *hand = handNumbered(reading, number);
    QVERIFY(hand);
    QTEST(int(hand->raiseAmounts), "raiseAmounts");
    QTEST(forcedBetsOf(*hand), "forcedBets");
    QTEST(movesOf(*hand), "moves");
    QTEST(payoutsOf(*hand), "payouts");
}

void RoomsReaders3Test::rebuildsOrLeavesOutWithTheReason_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("number");
    // A reason given here is a fragment to be found in the engine's message, so the message can
    // name more detail without breaking the row.
    QTest::addColumn<QString>("reason"); // empty: the hand is rebuilt, its chips as the file says

    QTest::newRow("ggpoker cash, uncalled bet") << "ggpoker/cash.txt"
                                                << "RC1000000001"
                                                << "";
    // This hand is read in full by the tests above, yet the rules engine must turn it down because
    // of Olaf's dead post. Reading and rebuilding are judged apart.
    QTest::newRow("ggpoker cash, dead blind") << "ggpoker/cash.txt"
                                              << "RC1000000002"
                                              << "dead blind";
    QTest::newRow("ggpoker tournament, side pot") << "ggpoker/tournament.txt"
                                                  << "TM3000000001"
                                                  << "";
    QTest::newRow("ggpoker tournament, uncalled all-in") << "ggpoker/tournament.txt"
                                                         << "TM3000000002"
                                                         << "";
    QTest::newRow("ggpoker tournament, blinds as posted") << "ggpoker/tournament.txt"
                                                          << "TM3000000003"
                                                          << "";
    QTest::newRow("winamax cash, uncalled bet") << "winamax/cash.txt"
                                                << "5000001-12-1773500000"
                                                << "";
    QTest::newRow("winamax cash, a raise over players all-in") << "winamax/cash.txt"
                                                               << "5000001-13-1773500100"
                                                               << "";
    QTest::newRow("winamax tournament, a raise written as a bet") << "winamax/tournament.txt"
                                                                  << "880000123456789-17-1773682200"
                                                                  << "";
    // The name text is a temporary that lasts for this statement; that is enough, as newRow keeps
    // its own copy.
    for (const char *number : {"7000000001", "7000000002"})
        QTest::newRow(qPrintable(QStringLiteral("ipoker cash %1").arg(number))) << "ipoker/cash.xml" << number << "";
    for (const char *number : {"8000000001", "8000000002"})
        QTest::newRow(qPrintable(QStringLiteral("ipoker tournament %1").arg(number)))
            << "ipoker/tournament.xml" << number << "";
    QTest::newRow("ipoker decimal comma") << "ipoker/tournament-decimal-comma.xml"
                                          << "8100000001"
                                          << "";
}

void RoomsReaders3Test::rebuildsOrLeavesOutWithTheReason()
{
    QFETCH(QString, file);
    QFETCH(QString, number);
    QFETCH(QString, reason);
    const RoomReading reading = ImportPipeline::readFile(fixture(file));
    const ImportedHand *hand = handNumbered(reading, number);
    QVERIFY(hand);
    // The rebuilder reports through its return value and fills why when it declines. For a row
    // without a reason, why serves as the failure message, so an unexpected refusal explains
    // itself.
    RebuiltHand rebuilt;
    QString why;
    const bool rebuiltOk = HandRebuilder::rebuild(*hand, rebuilt, why);
    if (reason.isEmpty()) {
        QVERIFY2(rebuiltOk, qPrintable(why));
    } else {
        QVERIFY(!rebuiltOk);
        QVERIFY2(why.contains(reason), qPrintable(why));
    }
}

// Builds other encodings and line endings of the same files. The hands must come out as from the
// plain fixture, so a row needs the file's name and the altered bytes but no expected values.
void RoomsReaders3Test::readsEveryVariantAlike_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");

    for (const QString &file : {QStringLiteral("ggpoker/cash.txt"), QStringLiteral("ggpoker/tournament.txt")}) {
        const QByteArray lf = fixture(file);
        QByteArray crlf = lf;
        crlf.replace("\n", "\r\n");
        QByteArray mixed = crlf;
        // Turns just the line ends before the "*** " headings back to a bare line feed, so one
        // file holds both kinds of ending.
        mixed.replace("\r\n*** ", "\n*** ");
        QTest::newRow(qPrintable(file + " crlf")) << file << crlf;
        QTest::newRow(qPrintable(file + " mixed, utf-8 mark")) << file << QByteArray("\xEF\xBB\xBF") + mixed;
        QTest::newRow(qPrintable(file + " utf-16le, marked")) << file << QByteArray("\xFF\xFE") + utf16(crlf, false);
        // The fixture is copied first because replace changes the array it is called on, and lf is
        // const. Blanks and tabs at the end of a line must not become part of a name or an amount.
        QTest::newRow(qPrintable(file + " trailing blanks")) << file << QByteArray(lf).replace("\n", " \t\n");
    }
    for (const QString &file : {QStringLiteral("winamax/cash.txt"), QStringLiteral("winamax/tournament.txt")}) {
        const QByteArray bytes = fixture(file);
        QByteArray lf = bytes;
        // Endings are brought to a plain line feed before the carriage returns are added. If the
        // fixture already had them, adding them directly would give two in a row.
        lf.replace("\r\n", "\n");
        QByteArray crlf = lf;
        crlf.replace("\n", "\r\n");
        QByteArray mixed = crlf;
        mixed.replace("\r\nSeat ", "\nSeat ");
        QTest::newRow(qPrintable(file + " lf")) << file << lf;
        QTest::newRow(qPrintable(file + " crlf, utf-8 mark")) << file << QByteArray("\xEF\xBB\xBF") + crlf;
        QTest::newRow(qPrintable(file + " mixed")) << file << mixed;
        // The euro sign is the single byte 0x80 here, which is not valid UTF-8 by itself. The
        // reader has to notice that and fall back to the older encoding, or the amounts lose their
        // sign.
        QTest::newRow(qPrintable(file + " windows-1252")) << file << cp1252(bytes);
        // There is no byte order mark, so the encoding has to be told from the bytes themselves.
        QTest::newRow(qPrintable(file + " utf-16le, unmarked")) << file << utf16(crlf, false);
    }
    const QByteArray cash = fixture("ipoker/cash.xml");
    const QString ipoker = QStringLiteral("ipoker/cash.xml");
    QTest::newRow("ipoker lf") << ipoker << QByteArray(cash).replace("\r\n", "\n");
    QTest::newRow("ipoker utf-16le, marked") << ipoker << QByteArray("\xFF\xFE") + utf16(cash, false);
    // Cuts the closing tags off the end, as in a file whose session is still open. The last game
    // must still be read like the others. The text searched for includes the carriage return, so
    // it depends on the fixture's line endings.
    QTest::newRow("ipoker the last game and the session not closed")
        << ipoker << QByteArray(cash).replace("  </game>\r\n</session>", "");
    // Clients in other languages write No Limit with other letters after Holdem. This row and the
    // next make sure such games are not refused as another variant; the escapes in the next one
    // are UTF-8 bytes.
    QTest::newRow("ipoker spanish client") << ipoker << QByteArray(cash).replace("Holdem NL", "Holdem SL");
    QTest::newRow("ipoker russian client")
        << ipoker << QByteArray(cash).replace("Holdem NL", "Holdem \xD0\x91\xD0\x9B");
    const QString comma = QStringLiteral("ipoker/tournament-decimal-comma.xml");
    // This fixture is used because its table name holds a euro sign, a character whose bytes
    // differ between windows-1252 and UTF-8.
    QTest::newRow("ipoker windows-1252") << comma << cp1252(fixture(comma));
    QTest::newRow("ipoker utf-16be, unmarked") << comma << utf16(fixture(comma), true);
}

void RoomsReaders3Test::readsEveryVariantAlike()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    const RoomReading plain = ImportPipeline::readFile(fixture(file));
    // Compares the number of refusals as well, so a variant cannot pass by dropping a hand into
    // the refusals.
    QCOMPARE(ImportPipeline::readFile(bytes).refusals.size(), plain.refusals.size());
    // A failed QCOMPARE returns from the function it stands in, here the lambda, which is why the
    // lambda returns nothing. The short lines make a difference between two hands readable.
    verifyReadsAlike(file, bytes, [](const ImportedHand &a, const ImportedHand &b) {
        QCOMPARE(seatsOf(b), seatsOf(a));
        QCOMPARE(forcedBetsOf(b), forcedBetsOf(a));
        QCOMPARE(movesOf(b), movesOf(a));
        QCOMPARE(boardOf(b), boardOf(a));
        QCOMPARE(payoutsOf(b), payoutsOf(a));
    });
}

void RoomsReaders3Test::refusesFilesWithTheReason_data()
{
    // The columns come from the shared fixture code. Each row gives the file's bytes, the room
    // that must be recognised and a part of the reason. The room counts too: a refused file still
    // has to be credited to the right reader.
    addFileRefusedByRoomColumns();

    QTest::newRow("ggpoker omaha") << fixture("ggpoker/omaha.txt") << "GGPoker"
                                   << "PLO, not No-Limit Hold'em";
    QByteArray shortDeck = fixture("ggpoker/cash.txt");
    // Rewrites the game and the stakes wherever they occur, since replace changes all matches.
    shortDeck.replace("Hold'em No Limit ($0.05/$0.10)", "ShortDeck No Limit ($0.10)");
    QTest::newRow("ggpoker short deck") << shortDeck << "GGPoker"
                                        << "ShortDeck No Limit, not No-Limit Hold'em";
    QTest::newRow("winamax omaha") << fixture("winamax/omaha.txt") << "Winamax"
                                   << "Omaha pot limit, not No-Limit Hold'em";
    QTest::newRow("winamax tournament summary") << fixture("winamax/summary.txt") << "Winamax"
                                                << "tournament summary";
    // The page's one mention of the room is in its canonical link, so that must be enough to name
    // Winamax and to give the same reason as for the text summary.
    QTest::newRow("winamax tournament summary, its web page")
        << QByteArray("<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<link rel=\"canonical\" "
                      "href=\"https://www.winamax.fr/poker/tournament.php?ID=880001\" />\n</head>\n</html>\n")
        << "Winamax"
        << "tournament summary";
    QTest::newRow("ipoker omaha") << fixture("ipoker/omaha.xml") << "iPoker"
                                  << "Omaha PL, not No-Limit Hold'em";
    // With its game renamed to FL the whole file is refused. A single foreign hand among hold'em
    // hands is a different case, tested in the next table, where the other hands are kept.
    QTest::newRow("ipoker limit hold'em") << fixture("ipoker/cash.xml").replace("Holdem NL", "Holdem FL") << "iPoker"
                                          << "Holdem FL, not No-Limit Hold'em";
}

void RoomsReaders3Test::refusesFilesWithTheReason()
{
    verifyFileRefusedByRoomRow();
}

void RoomsReaders3Test::refusesABrokenHandAndReadsTheRest_data()
{
    // Each row gives the fixture, the bytes to find, their replacement, the number of the hand
    // that breaks and a part of the reason. The bytes to find should be peculiar to that hand, or
    // others would break with it.
    addOneHandRefusedColumns();

    // The stray letter sits after 0.2, so a parser that stopped at the first bad character would
    // still get 0.20 and miss the damage. The whole amount has to be a number.
    QTest::newRow("ggpoker garbled amount")
        << "ggpoker/cash.txt" << QByteArray("Pim: calls $0.20") << QByteArray("Pim: calls $0.2x0") << "RC1000000001"
        << "does not read";
    // Removes the summary heading but leaves the line of the total pot. A hand without that
    // heading counts as cut short, even if text follows.
    QTest::newRow("ggpoker cut short") << "ggpoker/tournament.txt" << QByteArray("*** SUMMARY ***\nTotal pot 19,915")
                                       << QByteArray("Total pot 19,915") << "TM3000000001"
                                       << "cut short";
    QTest::newRow("ggpoker another game among hold'em hands")
        << "ggpoker/cash.txt" << QByteArray("RC1000000002: Hold'em No Limit") << QByteArray("RC1000000002: PLO-5")
        << "RC1000000002"
        << "PLO-5, not No-Limit Hold'em";
    // The euro sign is written as its UTF-8 bytes, so the search matches the fixture whatever
    // encoding the source file is compiled in.
    QTest::newRow("winamax garbled amount") << "winamax/cash.txt" << QByteArray("Pim calls 0.20\xE2\x82\xAC")
                                            << QByteArray("Pim calls 0.2x0\xE2\x82\xAC") << "5000001-12-1773500000"
                                            << "does not read";
    QTest::newRow("winamax cut short") << "winamax/tournament.txt" << QByteArray("*** SUMMARY ***\nTotal pot 6.83k")
                                       << QByteArray("Total pot 6.83k") << "880000123456789-17-1773682200"
                                       << "cut short";
    // With one amount in the brackets the two blinds cannot be told. The time in the searched text
    // ties the change to this hand; the other hand at the table has the same stakes but starts at
    // 20:16:42.
    QTest::newRow("winamax stakes that do not read")
        << "winamax/cash.txt" << QByteArray("(0.05\xE2\x82\xAC/0.10\xE2\x82\xAC) - 2026/03/14 20:15:02")
        << QByteArray("(0.05\xE2\x82\xAC) - 2026/03/14 20:15:02") << "5000001-12-1773500000"
        << "stakes";
    // Hero's uncalled 0.40 has to be taken out of the 1.02 he collected. When Pim collects
    // instead, Hero has no amount to take it from, and the hand must be refused instead of getting
    // a wrong payout.
    QTest::newRow("winamax an uncalled bet someone else collects")
        << "winamax/cash.txt" << QByteArray("Hero collected 1.02\xE2\x82\xAC from pot")
        << QByteArray("Pim collected 1.02\xE2\x82\xAC from pot") << "5000001-12-1773500000"
        << "not in what he collected";
    QTest::newRow("ipoker garbled amount")
        << "ipoker/cash.xml" << QByteArray("sum=\"$0.20\"") << QByteArray("sum=\"$0.2x0\"") << "7000000001"
        << "does not read";
    // Dropping the slash leaves the action element open, so the closing tags that follow no longer
    // match. Bad XML in one game must cost that game and not the rest of the session.
    QTest::newRow("ipoker broken xml")
        << "ipoker/cash.xml" << QByteArray("<action no=\"9\" player=\"Pim\" type=\"0\" sum=\"$0\" cards=\"\" />")
        << QByteArray("<action no=\"9\" player=\"Pim\" type=\"0\" sum=\"$0\" cards=\"\" >") << "7000000001"
        << "XML does not read";
    QTest::newRow("ipoker a move of no known type")
        << "ipoker/cash.xml" << QByteArray("<action no=\"7\" player=\"Pim\" type=\"4\"")
        << QByteArray("<action no=\"7\" player=\"Pim\" type=\"12\"") << "7000000001"
        << "not a move this reader knows";
    // Zed has no seat in this hand, where Wren, Hero, Olaf and Pim sit. A move cannot be credited
    // to a player without a stack.
    QTest::newRow("ipoker a move of nobody") << "ipoker/cash.xml" << QByteArray("<action no=\"7\" player=\"Pim\"")
                                             << QByteArray("<action no=\"7\" player=\"Zed\"") << "7000000001"
                                             << "no seated player";
}

void RoomsReaders3Test::refusesABrokenHandAndReadsTheRest()
{
    // The helper takes no arguments and gets its values from the current row, so the rows must be
    // built on the columns set up in the partner function above.
    verifyOneHandRefusedRow();
}

// Runs the tests without a graphical application, which reading files does not need. The moc file
// is included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(RoomsReaders3Test)
#include "tst_rooms_readers3.moc"
