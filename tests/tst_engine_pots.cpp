// Whole hands from the blinds to the payout: main and side pots, ties, and the odd chips of a
// split, which go one at a time to the winners from the first seat after the button.
#include "HandFixture.h"
#include "ShowDown.h"
#include "Winners.h"

#include <QtTest>

class PotsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { PokerDeck::seedRandom(5); }
    void payout_data();
    void payout();
    void streetLeftOutOfThePots();
};

void PotsTest::payout_data()
{
    QTest::addColumn<QVector<qint64>>("stakes");
    QTest::addColumn<int>("button");
    QTest::addColumn<QVector<qint64>>("blindsAndAnte"); // small, big, ante
    QTest::addColumn<QStringList>("deck");              // hole cards in deal order, then the board
    QTest::addColumn<QVector<Move>>("script");
    QTest::addColumn<qint64>("mainPot");
    QTest::addColumn<QVector<qint64>>("sidePots");
    QTest::addColumn<QVector<qint64>>("winnings"); // by seat

    const QVector<qint64> normal{units(0.5), units(1), 0};
    const QVector<Move> checks6(6, check());

    // A raises, B folds, C calls; C bets the flop and A calls; C's aces win.
    QTest::newRow("no all-in: one pot")
        << QVector<qint64>{units(100), units(100), units(100)} << 0 << normal
        << QStringList{"2C", "3D", "AS", "AH", "KS", "KH", "4C", "7D", "9S", "JH", "5S"}
        << (QVector<Move>{raiseTo(3), fold(), call(2), raiseTo(2), call(2)} + QVector<Move>(4, check())) << units(10.5)
        << QVector<qint64>{} << QVector<qint64>{0, 0, units(10.5)};

    // A (small blind) is all-in for 1; B and C put in 5 each; on the river B bets and C folds.
    QTest::newRow("all-in for less, uncalled river bet returned")
        << QVector<qint64>{units(1), units(100), units(100)} << 2 << normal
        << QStringList{"AS", "AH", "KS", "KH", "QS", "QH", "2C", "7D", "9S", "3H", "4D"}
        << QVector<Move>{raiseTo(5), call(0.5), call(4), check(), check(), check(), check(), raiseTo(3), fold()}
        << units(3) << QVector<qint64>{units(8)} << QVector<qint64>{units(3), units(8), 0};

    // Blinds of one and two thousandths: the board plays for A and C, who split a pot of 5.
    // C sits nearer after the button (A is on it) and gets the odd chip.
    QTest::newRow("tie: the odd chip to the first winner after the button")
        << QVector<qint64>{units(100), units(100), units(100)} << 0 << QVector<qint64>{units(0.001), units(0.002), 0}
        << QStringList{"2C", "3D", "4C", "5D", "6C", "7D", "AS", "KD", "QC", "JH", "TS"}
        << (QVector<Move>{call(0.002), fold(), check()} + checks6) << qint64(5) << QVector<qint64>{}
        << QVector<qint64>{2, 0, 3};

    // B on the button; antes of 1, C folds his small blind: 11 among A, B and D, who all play
    // the royal flush on the board. D and A, first after the button, get an odd chip each.
    QTest::newRow("three-way tie: two odd chips")
        << QVector<qint64>{units(100), units(100), units(100), units(100)} << 1 << QVector<qint64>{1, 2, 1}
        << QStringList{"2C", "3D", "4C", "5D", "6C", "7D", "8C", "9D", "AS", "KS", "QS", "JS", "TS"}
        << (QVector<Move>{call(0.002), call(0.002), fold(), check()} + QVector<Move>(9, check())) << qint64(11)
        << QVector<qint64>{} << QVector<qint64>{4, 3, 0, 4};

    // Everybody antes 10; D folds; A, B and C are all-in for 80: 250 in the pot, three eligible.
    QTest::newRow("pot of 250 among three is paid whole")
        << QVector<qint64>{80, 80, 80, units(10)} << 0 << QVector<qint64>{20, 40, 10}
        << QStringList{"2C", "3D", "AS", "AH", "4C", "5D", "6C", "8D", "KC", "QD", "9S", "7H", "2H"}
        << QVector<Move>{fold(), raiseTo(0.07), call(0.05), call(0.03)} << qint64(250) << QVector<qint64>{}
        << QVector<qint64>{0, 0, 250, 0};

    // C posts a short big blind: his layer is a pot of its own; A and B play the rest.
    QTest::newRow("short blind's own pot")
        << QVector<qint64>{units(100), units(100), units(0.6)} << 0 << normal
        << QStringList{"2C", "3D", "AS", "AH", "KS", "KH", "4C", "7D", "9S", "JH", "5S"}
        << (QVector<Move>{call(1), call(0.5)} + checks6) << units(1.8) << QVector<qint64>{units(0.8)}
        << QVector<qint64>{units(0.8), 0, units(1.8)};

    // A and B are all-in at the same level and C calls: one pot only.
    QTest::newRow("all-ins at one level close one pot")
        << QVector<qint64>{units(5), units(5), units(100)} << 0 << normal
        << QStringList{"2C", "3D", "4C", "5D", "AS", "AH", "KC", "QD", "9S", "7H", "2H"}
        << QVector<Move>{raiseTo(5), call(4.5), call(4)} << units(15) << QVector<qint64>{}
        << QVector<qint64>{units(15), 0, 0};

    // A all-in for 2, B for 5; C and D cover. A wins the main pot; C and D tie for the side pot.
    QTest::newRow("three-way side pot split")
        << QVector<qint64>{units(2), units(5), units(100), units(100)} << 0 << normal
        << QStringList{"2C", "3D", "KS", "QH", "KH", "QS", "AS", "AD", "AC", "7D", "9S", "JH", "4C"}
        << (QVector<Move>{raiseTo(5), call(2), call(4.5), call(4)} + checks6) << units(8) << QVector<qint64>{units(9)}
        << QVector<qint64>{units(8), 0, units(4.5), units(4.5)};
}

void PotsTest::payout()
{
    QFETCH(QVector<qint64>, stakes);
    QFETCH(int, button);
    QFETCH(QVector<qint64>, blindsAndAnte);
    QFETCH(QStringList, deck);
    QFETCH(QVector<Move>, script);
    QFETCH(QVector<qint64>, sidePots);
    QFETCH(QVector<qint64>, winnings);

    HandFixture f({stakes, button, blindsAndAnte[0], blindsAndAnte[1], blindsAndAnte[2]});
    f.arrangeDeck(deck);
    QVERIFY(f.play(script));
    QVERIFY(f.playToEnd());

    const Winners *winners = f.hand()->winners();
    QTEST(winners->mainPot().potAmount(), "mainPot");
    QVector<qint64> sides;
    for (const Pot &pot : winners->sidePots())
        sides << pot.potAmount();
    QCOMPARE(sides, sidePots);
    qint64 paid = 0;
    for (int seat = 0; seat < winnings.size(); ++seat) {
        QCOMPARE(winners->winningsOf(f.player(seat)), winnings.at(seat));
        paid += winnings.at(seat);
    }
    // Every chip put in is paid out, none twice.
    QCOMPARE(paid, f.hand()->potTotal());
}

void PotsTest::streetLeftOutOfThePots()
{
    // The pots as they stood before the river's betting: the river's chips are left out.
    HandFixture f({{units(100), units(100), units(100)}, 0});
    QVERIFY(f.play(QVector<Move>{call(1), call(0.5), check()} + QVector<Move>(6, check())
                   + QVector<Move>{raiseTo(4), call(4), call(4)}));
    QVERIFY(f.playToEnd());
    Winners before(f.hand());
    before.buildPots(f.hand()->river());
    QCOMPARE(before.mainPot().potAmount(), units(3));
    QVERIFY(before.sidePots().isEmpty());
    QCOMPARE(before.mainPot().eligible().size(), 3);
}

QTEST_GUILESS_MAIN(PotsTest)
#include "tst_engine_pots.moc"
