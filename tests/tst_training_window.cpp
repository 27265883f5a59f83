// Training end to end against the real server: the game selector starts a game, the training
// window runs its session, and the user plays hands by clicking the bet controls, with live
// advice judging his moves. Also the session column: live-advice switches, the freezeout's
// score, one table at a time, and ending a session with its summary; hands that follow by
// themselves after a held result, or wait for the user's DEAL. Set BRIVEL_SCREENSHOTS to a
// folder to keep pictures of the selector and of a table with the advice and error pages, light
// and dark, and of a cash and a freezeout table's amounts.
#include "AccountBox.h"
#include "ChipStack.h"
#include "ClientFixture.h"
#include "Conversions.h"
#include "EngineSettings.h"
#include "Envelope.h"
#include "EvaluationRecord.h"
#include "GameSelector.h"
#include "GuiUtils.h"
#include "LoggedUser.h"
#include "Looks.h"
#include "Options.h"
#include "PokerButton.h"
#include "PokerButtons.h"
#include "PokerMainWindow.h"
#include "PokerPlayer.h"
#include "PokerWindow.h"
#include "ServerFixture.h"
#include "SessionManager.h"
#include "SingletonOptions.h"
#include "SocketConnection.h"
#include "TipsWidget.h"
#include "TrainingWidget.h"
#include "TripletEvaluationWindow.h"
#include "ViewLastHandWidget.h"
#include "Winners.h"

#include "Poker/Trans/Login.pb.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The user at the table: whenever the bet controls wait for him he clicks one of them, and he
// leaves the error page with CONTINUE. Mostly he calls or checks; now and then he raises half
// the pot or folds.
class ClickingUser : public QObject
{
public:
    explicit ClickingUser(PokerMainWindow *window)
        : m_window(window)
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &ClickingUser::act);
        timer->start(20);
    }
    int decisions = 0;
    int errorPages = 0;

private:
    // One tick handles one thing, in this order: error page, on-demand advice, bet controls.
    // Returning after a click gives the window a pass of the event loop to react before the panel
    // is looked at again.
    void act()
    {
        TripletEvaluationWindow *panel = m_window->advicePanel();
        if (panel->isVisible() && panel->currentPage() == EvaluationWindow::ErrorPage) {
            ++errorPages;
            for (QPushButton *button : panel->findChildren<QPushButton *>()) {
                // The button is found by its caption. If the caption changes, nothing is clicked
                // and the early return below keeps the user from moving while the page is up.
                if (button->text() == QStringLiteral("CONTINUE") && button->isVisible())
                    QTest::mouseClick(button, Qt::LeftButton);
            }
            return;
        }
        // Without the flag, a page still showing after the click would be clicked on each tick and
        // the bet controls would never get their turn. With it, one tick asks for advice and a
        // later one moves.
        if (panel->isVisible() && panel->currentPage() == EvaluationWindow::OnDemandPage && !m_askedAdvice) {
            m_askedAdvice = true; // once per decision
            for (QPushButton *button : panel->findChildren<QPushButton *>()) {
                if (button->text() == QStringLiteral("EVALUATE") && button->isVisible())
                    QTest::mouseClick(button, Qt::LeftButton);
            }
            return;
        }
        PokerButtons *buttons = m_window->table()->betControls();
        if (!buttons->isWaiting())
            return;
        // The turn is being used up now, so the next decision may ask for advice again.
        m_askedAdvice = false;
        // A fixed cycle of seven keeps runs comparable: 0, 1, 2, 4 and 6 call or check, 3 raises,
        // 5 folds. The fourth decision, for example, finds decisions at 3 and raises.
        const int choice = decisions++ % 7;
        QPushButton *button = buttons->callButton();
        // A raise takes two clicks: the extra button sets the amount, the bet button at the end of
        // act() places it. If that amount is not on offer, choice 3 falls through to a call, or to
        // a fold when the call button is hidden.
        if (choice == 3 && !buttons->extraButton(1)->isHidden() && buttons->extraButton(1)->isEnabled()) {
            QTest::mouseClick(buttons->extraButton(1), Qt::LeftButton); // half the pot
            button = buttons->betButton();
        } else if (choice == 5 || buttons->callButton()->isHidden()) {
            button = buttons->foldButton();
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }

    PokerMainWindow *m_window;
    bool m_askedAdvice = false;
};

// What the evaluation window has judged of the user's moves, counted from its verdicts as they
// come. At the levels that advise before a move (judging false) nothing is judged.
struct VerdictCount
{
    VerdictCount(EvaluationWindow *panel, bool judging)
    {
        QObject::connect(panel, &EvaluationWindow::newEvaluation, panel, [this, judging](const EvalResult &verdict) {
            if (!judging)
                return;
            const float error = verdict.real(EvalSlot::Error);
            ++judged;
            errors += error > 0;
            blunders += error >= 2.0f; // the default blunder threshold
        });
    }
    int judged = 0;
    int errors = 0;
    int blunders = 0;
};

QString summaryText(int hands, const QString &result, const VerdictCount &verdicts)
{
    return QStringLiteral("<b>Session summary</b>\nHands played: %1\nResult: %2\nDecisions judged: %3\nErrors: "
                          "%4\nBlunders: %5")
        .arg(hands)
        .arg(result)
        .arg(verdicts.judged)
        .arg(verdicts.errors)
        .arg(verdicts.blunders);
}

// A radio button takes clicks on its dot and its text only.
void chooseLevel(PokerMainWindow *window, int level)
{
    // The ids in the button group are the advice levels: 0 always on, 1 on demand, 2 errors, 3
    // blunders only. QButtonGroup::button() returns null for an unknown id, so the level must be
    // one of these.
    QAbstractButton *radio = window->adviceLevels()->button(level);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

} // namespace

class TrainingWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cashGamePlayedByClicking();
    void sessionColumn();
    void amountsOnTheTable_data();
    void amountsOnTheTable();
    void everyGameAndAdviceLevel_data();
    void everyGameAndAdviceLevel();
    void handsFollowAfterTheResultIsHeld();
    void nextHandWithoutAutoStart_data();
    void nextHandWithoutAutoStart();
    void screenshots();

private:
    // Shows the screen, opens the game page of the mode and starts it; the training window it made.
    PokerMainWindow *start(TrainingWidget &screen, int mode, int players);

    // Declared before the server, so the folder is removed after the server object is gone.
    QTemporaryDir m_home;
    ServerProcess m_server;
    // Answers the program's questions through the function given to setChoice() and keeps their
    // texts for checking.
    MessageRecorder m_person;
};

void TrainingWindowTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useHomeFolder(m_home.path());
    GuiUtils::registerFonts();
    QVERIFY2(m_server.start(), qPrintable(m_server.log()));
    useEvaluationService(m_server.evaluationPort(), m_server.certificateFile());
    presentConnectionReports();
    Requester requester;
    SocketConnection::instance()->login(QStringLiteral("tia@example.org"),
                                        QString::fromLatin1(Requests::digest(QStringLiteral("pw"))), &requester);
    QVERIFY(requester.waitForAnswers(1));
    QVERIFY(Envelope::has(requester.answers.first(), KVT::Poker::Trans::Login::Res));
    LoggedUser::instance()->setState(LoggedUser::SignedIn);
    EngineSettings::setAutoStartNextHandReader([] { return Options().boolValue(QStringLiteral("AutoStartNextHand")); });
}

void TrainingWindowTest::init()
{
    m_person.clear();
    m_person.setChoice({});
    Options options;
    for (const auto &[key, value] :
         std::initializer_list<std::pair<const char *, const char *>>{{"AnimationEnabled", "0"},
                                                                      {"SoundsEnabled", "0"},
                                                                      {"AutoStartNextHand", "1"},
                                                                      {"LiveAdvice", "1"},
                                                                      {"LiveAdviceLevel", "2"},
                                                                      {"UseDarkMode", "0"}})
        options.setValue(QLatin1String(key), QLatin1String(value));
}

PokerMainWindow *TrainingWindowTest::start(TrainingWidget &screen, int mode, int players)
{
    screen.resize(1100, 760);
    screen.show();
    GameSelector *selector = screen.selector();
    QTest::mouseClick(selector->gameButton(mode), Qt::LeftButton);
    selector->playersBox(mode)->setValue(players);
    QTest::mouseClick(selector->startButton(mode), Qt::LeftButton);
    return screen.trainingWindow();
}

void TrainingWindowTest::cashGamePlayedByClicking()
{
    constexpr int Hands = 20;
    TrainingWidget screen;
    PokerMainWindow *window = start(screen, PokerMainWindow::Cash, 2);
    QVERIFY(window);
    QCOMPARE(screen.openTables(), 1);
    QCOMPARE(Options().intValue(QStringLiteral("PlayersRing")), 2); // the game's options are kept

    SessionManager *session = window->session();
    int kept = 0;
    connect(session, &SessionManager::lastHandKept, this, [&] { ++kept; });
    ClickingUser user(window);
    const VerdictCount verdicts(window->advicePanel(), true);
    QVERIFY2(QTest::qWaitFor([&] { return kept >= Hands; }, 240000),
             qPrintable(QStringLiteral("%1 hands kept, %2 decisions").arg(kept).arg(user.decisions)));

    QVERIFY(user.decisions >= Hands);
    QCOMPARE(window->handsLabel()->text(), QStringLiteral("Hands played: %1").arg(session->handsPlayed()));
    QCOMPARE(window->scoreLabel()->text(),
             QStringLiteral("This session's score: %1")
                 .arg(Conversions::moneyText(session->score(), SingletonOptions::instance()->mainCurrencyId())));
    QVERIFY(window->lastHandButton()->isEnabled());
    QFile live(session->sessionFiles().first());
    QVERIFY(live.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(live.readAll()).count(QStringLiteral("GameStart\n")) >= Hands);

    // A second game while this one runs is refused; this one goes on.
    screen.selector()->start_clicked();
    QCOMPARE(m_person.texts().last(), QStringLiteral("You can only play 1 tables at the same time."));
    QCOMPARE(screen.trainingWindow(), window);

    // END SESSION, confirmed: the session's summary, then back to the selector, no table left.
    QVERIFY(verdicts.judged > 0); // level "Errors" judges every move
    const QString summary =
        summaryText(session->handsPlayed(),
                    Conversions::moneyText(session->score(), SingletonOptions::instance()->mainCurrencyId()), verdicts);
    m_person.setChoice([](const UserMessage &) { return 0; });
    const int asked = m_person.messages.size();
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("exit")), Qt::LeftButton);
    QCOMPARE(m_person.texts().mid(asked), (QStringList{"Do you really want to end this session?", summary}));
    QCOMPARE(screen.openTables(), 0);
    QCOMPARE(screen.selector()->isVisible(), true);
}

void TrainingWindowTest::sessionColumn()
{
    TrainingWidget screen;
    PokerMainWindow *window = start(screen, PokerMainWindow::Freezeout, 3);
    QVERIFY(window);
    QCOMPARE(window->scoreLabel()->text(), QStringLiteral("This session's score: n/a"));
    QVERIFY(QTest::qWaitFor([&] { return window->session()->handsPlayed() > 0; }, 10000));
    window->displayMoneyScore(12000);
    QCOMPARE(window->scoreLabel()->text(), QStringLiteral("This session's score: n/a"));

    // Tips go with the levels that judge moves, and only while live advice is on.
    TipsWidget *tips = window->table()->tips();
    QAbstractButton *toggle = window->liveAdviceToggle();
    QVERIFY(toggle->isChecked());
    QVERIFY(tips->isVisible()); // level "Errors"
    chooseLevel(window, 1);
    QCOMPARE(Options().intValue(QStringLiteral("LiveAdviceLevel")), 1);
    QVERIFY(!tips->isVisible());
    chooseLevel(window, 3);
    QVERIFY(tips->isVisible());
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(!toggle->isChecked());
    QCOMPARE(toggle->text(), QStringLiteral("OFF"));
    QVERIFY(!tips->isVisible());
    QVERIFY(!window->advicePanel()->isVisible());
    for (QAbstractButton *level : window->adviceLevels()->buttons())
        QVERIFY(!level->isVisible());
    QVERIFY(!Options().boolValue(QStringLiteral("LiveAdvice")));

    // The column follows the colour scheme while the session runs: its background and its ink.
    auto *column = window->findChild<QWidget *>(QStringLiteral("leftbox"));
    QVERIFY(column);
    for (const bool dark : {true, false}) {
        Options().setValue(QStringLiteral("UseDarkMode"), dark ? "1" : "0");
        QCOMPARE(Looks::isDarkAt(column, QPoint(5, column->height() - 5)), dark);
        for (const QLabel *label : {window->titleLabel(), window->scoreLabel(), window->handsLabel()})
            QCOMPARE(Looks::luminance(label->palette().color(QPalette::WindowText)) > 0.5, dark);
    }

    // Closing the program asks about the running session; "CANCEL" keeps it.
    m_person.setChoice([](const UserMessage &) { return 1; });
    QVERIFY(!screen.closeTable());
    QCOMPARE(m_person.texts().last(), QStringLiteral("Do you really want to end this session?"));
    QCOMPARE(screen.openTables(), 1);
    m_person.setChoice([](const UserMessage &) { return 0; });
    QVERIFY(screen.closeTable());
    QCOMPARE(screen.openTables(), 0);
}

void TrainingWindowTest::amountsOnTheTable_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("money"); // amounts carry the currency's sign
    QTest::newRow("cash game") << int(PokerMainWindow::Cash) << true;
    QTest::newRow("freezeout: chips") << int(PokerMainWindow::Freezeout) << false;
}

void TrainingWindowTest::amountsOnTheTable()
{
    QFETCH(int, mode);
    QFETCH(bool, money);
    Options().setValue(QStringLiteral("LiveAdvice"), QStringLiteral("0"));
    TrainingWidget screen;
    screen.resize(1100, 760);
    screen.show();
    PokerMainWindow *window = start(screen, mode, 3);
    QVERIFY(window);
    PokerHand *kept = nullptr;
    connect(window->session(), &SessionManager::lastHandKept, this,
            [&](const QString &, PokerHand *hand) { kept = hand; });
    PokerWindow *table = window->table();
    PokerButtons *controls = table->betControls();
    QVERIFY(QTest::qWaitFor([&] { return controls->isWaiting(); }, 30000));

    // Every amount the table writes: stacks, bets, the pot and the bet controls.
    QStringList amounts;
    for (const AccountBox *box : table->accountBoxes()) {
        if (box->isEmptySeat())
            continue;
        amounts << box->stackText();
        if (box->betChips()->amount() > 0)
            amounts << box->betChips()->amountText();
    }
    amounts << table->potAmountItem()->toPlainText();
    for (const PokerButton *button : {controls->callButton(), controls->betButton()}) {
        if (!button->isHidden() && !button->amountLine().isEmpty()) // a check has no amount
            amounts << button->amountLine();
    }
    QVERIFY(amounts.size() >= 6); // three stacks, two blinds, the pot
    const QString folder = qEnvironmentVariable("BRIVEL_SCREENSHOTS");
    if (!folder.isEmpty())
        screen.grab().save(folder
                           + (money ? QStringLiteral("/amounts-cash.png") : QStringLiteral("/amounts-freezeout.png")));
    for (const QString &amount : qAsConst(amounts))
        QVERIFY2(amount.startsWith(QLatin1Char('$')) == money, qPrintable(amount));

    // The hand's own lines in the last-hand viewer.
    QTest::mouseClick(controls->foldButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return kept != nullptr; }, 30000));
    QStringList lines;
    for (const ViewLastHandWidget::Group &group : ViewLastHandWidget::history(*kept)) {
        for (const ViewLastHandWidget::Row &row : group)
            lines << row.join(QString());
    }
    QVERIFY2(lines.filter(QStringLiteral("$")).isEmpty() != money, qPrintable(lines.join(QLatin1Char('\n'))));
    m_person.setChoice([](const UserMessage &) { return 0; });
    QVERIFY(window->askEndSession());
}

void TrainingWindowTest::everyGameAndAdviceLevel_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("level");
    // The enum is cast because the column is declared as int and Qt Test insists on the exact
    // type.
    QTest::newRow("freezeout, blunders only") << int(PokerMainWindow::Freezeout) << 3 << 3;
    QTest::newRow("custom, always on") << int(PokerMainWindow::Custom) << 6 << 0;
    QTest::newRow("custom, on demand") << int(PokerMainWindow::Custom) << 2 << 1;
}

void TrainingWindowTest::everyGameAndAdviceLevel()
{
    QFETCH(int, mode);
    QFETCH(int, players);
    QFETCH(int, level);
    constexpr int Hands = 3;
    Options().setValue(QStringLiteral("LiveAdviceLevel"), QString::number(level));
    TrainingWidget screen;
    PokerMainWindow *window = start(screen, mode, players);
    QVERIFY(window);
    QVERIFY(window->adviceLevels()->button(level)->isChecked());
    // The user's result from the hands kept: money, or chips won or lost in a freezeout.
    int kept = 0;
    qint64 result = 0, startingChips = -1;
    SessionManager *session = window->session();
    connect(session, &SessionManager::lastHandKept, this, [&](const QString &, PokerHand *hand) {
        ++kept;
        const PokerPlayer *hero = hand->heroPlayer();
        const qint64 ended = hand->remainingStack(hero) + hand->winners()->winningsOf(hero);
        if (startingChips < 0)
            startingChips = hero->stake();
        result = mode == PokerMainWindow::Freezeout ? ended - startingChips : result + ended - hero->stake();
    });
    ClickingUser user(window);
    const VerdictCount verdicts(window->advicePanel(), level >= TripletEvaluationWindow::Errors);
    QVERIFY2(QTest::qWaitFor([&] { return kept >= Hands; }, 120000),
             qPrintable(QStringLiteral("%1 hands kept, %2 decisions").arg(kept).arg(user.decisions)));
    const QString resultText =
        mode == PokerMainWindow::Freezeout
            ? QStringLiteral("%1%2 chips").arg(result > 0 ? "+" : "", Conversions::amountText(result))
            : Conversions::moneyText(result, SingletonOptions::instance()->mainCurrencyId());
    QCOMPARE(window->sessionSummary(), summaryText(session->handsPlayed(), resultText, verdicts));
    m_person.setChoice([](const UserMessage &) { return 0; });
    QVERIFY(window->askEndSession());
    QCOMPARE(screen.openTables(), 0);
}

void TrainingWindowTest::handsFollowAfterTheResultIsHeld()
{
    // Heads-up the user sees every hand to its end, so each result is held.
    TrainingWidget screen;
    PokerMainWindow *window = start(screen, PokerMainWindow::Cash, 2);
    QVERIFY(window);
    SessionManager *session = window->session();
    auto *hold = session->findChild<QTimer *>(QStringLiteral("resultHold"));
    QVERIFY(hold);
    int holdsEnded = 0, resultsChecked = 0;
    connect(hold, &QTimer::timeout, this, [&] { ++holdsEnded; });
    connect(session, &SessionManager::updateHandsPlayed, this, [&](int hands) {
        // Each hand comes only once the result before it has been held to the end.
        QCOMPARE(holdsEnded, hands - 1);
        connect(session->currentHand(), &PokerHand::finalWinners, this, [&] {
            QVERIFY(hold->isActive());
            // The payout flies for half a second; then 2.5 s to read who won.
            QVERIFY(hold->interval() >= 500 + 2500);
            QVERIFY(window->table()->dealButton()->isHidden()); // nothing to deal by hand
            ++resultsChecked;
        });
    });
    ClickingUser user(window);
    QVERIFY(QTest::qWaitFor([&] { return session->handsPlayed() >= 3; }, 120000));
    QVERIFY(resultsChecked >= 2);
    m_person.setChoice([](const UserMessage &) { return 0; });
    QVERIFY(window->askEndSession());
}

void TrainingWindowTest::nextHandWithoutAutoStart_data()
{
    QTest::addColumn<bool>("onTheButton"); // or anywhere on the felt
    QTest::addColumn<bool>("duringTheHold");
    QTest::newRow("DEAL once the result is kept") << true << false;
    QTest::newRow("DEAL while the result is held") << true << true;
    QTest::newRow("a click on the table") << false << false;
}

void TrainingWindowTest::nextHandWithoutAutoStart()
{
    QFETCH(bool, onTheButton);
    QFETCH(bool, duringTheHold);
    Options().setValue(QStringLiteral("AutoStartNextHand"), QStringLiteral("0"));
    TrainingWidget screen;
    PokerMainWindow *window = start(screen, PokerMainWindow::Cash, 2);
    QVERIFY(window);
    SessionManager *session = window->session();
    PokerWindow *table = window->table();
    auto *hold = session->findChild<QTimer *>(QStringLiteral("resultHold"));
    QVERIFY(hold);
    int kept = 0, holdsEnded = 0;
    connect(session, &SessionManager::lastHandKept, this, [&] { ++kept; });
    connect(hold, &QTimer::timeout, this, [&] { ++holdsEnded; });
    ClickingUser user(window);

    // The first hand is over: DEAL is offered at once, while the result is up.
    QVERIFY(QTest::qWaitFor([&] { return session->currentHand() && session->currentHand()->winners(); }, 60000));
    QVERIFY(!table->dealButton()->isHidden());
    QVERIFY(hold->isActive());
    if (!duringTheHold) {
        // The hand is kept when the hold ends; nothing deals the next one.
        QVERIFY(QTest::qWaitFor([&] { return kept == 1; }, 10000));
        QCOMPARE(session->handsPlayed(), 1);
        QVERIFY(!table->dealButton()->isHidden());
    }
    if (onTheButton)
        QTest::mouseClick(table->dealButton(), Qt::LeftButton);
    else
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->mapFromScene(QPointF(400, 450)));
    // The user's deal waits for nothing: the hand is kept at once and the next one asked for.
    QCOMPARE(kept, 1);
    QVERIFY(!hold->isActive());
    QVERIFY(table->dealButton()->isHidden());
    QVERIFY(QTest::qWaitFor([&] { return session->handsPlayed() == 2; }, 20000));
    QCOMPARE(holdsEnded, duringTheHold ? 0 : 1);
    m_person.setChoice([](const UserMessage &) { return 0; });
    QVERIFY(window->askEndSession());
}

void TrainingWindowTest::screenshots()
{
    const QString folder = qEnvironmentVariable("BRIVEL_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("set BRIVEL_SCREENSHOTS to a folder to keep pictures of the training screen");
    for (const bool dark : {false, true}) {
        Options().setValue(QStringLiteral("UseDarkMode"), dark ? "1" : "0");
        const QString colour = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        TrainingWidget screen;
        screen.resize(1100, 760);
        screen.show();
        QTest::qWait(50);
        screen.grab().save(folder + "/selector-choice" + colour + ".png");
        // Every game's page; the cash game's is left open.
        for (const int mode : {PokerMainWindow::Freezeout, PokerMainWindow::Custom, PokerMainWindow::Cash}) {
            if (screen.selector()->currentPage() != GameSelector::ChoicePage)
                screen.selector()->backClicked();
            QTest::mouseClick(screen.selector()->gameButton(mode), Qt::LeftButton);
            QTest::qWait(50);
            static const char *const names[] = {"/selector-freezeout", "/selector", "/selector-custom"};
            screen.grab().save(folder + QLatin1String(names[mode]) + colour + ".png");
        }

        // Advice before every move: the advice page beside the table.
        Options().setValue(QStringLiteral("LiveAdviceLevel"), QStringLiteral("0"));
        PokerMainWindow *window = start(screen, PokerMainWindow::Cash, 6);
        QVERIFY(window);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return window->table()->betControls()->isWaiting()
                       && window->advicePanel()->currentPage() == EvaluationWindow::AdvicePage;
            },
            60000));
        QTest::qWait(100);
        screen.grab().save(folder + "/table-advice" + colour + ".png");

        // Errors judged: fold until the panel stops on an error.
        chooseLevel(window, 2);
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (window->advicePanel()->currentPage() == EvaluationWindow::ErrorPage)
                    return true;
                PokerButtons *buttons = window->table()->betControls();
                if (buttons->isWaiting())
                    QTest::mouseClick(buttons->foldButton(), Qt::LeftButton);
                return false;
            },
            120000));
        QTest::qWait(100);
        screen.grab().save(folder + "/table-error" + colour + ".png");

        // An over-sized raise judged: go all-in until the panel stops on one.
        TripletEvaluationWindow *panel = window->advicePanel();
        bool shoved = false;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (panel->currentPage() == EvaluationWindow::ErrorPage) {
                    if (shoved)
                        return true;
                    panel->btnContinueClicked();
                    return false;
                }
                PokerButtons *buttons = window->table()->betControls();
                if (!buttons->isWaiting())
                    return false;
                shoved = !buttons->betButton()->isHidden();
                if (shoved)
                    buttons->amountField()->setText(QStringLiteral("100000"));
                QTest::mouseClick(shoved                              ? buttons->betButton()
                                  : buttons->callButton()->isHidden() ? buttons->foldButton()
                                                                      : buttons->callButton(),
                                  Qt::LeftButton);
                return false;
            },
            120000));
        QTest::qWait(100);
        screen.grab().save(folder + "/table-error-shove" + colour + ".png");
        // A tip opened under the table (the scripted service describes no tips: one is given here).
        TipsWidget *tips = window->table()->tips();
        if (!tips->tipButton()->isEnabled())
            tips->showTipText(QStringLiteral("Bet for value when worse hands call."));
        if (!tips->isPanelShown())
            QTest::mouseClick(tips->tipButton(), Qt::LeftButton);
        QTest::qWait(100);
        screen.grab().save(folder + "/table-tip" + colour + ".png");
        m_person.setChoice([](const UserMessage &) { return 0; });
        window->askEndSession();
    }
}

// Supplies main() with a QApplication. The .moc include is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_MAIN(TrainingWindowTest)
#include "tst_training_window.moc"
