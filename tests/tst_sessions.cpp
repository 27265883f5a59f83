// Training sessions against the real server: a cash session played on by a random user, stacks
// carried over with rebuys, hands written to the live file; the freezeout's levels, its end won
// or lost and the rematch; the custom game's range deals; what each kind of session tells its
// table and window.
#include "ClientFixture.h"
#include "CustomManager.h"
#include "EngineSettings.h"
#include "Envelope.h"
#include "FreezeoutManager.h"
#include "HandFixture.h"
#include "LoggedUser.h"
#include "MoveManager.h"
#include "Options.h"
#include "PokerPlayer.h"
#include "ServerFixture.h"
#include "SessionManager.h"
#include "SessionView.h"
#include "SocketConnection.h"
#include "TableView.h"
#include "Winners.h"

#include "Poker/Trans/Login.pb.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Plays the user's turns at random and lets every hand run without pauses, as a table would
// with nobody watching.
class RandomUser : public QObject
{
public:
    RandomUser(SessionManager *session, quint64 randomStart)
        : m_random(randomStart)
    {
        connect(session, &SessionManager::updateHandsPlayed, this, [this, session] {
            PokerHand *hand = session->currentHand();
            hand->moveSource()->setAutomatic(true);
            connect(hand->moveSource(), &MoveSource::moveRequest, this, [this](PokerHand *h) {
                h->moveSource()->takeMove(move ? move(h) : randomLegalMove(h, m_random));
                QTimer::singleShot(0, h, &PokerHand::next);
            });
            // The table asks for the first step once it has shown the new hand; the hand plays
            // on by itself from there.
            connect(hand, &PokerHand::newHandSignal, hand, [hand] { QTimer::singleShot(0, hand, &PokerHand::next); });
        });
    }
    std::function<Move(PokerHand *)> move;

private:
    SplitMix m_random;
};

// A table and a training window that note in one log what their session tells them.
class NotingTable : public TableView
{
public:
    explicit NotingTable(QStringList *log)
        : m_log(log)
    {
    }
    void newHand(PokerHand *, bool, bool) override { note("newHand"); }
    void dealHoleCards(PokerHand *) override { note("dealHoleCards"); }
    void dealFlopCards(PokerHand *) override { note("dealFlopCards"); }
    void dealTurnCards(PokerHand *) override { note("dealTurnCards"); }
    void dealRiverCards(PokerHand *) override { note("dealRiverCards"); }
    void movePlayed(PokerHand *, PokerRound *, BettingAction *) override { note("movePlayed"); }
    void showActivePlayer(PokerHand *, PokerPlayer *) override { note("showActivePlayer"); }
    void finalShowDown(PokerHand *, ShowDown *) override { note("finalShowDown"); }
    void finalWinners(PokerHand *, Winners *) override { note("finalWinners"); }
    void zipHand(PokerHand *) override { note("zipHand"); }
    void showPlayerButtons(PokerHand *) override { note("showPlayerButtons"); }
    void continueHand(int) override { note("continueHand"); }
    void showTip(int) override { note("showTip"); }
    void offerDeal() override { note("offerDeal"); }

private:
    void note(const char *call) { *m_log << QStringLiteral("table ") + QLatin1String(call); }
    QStringList *m_log;
};

class NotingWindow : public SessionView
{
public:
    explicit NotingWindow(QStringList *log)
        : m_log(log)
    {
    }
    void displayMoneyScore(qint64) override { *m_log << QStringLiteral("score"); }
    void displayHandsPlayed(int hands) override { *m_log << QStringLiteral("hands %1").arg(hands); }
    void newHand(PokerHand *, bool, bool) override { *m_log << QStringLiteral("window newHand"); }

private:
    QStringList *m_log;
};

// A heads-up freezeout whose every hand gives the user either aces or seven-deuce against the
// other, on a board that helps neither: shoving every hand, he surely wins or surely loses.
class DealtFreezeout : public FreezeoutManager
{
public:
    DealtFreezeout(bool userHoldsAces, Options *options)
        : FreezeoutManager(nullptr, nullptr, options, nullptr),
          m_userHoldsAces(userHoldsAces)
    {
    }

protected:
    void prepareHand(PokerHand *hand) override
    {
        const QStringList aces{"AH", "AD"}, sevenDeuce{"7C", "2D"};
        const bool userFirst = hand->nextPlayer(hand->button())->playerType() == PokerPlayer::User;
        const QStringList &first = userFirst == m_userHoldsAces ? aces : sevenDeuce;
        const QStringList &second = userFirst == m_userHoldsAces ? sevenDeuce : aces;
        // Two cards each from the player after the button, then the board.
        const QStringList cards{first.at(0), first.at(1), second.at(0), second.at(1), "3C", "4D", "8S", "9H", "KD"};
        for (int i = 0; i < cards.size(); ++i) {
            Card card;
            QVERIFY(card.setFromText(cards.at(i)));
            hand->deck().setCard(i, card.rankValue(), card.suitValue());
        }
    }

private:
    bool m_userHoldsAces;
};

enum class Game { Cash, Freezeout, Custom };

} // namespace

Q_DECLARE_METATYPE(Game)

class SessionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cashSessionPlaysOn();
    void freezeoutLevels_data();
    void freezeoutLevels();
    void freezeoutEndsAndStartsOver_data();
    void freezeoutEndsAndStartsOver();
    void rangeCells_data();
    void rangeCells();
    void customRangeDealsOnlyItsCells();
    void openRaiseFoldsThePlayersBeforeTheUser_data();
    void openRaiseFoldsThePlayersBeforeTheUser();
    void cappedTableCutsBigStacks();
    void sessionTellsItsTableAndWindow_data();
    void sessionTellsItsTableAndWindow();

private:
    Options *settings(const QHash<QString, QString> &values);

    QTemporaryDir m_home;
    ServerProcess m_server;
    MessageRecorder m_person;
};

void SessionsTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useHomeFolder(m_home.path());
    EngineSettings::setAutoStartNextHandReader([] { return true; });
    QVERIFY2(m_server.start(), qPrintable(m_server.log()));
    useEvaluationService(m_server.evaluationPort(), m_server.certificateFile());
    presentConnectionReports();
    Requester requester;
    SocketConnection::instance()->login(QStringLiteral("sal@example.org"),
                                        QString::fromLatin1(Requests::digest(QStringLiteral("pw"))), &requester);
    QVERIFY(requester.waitForAnswers(1));
    QVERIFY(Envelope::has(requester.answers.first(), KVT::Poker::Trans::Login::Res));
    LoggedUser::instance()->setState(LoggedUser::SignedIn);
}

Options *SessionsTest::settings(const QHash<QString, QString> &values)
{
    auto *options = new Options(this);
    options->setValue(QStringLiteral("AutoStartNextHand"), QStringLiteral("1"), true);
    for (auto it = values.begin(); it != values.end(); ++it)
        options->setValue(it.key(), it.value(), true);
    return options;
}

void SessionsTest::cashSessionPlaysOn()
{
    constexpr int Hands = 200;
    // Six players at 50 big blinds, rebuy at 70%.
    Options *options =
        settings({{"PlayersRing", "6"}, {"StakeRing", "0"}, {"StartingAmountRing", "6"}, {"ThreShold", "3"}});
    SessionManager session(nullptr, nullptr, options, nullptr);
    session.setLiveFolder(m_home.path() + QStringLiteral("/liveHH"));
    RandomUser user(&session, 5);
    // Per hand kept: every seat's stack at the start and at the end (-1 for an empty seat).
    QVector<QVector<qint64>> stakes, finals;
    QStringList records;
    qint64 heroResults = 0, bigBlind = 0;
    connect(&session, &SessionManager::lastHandKept, this, [&](const QString &text, PokerHand *hand) {
        const PokerPlayer *hero = hand->heroPlayer();
        heroResults += hand->remainingStack(hero) + hand->winners()->winningsOf(hero) - hero->stake();
        QVector<qint64> start, end;
        for (const PokerPlayer *player : hand->seats()) {
            start << (player ? player->stake() : -1);
            end << (player ? hand->remainingStack(player) + hand->winners()->winningsOf(player) : -1);
        }
        stakes << start;
        finals << end;
        bigBlind = hand->bigBlind();
        records << text;
    });
    session.startSession();
    session.requestNextHand();
    QVERIFY(QTest::qWaitFor([&] { return records.size() >= Hands; }, 240000));
    QVERIFY(session.handsPlayed() >= Hands);
    QCOMPARE(session.score(), heroResults); // the user's results, hand after hand

    const qint64 full = 50 * bigBlind;
    for (int i = 0; i < stakes.size(); ++i) {
        // No chip is made or lost within a hand.
        qint64 started = 0, ended = 0;
        for (int seat = 0; seat < stakes.at(i).size(); ++seat) {
            started += qMax<qint64>(0, stakes.at(i).at(seat));
            ended += qMax<qint64>(0, finals.at(i).at(seat));
        }
        QCOMPARE(ended, started);
        // Between hands the stacks carry over, except that a stack at or below 70% of the
        // buy-in is filled up to it.
        if (i == 0)
            continue;
        for (int seat = 0; seat < stakes.at(i).size(); ++seat) {
            const qint64 carried = finals.at(i - 1).at(seat);
            QVERIFY(carried >= 0);
            QCOMPARE(stakes.at(i).at(seat), carried * 100 <= 70 * full ? full : carried);
        }
    }
    // Every hand is in the live file, as its text record.
    QFile file(session.sessionFiles().first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    QCOMPARE(written.count(QStringLiteral("GameStart\n")), records.size());
    QVERIFY(written.startsWith(records.first()));
    // Ending the session hands its files over for import, once.
    const QStringList sessionFiles = session.sessionFiles();
    QSignalSpy files(&session, &SessionManager::sessionFilesReady);
    session.onExitGame();
    session.onExitGame();
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.first().first().toStringList(), sessionFiles);
}

void SessionsTest::freezeoutLevels_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<QVector<int>>("levels"); // the level of hands 1, 2, ...
    QTest::newRow("turbo") << 0 << QVector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2};
    QTest::newRow("standard") << 1 << QVector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
}

void SessionsTest::freezeoutLevels()
{
    QFETCH(int, speed);
    QFETCH(QVector<int>, levels);
    // The blinds rise every 5 or 10 hands, never beyond the last level.
    int level = 0;
    for (int hand = 1; hand <= levels.size(); ++hand) {
        level = FreezeoutManager::levelFor(level, hand - 1, FreezeoutManager::HandsPerLevel[speed]);
        QCOMPARE(level, levels.at(hand - 1));
    }
    level = FreezeoutManager::LevelCount - 1;
    QCOMPARE(FreezeoutManager::levelFor(level, 500, 5), FreezeoutManager::LevelCount - 1);
}

void SessionsTest::freezeoutEndsAndStartsOver_data()
{
    QTest::addColumn<bool>("userHoldsAces");
    QTest::addColumn<QString>("outcome");
    // 10 big blinds of 20 chips each: 200 chips won or lost.
    QTest::newRow("won") << true << "You won the freezeout. Your result: +200 chips.";
    QTest::newRow("lost") << false << "You are out of the freezeout. Your result: -200 chips.";
}

void SessionsTest::freezeoutEndsAndStartsOver()
{
    QFETCH(bool, userHoldsAces);
    QFETCH(QString, outcome);
    // Heads-up at 10 big blinds; the user goes all-in every time, so someone busts soon.
    Options *options = settings({{"PlayersFreezeout", "2"}, {"StartingAmountFreezeout", "0"}, {"FreezoutSpeed", "0"}});
    DealtFreezeout session(userHoldsAces, options);
    session.setLiveFolder(m_home.path() + QStringLiteral("/liveHH"));
    RandomUser user(&session, 9);
    user.move = [](PokerHand *hand) {
        const PokerRound *street = hand->street(PokerRound::RiverStreet) ? hand->river()
                                   : hand->turn()                        ? hand->turn()
                                   : hand->flop()                        ? hand->flop()
                                                                         : hand->preflop();
        const PokerRound::Limits limits = street->limits(street->nextToAct());
        return limits.maxRaiseTo > 0 ? Move{MoveCode::Raise, limits.maxRaiseTo} : Move{MoveCode::Call, limits.call};
    };
    m_person.clear();
    m_person.setChoice([](const UserMessage &) { return 0; }); // REMATCH
    session.startSession();
    session.requestNextHand();
    QVERIFY(QTest::qWaitFor([&] { return !m_person.messages.isEmpty(); }, 60000));
    QCOMPARE(m_person.texts().first(),
             outcome + "\n"
                 + QStringLiteral("The PokerBrivel Training Freezeout is over. Close the table to start another one."));
    // The rematch starts over: first hand, first level, starting stacks.
    QVERIFY(QTest::qWaitFor([&] { return session.handsPlayed() == 1; }, 20000));
    QCOMPARE(session.level(), 0);
    for (const PokerPlayer *player : session.currentHand()->seats())
        QCOMPARE(player->stake(), qint64(10 * 20 * 1000));
}

void SessionsTest::rangeCells_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("combinations");
    QTest::newRow("full range") << "-1" << 0;
    QTest::newRow("nothing") << "" << 0;
    QTest::newRow("a suited cell: AKs") << "1" << 4;
    QTest::newRow("an offsuit cell: AKo") << "13" << 6;
    QTest::newRow("a pair: AA") << "0" << 6;
    QTest::newRow("two cells") << "0;1" << 10;
}

void SessionsTest::rangeCells()
{
    QFETCH(QString, range);
    QFETCH(int, combinations);
    const QVector<CustomManager::Combination> combos = CustomManager::combinationsOf(range);
    QCOMPARE(combos.size(), combinations);
    for (const CustomManager::Combination &c : combos) {
        QCOMPARE(qMax(c.rank1, c.rank2), 14); // every cell here holds an ace
        QVERIFY(c.suit1 >= 1 && c.suit1 <= 4 && c.suit2 >= 1 && c.suit2 <= 4);
        QVERIFY(c.rank1 != c.rank2 || c.suit1 != c.suit2);
    }
    if (range == QLatin1String("1")) // suited: both cards of one suit
        QCOMPARE(combos.first().suit1, combos.first().suit2);
}

void SessionsTest::customRangeDealsOnlyItsCells()
{
    // Four players, the user on the button, dealt only ace-king suited.
    Options *options = settings({{"PlayersCustom", "4"}, {"RangeCardsCustom", "1"}, {"StartingAmountCustom", "6"}});
    CustomManager session(nullptr, nullptr, options, nullptr);
    session.setLiveFolder(m_home.path() + QStringLiteral("/liveHH"));
    RandomUser user(&session, 11);
    // Per hand: the user's cards, whether he has the button, whether he started with 50 big blinds.
    QStringList deals;
    connect(&session, &SessionManager::lastHandKept, this, [&](const QString &, PokerHand *hand) {
        const PokerPlayer *hero = hand->heroPlayer();
        const QList<Card *> cards = hand->holeCards(hero);
        const bool suited = cards.size() == 2 && cards.at(0)->suitValue() == cards.at(1)->suitValue();
        const int low = cards.size() == 2 ? qMin(cards.at(0)->rankValue(), cards.at(1)->rankValue()) : 0;
        const int high = cards.size() == 2 ? qMax(cards.at(0)->rankValue(), cards.at(1)->rankValue()) : 0;
        deals << QStringLiteral("%1%2%3 %4 %5")
                     .arg(high)
                     .arg(low)
                     .arg(suited ? QStringLiteral("s") : QStringLiteral("o"))
                     .arg(hand->button() == hero ? QStringLiteral("button") : QStringLiteral("elsewhere"))
                     .arg(hero->stake() == 50 * hand->bigBlind() ? QStringLiteral("full") : QStringLiteral("carried"));
    });
    session.startSession();
    session.requestNextHand();
    QVERIFY(QTest::qWaitFor([&] { return deals.size() >= 4; }, 30000));
    // Always ace-king suited, on the button (the last player dealt: his chosen position), with a
    // full stack.
    for (const QString &deal : deals)
        QCOMPARE(deal, QStringLiteral("1413s button full"));
}

void SessionsTest::openRaiseFoldsThePlayersBeforeTheUser_data()
{
    QTest::addColumn<QString>("seat");
    QTest::addColumn<QString>("opening"); // the moves before the flop up to the user's first
    // Six players. Fifth dealt: the two players after the big blind fold to him.
    QTest::newRow("fifth dealt") << "5"
                                 << "0 0 user";
    // First dealt, the small blind: everyone from the third player to the button folds.
    QTest::newRow("small blind") << "1"
                                 << "0 0 0 0 user";
}

void SessionsTest::openRaiseFoldsThePlayersBeforeTheUser()
{
    QFETCH(QString, seat);
    QFETCH(QString, opening);
    Options *options = settings({{"PlayersCustom", "6"}, {"MyFixedPositionCustom", seat}, {"OpenRaiseCustom", "1"}});
    CustomManager session(nullptr, nullptr, options, nullptr);
    session.setLiveFolder(m_home.path() + QStringLiteral("/liveHH"));
    RandomUser user(&session, 13);
    QStringList openings;
    connect(&session, &SessionManager::lastHandKept, this, [&](const QString &, PokerHand *hand) {
        QStringList moves;
        for (const BettingAction *action : hand->preflop()->bettingActions()) {
            const bool users = action->player() == hand->heroPlayer();
            moves << (users ? QStringLiteral("user") : QString::number(action->move()));
            if (users)
                break;
        }
        openings << moves.join(' ');
    });
    session.startSession();
    session.requestNextHand();
    QVERIFY(QTest::qWaitFor([&] { return openings.size() >= 3; }, 30000));
    for (const QString &played : openings)
        QCOMPARE(played, opening);
}

void SessionsTest::cappedTableCutsBigStacks()
{
    // Heads-up at 20 big blinds with the table capped: nobody starts a hand above the buy-in.
    Options *options =
        settings({{"PlayersRing", "2"}, {"StartingAmountRing", "2"}, {"CapSetting", "1"}, {"ThreShold", "7"}});
    SessionManager session(nullptr, nullptr, options, nullptr);
    session.setLiveFolder(m_home.path() + QStringLiteral("/liveHH"));
    RandomUser user(&session, 17);
    int hands = 0;
    bool aboveBuyIn = false, someoneWon = false;
    connect(&session, &SessionManager::lastHandKept, this, [&](const QString &, PokerHand *hand) {
        ++hands;
        for (const PokerPlayer *player : hand->seats()) {
            aboveBuyIn = aboveBuyIn || player->stake() > 20 * hand->bigBlind();
            someoneWon = someoneWon
                         || hand->remainingStack(player) + hand->winners()->winningsOf(player) > player->stake();
        }
    });
    session.startSession();
    session.requestNextHand();
    QVERIFY(QTest::qWaitFor([&] { return hands >= 20; }, 60000));
    QVERIFY(!aboveBuyIn);
    QVERIFY(someoneWon); // the cap had something to cut
}

void SessionsTest::sessionTellsItsTableAndWindow_data()
{
    QTest::addColumn<Game>("game");
    QTest::addColumn<bool>("showsScore");
    QTest::newRow("cash") << Game::Cash << true;
    QTest::newRow("freezeout") << Game::Freezeout << false;
    QTest::newRow("custom") << Game::Custom << true;
}

void SessionsTest::sessionTellsItsTableAndWindow()
{
    QFETCH(Game, game);
    QFETCH(bool, showsScore);
    // Three players; the next hand only when the table asks for it.
    Options *options =
        settings({{"PlayersRing", "3"}, {"PlayersFreezeout", "3"}, {"PlayersCustom", "3"}, {"AutoStartNextHand", "0"}});
    QStringList log;
    NotingTable table(&log);
    NotingWindow window(&log);
    std::unique_ptr<SessionManager> session;
    switch (game) {
    case Game::Cash: session = std::make_unique<SessionManager>(&table, nullptr, options, &window); break;
    case Game::Freezeout: session = std::make_unique<FreezeoutManager>(&table, nullptr, options, &window); break;
    case Game::Custom: session = std::make_unique<CustomManager>(&table, nullptr, options, &window); break;
    }
    session->setLiveFolder(m_home.path() + QStringLiteral("/liveHH"));
    RandomUser user(session.get(), 19);
    // The user checks or folds, so that no freezeout ends within two hands.
    int decisions = 0;
    user.move = [&decisions](PokerHand *hand) {
        ++decisions;
        return hand->latestStreet()->fitted(Move{MoveCode::Fold, 0});
    };
    int kept = 0;
    connect(session.get(), &SessionManager::lastHandKept, this, [&] { ++kept; });
    QSignalSpy files(session.get(), &SessionManager::sessionFilesReady);

    session->startSession();
    session->requestNextHand();
    QVERIFY(QTest::qWaitFor([&] { return kept == 1; }, 30000));
    emit table.setAutoStart(); // the user turns auto-start on
    QVERIFY(QTest::qWaitFor([&] { return kept == 2; }, 30000));
    emit window.exitGame();
    QCOMPARE(files.size(), 1);

    // Each hand in order: the count of hands, the window and then the table told of the new
    // hand, its cards dealt, its winners paid; the score before and after each hand where the
    // window shows one.
    const QStringList milestones{
        "score", "hands 1", "hands 2", "window newHand", "table newHand", "table dealHoleCards", "table finalWinners"};
    QStringList story;
    for (const QString &entry : qAsConst(log)) {
        if (milestones.contains(entry))
            story << entry;
    }
    QStringList expected;
    for (int hand = 1; hand <= 2; ++hand) {
        if (showsScore)
            expected << "score";
        expected << QStringLiteral("hands %1").arg(hand) << "window newHand"
                 << "table newHand"
                 << "table dealHoleCards"
                 << "table finalWinners";
        if (showsScore)
            expected << "score";
    }
    QCOMPARE(story, expected);
    // Without live advice the table itself offers the user every move he makes.
    QVERIFY(decisions > 0);
    QCOMPARE(log.count(QStringLiteral("table showPlayerButtons")), decisions);
}

QTEST_MAIN(SessionsTest)
#include "tst_sessions.moc"
