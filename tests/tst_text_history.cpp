// Played hands written as text hand histories, and the live files they are appended to.
#include "Conversions.h"
#include "HandFixture.h"
#include "LiveHandHistory.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Renders the fixture's hand and splits it into lines. The start time is fixed first, in UTC, so
// that the date and time lines are predictable; this changes the hand itself. Empty parts are
// kept, so newlines at the end of the record show up as empty strings.
QStringList recordOf(const HandFixture &f)
{
    f.hand()->setStartTime(QDateTime(QDate(2026, 12, 13), QTime(10, 11, 12), Qt::UTC));
    return LiveHandHistory::render(*f.hand()).split(QLatin1Char('\n'));
}

} // namespace

// The first four tests play a hand through HandFixture, render it with recordOf and compare lines.
// The last two write to real files in a temporary folder that is removed when the test ends.
class TextHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so every test starts from the same seed
    // whatever ran before it.
    void init() { PokerDeck::seedRandom(8); }
    void wholeHandLineByLine();
    void handEndingPreflop();
    void tournamentChipsAreRecordedAsDollars();
    void showdownAndSidePot();
    void liveFilesRollOverPast8MiB();
    void unwritableFolderIsReported();
};

void TextHistoryTest::wholeHandLineByLine()
{
    HandFixture f({{units(100), units(50), units(80)}, 0, units(0.5), units(1), 0, 2});
    // Cards go out two at a time from the seat after the button: B gets As Ks, C gets Qh Qd, A
    // gets 7c 2c. The remaining five are the board, with no burn cards between.
    f.arrangeDeck({"AS", "KS", "QH", "QD", "7C", "2C", "TD", "9D", "8C", "2D", "3S"});
    // A raise is given, and recorded, as the total for the street, a call as the chips added: C
    // has 1 in as big blind and calls 2 to match B's 3.
    QVERIFY(f.play({fold(), raiseTo(3), call(2), raiseTo(4), call(4), check(), check(), raiseTo(10), fold()}));
    QVERIFY(f.playToEnd());
    // Seat lines show the stacks before the blinds. B wins 14.00, which is 3 + 3 before the flop
    // and 4 + 4 on it; the uncalled 10 goes back on a line of its own. The three empty strings
    // stand for the newlines that close the record.
    const QStringList expected = {"GameStart",
                                  "PokerClient: ExportFormat",
                                  "Date: 13/12/2026",
                                  "TimeZone: GMT",
                                  "Time: 10:11:12",
                                  "GameId:1001",
                                  "GameType:NoLimit",
                                  "GameCurrency: $",
                                  "SmallBlindStake: 0.5",
                                  "BigBlindStake: 1",
                                  "AnteStake: 0",
                                  "TableName: Table",
                                  "Max number of players: 3",
                                  "MyPlayerName: C",
                                  "DealerPosition: 0",
                                  "Seat 0 A 100",
                                  "Seat 1 B 50",
                                  "Seat 2 C 80",
                                  "SmallBlind: B 0.5",
                                  "BigBlind: C 1",
                                  "Dealt Cards: [QhQd]",
                                  "Move: A folds 0",
                                  "Move: B raise_bet 3",
                                  "Move: C call_check 2",
                                  "FLOP Community Cards:[Td 9d 8c]",
                                  "Move: B raise_bet 4",
                                  "Move: C call_check 4",
                                  "TURN Community Cards:[Td 9d 8c 2d]",
                                  "Move: B call_check 0",
                                  "Move: C call_check 0",
                                  "RIVER Community Cards:[Td 9d 8c 2d 3s]",
                                  "Move: B raise_bet 10",
                                  "Move: C folds 0",
                                  "Move: B uncalled_bet 10",
                                  "Winner: B 14.00",
                                  "GameEnd",
                                  "",
                                  "",
                                  ""};
    QCOMPARE(recordOf(f), expected);
}

void TextHistoryTest::handEndingPreflop()
{
    // No user at the table.
    HandFixture f({{units(100), units(100), units(100)}, 0, units(0.5), units(1), units(0.1)});
    f.hand()->setGamePrefix(QStringLiteral("TR-"));
    f.hand()->setCurrency(2);
    QVERIFY(f.play({fold(), fold()}));
    QVERIFY(f.playToEnd());
    const QStringList lines = recordOf(f);
    // The prefix goes directly before the game number, which is plain 1001 in the hand without
    // one.
    QVERIFY(lines.contains("GameId:TR-1001"));
    QVERIFY(lines.contains("GameCurrency: €"));
    QVERIFY(lines.contains("AnteStake: 0.1"));
    QVERIFY(lines.contains("Ante: A 0.1"));
    QVERIFY(!lines.filter("MyPlayerName").size());
    QVERIFY(!lines.filter("Dealt Cards").size());
    QVERIFY(!lines.filter("Community Cards").size());
    QVERIFY(!lines.filter("Showdown").size());
    // Three antes of 0.1, B's 0.5 and the 0.5 of C's blind that matches it make 1.30. The
    // unmatched half of the big blind does not count as won. Comparing the whole filtered list
    // also proves there is just one winner line.
    QCOMPARE(lines.filter("Winner:"), QStringList{"Winner: C 1.30"});
}

void TextHistoryTest::tournamentChipsAreRecordedAsDollars()
{
    // The table shows a freezeout's chips without a sign; its record reads as every other one.
    HandFixture f({{units(1500), units(1500), units(1500)}, 0, units(10), units(20)});
    f.hand()->setCurrency(Conversions::TournamentChips);
    QVERIFY(f.play({fold(), fold()}));
    QVERIFY(f.playToEnd());
    const QStringList lines = recordOf(f);
    QVERIFY(lines.contains("GameCurrency: $"));
    QVERIFY(lines.contains("Seat 0 A 1500"));
}

void TextHistoryTest::showdownAndSidePot()
{
    // C's short big blind makes a pot of its own; the others check it down. C shows aces.
    HandFixture f({{units(100), units(100), units(0.6)}, 0});
    f.arrangeDeck({"2C", "3D", "AS", "AH", "KS", "KH", "4C", "7D", "9S", "JH", "5S"});
    // A calls 1 and B adds 0.5 to the small blind. C is all in, so the six checks are two players
    // on three streets.
    QVERIFY(f.play(QVector<Move>{call(1), call(0.5)} + QVector<Move>(6, check())));
    QVERIFY(f.playToEnd());
    const QStringList lines = recordOf(f);
    QVERIFY(lines.contains("BigBlind: C 1")); // the blind of the game, not the 0.6 he could post
    // Nobody raised on the river: the first player after the button shows first.
    QCOMPARE(lines.filter("Showdown:"),
             (QStringList{"Showdown: B [2c 3d]", "Showdown: C [As Ah]", "Showdown: A [Ks Kh]"}));
    // C can win only 0.6 from each player, 3 x 0.6 = 1.80. The 0.4 that A and B each put in above
    // that forms the side pot of 0.80, which A's kings take. The extra parentheses keep the macro
    // from splitting the list at its comma.
    QCOMPARE(lines.filter("Winner:"), (QStringList{"Winner: A 0.80", "Winner: C 1.80"}));
}

void TextHistoryTest::liveFilesRollOverPast8MiB()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    LiveHandHistory history(folder.path() + QStringLiteral("/liveHH"), QStringLiteral("session"));
    QVERIFY(history.append(QStringLiteral("first\n")));
    QFile first(history.currentFile());
    // Opening for writing only empties the file, and the resize then sets its length exactly,
    // without writing 8 MiB of hands.
    QVERIFY(first.open(QIODevice::WriteOnly));
    QVERIFY(first.resize(LiveHandHistory::MaxFileBytes)); // exactly 8 MiB: still appended to
    first.close();

    QVERIFY(history.append(QStringLiteral("second\n")));
    QCOMPARE(QFileInfo(history.currentFile()).fileName(), QStringLiteral("session.txt"));
    // The limit is tested on the size before the append, so a file may end up larger than it by
    // one record, here the 7 bytes of "second\n".
    QCOMPARE(QFileInfo(history.currentFile()).size(), LiveHandHistory::MaxFileBytes + 7);

    QVERIFY(history.append(QStringLiteral("third\n"))); // one byte more: the next file
    QCOMPARE(QFileInfo(history.currentFile()).fileName(), QStringLiteral("session_1.txt"));
    // The path is asked for again because the append has moved on to another file. It must hold
    // the third record alone.
    QFile next(history.currentFile());
    QVERIFY(next.open(QIODevice::ReadOnly));
    QCOMPARE(next.readAll(), QByteArray("third\n"));
    QCOMPARE(history.files().size(), 2);
}

void TextHistoryTest::unwritableFolderIsReported()
{
    QTemporaryDir folder;
    QFile blocker(folder.path() + QStringLiteral("/liveHH"));
    // A plain file of that name stops the folder from being created whatever rights the user
    // running the test has.
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    LiveHandHistory history(blocker.fileName(), QStringLiteral("session"));
    QVERIFY(!history.append(QStringLiteral("hand\n")));
    // Only the folder's name is looked for, so the wording of the message is free to change.
    QVERIFY(history.errorText().contains(QStringLiteral("liveHH")));
}

QTEST_GUILESS_MAIN(TextHistoryTest)
#include "tst_text_history.moc"
