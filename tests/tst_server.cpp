// brivel-server over real TLS on loopback: logins, hand numbers and decks, training deals,
// refusals, and many clients at once.
#include "AccountStore.h"
#include "EngineMetaTypes.h"
#include "Envelope.h"
#include "HandFixture.h"
#include "OnlineErrors.h"
#include "ServerFixture.h"
#include "SituationBuilder.h"

#include "Papi/Evaluate/Decision.pb.h"
#include "Poker/Batch/LoginBatch.pb.h"
#include "Poker/Batch/States.pb.h"
#include "Poker/Hand/Ids.pb.h"
#include "Poker/Hand/TrainIds.pb.h"
#include "Poker/ServiceMessage.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QProcess>
#include <QSet>
#include <QtEndian>
#include <QtTest>

namespace {

using LoginResponse = KVT::Poker::Trans::Login::Response;

// Every client here signs up from 127.0.0.1, two hundred of them at once.
const QStringList ServerOptions{QStringLiteral("--signup-limit"), QStringLiteral("1000")};

// "AS" style texts of a wire deck.
QStringList deckTexts(const Brivel::Poker::Deck &deck)
{
    // Keeps the wire order and any repeated card, so callers can check both the order of a deck
    // and, by comparing with a set, that its cards differ.
    QStringList texts;
    for (const Brivel::Poker::Card &card : deck.card()) {
        // The unqualified Card is the engine's class, not the wire message. It turns rank and suit
        // into the text that the tests compare.
        Card c;
        c.setValues(card.rank(), card.suit());
        texts << c.text();
    }
    return texts;
}

} // namespace

// Most tests share one server process and its accounts, which outlive a single test. An address
// signs up with its first login, so a test that needs a fresh account must use an address of its
// own. Tests that need other server options start a second ServerProcess.
class ServerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loginIsAcceptedAndItsSessionKept();
    void wrongPasswordIsRefused();
    void refusedLoginEndsAnEarlierOne();
    void pipelinedRequestsAreAnsweredInOrder();
    void requestsNeedALogin();
    void handNumbersComeWithFreshDecks();
    void trainingDealPlacesTheCards_data();
    void trainingDealPlacesTheCards();
    void impossibleTrainingDealIsStillADeal();
    void serviceMessagesAreCounted();
    void batchLoginSharesTheSession();
    void evaluationsAreAnsweredOrRefused();
    void badFramesAreRefusedWhileOthersWork();
    void clientThatDoesNotReadIsHeldBack();
    void manyClientsAtOnce();
    void handNumbersGrowAcrossARestart();
    void closedSignupRefusesUnknownAddresses();
    void idleAndSurplusConnectionsAreClosed();

private:
    // Returns null if connecting or signing in fails, so callers check the result before using it.
    // The sid is filled in only on success.
    std::unique_ptr<TestClient> signedIn(const QString &email, QString *sid = nullptr);
    ServerProcess m_server;
};

void ServerTest::initTestCase()
{
    registerEngineMetaTypes();
    QVERIFY2(m_server.start(ServerOptions), qPrintable(m_server.log()));
    QVERIFY(m_server.evaluationPort() > 0 && m_server.batchPort() > 0);
    QCOMPARE(QFileInfo(m_server.dataFolder() + QStringLiteral("/server.key")).permissions()
                 & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
}

// Signs in with the password "secret" throughout. The first call for an address creates the
// account, and later calls must match it, so a test can call this again to get a second
// connection.
std::unique_ptr<TestClient> ServerTest::signedIn(const QString &email, QString *sid)
{
    auto client = std::make_unique<TestClient>(m_server.certificateFile());
    if (!client->connectTo(m_server.evaluationPort()))
        return nullptr;
    Brivel::Declaration answer;
    // A refusal is also an answer, so a successful round trip is not enough: the envelope must
    // hold the login response.
    if (!client->roundTrip(Requests::login(email, Requests::digest(QStringLiteral("secret"))), &answer)
        || !Envelope::has(answer, KVT::Poker::Trans::Login::Res))
        return nullptr;
    if (sid)
        *sid = QString::fromStdString(Envelope::get(answer, KVT::Poker::Trans::Login::Res).sid());
    return client;
}

void ServerTest::loginIsAcceptedAndItsSessionKept()
{
    TestClient client(m_server.certificateFile());
    QVERIFY(client.connectTo(m_server.evaluationPort()));
    Brivel::Declaration answer;
    QVERIFY(client.roundTrip(Requests::login(QStringLiteral("Ann@Example.org "), Requests::digest("secret")), &answer));
    QVERIFY(Envelope::has(answer, KVT::Poker::Trans::Login::Res));
    const LoginResponse &response = Envelope::get(answer, KVT::Poker::Trans::Login::Res);
    const QString sid = QString::fromStdString(response.sid());
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(sid).hasMatch());
    QVERIFY(response.gid() > 0);
    QVERIFY(QString::fromStdString(response.queued_label()).split(';').contains(QStringLiteral("qtwin01=4.4.10")));
    QVERIFY(response.table().description().description_size() > 0);
    QVERIFY(!response.table().description().description(0).value().empty());

    // A second login with that session id keeps it; the address is matched without case.
    TestClient again(m_server.certificateFile());
    QVERIFY(again.connectTo(m_server.evaluationPort()));
    QVERIFY(
        again.roundTrip(Requests::login(QStringLiteral("ann@example.org"), Requests::digest("secret"), sid), &answer));
    QCOMPARE(QString::fromStdString(Envelope::get(answer, KVT::Poker::Trans::Login::Res).sid()), sid);
    QCOMPARE(Envelope::get(answer, KVT::Poker::Trans::Login::Res).gid(), response.gid());
    // Someone else's session id is not taken over.
    QVERIFY(
        again.roundTrip(Requests::login(QStringLiteral("bob@example.org"), Requests::digest("secret"), sid), &answer));
    QVERIFY(QString::fromStdString(Envelope::get(answer, KVT::Poker::Trans::Login::Res).sid()) != sid);
}

void ServerTest::wrongPasswordIsRefused()
{
    // Creates the account. Without this the login with "wrong" below would be the first for its
    // address and would sign it up with that password. The returned client is dropped at once;
    // only the account matters.
    QVERIFY(signedIn(QStringLiteral("carl@example.org")));
    TestClient client(m_server.certificateFile());
    QVERIFY(client.connectTo(m_server.evaluationPort()));
    Brivel::Declaration answer;
    QVERIFY(client.roundTrip(Requests::login(QStringLiteral("carl@example.org"), Requests::digest("wrong")), &answer));
    QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::WrongCredentials);
    // An ordinary request after the refusal shows that the connection was left signed out.
    QVERIFY(client.roundTrip(Requests::handIds(1), &answer));
    QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::NotSignedIn);
    // The connection stays usable for the right password.
    QVERIFY(client.roundTrip(Requests::login(QStringLiteral("carl@example.org"), Requests::digest("secret")), &answer));
    QVERIFY(Envelope::has(answer, KVT::Poker::Trans::Login::Res));
    const QString sid = QString::fromStdString(Envelope::get(answer, KVT::Poker::Trans::Login::Res).sid());
    const QString log = m_server.log();
    // Checked first because the three checks after it would also pass on an empty log.
    QVERIFY(log.contains(QStringLiteral("login refused: wrong password"))); // the log is read
    // The digest is what the client sends to sign in, so it has to stay out of the log just like
    // the session id.
    QVERIFY(!log.contains(QString::fromLatin1(Requests::digest("secret"))));
    QVERIFY(!log.contains(QString::fromLatin1(Requests::digest("wrong"))));
    QVERIFY(!log.contains(sid));
}

void ServerTest::refusedLoginEndsAnEarlierOne()
{
    auto client = signedIn(QStringLiteral("lea@example.org"));
    QVERIFY(client);
    Brivel::Declaration answer;
    // A failed login must also end the login already held by the connection. Otherwise the next
    // request would still run for the earlier user, although the client was told that it is not
    // signed in.
    QVERIFY(client->roundTrip(Requests::login(QStringLiteral("lea@example.org"), Requests::digest("guess")), &answer));
    QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::WrongCredentials);
    QVERIFY(client->roundTrip(Requests::handIds(1), &answer));
    QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::NotSignedIn);
    // 300 characters and the 12 of "@example.org" make an address of 312. It is refused with the
    // same code as a wrong password and does not become a new account.
    const QString tooLong = QString(300, QLatin1Char('x')) + QStringLiteral("@example.org");
    QVERIFY(client->roundTrip(Requests::login(tooLong, Requests::digest("secret")), &answer));
    QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::WrongCredentials);
}

void ServerTest::pipelinedRequestsAreAnsweredInOrder()
{
    // Everything in one write: a login, hand numbers, garbage, a usage message.
    TestClient client(m_server.certificateFile());
    QVERIFY(client.connectTo(m_server.evaluationPort()));
    QByteArray stream = encodeFrame(Requests::login(QStringLiteral("max@example.org"), Requests::digest("secret")));
    // Request i asks for i hand numbers, so the size of an answer tells which request it belongs
    // to.
    for (int i = 1; i <= 3; ++i)
        stream += encodeFrame(Requests::handIds(quint32(i)));
    // A length of 3 in little-endian order, then three bytes that do not parse as a message. The
    // explicit size 7 is needed because the zero bytes would otherwise end the array early.
    stream += QByteArray("\x03\x00\x00\x00\xff\xff\xff", 7);
    stream += encodeFrame(Requests::serviceMessage(7));
    client.sendRaw(stream);
    Brivel::Declaration answer;
    // The answers are read strictly in the order sent. The hand numbers can succeed only if the
    // login before them was finished first, although all arrived together.
    QVERIFY(client.receive(&answer));
    QVERIFY(Envelope::has(answer, KVT::Poker::Trans::Login::Res));
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(client.receive(&answer));
        QCOMPARE(Envelope::get(answer, Brivel::Poker::Hand::Ids::Res).id_size(), i);
    }
    // The bad frame is answered in its place. Its length was correct, so the server still knows
    // where the next frame begins.
    QVERIFY(client.receive(&answer));
    QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::BadRequest);
    QVERIFY(client.receive(&answer));
    QVERIFY(Envelope::has(answer, KVT::Poker::ServiceMessage::Res));
}

void ServerTest::requestsNeedALogin()
{
    TestClient client(m_server.certificateFile());
    QVERIFY(client.connectTo(m_server.evaluationPort()));
    Brivel::Declaration answer;
    // A well-formed request, so that the missing login is the reason for the refusal.
    QVERIFY(client.roundTrip(Requests::trainIds(14, 4, 13, 4, 0), &answer));
    QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::NotSignedIn);
}

void ServerTest::handNumbersComeWithFreshDecks()
{
    auto client = signedIn(QStringLiteral("dora@example.org"));
    QVERIFY(client);
    Brivel::Declaration answer;
    QVERIFY(client->roundTrip(Requests::handIds(5), &answer));
    QVERIFY(Envelope::has(answer, Brivel::Poker::Hand::Ids::Res));
    // A reference into answer: it must be read out fully before the next round trip fills answer
    // again.
    const auto &ids = Envelope::get(answer, Brivel::Poker::Hand::Ids::Res);
    QCOMPARE(ids.id_size(), 5);
    QSet<QString> decks;
    for (int i = 0; i < ids.id_size(); ++i) {
        if (i > 0)
            QVERIFY(ids.id(i).serial() > ids.id(i - 1).serial());
        const QStringList cards = deckTexts(ids.id(i).deck());
        QCOMPARE(cards.size(), 52);
        // 52 texts and 52 different ones together mean a full deck with no card twice.
        QCOMPARE(QSet<QString>(cards.begin(), cards.end()).size(), 52);
        QVERIFY(!cards.contains(QStringLiteral("Back")));
        // Joined in dealing order, so two decks count as equal only if every card is in the same
        // place. Five entries then mean five different shuffles.
        decks.insert(cards.join(QString()));
    }
    QCOMPARE(decks.size(), 5);
    // Far too many at once is refused as a whole, not cut down to a smaller number.
    QVERIFY(client->roundTrip(Requests::handIds(100000), &answer));
    QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::BadRequest);
}

void ServerTest::trainingDealPlacesTheCards_data()
{
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("fixedPosition"); // the game selector's seat: 0 button, 1 small blind, ...
    QTest::newRow("heads-up, button") << 2 << 0;
    // With two players the button posts the small blind, so seat 1 is the big blind here but the
    // small blind at larger tables.
    QTest::newRow("heads-up, big blind") << 2 << 1;
    QTest::newRow("six, button") << 6 << 0;
    QTest::newRow("six, small blind") << 6 << 1;
    QTest::newRow("six, big blind") << 6 << 2;
    QTest::newRow("six, cut-off") << 6 << 5;
    QTest::newRow("ten, first to act") << 10 << 3;
    QTest::newRow("ten, button") << 10 << 0;
}

void ServerTest::trainingDealPlacesTheCards()
{
    QFETCH(int, players);
    QFETCH(int, fixedPosition);
    auto client = signedIn(QStringLiteral("eric@example.org"));
    QVERIFY(client);
    // The custom session asks with position = (its seat, or the player count for the button) - 1.
    const quint32 position = quint32((fixedPosition != 0 ? fixedPosition : players) - 1);
    Brivel::Declaration answer;
    // Asks for the ace of spades and the king of hearts. At a table of six the position sent is 5
    // for the button, 0 for the small blind, 1 for the big blind and 4 for the cut-off.
    QVERIFY(client->roundTrip(Requests::trainIds(14, 4, 13, 3, position), &answer));
    QVERIFY(Envelope::has(answer, Brivel::Poker::Hand::TrainIds::Res));
    const Brivel::Poker::Hand::Id &id = Envelope::get(answer, Brivel::Poker::Hand::TrainIds::Res).id();

    // Seat the table as the session does: the user at seat 0, the button where his position
    // says, and deal the server's deck with the engine.
    const int userSeat = 0;
    // The user sits fixedPosition seats after the button, so the button is found by counting back.
    // For the cut-off of six this gives (0 - 5 + 6) % 6 = 1, and five seats on from 1 is seat 0
    // again. Adding players keeps the value from going negative before the remainder is taken.
    const int buttonSeat = fixedPosition == 0 ? userSeat : (userSeat - fixedPosition + players) % players;
    HandFixture f({QVector<qint64>(players, units(100)), buttonSeat, units(0.5), units(1), 0, userSeat});
    PokerDeck served;
    for (int i = 0; i < id.deck().card_size(); ++i)
        served.setCard(i, id.deck().card(i).rank(), id.deck().card(i).suit());
    // The served order must be in the hand's deck before the first next(), because the cards are
    // dealt from that deck.
    served.copyOrderInto(f.hand()->deck());
    f.hand()->next();
    f.hand()->next();
    // Checks the whole chain at once: the server has to place the two cards where this table's
    // dealing order brings them to the user, in the order asked for.
    QCOMPARE(cardTexts(f.hand()->holeCards(f.hand()->heroPlayer())), QStringLiteral("AS KH"));
    // A cross-check of the seat arithmetic above, left out heads-up, where position 1 is the big
    // blind.
    if (fixedPosition == 1 && players > 2)
        QCOMPARE(f.hand()->smallBlindPlayer(), f.hand()->heroPlayer());
}

void ServerTest::impossibleTrainingDealIsStillADeal()
{
    auto client = signedIn(QStringLiteral("eric@example.org"));
    QVERIFY(client);
    Brivel::Declaration answer;
    // The deal must still succeed: wishes that cannot be met are no reason for an error.
    QVERIFY(client->roundTrip(Requests::trainIds(14, 4, 14, 4, 12), &answer)); // one card twice, no such seat
    QVERIFY(Envelope::has(answer, Brivel::Poker::Hand::TrainIds::Res));
    const QStringList cards = deckTexts(Envelope::get(answer, Brivel::Poker::Hand::TrainIds::Res).id().deck());
    // Granting the same card twice would leave fewer than 52 different texts.
    QCOMPARE(QSet<QString>(cards.begin(), cards.end()).size(), 52);
}

void ServerTest::serviceMessagesAreCounted()
{
    auto client = signedIn(QStringLiteral("fay@example.org"));
    QVERIFY(client);
    Brivel::Declaration answer;
    // The same message twice, so that the stored count shows adding up and not just a mark that it
    // was seen.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(client->roundTrip(Requests::serviceMessage(5001), &answer));
        QVERIFY(Envelope::has(answer, KVT::Poker::ServiceMessage::Res));
        QCOMPARE(Envelope::get(answer, KVT::Poker::ServiceMessage::Res).result(), 0u);
    }
    AccountStore store;
    // Opens the running server's own database, since the count is not part of any answer.
    QVERIFY(store.open(m_server.dataFolder() + QStringLiteral("/server.sqlite")));
    const auto account = store.account(QStringLiteral("fay@example.org"));
    QVERIFY(account);
    QCOMPARE(store.serviceMessageCount(account->id, 5001), qint64(2));
    // Only a hash of the session id is kept.
    QString sid;
    QVERIFY(signedIn(QStringLiteral("fay@example.org"), &sid));
    // Reads the raw bytes rather than querying, so the id would be found in whatever table or
    // column it was kept.
    QFile file(m_server.dataFolder() + QStringLiteral("/server.sqlite"));
    // SQLite may hold recent changes in this write-ahead log before they reach the main file, so
    // searching the main file alone could miss them.
    QFile wal(m_server.dataFolder() + QStringLiteral("/server.sqlite-wal"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    wal.open(QIODevice::ReadOnly);
    const QByteArray stored = file.readAll() + wal.readAll();
    QVERIFY(!stored.contains(sid.toLatin1()));
}

void ServerTest::batchLoginSharesTheSession()
{
    QString sid;
    QVERIFY(signedIn(QStringLiteral("gus@example.org"), &sid));
    TestClient batch(m_server.certificateFile());
    QVERIFY(batch.connectTo(m_server.batchPort()));
    Brivel::Declaration answer;
    Brivel::Declaration states;
    Envelope::setMessage(states, Brivel::Poker::Batch::States::Req);
    QVERIFY(batch.roundTrip(states, &answer));
    QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::NotSignedIn);
    QVERIFY(batch.roundTrip(Requests::batchLogin(QStringLiteral("gus@example.org"), Requests::digest("secret"), sid),
                            &answer));
    QVERIFY(Envelope::has(answer, KVT::Poker::Batch::Login::Res));
    QCOMPARE(QString::fromStdString(Envelope::get(answer, KVT::Poker::Batch::Login::Res).sid()), sid);
    QVERIFY(batch.roundTrip(Requests::batchLogin(QStringLiteral("gus@example.org"), Requests::digest("nope"), sid),
                            &answer));
    QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::WrongCredentials);
    // The evaluation login belongs to the evaluation listener.
    QVERIFY(batch.roundTrip(Requests::login(QStringLiteral("gus@example.org"), Requests::digest("secret")), &answer));
    QVERIFY(!Envelope::has(answer, KVT::Poker::Trans::Login::Res));
}

void ServerTest::evaluationsAreAnsweredOrRefused()
{
    auto client = signedIn(QStringLiteral("hal@example.org"));
    QVERIFY(client);
    TableSketch table;
    table.stacks = {50, 50};
    table.holes = QStringList{QStringLiteral("Ah Kd"), QStringLiteral("7c 2d")};
    table.board = QStringLiteral("Qs 9h 4c 3d 2s");
    Brivel::Declaration request = Requests::decision(situationOf(table));
    auto *decision = Envelope::setMessage(request, KVT::Papi::Evaluate::Decision::Req);
    Brivel::Declaration answer;
    QVERIFY(client->roundTrip(request, &answer));
    QVERIFY(Envelope::has(answer, KVT::Papi::Evaluate::Decision::Res));
    const auto &advice = Envelope::get(answer, KVT::Papi::Evaluate::Decision::Res);
    QVERIFY(advice.has_evaluation() && !advice.has_error());
    QCOMPARE(advice.evaluation().value_size(), 15);
    QCOMPARE(advice.evaluation().level().raise_size(), 5);

    // A position that cannot be played gets an error, and the connection goes on.
    decision->mutable_situation()->set_players(1);
    QVERIFY(client->roundTrip(request, &answer));
    const auto &refusal = Envelope::get(answer, KVT::Papi::Evaluate::Decision::Res);
    QVERIFY(refusal.has_error() && !refusal.has_evaluation());
    QVERIFY(client->roundTrip(request, &answer));
}

void ServerTest::badFramesAreRefusedWhileOthersWork()
{
    // Signed in before the bad frames and used again after them, to show that other connections
    // are not disturbed.
    auto worker = signedIn(QStringLiteral("ivy@example.org"));
    QVERIFY(worker);
    Brivel::Declaration answer;

    TestClient garbage(m_server.certificateFile());
    QVERIFY(garbage.connectTo(m_server.evaluationPort()));
    // The four bytes of length that precede each message, in little-endian order. The array is
    // reused for the frames below.
    QByteArray frame(4, 0);
    const QByteArray junk("\xff\xff\xff\xff not a message at all", 27);
    qToLittleEndian<qint32>(junk.size(), frame.data());
    garbage.sendRaw(frame + junk);
    QVERIFY(garbage.receive(&answer));
    QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::BadRequest);
    QVERIFY(garbage.isConnected()); // one unreadable request does not end the connection

    TestClient huge(m_server.certificateFile());
    QVERIFY(huge.connectTo(m_server.evaluationPort()));
    // Announces 200 MiB but sends only 1000 bytes. The refusal therefore has to come from the
    // length alone, without waiting for the body or setting memory aside for it.
    qToLittleEndian<qint32>(200 * 1024 * 1024, frame.data());
    huge.sendRaw(frame + QByteArray(1000, 'x'));
    QVERIFY(huge.receive(&answer));
    QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::FrameTooLarge);
    // Unlike the unreadable message above, an unacceptable length ends the connection, after the
    // error has been delivered.
    QVERIFY(huge.waitForClose());

    TestClient negative(m_server.certificateFile());
    QVERIFY(negative.connectTo(m_server.evaluationPort()));
    // A negative length gets the same answer as one that is too large, and no body follows it.
    qToLittleEndian<qint32>(-5, frame.data());
    negative.sendRaw(frame);
    QVERIFY(negative.receive(&answer));
    QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::FrameTooLarge);
    QVERIFY(negative.waitForClose());

    QVERIFY(worker->roundTrip(Requests::handIds(2), &answer));
    QCOMPARE(Envelope::get(answer, Brivel::Poker::Hand::Ids::Res).id_size(), 2);
}

void ServerTest::clientThatDoesNotReadIsHeldBack()
{
    // 3000 requests for 100 decks each, sent at once and never read: about 1 GB of answers.
    // The server must stop reading from this client instead of keeping them all.
    auto flood = signedIn(QStringLiteral("ned@example.org"));
    QVERIFY(flood);
    // Measured after the sign-in, so that the difference below covers the flood and not the cost
    // of the connection.
    const qint64 before = m_server.residentKiB();
    QByteArray requests;
    for (int i = 0; i < 3000; ++i)
        requests += encodeFrame(Requests::handIds(100));
    // With its read buffer full the client's socket takes no more data, so the answers back up to
    // the server as they would with a client that has stopped reading.
    flood->socket().setReadBufferSize(1); // and take nothing
    flood->sendRaw(requests);
    QTest::qWait(3000); // long enough to answer them all, were it not held back
    // The limit is 40 MiB of growth, a small part of the roughly 1 GB that the 300,000 decks would
    // take.
    QVERIFY2(m_server.residentKiB() - before < 40 * 1024, qPrintable(QString::number(m_server.residentKiB())));
    // The flooding client is still connected here, so this also shows that holding it back does
    // not block others.
    auto other = signedIn(QStringLiteral("ola@example.org"));
    QVERIFY(other);
    Brivel::Declaration answer;
    QVERIFY(other->roundTrip(Requests::handIds(1), &answer));
    QVERIFY(Envelope::has(answer, Brivel::Poker::Hand::Ids::Res));
}

void ServerTest::manyClientsAtOnce()
{
    // 200 clients sign in at the same time, then each asks 50 times for a hand number, one
    // request after the other. Every answer must come, in order, with numbers never repeated.
    constexpr int Clients = 200;
    constexpr int RequestsEach = 50;
    std::vector<std::unique_ptr<TestClient>> clients;
    // One list per client, filled in the order the answers arrive, so that order can be checked at
    // the end.
    QVector<QVector<qint64>> serials(Clients);
    int finished = 0;
    bool wrong = false;
    // All clients run in this one loop on one thread, so the handlers can share the counters and
    // lists without locks.
    QEventLoop loop;
    for (int c = 0; c < Clients; ++c) {
        clients.push_back(std::make_unique<TestClient>(m_server.certificateFile()));
        TestClient *client = clients.back().get();
        // With loop as the context object the connection ends when loop is destroyed, before the
        // clients and lists declared above it. The index c is captured by value because it changes
        // with each turn of the for loop.
        connect(client, &TestClient::answered, &loop, [&, client, c] {
            Brivel::Declaration answer;
            // The message has already arrived when answered is emitted, hence no waiting time.
            client->receive(&answer, 0);
            // The first answer on a connection belongs to the login and later ones to hand
            // numbers; the property remembers which stage the client is in.
            if (!client->property("signedIn").toBool()) {
                wrong = wrong || !Envelope::has(answer, KVT::Poker::Trans::Login::Res);
                client->setProperty("signedIn", true);
            } else if (!Envelope::has(answer, Brivel::Poker::Hand::Ids::Res)
                       || Envelope::get(answer, Brivel::Poker::Hand::Ids::Res).id_size() != 1) {
                wrong = true;
            } else {
                serials[c] << Envelope::get(answer, Brivel::Poker::Hand::Ids::Res).id(0).serial();
            }
            // A client is done after its 50th number. A wrong answer from any client ends the loop
            // at once instead of waiting for the others.
            if (wrong || serials[c].size() == RequestsEach) {
                if (++finished == Clients || wrong)
                    loop.quit();
                return;
            }
            // The next request goes out only after the previous answer, so a client has one
            // request under way at a time. The login answer also leads here and starts the series.
            client->send(Requests::handIds(1));
        });
        connect(&client->socket(), &QSslSocket::encrypted, client, [client, c] {
            client->send(Requests::login(QStringLiteral("player%1@example.org").arg(c), Requests::digest("secret")));
        });
        // Returns without waiting for the handshake, so all 200 connections are under way together
        // once the loop runs.
        client->socket().connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_server.evaluationPort());
    }
    // Ends the wait after four minutes. If answers are missing by then, finished stays below
    // Clients and the comparison after the loop fails.
    QTimer::singleShot(240000, &loop, &QEventLoop::quit);
    loop.exec();
    QVERIFY(!wrong);
    QCOMPARE(finished, Clients);
    QSet<qint64> all;
    for (const QVector<qint64> &own : serials) {
        // Numbers must rise within one client, while between clients they may interleave and need
        // only differ.
        for (int i = 1; i < own.size(); ++i)
            QVERIFY(own[i] > own[i - 1]);
        for (qint64 serial : own)
            all.insert(serial);
    }
    // 200 clients with 50 numbers each must leave 10,000 different ones; a single repeat would
    // make the set smaller.
    QCOMPARE(all.size(), Clients * RequestsEach);
}

void ServerTest::handNumbersGrowAcrossARestart()
{
    qint64 before = 0;
    {
        auto client = signedIn(QStringLiteral("jan@example.org"));
        QVERIFY(client);
        Brivel::Declaration answer;
        QVERIFY(client->roundTrip(Requests::handIds(3), &answer));
        before = Envelope::get(answer, Brivel::Poker::Hand::Ids::Res).id(2).serial();
    }
    m_server.stop();
    QVERIFY2(m_server.start(ServerOptions), qPrintable(m_server.log()));
    auto client = signedIn(QStringLiteral("jan@example.org"));
    QVERIFY(client);
    Brivel::Declaration answer;
    QVERIFY(client->roundTrip(Requests::handIds(1), &answer));
    QVERIFY(Envelope::get(answer, Brivel::Poker::Hand::Ids::Res).id(0).serial() > before);
}

void ServerTest::closedSignupRefusesUnknownAddresses()
{
    ServerProcess closed;
    QVERIFY2(closed.start({QStringLiteral("--signup"), QStringLiteral("closed")}), qPrintable(closed.log()));
    TestClient client(closed.certificateFile());
    QVERIFY(client.connectTo(closed.evaluationPort()));
    Brivel::Declaration answer;
    QVERIFY(
        client.roundTrip(Requests::login(QStringLiteral("kim@example.org"), Requests::digest("pass word")), &answer));
    QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::WrongCredentials);

    // The administrator adds the account; the password comes on standard input.
    QProcess adduser;
    adduser.start(ServerProcess::executable(), {QStringLiteral("adduser"), QStringLiteral("kim@example.org"),
                                                QStringLiteral("--data"), closed.dataFolder()});
    adduser.write("pass word\n");
    adduser.closeWriteChannel();
    QVERIFY(adduser.waitForFinished(30000));
    QCOMPARE(adduser.exitCode(), 0);
    QVERIFY(
        client.roundTrip(Requests::login(QStringLiteral("kim@example.org"), Requests::digest("pass word")), &answer));
    QVERIFY(Envelope::has(answer, KVT::Poker::Trans::Login::Res));
}

void ServerTest::idleAndSurplusConnectionsAreClosed()
{
    ServerProcess strict;
    // Idle connections end after one second and two may be open at once, small enough to reach
    // both limits quickly.
    QVERIFY2(strict.start({QStringLiteral("--idle-timeout"), QStringLiteral("1"), QStringLiteral("--max-connections"),
                           QStringLiteral("2")}),
             qPrintable(strict.log()));
    // Two connections that never start TLS hold their places only for a moment.
    QTcpSocket silentA, silentB;
    silentA.connectToHost(QStringLiteral("127.0.0.1"), strict.evaluationPort());
    silentB.connectToHost(QStringLiteral("127.0.0.1"), strict.evaluationPort());
    QVERIFY(silentA.waitForConnected(5000) && silentB.waitForConnected(5000));
    QVERIFY(silentA.waitForDisconnected(5000));
    // The second socket may have been closed while the test waited for the first.
    // waitForDisconnected returns false on a socket that is already unconnected, so the state is
    // checked before it.
    QVERIFY(silentB.state() == QAbstractSocket::UnconnectedState || silentB.waitForDisconnected(5000));
    // Gives the server a moment to free both places before they are needed again.
    QTest::qWait(200);

    TestClient first(strict.certificateFile());
    TestClient second(strict.certificateFile());
    TestClient third(strict.certificateFile());
    QVERIFY(first.connectTo(strict.evaluationPort()));
    QVERIFY(second.connectTo(strict.evaluationPort()));
    // The surplus client still gets through the TLS handshake, so that it can be told the reason
    // before it is closed.
    QVERIFY(third.connectTo(strict.evaluationPort()));
    Brivel::Declaration answer;
    QVERIFY(third.receive(&answer));
    QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::TooManyConnections);
    QVERIFY(third.waitForClose());
    // The first client has sent nothing since connecting, so the idle limit applies to finished
    // handshakes as well as to the silent sockets above.
    QVERIFY(first.waitForClose(5000)); // idle for more than a second
}

// No widgets are used here; a core application is enough for the sockets, timers and event loop.
QTEST_GUILESS_MAIN(ServerTest)
#include "tst_server.moc"
