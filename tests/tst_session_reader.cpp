// Reading the evaluated session document the batch server returns, and refusing bad ones.
#include "HandFixture.h"
#include "LiveHandHistory.h"
#include "SessionReader.h"
#include "ShowDown.h"
#include "Winners.h"

#include <QFile>
#include <QtTest>

namespace {

// Hands back the raw bytes of session.xml. A missing file stops the whole run through qFatal,
// because an empty array would otherwise look like a document the reader refused. Two refusal
// cases also take these bytes and cut or edit them.
QByteArray fixture()
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/session.xml"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the session fixture");
    return file.readAll();
}

// "name move amount/added" for each betting action of a street.
QStringList movesOf(const PokerRound *street)
{
    QStringList moves;
    // Amounts are whole thousandths of a unit, so a raise to 3 prints as 3000. The last number is
    // what the player put in with this action, which differs from the amount when he raises over
    // his own earlier bet.
    for (const BettingAction *a : street->bettingActions())
        moves << QStringLiteral("%1 %2 %3/%4").arg(a->player()->name()).arg(a->move()).arg(a->amount()).arg(a->added());
    return moves;
}

// A one-hand document around the given sections, for the refusal cases.
QByteArray document(const QString &seats, const QString &actions, const QString &info = QString())
{
    // Only a null QString brings in the default info or seats. An empty literal such as "" makes a
    // QString that is empty but not null, and it is used as given. The arg() call with three
    // strings fills its places in one pass, so text inside one section is not taken for a place
    // marker.
    const QString defaultInfo =
        QStringLiteral("<info><betting><ante>0</ante><blind small=\"0.5\" large=\"1\"/></betting>"
                       "<table size=\"6\"><button pos=\"0\"/></table></info>");
    const QString defaultSeats =
        QStringLiteral("<seat pos=\"0\" status=\"dealt in\"><player>A</player><stake>10</stake></seat>"
                       "<seat pos=\"1\" status=\"dealt in\"><player>B</player><stake>10</stake></seat>");
    return QStringLiteral("<hands><hand><meta><id>9</id></meta>%1<seats>%2</seats><actions>%3</actions></hand></hands>")
        .arg(info.isNull() ? defaultInfo : info, seats.isNull() ? defaultSeats : seats, actions)
        .toUtf8();
}

} // namespace

// Qt Test runs initTestCase first and skips the rest if it fails, so the tests over the session
// fixture can use m_session and m_first unchecked. They only read them, while the last two tests
// parse documents of their own.
class SessionReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void handsAndTheirRecords();
    void seatsButtonAndStakes();
    void actionsStreetByStreet();
    void evaluationRecord();
    void showdownAndPayouts();
    void handEndingPreflop();
    void gapsAndUnknownCardsKeepTheirPlaces();
    void refusedDocuments_data();
    void refusedDocuments();

private:
    SessionDocument m_session;
    // Borrowed from the first entry of m_session, which owns the hand. Assigning to m_session
    // again would leave this pointer dangling.
    PokerHand *m_first = nullptr;
};

void SessionReaderTest::initTestCase()
{
    m_session = readSession(fixture());
    // Must come before front() is called: a refused document has no hands, and a failed check
    // returns from the function here.
    QVERIFY2(m_session.isValid(), qPrintable(m_session.error));
    QCOMPARE(int(m_session.hands.size()), 2);
    m_first = m_session.hands.front().hand.get();
}

void SessionReaderTest::handsAndTheirRecords()
{
    const HandExtraInfo &info = m_session.hands.front().info;
    QCOMPARE(m_first->handId(), QStringLiteral("5001"));
    QCOMPARE(info.tableSize, 6);
    QCOMPARE(info.origin, QStringLiteral("Room One"));
    QCOMPARE(info.currency, QStringLiteral("USD"));
    QCOMPARE(info.dateTime, QDateTime(QDate(2026, 3, 7), QTime(21, 5, 9), Qt::LocalTime));
    QCOMPARE(m_first->startTime(), info.dateTime);
    QCOMPARE(m_session.hands.back().hand->handId(), QStringLiteral("5002"));
}

void SessionReaderTest::seatsButtonAndStakes()
{
    const QVector<PokerPlayer *> &seats = m_first->seats();
    // The list is indexed by seat position and has ten places, although the table size is 6. Empty
    // places hold nullptr, so test an entry before using it.
    QCOMPARE(seats.size(), 10);
    QCOMPARE(seats.at(1)->name(), QStringLiteral("Alice"));
    QCOMPARE(seats.at(2), nullptr); // sitting out: the seat stays empty, the others keep theirs
    QCOMPARE(seats.at(3)->stake(), units(50.25));
    QCOMPARE(seats.at(5)->stake(), units(80));
    QCOMPARE(m_first->button(), seats.at(3)); // seat 4 is empty: the button goes back to 3
    QCOMPARE(m_first->smallBlind(), units(0.5));
    QCOMPARE(m_first->ante(), units(0.1));
    QCOMPARE(m_first->antes().size(), 3);
    QCOMPARE(m_first->smallBlindPlayer(), seats.at(5));
    QCOMPARE(m_first->bigBlindPlayer(), seats.at(1));
    QCOMPARE(cardTexts(m_first->holeCards(seats.at(1))), QStringLiteral("QS QD")); // case is ignored
    QCOMPARE(cardTexts(m_first->boardCards()), QStringLiteral("2H 7D 9S KD 3C"));
}

void SessionReaderTest::actionsStreetByStreet()
{
    // The blinds are not listed as actions, and a call shows only what it adds. Bob raises to 3;
    // Carol, with 0.5 posted as small blind, adds 2.5, and Alice, with the big blind of 1, adds 2.
    QCOMPARE(movesOf(m_first->preflop()), (QStringList{"Bob 2 3000/3000", "Carol 1 2500/2500", "Alice 1 2000/2000"}));
    // Alice bets 1 and later raises to 3: she adds 2.
    QCOMPARE(movesOf(m_first->flop()), (QStringList{"Carol 1 0/0", "Alice 2 1000/1000", "Bob 2 2000/2000",
                                                    "Carol 0 0/0", "Alice 2 3000/2000", "Bob 1 1000/1000"}));
    QCOMPARE(movesOf(m_first->turn()), (QStringList{"Alice 1 0/0", "Bob 2 5000/5000", "Alice 1 5000/5000"}));
    QCOMPARE(m_first->seats().at(5)->status(), PlayerStatus::Folded);
    // Ante 0.1, then 3 before the flop with her blind included, 3 on the flop (1 and then 2 more)
    // and 5 on the turn: 11.1 in all.
    QCOMPARE(m_first->totalInvested(m_first->seats().at(1)), units(0.1 + 3 + 3 + 5));
}

void SessionReaderTest::evaluationRecord()
{
    EvalResult eval;
    QVERIFY(m_first->preflop()->bettingActions().at(0)->evaluation(eval));
    // Two lists of fifteen values lie back to back in the record. For i = 0 this checks 0.1 in
    // slot 0 and -1 in slot 15; for i = 14 it checks 1.5 in slot 14 and -15 in slot 29. QCOMPARE
    // on floats allows for rounding, so the parsed decimals need not match the products bit for
    // bit.
    for (int i = 0; i < 15; ++i) {
        QCOMPARE(eval.real(i), 0.1f * float(i + 1));
        QCOMPARE(eval.real(15 + i), -float(i + 1));
    }
    QCOMPARE(eval.real(30), 0.5f);
    QCOMPARE(eval.real(31), 0.25f);
    QCOMPARE(eval.real(32), 0.0f); // a short list leaves the rest as it was
    QCOMPARE(eval.real(45), 33.0f);
    QCOMPARE(eval.real(54), 50.25f);
    QCOMPARE(eval.integer(55), 1);
    QCOMPARE(eval.integer(57), 0);
    QCOMPARE(eval.integer(60), 0); // levels as pot fractions
    QCOMPARE(eval.integer(61), 4); // the chosen level, kept to the five levels
    QCOMPARE(eval.integer(62), 1);
    QCOMPARE(eval.real(63), 0.75f);
    QCOMPARE(eval.real(64), 0.125f);
    QCOMPARE(eval.integer(65), 0); // only U+0001 marks the flag
    QCOMPARE(eval.real(66), 0.625f);
    QCOMPARE(eval.real(71), 0.5f);
    QCOMPARE(eval.integer(72), 11); // category
    QCOMPARE(eval.integer(73), 3);  // type
    QCOMPARE(eval.integer(77), 42);
    QCOMPARE(eval.integer(78), 4);

    // The same record object is filled again, so the checks below no longer see the preflop
    // values.
    QVERIFY(m_first->turn()->bettingActions().at(1)->evaluation(eval));
    QCOMPARE(eval.integer(60), 1); // levels in big blinds
    QCOMPARE(eval.real(51), 2.0f);
    QVERIFY(!m_first->turn()->bettingActions().at(2)->evaluation(eval)); // no eval: none attached
}

void SessionReaderTest::showdownAndPayouts()
{
    const ShowDown *showDown = m_first->showDown();
    QVERIFY(showDown);
    // Two ranks for three players: Carol folded on the flop, so only Alice and Bob show their
    // cards.
    QCOMPARE(showDown->ranks().size(), 2);
    QCOMPARE(showDown->ranks().at(0)->player()->name(), QStringLiteral("Alice"));
    QCOMPARE(showDown->ranks().at(0)->place(), 1);
    QCOMPARE(showDown->ranks().at(1)->place(), 2);
    QCOMPARE(showDown->ranks().at(0)->describe(), QStringLiteral("one pair queens"));
    // Two payouts to Alice add up; the rake child is not part of the amount.
    QCOMPARE(m_first->winners()->winningsOf(m_first->seats().at(1)), units(22.8));
    QCOMPARE(m_first->winners()->mainPot().eligible().size(), 1);
}

void SessionReaderTest::handEndingPreflop()
{
    PokerHand *hand = m_session.hands.back().hand.get();
    QCOMPARE(m_session.hands.back().info.tableSize, 2);
    QCOMPARE(hand->button(), hand->seats().at(0));
    QVERIFY(hand->inverseBlinds());
    // Unknown cards leave empty slots.
    QCOMPARE(hand->holeCards(hand->seats().at(0)), (QList<Card *>{nullptr, nullptr}));
    QCOMPARE(movesOf(hand->preflop()), (QStringList{"Eve 0 0/0", "Frank -2 500/500"}));
    // A street that was never reached is a null pointer, not an empty round, so callers must test
    // it first.
    QCOMPARE(hand->flop(), nullptr);
    QCOMPARE(hand->winners()->winningsOf(hand->seats().at(1)), units(2));
    QVERIFY(!hand->showDown());
    // Its text history names no card that is not known.
    QVERIFY(LiveHandHistory::render(*hand).contains(QStringLiteral("Dealt Cards: []")));
}

// The null seats argument brings in players A and B on seats 0 and 1. The info section has no
// betting element and the document is still accepted.
void SessionReaderTest::gapsAndUnknownCardsKeepTheirPlaces()
{
    // A list with an empty item, a flop card that names no card, a button without a seat.
    const SessionDocument session = readSession(
        document(QString(),
                 "<action act=\"deal\" pos=\"0\">As</action><action act=\"deal\" pos=\"0\">Ks</action>"
                 "<action act=\"call\" pos=\"0\">0.5<eval><prob><eval>0.1;;0.3</eval></prob></eval></action>"
                 "<action act=\"deal\">Qh</action><action act=\"deal\">zz</action><action act=\"deal\">Jd</action>"
                 "<action act=\"deal\">2c</action>",
                 "<info><table size=\"2\"><button/></table></info>"));
    QVERIFY2(session.isValid(), qPrintable(session.error));
    PokerHand *hand = session.hands.front().hand.get();
    // A button without a position counts as position 0, which is A's seat.
    QCOMPARE(hand->button(), hand->seats().at(0));
    EvalResult eval;
    QVERIFY(hand->preflop()->bettingActions().first()->evaluation(eval));
    // The list 0.1;;0.3 fills three slots. The empty middle item still uses up slot 1, so 0.3
    // lands in slot 2 instead of moving forward.
    QCOMPARE(eval.real(0), 0.1f);
    QCOMPARE(eval.real(1), 0.0f);
    QCOMPARE(eval.real(2), 0.3f);
    // Qh, zz, Jd and 2c give four entries. The unreadable card stays as nullptr at index 1, which
    // keeps 2c in the turn's place.
    QCOMPARE(hand->boardCards().size(), 4);
    QCOMPARE(hand->boardCards().at(1), nullptr);
    const QString text = LiveHandHistory::render(*hand);
    // The two spaces between Qh and Jd are the separators on either side of the missing card.
    QVERIFY2(text.contains("FLOP Community Cards:[Qh  Jd]"), qPrintable(text));
    QVERIFY(text.contains("TURN Community Cards:[Qh  Jd 2c]"));
}

void SessionReaderTest::refusedDocuments_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // A complete deal for seat 0, put before the actions under test so that they are not refused
    // for coming ahead of the cards.
    const QString holeCards =
        QStringLiteral("<action act=\"deal\" pos=\"0\">As</action><action act=\"deal\" pos=\"0\">Ks</action>");
    QTest::newRow("not XML") << QByteArray("hello") << "empty or is not XML";
    QTest::newRow("wrong root") << QByteArray("<hand><meta/></hand>") << "root element is <hand>";
    QTest::newRow("cut short") << fixture().left(fixture().size() / 2) << "damaged";
    // The hundred tags are never closed either, so the expected reason shows that the depth limit
    // stops the reader before it meets the missing end.
    QTest::newRow("deep nesting") << QByteArray("<hands><hand>") + QByteArray("<x>").repeated(100) << "too deeply";
    QTest::newRow("seat outside the table")
        << document("<seat pos=\"10\" status=\"dealt in\"><stake>1</stake></seat>", "") << "outside the table";
    QTest::newRow("negative seat") << document("<seat pos=\"-1\" status=\"dealt in\"/>", "") << "outside the table";
    QTest::newRow("seat taken twice")
        << document("<seat pos=\"1\" status=\"dealt in\"/><seat pos=\"1\" status=\"dealt in\"/>", "") << "twice";
    // The text is a valid number, but 1e30 units would be 1e33 thousandths, far beyond the roughly
    // 9.2e18 that a 64-bit integer can hold.
    QTest::newRow("absurd stake") << document("<seat pos=\"1\" status=\"dealt in\"><stake>1e30</stake></seat>", "")
                                  << "not a possible amount";
    QTest::newRow("negative amount") << document(QString(), holeCards + "<action act=\"call\" pos=\"1\">-5</action>")
                                     << "not a possible amount";
    QTest::newRow("absurd table") << document(QString(), "", "<info><table size=\"5000\"/></info>")
                                  << "seats is not possible";
    // Position 12 does not exist at a table of 6. A button on an existing but empty seat is
    // accepted and moved back, as in the first fixture hand.
    QTest::newRow("button outside the table")
        << document(QString(), "", "<info><table size=\"6\"><button pos=\"12\"/></table></info>")
        << "outside the table";
    QTest::newRow("action on an empty seat")
        << document(QString(), holeCards + "<action act=\"call\" pos=\"4\">1</action>") << "where nobody sits";
    // An action without a position is taken as seat 0, which is empty here. No cards have been
    // dealt either, so the expected reason also fixes the order of the checks: the seat comes
    // first.
    QTest::newRow("action without a seat, seat 0 empty")
        << document("<seat pos=\"1\" status=\"dealt in\"/><seat pos=\"2\" status=\"dealt in\"/>",
                    "<action act=\"fold\"/>")
        << "where nobody sits";
    QTest::newRow("move before the deal")
        << document(QString(), "<action act=\"call\" pos=\"1\">1</action>") << "before the cards are dealt";
    QTest::newRow("board card before the hole cards")
        << document(QString(), "<action act=\"deal\">2c</action>") << "before the hole cards";
    QTest::newRow("third hole card") << document(QString(), holeCards + "<action act=\"deal\" pos=\"0\">Qs</action>")
                                     << "more than two hole cards";
    // The six cards are all the same 2c, and the expected reason is still the count: a repeated
    // card is not what gets refused.
    QTest::newRow("sixth board card")
        << document(QString(), holeCards + QStringLiteral("<action act=\"deal\">2c</action>").repeated(6))
        << "more than five board cards";
    // Written out in full because document() puts the seats ahead of the actions in whatever it
    // builds.
    QTest::newRow("actions before seats")
        << QByteArray("<hands><hand><info/><actions><action act=\"fold\" pos=\"0\"/></actions></hand></hands>")
        << "actions come before its seats";
    QTest::newRow("seats before the table information")
        << QByteArray("<hands><hand><seats/><info/></hand></hands>") << "before its table information";
    QTest::newRow("nobody dealt in") << document("<seat pos=\"1\" status=\"out\"/>", "") << "nobody is dealt in";
    // One bad hand refuses the whole document, good hands before it included.
    QByteArray second = fixture();
    // The replacement needs this exact text in the fixture. If the stake there changes, nothing is
    // replaced, the document stays valid and this row fails.
    second.replace("<stake>30</stake>", "<stake>-30</stake>");
    QTest::newRow("bad second hand") << second << "Hand 5002";
}

// Runs once per row. The reason is only a fragment of the error text, so messages may be reworded
// around it, and a failure prints the full error.
void SessionReaderTest::refusedDocuments()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const SessionDocument result = readSession(bytes);
    QVERIFY(!result.isValid());
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    QVERIFY(result.hands.empty());
}

QTEST_GUILESS_MAIN(SessionReaderTest)
#include "tst_session_reader.moc"
