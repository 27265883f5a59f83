// Position snapshots in their wire form: fixed sizes whatever the table, slots as the engine
// numbers them, codes and amounts as they are.
#include "HandFixture.h"
#include "SituationMessage.h"

#include <QtTest>

class SituationMessageTest : public QObject
{
    Q_OBJECT

private slots:
    void sixHandedHandAfterAnOpen();
    void handIdTexts_data();
    void handIdTexts();
};

void SituationMessageTest::sixHandedHandAfterAnOpen()
{
    HandFixture table({{units(100), units(90), units(80), units(70), units(60), units(50)}, 5});
    table.arrangeDeck(
        {"AS", "KS", "QH", "JH", "TD", "9D", "8C", "7C", "6S", "5S", "4H", "3H", "2D", "2C", "3S", "4D", "5H"});
    // Seat 2 (first after the big blind) raises to 3, everyone else folds to the big blind.
    QVERIFY(table.play({{MoveCode::Raise, units(3)}, {MoveCode::Fold, 0}, {MoveCode::Fold, 0}, {MoveCode::Fold, 0}}));
    int hero = -2;
    const KVT::Papi::PokerSituation2 wire = situationMessage(table.hand()->situation(&hero));
    QCOMPARE(wire.players(), 6);
    QCOMPARE(wire.headsup(), 0);
    QCOMPARE(wire.blind().small(), 0.5f);
    QCOMPARE(wire.blind().large(), 1.0f);
    QCOMPARE(wire.player_size(), 10);
    QCOMPARE(wire.board_size(), 5);
    // The small blind is slot 0, the big blind 1, the button 9; slots 2 to 5 stay empty.
    QCOMPARE(wire.player(0).stack(), 100.0f);
    QCOMPARE(wire.player(1).stack(), 90.0f);
    QCOMPARE(wire.player(6).stack(), 80.0f);
    QCOMPARE(wire.player(9).stack(), 50.0f);
    for (int slot = 2; slot < 6; ++slot) {
        QCOMPARE(wire.player(slot).stack(), 0.0f);
        QCOMPARE(wire.player(slot).card().card(0).rank(), 0);
    }
    for (int slot = 0; slot < 10; ++slot) {
        QCOMPARE(wire.player(slot).card().card_size(), 4);
        QCOMPARE(wire.player(slot).card().card(2).rank(), 0);
        QCOMPARE(wire.player(slot).extrablind(), 0);
    }
    QCOMPARE(wire.player(0).card().card(0).rank(), 14); // the ace of spades, dealt first
    QCOMPARE(wire.player(0).card().card(0).suit(), 4);
    // The board the deck will deal: the future cards travel too.
    QCOMPARE(wire.board(0).rank(), 2);
    QCOMPARE(wire.board(4).rank(), 5);
    QCOMPARE(wire.action_size(), 4);
    QCOMPARE(wire.action(0).move(), 2);
    QCOMPARE(wire.action(0).amount(), 3.0f); // a raise carries the chips it added
    QCOMPARE(wire.action(1).move(), 0);
    QCOMPARE(hero, -1); // nobody is the user at this table
}

void SituationMessageTest::handIdTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("id");
    QTest::newRow("number") << QStringLiteral("123456789012") << qint64(123456789012);
    QTest::newRow("negative") << QStringLiteral("-5") << qint64(-5);
    QTest::newRow("not a number") << QStringLiteral("PS-1234") << qint64(0);
    QTest::newRow("empty") << QString() << qint64(0);
}

void SituationMessageTest::handIdTexts()
{
    QFETCH(QString, text);
    QFETCH(qint64, id);
    QCOMPARE(wireHandId(text), id);
}

QTEST_GUILESS_MAIN(SituationMessageTest)
#include "tst_situation_message.moc"
