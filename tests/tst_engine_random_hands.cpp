// Property test: random tables played by random legal movers always end cleanly.
#include "EngineSettings.h"
#include "HandFixture.h"
#include "MoveSource.h"
#include "ShowDown.h"
#include "Winners.h"

#include <QSet>
#include <QtTest>

// Each pass draws a table from one generator, plays a single hand on it and checks the finished
// hand: streets closed, no card dealt twice, chips paid out equal to chips put in. The same
// generator also picks and seeds the movers, so adding or removing one draw changes the hands
// after it.
class RandomHandsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function, also when a failed check returned early. The reader set in
    // the loop refers to a local table, so it must not stay installed once that table is gone.
    void cleanup() { EngineSettings::setAutoStartNextHandReader({}); }
    void randomHandsEndCleanly();
};

namespace {

struct Table
{
    HandFixture::Table config;
    bool automatic;
    bool autoStart;
    bool fastFold;
};

Table randomTable(QRandomGenerator &random)
{
    static const qint64 bigBlinds[] = {20, 100, 1000, 2000, 50000};
    Table t;
    // bounded(9) gives 0 to 8, so 2 to 10 players.
    const int seats = 2 + static_cast<int>(random.bounded(9));
    // Keeps the table at ten seats or fewer: 2 players allow 0 to 8 empty seats, while 10 players
    // give bounded(1), which can only be 0.
    const int emptySeats = static_cast<int>(random.bounded(qMax(1, 11 - seats)));
    t.config.bigBlind = bigBlinds[random.bounded(5)];
    t.config.smallBlind = t.config.bigBlind / 2;
    // About one table in three has an ante, from a whole big blind down to a tenth of it. Integer
    // division keeps it above zero: 20 / 10 is 2.
    t.config.ante = random.bounded(3) == 0 ? t.config.bigBlind / (1 + random.bounded(10)) : 0;
    for (int i = 0; i < seats + emptySeats; ++i)
        t.config.stakes << 0;
    // A stake of 0 marks an empty seat, so a drawn seat that already has chips is drawn again
    // without counting as placed.
    for (int placed = 0; placed < seats;) {
        const int seat = static_cast<int>(random.bounded(seats + emptySeats));
        if (t.config.stakes[seat] != 0)
            continue;
        // From a fraction of a big blind to 300 of them, in whole hundredths of a unit.
        const qint64 stake = t.config.bigBlind * (1 + random.bounded(3000)) / 10;
        // Rounds down to a multiple of ten, but not to zero, which would read as an empty seat.
        // With a big blind of 20 and a factor of 1, the stake is 2, rounds to 0 and becomes 10.
        t.config.stakes[seat] = qMax<qint64>(10, stake / 10 * 10);
        ++placed;
    }
    // The button needs a player. The loop can end because at least two seats have a stake.
    do {
        t.config.buttonSeat = static_cast<int>(random.bounded(seats + emptySeats));
    } while (t.config.stakes[t.config.buttonSeat] == 0);
    t.config.userSeat = random.bounded(2) ? t.config.buttonSeat : -1;
    t.automatic = random.bounded(2);
    t.autoStart = random.bounded(2);
    t.fastFold = random.bounded(4) == 0;
    return t;
}

// Text for failure messages. As the seeds are fixed, the hand number is enough to reach the same
// hand again.
QString describe(const Table &t, int hand)
{
    QStringList stakes;
    for (qint64 s : t.config.stakes)
        stakes << QString::number(s);
    return QStringLiteral("hand %1: stakes [%2] button %3 blinds %4/%5 ante %6 automatic %7")
        .arg(hand)
        .arg(stakes.join(' '))
        .arg(t.config.buttonSeat)
        .arg(t.config.smallBlind)
        .arg(t.config.bigBlind)
        .arg(t.config.ante)
        .arg(t.automatic);
}

} // namespace

void RandomHandsTest::randomHandsEndCleanly()
{
    // Tables and movers draw from this generator and the cards from the deck's own seed. Both are
    // fixed, so a failure repeats.
    QRandomGenerator random(20261213);
    PokerDeck::seedRandom(20261213);
    int showdowns = 0, sidePotHands = 0, zipped = 0;
    for (int n = 0; n < 10000; ++n) {
        const Table table = randomTable(random);
        // The table is declared before the fixture and so outlives it, which keeps this reference
        // valid while the hand exists.
        EngineSettings::setAutoStartNextHandReader([&table] { return table.autoStart; });
        HandFixture f(table.config);
        PokerHand *hand = f.hand();
        // Both ways of answering moves: through the request signals, and by a source itself.
        if (random.bounded(2))
            new RandomMover(hand, random.generate64());
        else
            hand->setMoveSource(new RandomMoveSource(hand, random.generate64()));
        // Set only now, because the branch above may have given the hand another source.
        hand->moveSource()->setAutomatic(table.automatic);
        if (table.fastFold)
            hand->moveSource()->setFastFold();
        QObject::connect(hand, &PokerHand::zipHand, hand, [&zipped] { ++zipped; });
        const QString context = describe(table, n);

        QVERIFY2(f.playToEnd(), qPrintable(context));
        // A hand may end before the river, so a street can be null. Those that were started must
        // be finished.
        for (int s = PokerRound::PreflopStreet; s <= PokerRound::RiverStreet; ++s) {
            if (const PokerRound *street = hand->street(s))
                QVERIFY2(street->isFinished(), qPrintable(context));
        }

        // Every card dealt is a different card.
        QSet<QString> dealt;
        // A repeated card raises this count but not the size of the set, so the two differ as soon
        // as one card appears twice.
        int dealtCount = 0;
        for (const PokerPlayer *p : hand->seats()) {
            for (const Card *card : p ? hand->holeCards(p) : QList<Card *>()) {
                dealt.insert(card->text());
                ++dealtCount;
            }
        }
        for (const Card *card : hand->boardCards()) {
            dealt.insert(card->text());
            ++dealtCount;
        }
        QVERIFY2(dealt.size() == dealtCount, qPrintable(context));

        const Winners *winners = hand->winners();
        qint64 paid = 0;
        for (const PokerPlayer *p : hand->seats()) {
            if (!p)
                continue;
            const qint64 left = hand->remainingStack(p);
            QVERIFY2(left >= 0, qPrintable(context + QStringLiteral(" negative stack of ") + p->name()));
            // Having nothing left must go with the all-in status, so a folded player has to have
            // chips behind.
            if (left == 0)
                QVERIFY2(p->status() == PlayerStatus::AllIn, qPrintable(context));
            const qint64 won = winners->winningsOf(p);
            if (p->status() == PlayerStatus::Folded)
                QVERIFY2(won == 0, qPrintable(context));
            paid += won;
        }

        // Every chip put in is paid out: pots keep the odd chips and a split pays them.
        QVERIFY2(paid == hand->potTotal(),
                 qPrintable(context + QStringLiteral(" paid %1 of %2").arg(paid).arg(hand->potTotal())));

        // A showdown needs the whole board, even when the betting ended on an earlier street.
        if (hand->showDown()) {
            ++showdowns;
            QCOMPARE(hand->boardCards().size(), 5);
        }
        sidePotHands += winners->sidePots().isEmpty() ? 0 : 1;
    }
    // The random tables reach the interesting cases often.
    QVERIFY(showdowns > 1000);
    // Without such minimums, a change to the random tables could leave the checks above with
    // hardly any split pots to look at.
    QVERIFY(sidePotHands > 300);
    QVERIFY(zipped > 1000);
}

QTEST_GUILESS_MAIN(RandomHandsTest)
#include "tst_engine_random_hands.moc"
