// What the evaluation panels show: the bet-size tabs and the fold, call and raise figures of the
// advice and error pages, and the hand strength panel's scale, columns and cursors. A scripted
// service gives the verdicts the training panel asks for. Set BRIVEL_SCREENSHOTS to a folder to
// keep pictures of the pages.
#include "BetSizeTabs.h"
#include "CardsLabel.h"
#include "ClientFixture.h"
#include "DecisionAnswer.h"
#include "Envelope.h"
#include "EvaluationRecord.h"
#include "GuiUtils.h"
#include "HandFixture.h"
#include "HandStrengthWindow.h"
#include "HelpShown.h"
#include "LoggedUser.h"
#include "Looks.h"
#include "Options.h"
#include "ScriptedPeer.h"
#include "SocketConnection.h"
#include "Triplet.h"
#include "TripletEvaluationWindow.h"

#include "Papi/Evaluate/Decision.pb.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QtTest>

using Possible = QVector<int>; // by raise level

namespace {

// The server's view of one decision. At raise level b the fold, call and raise probabilities
// are b/8, 1/4 and 3/4 - b/8, and their values b, b + 0.5 and b + 1.
struct Verdict
{
    // By level: 0 no raise of this size, 1 a raise, 2 an all-in. The default has all five levels,
    // the last one all-in.
    Possible possible{1, 1, 1, 1, 2};
    int best = 2;
    // The level of the move made, 0 to 4 like best.
    int player = 2;
    // In big blinds. Above 0, reachVerdict reports a move made; at 0 it asks for advice.
    float error = 0;
};

// Lays the verdict out as fifteen figures, three per level in the order fold, call, raise. Index
// 7, for example, is level 2 and move 1, a call with probability 0.25 and value 2.5.
Brivel::Declaration answer(const Verdict &verdict)
{
    DecisionAnswer answer;
    for (int i = 0; i < 15; ++i) {
        const int level = i / 3;
        const int move = i % 3;
        // These are exact in binary, so the texts on the page can be compared literally. Even
        // levels give whole percentages; level 1 would give a fold of 12.5%.
        const float probabilities[] = {level / 8.0f, 0.25f, 0.75f - level / 8.0f};
        answer.probabilities[std::size_t(i)] = probabilities[move];
        answer.values[std::size_t(i)] = level + 0.5f * move;
    }
    answer.possible = verdict.possible;
    answer.best = verdict.best;
    answer.player = verdict.player;
    answer.error = verdict.error;
    answer.calldown = {1.8f, 1.2f, 0.9f, 0.5f, 0.2f};
    return answer.message();
}

// Goes through the same message the scripted peer sends, so tests that fill a widget directly and
// tests that ask the service see the same figures.
EvalResult record(const Verdict &verdict)
{
    EvalResult result;
    fillEvaluationRecord(result, Envelope::get(answer(verdict), KVT::Papi::Evaluate::Decision::Res).evaluation());
    return result;
}

// Three players; the user in the big blind faces a raise to 3 and a call.
HandFixture::Table threeHanded()
{
    // The button is player 2, which makes player 0 the small blind and player 1 the big blind and
    // the user. After a raise to 3 and the small blind's call of 2.5, the user has 2 to call.
    return {{units(100), units(100), units(100)}, 2, units(0.5), units(1), 0, 1};
}

void setLiveAdvice(Options &options, int level)
{
    options.setValue(QStringLiteral("LiveAdvice"), QStringLiteral("1"), true);
    options.setValue(QStringLiteral("LiveAdviceLevel"), QString::number(level), true);
    options.setValue(QStringLiteral("BlunderThreshold"), QStringLiteral("2.0"), true);
}

// The cast is unchecked: it holds for panels whose own layout is a QStackedLayout, and a panel
// with another layout must not be passed in.
QWidget *shownPage(const QWidget *panel)
{
    return static_cast<QStackedLayout *>(panel->layout())->currentWidget();
}

// Returns hidden tabs as well, so callers test isHidden() where it matters. The list index is the
// tab's position, which equals the raise level only when no lower level is skipped.
QList<QPushButton *> tabsOf(const QWidget *page)
{
    return page->findChildren<QPushButton *>(QStringLiteral("tabBtn"));
}

// One row of a triplet: move, probability, bar and value, as shown.
struct Row
{
    QString move;
    QString probability;
    // Filled to the probability in percent, so it should agree with the text beside it.
    int bar;
    QString value;
};

// Joins the nth label and bar of each kind into one row. This relies on the triplet creating its
// widgets in the order of FoldRow, CallRow and RaiseRow, with one of each kind per row. Hidden
// rows can be read too.
Row row(const Triplet *triplet, int index)
{
    const auto moves = triplet->findChildren<QLabel *>(QStringLiteral("moveLbl"));
    const auto probabilities = triplet->findChildren<QLabel *>(QStringLiteral("probLbl"));
    const auto bars = triplet->findChildren<QProgressBar *>();
    const auto values = triplet->findChildren<QLabel *>(QStringLiteral("evValueLbl"));
    return {moves.at(index)->text(), probabilities.at(index)->text(), bars.at(index)->value(),
            values.at(index)->text()};
}

bool rowShown(const Triplet *triplet, int index)
{
    // isHidden() tells whether the widget itself was hidden. isVisible() would be false throughout
    // here, because the tests never show the window around it.
    return !triplet->findChildren<QLabel *>(QStringLiteral("moveLbl")).at(index)->isHidden();
}

// A record for the hand strength panel: showdown strength, possible sizes, played and best
// level, and the call-down strength of every level.
EvalResult strength(float showdown, const Possible &possible, int player, int best, float calldown)
{
    EvalResult result;
    result.setReal(EvalSlot::HandStrength, showdown);
    const float fractions[] = {0.33f, 0.5f, 0.75f, 1.0f, 12.5f};
    for (int level = 0; level < EvalSlot::LevelCount; ++level) {
        result.setReal(EvalSlot::PotFraction + level, fractions[level]);
        // value() gives 0 past the end of the vector, so a short list such as {1, 1} makes levels
        // 2 to 4 impossible and {} leaves no bet size at all.
        result.setInteger(EvalSlot::Possible + level, possible.value(level));
        // All levels share one call-down strength, so the cursors of one evaluation are expected
        // at the same height.
        result.setReal(EvalSlot::Calldown + level, calldown);
    }
    result.setInteger(EvalSlot::PlayerLevel, player);
    result.setInteger(EvalSlot::BestLevel, best);
    return result;
}

} // namespace

// Lets QTest store a Verdict in a data column. The macro must stand at global scope, after the
// complete type and before the first addColumn or QFETCH that uses it.
Q_DECLARE_METATYPE(Verdict)

class EvaluationPanelsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void adviceTabs_data();
    void adviceTabs();
    void tabsSwitchTheFigures_data();
    void tabsSwitchTheFigures();
    void errorPageShowsTheMoveMade_data();
    void errorPageShowsTheMoveMade();
    void tripletRows_data();
    void tripletRows();
    void tripletFigures_data();
    void tripletFigures();
    void strengthScale_data();
    void strengthScale();
    void bettingCursors_data();
    void bettingCursors();
    void noBettingAction();
    void helpOpensTheBundledPages();
    void helpIconFollowsTheColourScheme_data();
    void helpIconFollowsTheColourScheme();
    void screenshots();

private:
    // A training panel at `level` whose user has asked for a decision (the advice levels) or
    // played a move (the error levels; a call unless told), and got the verdict's page.
    void reachVerdict(TripletEvaluationWindow &window, HandFixture &table, const Verdict &verdict,
                      const Move &played = Move{MoveCode::Call, units(2)});

    QTemporaryDir m_home;
    ScriptedPeer *m_peer = nullptr;
    // What the peer answers to the next decision request. The script reads it when the request
    // arrives, so it must be set before the panel asks.
    Verdict m_verdict;
};

// Sets up what all the tests share: a temporary home folder, the fonts, a running peer and a
// signed-in connection to it. The steps build on one another, so their order matters.
void EvaluationPanelsTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useHomeFolder(m_home.path());
    GuiUtils::registerFonts();
    // The test object is the parent and deletes the peer. Its files go in a subfolder of the
    // temporary home, which is why the folder is checked first.
    m_peer = new ScriptedPeer(m_home.path() + QStringLiteral("/peer"), this);
    QVERIFY(m_peer->start());
    // Port and certificate belong to the running peer, so this has to follow start().
    useEvaluationService(m_peer->serverPort(), m_peer->certificateFile());
    // One script serves all tests: a decision request gets the current m_verdict, and other
    // requests, such as the sign-in below, get the standard answer.
    m_peer->setScript([this](ScriptedPeer &peer, QSslSocket *socket, const ScriptedPeer::Request &request) {
        if (Envelope::has(request.declaration, KVT::Papi::Evaluate::Decision::Req))
            peer.reply(socket, answer(m_verdict));
        else
            peer.reply(socket, ScriptedPeer::standardAnswer(request.declaration));
    });
    Requester requester;
    LoggedUser::instance()->setState(LoggedUser::SigningIn);
    SocketConnection::instance()->login(QStringLiteral("eve@example.org"),
                                        QStringLiteral("0123456789abcdef0123456789abcdef"), &requester);
    // The panels ask over this connection, so the sign-in must be answered before the first test
    // wants a verdict.
    QVERIFY(requester.waitForAnswers(1));
}

void EvaluationPanelsTest::reachVerdict(TripletEvaluationWindow &window, HandFixture &table, const Verdict &verdict,
                                        const Move &played)
{
    m_verdict = verdict;
    // Plays up to the user's turn on the first call. On a second call with the same table the user
    // is already to act, so the moves are not played again and only the verdict changes.
    if (!table.hand()->currentPlayer())
        QVERIFY(table.play({{MoveCode::Raise, units(3)}, {MoveCode::Call, units(2.5)}}));
    QSignalSpy evaluations(&window, &EvaluationWindow::newEvaluation);
    // The error chooses the overload. With a move passed, the panel judges a move already made;
    // without one, it advises on the decision ahead.
    if (verdict.error > 0) {
        window.updateEvaluation(table.hand(), played);
    } else {
        window.updateEvaluation(table.hand());
    }
    // The answer comes through the event loop, which wait() runs for up to five seconds. It gives
    // false if no signal arrives in that time.
    QVERIFY(evaluations.wait(5000));
}

void EvaluationPanelsTest::adviceTabs_data()
{
    QTest::addColumn<Possible>("possible");
    QTest::addColumn<int>("best");
    QTest::addColumn<QStringList>("texts"); // of the tabs shown
    // A position among the tabs, not a level.
    QTest::addColumn<int>("checked");       // the best level's tab; -1: it has none

    // Level 1 is skipped, so levels 0, 2, 3 and 4 take tabs 0 to 3 and the best level, 3, sits on
    // tab 2.
    QTest::newRow("an impossible level is skipped")
        << Possible{1, 0, 1, 2, 1} << 3 << QStringList{"0.33 POT", "0.75 POT", "1 POT", "12.5 POT"} << 2;
    // Five sizes are possible but there are four tabs, filled from the lowest level up. Level 4,
    // here the best, is left out, so no tab is checked.
    QTest::newRow("the fifth level has no tab")
        << Possible{1, 1, 1, 1, 1} << 4 << QStringList{"0.33 POT", "0.5 POT", "0.75 POT", "1 POT"} << -1;
    // Level 1 is the lowest one possible and takes tab 0.
    QTest::newRow("two levels") << Possible{0, 1, 0, 0, 2} << 1 << QStringList{"0.5 POT", "12.5 POT"} << 0;
    QTest::newRow("no raise possible") << Possible{0, 0, 0, 0, 0} << 0 << QStringList{} << -1;
}

void EvaluationPanelsTest::adviceTabs()
{
    QFETCH(Possible, possible);
    QFETCH(int, best);
    QFETCH(QStringList, texts);
    QFETCH(int, checked);
    Options options;
    setLiveAdvice(options, TripletEvaluationWindow::AlwaysOn);
    TripletEvaluationWindow window(&options);
    HandFixture table(threeHanded());
    // Every answer replaces the tabs of the one before.
    reachVerdict(window, table, Verdict{});
    // The default verdict before this filled all four tabs, so a row with fewer levels also shows
    // whether the old ones are hidden again.
    reachVerdict(window, table, Verdict{possible, best, best, 0});
    QCOMPARE(window.currentPage(), int(EvaluationWindow::AdvicePage));
    QWidget *page = shownPage(&window);

    QStringList shown;
    int checkedTab = -1;
    const QList<QPushButton *> tabs = tabsOf(page);
    QCOMPARE(tabs.size(), BetSizeTabs::TabCount);
    for (int index = 0; index < tabs.size(); ++index) {
        QPushButton *tab = tabs.at(index);
        if (tab->isHidden())
            continue;
        // The index must equal the number of tabs seen so far, so a hidden tab between two shown
        // ones fails here.
        QCOMPARE(index, shown.size()); // the tabs in use come first
        shown += tab->text();
        // The best level's tab is green and the others dark. A checked value of -1 matches no
        // index, so then no tab may be green.
        QCOMPARE(tab->styleSheet(),
                 index == checked ? QStringLiteral("color: #4cbb17;") : QStringLiteral("color: #34373c;"));
        if (tab->isChecked())
            checkedTab = index;
    }
    QCOMPARE(shown, texts);
    QCOMPARE(checkedTab, checked);
    // Without a possible raise the whole strip is hidden, not just its tabs.
    QCOMPARE(page->findChild<BetSizeTabs *>()->isHidden(), texts.isEmpty());

    // The figures are those of the best level, the cards those of the user, who is to act.
    const Triplet *triplet = page->findChild<Triplet *>();
    // A call is worth the level plus 0.5, so best level 3 must read "3.50 EV". In the row where
    // best is 4 the figures still have to be that level's, though it has no tab.
    QCOMPARE(row(triplet, Triplet::CallRow).value, QStringLiteral("%1.50 EV").arg(best));
    QStringList cards;
    for (const Card *card : table.hand()->holeCards(table.player(1)))
        cards += card->lowerText();
    // Checked before the comparison, since two empty lists would compare equal.
    QCOMPARE(cards.size(), 2);
    QCOMPARE(page->findChild<CardsLabel *>()->cards(), cards);
}

// Level and error go together: reachVerdict passes a move only for an error above 0, and the
// panel's level has to suit that kind of question.
void EvaluationPanelsTest::tabsSwitchTheFigures_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<float>("error");
    QTest::addColumn<int>("page");
    QTest::newRow("advice page") << int(TripletEvaluationWindow::AlwaysOn) << 0.0f << int(EvaluationWindow::AdvicePage);
    QTest::newRow("error page") << int(TripletEvaluationWindow::Errors) << 1.0f << int(EvaluationWindow::ErrorPage);
}

void EvaluationPanelsTest::tabsSwitchTheFigures()
{
    QFETCH(int, level);
    QFETCH(float, error);
    QFETCH(int, page);
    Options options;
    setLiveAdvice(options, level);
    TripletEvaluationWindow window(&options);
    HandFixture table(threeHanded());
    // Level 1 is impossible, so tabs 0 to 3 stand for levels 0, 2, 3 and 4. This is what tells a
    // tab index mixed up with a level: tab 2 must give the values of level 3.
    reachVerdict(window, table, Verdict{{1, 0, 1, 2, 1}, 0, 0, error});
    // Retries while the event loop runs, so the page may change a little after the evaluation
    // signal.
    QTRY_COMPARE(window.currentPage(), page);
    const Triplet *triplet = shownPage(&window)->findChild<Triplet *>();
    const QList<QPushButton *> tabs = tabsOf(shownPage(&window));
    // Level 0, the best, is possible as an ordinary raise, so the row starts without the all-in
    // name that tab 2 brings.
    QCOMPARE(row(triplet, Triplet::RaiseRow).move, QStringLiteral("RAISE"));

    // The third tab shows level 3, an all-in.
    tabs.at(2)->click();
    QVERIFY(tabs.at(2)->isChecked());
    QVERIFY(!tabs.at(0)->isChecked());
    QCOMPARE(row(triplet, Triplet::FoldRow).value, QStringLiteral("3.00 EV"));
    QCOMPARE(row(triplet, Triplet::CallRow).value, QStringLiteral("3.50 EV"));
    QCOMPARE(row(triplet, Triplet::RaiseRow).value, QStringLiteral("4.00 EV"));
    QCOMPARE(row(triplet, Triplet::RaiseRow).move, QStringLiteral("All-in"));

    // The last one shows level 4, a raise again.
    window.buttonClicked(3);
    QVERIFY(tabs.at(3)->isChecked());
    const Row fold = row(triplet, Triplet::FoldRow);
    // Level 4 folds with probability 4 / 8.
    QCOMPARE(fold.probability, QStringLiteral("50%"));
    QCOMPARE(fold.bar, 50);
    QCOMPARE(row(triplet, Triplet::RaiseRow).move, QStringLiteral("RAISE"));
}

void EvaluationPanelsTest::errorPageShowsTheMoveMade_data()
{
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<Move>("played");
    // A row of the triplet, not a raise level.
    QTest::addColumn<int>("moveRow");    // of the move made
    QTest::addColumn<QString>("value");  // shown in that row
    QTest::addColumn<int>("checkedTab"); // -1: the level has no tab
    QTest::addColumn<QString>("size");   // of the error
    // The best size is a third of the pot (its raise worth 1); the all-in (level 4) is worth 5
    // and has no tab of its own.
    QTest::newRow("an over-sized shove") << Verdict{{1, 1, 1, 1, 2}, 0, 4, 2.3f} << Move{MoveCode::Raise, units(100)}
                                         << int(Triplet::RaiseRow) << "5.00 EV" << -1 << "Error: 2.3 BB";
    // The raise is valued at its own level: 2 + 1 = 3, where the best level would show 0 + 1 = 1.
    QTest::newRow("a raise of another size") << Verdict{{1, 1, 1, 1, 2}, 0, 2, 0.75f} << Move{MoveCode::Raise, units(6)}
                                             << int(Triplet::RaiseRow) << "3.00 EV" << 2 << "Error: 0.75 BB";
    // A call at level 1 is worth 1 + 0.5.
    QTest::newRow("a call") << Verdict{{1, 1, 1, 1, 2}, 1, 1, 1.5f} << Move{MoveCode::Call, units(2)}
                            << int(Triplet::CallRow) << "1.50 EV" << 1 << "Error: 1.5 BB";
    // A move other than a raise is shown at the best size, the one the verdict line names.
    QTest::newRow("a call, whatever size the answer gives")
        << Verdict{{1, 1, 1, 1, 2}, 1, 3, 1.5f} << Move{MoveCode::Call, units(2)} << int(Triplet::CallRow) << "1.50 EV"
        << 1 << "Error: 1.5 BB";
}

void EvaluationPanelsTest::errorPageShowsTheMoveMade()
{
    // The error page values the move made: a raise at its own size, with how large the error is.
    // Valued at the best size, a shove of 99 big blinds into a pot of 4 showed the best raise's
    // small loss.
    Options options;
    setLiveAdvice(options, TripletEvaluationWindow::Errors);
    TripletEvaluationWindow window(&options);
    HandFixture table(threeHanded());
    QFETCH(Verdict, verdict);
    QFETCH(Move, played);
    // All the rows have an error above 0, so the move is passed on to the panel.
    reachVerdict(window, table, verdict, played);
    QTRY_COMPARE(window.currentPage(), int(EvaluationWindow::ErrorPage));
    QWidget *page = shownPage(&window);
    QFETCH(int, moveRow);
    QFETCH(QString, value);
    QCOMPARE(row(page->findChild<Triplet *>(), moveRow).value, value);
    QFETCH(int, checkedTab);
    const QList<QPushButton *> tabs = tabsOf(page);
    for (int index = 0; index < tabs.size(); ++index) {
        // Levels 0 to 3 are all possible here, so the tab index equals the level. With checkedTab
        // at -1 every tab must be unchecked.
        QCOMPARE(tabs.at(index)->isChecked(), index == checkedTab);
        // The best size stays the green one.
        if (!tabs.at(index)->isHidden())
            QCOMPARE(tabs.at(index)->styleSheet() == QLatin1String("color: #4cbb17;"), index == verdict.best);
    }
    const auto *summary = page->findChild<QLabel *>(QStringLiteral("preEvalTitle"));
    QVERIFY(summary);
    QFETCH(QString, size);
    // The label holds more text than the size of the error, so this looks for the part only.
    QVERIFY2(summary->text().contains(size), qPrintable(summary->text()));
}

// Shows how the rows' names depend on the hand and on the level. With a hand, three rows stay and
// an impossible raise just loses its name; without one, the call row goes, and the raise row too
// if there is no raise.
void EvaluationPanelsTest::tripletRows_data()
{
    QTest::addColumn<QVector<Move>>("moves"); // before the user's turn; none: no hand
    QTest::addColumn<int>("possible");        // of the level shown
    QTest::addColumn<QStringList>("names");   // of the rows shown

    QTest::newRow("facing a raise") << QVector<Move>{{MoveCode::Raise, units(3)}, {MoveCode::Call, units(2.5)}} << 1
                                    << QStringList{"FOLD", "CALL", "RAISE"};
    // Both others have only matched the big blind, so the user has 0 to call and the middle row
    // reads CHECK.
    QTest::newRow("the big blind's option") << QVector<Move>{{MoveCode::Call, units(1)}, {MoveCode::Call, units(0.5)}}
                                            << 1 << QStringList{"FOLD", "CHECK", "RAISE"};
    QTest::newRow("all-in level") << QVector<Move>{{MoveCode::Raise, units(3)}, {MoveCode::Call, units(2.5)}} << 2
                                  << QStringList{"FOLD", "CALL", "All-in"};
    QTest::newRow("impossible level") << QVector<Move>{{MoveCode::Raise, units(3)}, {MoveCode::Call, units(2.5)}} << 0
                                      << QStringList{"FOLD", "CALL", ""};
    QTest::newRow("nobody to act, raise possible") << QVector<Move>{} << 1 << QStringList{"FOLD", "RAISE"};
    QTest::newRow("nobody to act, no raise") << QVector<Move>{} << 0 << QStringList{"FOLD"};
}

void EvaluationPanelsTest::tripletRows()
{
    QFETCH(QVector<Move>, moves);
    QFETCH(int, possible);
    QFETCH(QStringList, names);
    HandFixture table(threeHanded());
    if (!moves.isEmpty()) {
        QVERIFY(table.play(moves));
        // Makes sure the moves lead to the user's turn, since the call row depends on who is to
        // act.
        QCOMPARE(table.hand()->currentPlayer(), table.player(1));
    }
    Triplet triplet;
    // Only level 0, the one shown, takes the row's possible value; the others stay at 1, so
    // reading the wrong level would give the name RAISE.
    triplet.fill(record(Verdict{{possible, 1, 1, 1, 1}}), moves.isEmpty() ? nullptr : table.hand(), 0);
    QStringList shown;
    for (int index = Triplet::FoldRow; index <= Triplet::RaiseRow; ++index) {
        if (rowShown(&triplet, index))
            shown += row(&triplet, index).move;
    }
    QCOMPARE(shown, names);
}

// Follows from the formulas in answer(): level 2 folds 2 / 8 = 25%, calls 25% and raises 75% - 25%
// = 50%, with values 2, 2.5 and 3.
void EvaluationPanelsTest::tripletFigures_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("probabilities");
    QTest::addColumn<QVector<int>>("bars");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("level 0") << 0 << QStringList{"0%", "25%", "75%"} << QVector<int>{0, 25, 75}
                             << QStringList{"0.00 EV", "0.50 EV", "1.00 EV"};
    QTest::newRow("level 2") << 2 << QStringList{"25%", "25%", "50%"} << QVector<int>{25, 25, 50}
                             << QStringList{"2.00 EV", "2.50 EV", "3.00 EV"};
    QTest::newRow("level 4") << 4 << QStringList{"50%", "25%", "25%"} << QVector<int>{50, 25, 25}
                             << QStringList{"4.00 EV", "4.50 EV", "5.00 EV"};
}

void EvaluationPanelsTest::tripletFigures()
{
    QFETCH(int, level);
    QFETCH(QStringList, probabilities);
    QFETCH(QVector<int>, bars);
    QFETCH(QStringList, values);
    Triplet triplet;
    // Filled at level 1, which is none of the levels tested, so the figures must come from
    // showLevel(). Without a hand the call row is hidden, but row() still reads its labels.
    triplet.fill(record(Verdict{}), nullptr, 1);
    triplet.showLevel(level);
    for (int index = Triplet::FoldRow; index <= Triplet::RaiseRow; ++index) {
        const Row shown = row(&triplet, index);
        QCOMPARE(shown.probability, probabilities.at(index));
        QCOMPARE(shown.bar, bars.at(index));
        QCOMPARE(shown.value, values.at(index));
    }
}

void EvaluationPanelsTest::strengthScale_data()
{
    QTest::addColumn<float>("showdown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("textX");
    QTest::addColumn<int>("pinX");
    QTest::newRow("weakest: the value stays inside") << 0.0f << "0" << 0 << 17;
    QTest::newRow("middle") << 1.0f << "1" << 122 << 137;
    QTest::newRow("two digits") << 0.45f << "0.45" << 51 << 71;
    QTest::newRow("strongest: the value stays inside") << 2.0f << "2" << 244 << 258;
}

void EvaluationPanelsTest::strengthScale()
{
    QFETCH(float, showdown);
    QFETCH(QString, text);
    QFETCH(int, textX);
    QFETCH(int, pinX);
    HandStrengthWindow panel{QString()};
    panel.showEvaluation(strength(showdown, {1}, 0, 0, 1));
    QCOMPARE(panel.currentPage(), int(HandStrengthWindow::StrengthPage));
    const QLabel *value = panel.findChild<QLabel *>(QStringLiteral("sdStrengthLbl"));
    QCOMPARE(value->text(), text);
    QCOMPARE(value->x(), textX);
    const QLabel *pin = panel.findChild<QLabel *>(QStringLiteral("sdStrengthProgressPinBg"));
    QCOMPARE(pin->size(), QSize(16, 16));
    QCOMPARE(pin->x(), pinX);
}

void EvaluationPanelsTest::bettingCursors_data()
{
    QTest::addColumn<Possible>("possible");
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("best");
    QTest::addColumn<float>("calldown");
    QTest::addColumn<QStringList>("captions");   // of the columns shown
    QTest::addColumn<int>("greenColumn");        // the best level's; -1: none
    // QPoint() is (0, 0), which no shown cursor uses, so it can stand for a hidden one.
    QTest::addColumn<QPoint>("playerCursor");    // null: hidden
    QTest::addColumn<QPoint>("bestCursor");      // null: hidden
    QTest::addColumn<QVector<QPoint>>("others"); // the other cursors shown

    // Columns at x 97, 143, 189, 235: cursors at x 104, 150, 196, 242; y 180 at the top, 257 at the bottom.
    QTest::newRow("call-down 2: top") << Possible{1, 1} << 0 << 1 << 2.0f << QStringList{"0.33", "0.5"} << 1
                                      << QPoint(104, 180) << QPoint(150, 180) << QVector<QPoint>{};
    // Height falls in a straight line from 180 at 2 to 257 at 0, so a strength of 1 is halfway, at
    // 218.5, expected as 219 in the next row.
    QTest::newRow("call-down 0: bottom") << Possible{1, 1} << 0 << 1 << 0.0f << QStringList{"0.33", "0.5"} << 1
                                         << QPoint(104, 257) << QPoint(150, 257) << QVector<QPoint>{};
    // When both fall on one level the user's cursor takes the place and the best one's is hidden.
    // The remaining columns get the other cursors.
    QTest::newRow("the user's size is the best")
        << Possible{1, 1, 1} << 1 << 1 << 1.0f << QStringList{"0.33", "0.5", "0.75"} << 1 << QPoint(150, 219)
        << QPoint() << QVector<QPoint>{{104, 219}, {196, 219}};
    // Levels 1 and 3 move up into columns 0 and 1, so the user's level 3 is at x 150 and the best
    // level 1 at x 104.
    QTest::newRow("impossible sizes are skipped")
        << Possible{0, 1, 0, 2, 0} << 3 << 1 << 2.0f << QStringList{"0.5", "1"} << 0 << QPoint(150, 180)
        << QPoint(104, 180) << QVector<QPoint>{};
    // Level 4 has no column, so neither the user's nor the best cursor is shown and no caption is
    // green, while all four columns get other cursors.
    QTest::newRow("four columns at most")
        << Possible{1, 1, 1, 1, 1} << 4 << 4 << 2.0f << QStringList{"0.33", "0.5", "0.75", "1"} << -1 << QPoint()
        << QPoint() << QVector<QPoint>{{104, 180}, {150, 180}, {196, 180}, {242, 180}};
}

void EvaluationPanelsTest::bettingCursors()
{
    QFETCH(Possible, possible);
    QFETCH(int, player);
    QFETCH(int, best);
    QFETCH(float, calldown);
    QFETCH(QStringList, captions);
    QFETCH(int, greenColumn);
    QFETCH(QPoint, playerCursor);
    QFETCH(QPoint, bestCursor);
    QFETCH(QVector<QPoint>, others);
    HandStrengthWindow panel{QString()};
    // Every evaluation replaces the columns and cursors of the one before.
    panel.showEvaluation(strength(1, {1, 1, 1, 1, 1}, 3, 0, 1));
    // The record before this filled four columns and showed both the user's and the best cursor,
    // so leftovers would turn up in the checks below.
    panel.showEvaluation(strength(1, possible, player, best, calldown));

    QStringList shown;
    const auto columnCaptions = panel.findChildren<QLabel *>(QStringLiteral("tabLbl"));
    const auto columns = panel.findChildren<QLabel *>(QStringLiteral("betSizeProgressLbl"));
    for (int column = 0; column < HandStrengthWindow::ColumnCount; ++column) {
        // A column's bar and its caption must be shown and hidden together.
        QCOMPARE(columns.at(column)->isHidden(), columnCaptions.at(column)->isHidden());
        if (columnCaptions.at(column)->isHidden())
            continue;
        QCOMPARE(column, shown.size()); // the columns in use come first
        shown += columnCaptions.at(column)->text();
        QCOMPARE(columnCaptions.at(column)->styleSheet(),
                 column == greenColumn ? QStringLiteral("color: #4cbb17;") : QStringLiteral("color: #34373c;"));
    }
    QCOMPARE(shown, captions);

    // Turns a hidden cursor into the null point the data rows use.
    const auto place = [](const QLabel *cursor) { return cursor->isHidden() ? QPoint() : cursor->pos(); };
    QCOMPARE(place(panel.findChild<QLabel *>(QStringLiteral("playerCursor"))), playerCursor);
    QCOMPARE(place(panel.findChild<QLabel *>(QStringLiteral("brivelCursor"))), bestCursor);
    QVector<QPoint> otherPlaces;
    for (const QLabel *cursor : panel.findChildren<QLabel *>(QStringLiteral("otherCursor"))) {
        if (!cursor->isHidden())
            otherPlaces += cursor->pos();
    }
    // The order counts: the cursors must come from left to right, as the data rows list them.
    QCOMPARE(otherPlaces, others);
    QVERIFY(panel.findChild<QLabel *>(QStringLiteral("noBettingStregthLbl"))->isHidden());
}

void EvaluationPanelsTest::noBettingAction()
{
    HandStrengthWindow panel(QStringLiteral("Please complete the scenario setup to get PokerBrivel's advice"));
    QCOMPARE(panel.currentPage(), int(HandStrengthWindow::UnavailablePage));
    // The panel puts its bold title before the text given to the constructor, so both are checked
    // in one piece.
    QVERIFY(panel.findChild<QLabel *>(QStringLiteral("scenarioLbl"))
                ->text()
                .contains(QStringLiteral("<b>No evaluation available</b><br>Please complete")));
    // Shows bet sizes first, so that the next record, which has none, has something to hide.
    panel.showEvaluation(strength(1, {1, 1}, 0, 1, 1));
    panel.showEvaluation(strength(0.5f, {}, 0, 0, 1));
    // The page stays, because the showdown strength is still worth showing without a bet. Only the
    // betting part gives way to its own label.
    QCOMPARE(panel.currentPage(), int(HandStrengthWindow::StrengthPage));
    QVERIFY(!panel.findChild<QLabel *>(QStringLiteral("noBettingStregthLbl"))->isHidden());
    QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("sdStrengthLbl"))->text(), QStringLiteral("0.5"));
    for (const char *name : {"betsize", "vmbLabelt", "vmbLabelc", "vmbLabelb", "tabLbl", "betSizeProgressLbl",
                             "playerCursor", "brivelCursor", "otherCursor"}) {
        for (const QLabel *label : panel.findChildren<QLabel *>(QLatin1String(name)))
            QVERIFY2(label->isHidden(), name);
    }
    // Clearing brings back the page the panel started on.
    panel.clearEvaluation();
    QCOMPARE(panel.currentPage(), int(HandStrengthWindow::UnavailablePage));
}

void EvaluationPanelsTest::helpOpensTheBundledPages()
{
    OpenedUrls browser;
    QWidget screen; // the window the panels sit in
    // The parent owns the panel and is the window in which the help page is looked up, so the
    // panel needs it even though it is never shown.
    auto *panel = new HandStrengthWindow(QString(), &screen);
    const QList<QPushButton *> helpButtons = panel->findChildren<QPushButton *>(QStringLiteral("helpBtn"));
    QCOMPARE(helpButtons.size(), 2); // on the strength page and on the "No evaluation available" page
    for (QPushButton *help : helpButtons) {
        help->click();
        QCOMPARE(takeShownHelpPage(screen), HelpWindow::pageUrl(HelpWindow::HandStrength));
    }
    Options options;
    auto *advice = new TripletEvaluationWindow(&options, &screen);
    advice->help_clicked();
    QCOMPARE(takeShownHelpPage(screen), HelpWindow::pageUrl(HelpWindow::LiveAdvice));
    QVERIFY(browser.urls.isEmpty()); // offline: nothing goes to the browser
}

void EvaluationPanelsTest::helpIconFollowsTheColourScheme_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void EvaluationPanelsTest::helpIconFollowsTheColourScheme()
{
    QFETCH(bool, dark);
    // Must come before globalStyleSheet(), which is expected to follow the option.
    Options().setValue(QStringLiteral("UseDarkMode"), dark ? "1" : "0");
    qApp->setStyleSheet(GuiUtils::globalStyleSheet());
    HandStrengthWindow panel{QString()};
    // Qt applies a style sheet when a widget is polished, normally on its first showing. This
    // panel is not shown, so it has to be asked for.
    panel.ensurePolished();
    const QList<QPushButton *> helps = panel.findChildren<QPushButton *>(QStringLiteral("helpBtn"));
    QVERIFY(!helps.isEmpty());
    for (const QPushButton *help : helps) {
        const double ink = Looks::iconInk(help->icon(), help->iconSize());
        // A negative result would pass the next check in the light scheme, as it is not above 0.5
        // either.
        QVERIFY(ink >= 0);
        // Dark mode needs ink above 0.5, light mode 0.5 or less.
        QCOMPARE(ink > 0.5, dark); // the question mark's
    }
    // Option and style sheet outlive this test, so both go back to light for the ones that follow.
    Options().setValue(QStringLiteral("UseDarkMode"), QStringLiteral("0"));
    qApp->setStyleSheet(QString());
}

void EvaluationPanelsTest::screenshots()
{
    const QString folder = qEnvironmentVariable("BRIVEL_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("set BRIVEL_SCREENSHOTS to a folder to keep pictures of the panels");
    for (const bool dark : {false, true}) {
        Options().setValue(QStringLiteral("UseDarkMode"), dark ? "1" : "0");
        qApp->setStyleSheet(GuiUtils::globalStyleSheet());
        // Shows the panel and waits for its window to be exposed before taking the picture. The
        // scheme goes into the file name, so the second pass does not overwrite the first.
        const auto save = [&](QWidget *panel, const QString &name) {
            panel->show();
            QVERIFY(QTest::qWaitForWindowExposed(panel));
            panel->grab().save(folder + QLatin1Char('/') + name
                               + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")));
        };
        const Verdict verdict{{1, 0, 1, 2, 1}, 2, 0, 1.0f};
        for (const int level : {int(TripletEvaluationWindow::AlwaysOn), int(TripletEvaluationWindow::Errors)}) {
            Options options;
            setLiveAdvice(options, level);
            TripletEvaluationWindow window(&options);
            HandFixture table(threeHanded());
            // The advice level gets an error of 0 so that reachVerdict asks without a move; the
            // error level uses the verdict as it is, with an error of 1.
            reachVerdict(window, table,
                         level == TripletEvaluationWindow::AlwaysOn ? Verdict{verdict.possible, 2, 0, 0} : verdict);
            QTRY_VERIFY(window.currentPage() != EvaluationWindow::WaitingPage);
            save(&window, level == TripletEvaluationWindow::AlwaysOn ? QStringLiteral("advice-page")
                                                                     : QStringLiteral("error-page"));
        }
        HandStrengthWindow panel{QString()};
        // Filled straight from the record; this panel needs no answer from the service.
        panel.showEvaluation(record(verdict));
        save(&panel, QStringLiteral("hand-strength"));
        HandStrengthWindow empty(QStringLiteral("Please complete the scenario setup to get PokerBrivel's advice"));
        save(&empty, QStringLiteral("hand-strength-unavailable"));
    }
    Options().setValue(QStringLiteral("UseDarkMode"), QStringLiteral("0"));
    qApp->setStyleSheet(QString());
}

// Widgets need a QApplication, which this macro creates; the guiless one would not do.
QTEST_MAIN(EvaluationPanelsTest)
#include "tst_evaluation_panels.moc"
