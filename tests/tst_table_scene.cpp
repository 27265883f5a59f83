// The table scene: seat layouts, a scripted hand followed from the blinds to the payout with the
// user's moves clicked on the bet controls, animations on and off, the shown hands' names and the
// winners at a showdown, DEAL between hands, the deck colours, sounds and the viewer's still
// pictures of a hand. Set BRIVEL_SCREENSHOTS to a folder to keep pictures of the table (light and
// dark) at the flop, at an all-in showdown, after its payout and heads-up.
#include "AccountBox.h"
#include "ChipStack.h"
#include "Conversions.h"
#include "DebugLog.h"
#include "GraphicCard.h"
#include "GuiUtils.h"
#include "HandFixture.h"
#include "Looks.h"
#include "MoveSource.h"
#include "Options.h"
#include "PokerButton.h"
#include "PokerButtons.h"
#include "PokerRound.h"
#include "PokerViewerWindow.h"
#include "PokerWindow.h"
#include "ShowDown.h"
#include "SingletonOptions.h"
#include "TableGeometry.h"
#include "TableScene.h"
#include "TableSounds.h"
#include "TipsWidget.h"
#include "Winners.h"

#include <QCheckBox>
#include <QGraphicsTextItem>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Wires a hand to a table as a training session without live advice does.
void connectTable(PokerHand *hand, PokerWindow *table)
{
    table->follow(hand);
    QObject::connect(hand->moveSource(), &MoveSource::moveRequest, table, &PokerWindow::showPlayerButtons);
}

// Plays the computer seats from a script, as the server's answers would.
void scriptComputerMoves(PokerHand *hand, QVector<Move> moves)
{
    // The list lives on the heap because the lambda runs long after this function has returned and
    // has to shorten the same list at every request. Once it is empty, further requests go
    // unanswered and the hand stands still.
    auto *script = new QVector<Move>(std::move(moves));
    QObject::connect(hand->moveSource(), &MoveSource::computerMoveRequest, hand, [hand, script] {
        if (!script->isEmpty())
            hand->moveSource()->takeComputerMove(script->takeFirst());
    });
    // Tied to the hand's end, since the hand is also the context of the connection above and no
    // request can reach the lambda afterwards.
    QObject::connect(hand, &QObject::destroyed, [script] { delete script; });
}

// What the user does at each of his turns, on the bet controls.
using UserTurn = std::function<void(PokerButtons *)>;

// Each request for a user's move takes the next entry, so the turns must be listed in the order in
// which the hand reaches them. When the list has run out, the controls are left waiting, which the
// flop picture relies on to catch the table with the user still to act.
void playUserTurns(PokerHand *hand, PokerWindow *table, QVector<UserTurn> turns)
{
    auto *queue = new QVector<UserTurn>(std::move(turns));
    // The table is the context, so the connection ends with the table even though the queue lives
    // on until the hand is destroyed. Tests declare the fixture before the table, hence the table
    // goes first.
    QObject::connect(hand->moveSource(), &MoveSource::moveRequest, table, [table, queue] {
        if (queue->isEmpty())
            return;
        // Taken off the queue now rather than in the timer, so that the entry belongs to this
        // request. The timer's lambda holds its own copy.
        const UserTurn turn = queue->takeFirst();
        // Clicked a moment later, as a person would, once the table has offered the moves.
        QTimer::singleShot(0, table, [table, turn] { turn(table->betControls()); });
    });
    QObject::connect(hand, &QObject::destroyed, [queue] { delete queue; });
}

// QVERIFY returns from the function it stands in. In this helper a failure marks the test as
// failed and skips the click, but the caller runs on, usually into a timeout of its own.
void click(QPushButton *button)
{
    // Asks isHidden() and not isVisible(), because many tests never show the table: a child of a
    // window that is not shown is not visible, yet it counts as hidden only when it was hidden
    // explicitly.
    QVERIFY(!button->isHidden());
    QTest::mouseClick(button, Qt::LeftButton);
}

// What a pot's chips read: the main pot (-1) or a side pot; empty when no chips lie there. A
// pot split among several players may hold a few thousandths less than was put in (see the
// engine's pots), which the two-decimal text does not show.
QString pots(const PokerWindow &table, int index)
{
    // Side pots are counted from 0 and at() needs the stack to exist, so a check for an unused
    // side pot relies on the table keeping an empty stack at that index.
    const ChipStack *stack = index < 0 ? table.mainPotStack() : table.sidePotStacks().at(index);
    return stack->amount() == 0 ? QString() : stack->amountText();
}

// How many lines the debug log file holds so far.
int logLines(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? file.readAll().count('\n') : -1;
}

// The felt in the middle of the table picture of a colour scheme.
QColor feltColour(bool dark)
{
    TableScene scene;
    QImage image(TableScene::Width, TableScene::Height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene.table(dark)->setVisible(true);
    scene.table(!dark)->setVisible(false);
    scene.render(&painter);
    painter.end();
    return image.pixelColor(TableScene::Width / 2, TableScene::Height / 2);
}

// Lets the checks name a sum as a plain number such as 90.5: it is turned into the engine's whole
// units first and then into text.
QString money(double value)
{
    return Conversions::moneyText(units(value), 1);
}

// Six seats, button A; B small blind, C big blind with 30, D the user.
HandFixture::Table sixSeats()
{
    // In order: the stacks from A to F, the button's seat, the small blind, the big blind, the
    // ante and the user's seat. C's short stack is what creates a side pot: after paying 3 before
    // the flop he has 27 left, and whatever D and F bet beyond that he cannot match.
    return {{units(100), units(100), units(30), units(100), units(100), units(100)}, 0, units(0.5), units(1), 0, 3};
}

// A checks, heads-up: A (the button) completes the small blind and both check to the end.
const QVector<Move> CheckedDown{call(0.5), check(), check(), check(), check(), check(), check(), check()};

// Dealt from B round to A, then the board. Aces (C) beat kings (D) beat queens (F).
const QStringList AllInDeck{"2C", "3D", "AH", "AD", "KH", "KD", "4C", "5D", "QS",
                            "QC", "7C", "8D", "2H", "9S", "JC", "3S", "6H"};

} // namespace

class TableSceneTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void seatLayouts_data();
    void seatLayouts();
    void scriptedHandFromBlindsToPayout_data();
    void scriptedHandFromBlindsToPayout();
    void animationsOffDrawEachStepAtOnce_data();
    void animationsOffDrawEachStepAtOnce();
    void chipStacksSitByTheirSide_data();
    void chipStacksSitByTheirSide();
    void boxStatesFromTheAnimatedValue_data();
    void boxStatesFromTheAnimatedValue();
    void foldedSeatsStayLegible_data();
    void foldedSeatsStayLegible();
    void cardFaces_data();
    void cardFaces();
    void soundsFollowTheSetting_data();
    void soundsFollowTheSetting();
    void soundOutputIsReportedOnlyOnce();
    void autoStartBoxWritesTheSetting();
    void showdownNamesHandsAndWinners_data();
    void showdownNamesHandsAndWinners();
    void dealOfferedBetweenHands_data();
    void dealOfferedBetweenHands();
    void fastFoldPlaysOnAtTheUsersTurn();
    void tipsStayOnTheBottomEdge();
    void viewerShowsAStage();
    void screenshots();

private:
    // A table as a training window holds it, its animations on or off.
    std::unique_ptr<PokerWindow> makeTable(bool animations);

    // Holds the settings written during the run and is deleted together with the test object.
    QTemporaryDir m_home;
};

void TableSceneTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    // A settings path applies only to QSettings objects created afterwards, so it is set before
    // any table or option is touched. The organisation name below becomes part of the location
    // too.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.path());
    QCoreApplication::setOrganizationName(QStringLiteral("PokerBrivelTest"));
    GuiUtils::registerFonts();
}

// Runs before every row of every test, not just once per test function.
void TableSceneTest::init()
{
    // Without this reset, settings would leak from one row into the next. cardFaces, for example,
    // ends with the four-colour deck and dark mode on, while its next row begins by expecting
    // Back_light and the two-colour face. AnimationEnabled is not in the list because makeTable
    // writes it for each table.
    for (const char *key : {"SoundsEnabled", "FourColorDeck", "UseDarkMode", "AutoStartNextHand"})
        Options().setValue(QLatin1String(key), QStringLiteral("0"));
}

// The window is returned without being shown. The caller owns it and should declare it after the
// hand's fixture, so that it is destroyed while the hand still exists.
std::unique_ptr<PokerWindow> TableSceneTest::makeTable(bool animations)
{
    auto table = std::make_unique<PokerWindow>();
    table->options()->setValue(QStringLiteral("AnimationEnabled"), animations ? "1" : "0", true);
    table->init(true);
    table->resize(800, 679);
    return table;
}

// Three seats stand for a size that has no layout: the table then has to report the size and draw
// no boxes.
void TableSceneTest::seatLayouts_data()
{
    QTest::addColumn<int>("seats");
    QTest::newRow("heads-up") << 2;
    QTest::newRow("six") << 6;
    QTest::newRow("ten") << 10;
    QTest::newRow("three: no layout") << 3;
}

void TableSceneTest::seatLayouts()
{
    QFETCH(int, seats);
    HandFixture fixture({QVector<qint64>(seats, units(100)), 1});
    auto table = makeTable(false);
    Coordinates places;
    const QVector<AccountCoordinates *> &layout = places.layout(seats);
    // The expected message has to be registered before the blinds are posted, because that is when
    // the table draws its boxes. Qt Test also fails the test if the message never comes.
    if (layout.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, "drawAccountBoxes: unknown size 3");
    connectTable(fixture.hand(), table.get());
    fixture.hand()->next(); // the blinds

    // With three seats both sizes are 0, so the loop below does not run and the test shows only
    // that the table copes with the signal.
    QCOMPARE(table->accountBoxes().size(), layout.size());
    for (int seat = 0; seat < layout.size(); ++seat) {
        const AccountBox *box = table->accountBoxes().at(seat);
        QCOMPARE(box->pos(), layout.at(seat)->box());
        QCOMPARE(box->name(), fixture.player(seat)->name());
        QCOMPARE(box->holeCard(1)->pos(), QPointF(377, 200)); // waiting at the deck
    }
    // The fixture was given seat 1 as the button, so the dealer button belongs at that seat's
    // place. With an empty layout, at(1) would be out of range.
    if (!layout.isEmpty())
        QCOMPARE(table->dealerButton()->pos(), layout.at(1)->dealer());
}

void TableSceneTest::scriptedHandFromBlindsToPayout_data()
{
    QTest::addColumn<bool>("animations");
    QTest::newRow("animations off") << false;
    QTest::newRow("animations on") << true;
}

// Plays one hand twice, animated and not, and expects the same sums from both. The checks sit in
// handlers of the hand's signals, each raising a flag at its end; the final state is checked once
// the payout has been drawn.
void TableSceneTest::scriptedHandFromBlindsToPayout()
{
    QFETCH(bool, animations);
    HandFixture fixture(sixSeats());
    // The deck gives each player two cards in a row and burns none: B gets 2C 3D, C AH AD, D KH
    // KD, E 4C 5D, F QS QC and A 7C 8D. The flop is then 2H 9S JC, the turn 3S and the river 6H.
    fixture.arrangeDeck(AllInDeck);
    PokerHand *hand = fixture.hand();
    auto table = makeTable(animations);
    connectTable(hand, table.get());
    // Preflop D raises to 3, E folds, F calls, A and B fold, C calls. Flop: C shoves 27, D and F
    // call. Turn: D checks, F bets 20, D calls. River: both check.
    scriptComputerMoves(hand, {fold(), call(3), fold(), fold(), call(2), raiseTo(27), call(27), raiseTo(20), check()});
    // Five turns for D: the raise to 3, the call of 27, the check on the turn, the call of 20 and
    // the check on the river. The call button also plays the checks, which is why four of the
    // entries look alike.
    playUserTurns(hand, table.get(),
                  {[](PokerButtons *b) {
                       b->amountField()->setText(QStringLiteral("3"));
                       click(b->betButton());
                   },
                   [](PokerButtons *b) { click(b->callButton()); }, [](PokerButtons *b) { click(b->callButton()); },
                   [](PokerButtons *b) { click(b->callButton()); }, [](PokerButtons *b) { click(b->callButton()); }});
    const QList<AccountBox *> &boxes = table->accountBoxes();
    auto box = [&](const char *name) { return boxes.at(hand->seatIndexOf(fixture.player(QLatin1String(name)))); };

    // Checks at the moments the table has just drawn.
    bool blindsChecked = false, userTurnChecked = false, flopChecked = false, showdownChecked = false;
    // Connected after connectTable, so the table's own slot has already run. A failed QCOMPARE
    // leaves only the lambda, and the flag then stays false.
    connect(hand, &PokerHand::newHandSignal, this, [&] {
        QCOMPARE(box("B")->betChips()->amount(), units(0.5));
        QCOMPARE(box("C")->betChips()->amount(), units(1));
        QCOMPARE(box("B")->stack(), units(99.5));
        // The pot text already counts the blinds, 0.5 + 1, although the chips still lie in front
        // of B and C.
        QCOMPARE(table->potAmountItem()->toPlainText(), money(1.5));
        blindsChecked = true;
    });
    // Fires at each of D's turns, but the values below hold only at the first one. The click
    // queued by playUserTurns waits for the event loop, so the controls still show the offer here.
    connect(hand->moveSource(), &MoveSource::moveRequest, this, [&] {
        if (userTurnChecked)
            return;
        const AccountBox *user = box("D");
        QVERIFY(user->holeCard(0)->isFaceUp());
        QCOMPARE(user->holeCard(0)->elementId(), QStringLiteral("Kh"));
        QCOMPARE(user->holeCard(1)->elementId(), QStringLiteral("Kd"));
        QCOMPARE(box("F")->holeCard(0)->elementId(), QStringLiteral("Back_light"));
        QVERIFY(box("F")->holeCard(0)->isVisible());
        QCOMPARE(user->state(), int(AccountBox::ToAct));
        // D has put nothing in yet, so calling costs him the whole big blind.
        QCOMPARE(table->betControls()->callButton()->text(), "CALL\n" + money(1));
        userTurnChecked = true;
    });
    connect(hand, &PokerHand::dealFlopCards, this, [&] {
        const QStringList flop{"2h", "9s", "Jc"};
        for (int i = 0; i < 5; ++i) {
            const GraphicCard *card = table->boardCard(i);
            QCOMPARE(card->isVisible(), i < 3);
            // An animated card is already visible at this moment but may still be on its way or
            // face down, so its face and place are compared only without animations.
            if (i < 3 && !animations) {
                QCOMPARE(card->elementId(), flop.at(i));
                QCOMPARE(card->pos(), Coordinates().boardCard(i));
            }
        }
        // The bets of the finished round have to leave the players and lie in the pot before the
        // flop is out.
        for (const char *name : {"A", "B", "C", "D", "E", "F"})
            QCOMPARE(box(name)->betChips()->amount(), qint64(0));
        // D, F and C paid 3 each and B left his small blind: 3 x 3 + 0.5 = 9.5.
        QCOMPARE(pots(*table, -1), money(9.5));
        for (const char *folded : {"A", "B", "E"}) {
            QCOMPARE(box(folded)->state(), int(AccountBox::Out));
            QVERIFY(!box(folded)->holeCard(0)->isVisible());
        }
        flopChecked = true;
    });
    connect(hand, &PokerHand::finalShowDown, this, [&] {
        for (const char *name : {"C", "D", "F"})
            QVERIFY(box(name)->holeCard(1)->isFaceUp());
        // C can win only what was matched up to his 30: the 9.5 from before the flop plus 3 x 27
        // gives 90.5.
        QCOMPARE(pots(*table, -1), money(90.5)); // C's all-in level
        // F's bet of 20 and D's call, 2 x 20, form a pot that C has no share in. The next side pot
        // must stay empty.
        QCOMPARE(pots(*table, 0), money(40));    // D and F on the turn
        QCOMPARE(pots(*table, 1), QString());
        showdownChecked = true;
    });

    // One call is enough: after each step the table carries the hand on through the event loop,
    // which the wait below keeps running.
    hand->next();
    // Both conditions are needed, because the winners are known before an animated payout has
    // finished and the stacks below are compared in their final state.
    QVERIFY(QTest::qWaitFor([&] { return hand->winners() && !table->isAnimating(); }, 30000));
    // Catches a signal that never came as well as a handler that stopped at a failed check.
    QVERIFY(blindsChecked && userTurnChecked && flopChecked && showdownChecked);
    for (int i = 0; i < 5; ++i)
        QVERIFY(table->boardCard(i)->isFaceUp());
    QCOMPARE(table->boardCard(4)->elementId(), QStringLiteral("6h"));
    QCOMPARE(table->boardCard(4)->pos(), Coordinates().boardCard(4));
    QCOMPARE(box("C")->winnings()->amountText(), money(90.5));
    QCOMPARE(box("D")->winnings()->amountText(), money(40));
    QCOMPARE(box("F")->winnings()->amount(), qint64(0));
    QCOMPARE(box("C")->stackText(), money(90.5));
    // D paid 3 + 27 + 20 = 50 of his 100 and wins the side pot of 40, so he ends with 90. F paid
    // the same 50 and wins nothing. C was at 0 and now holds just the main pot.
    QCOMPARE(box("D")->stackText(), money(90));
    QCOMPARE(box("F")->stackText(), money(50));
    QCOMPARE(pots(*table, -1), QString());
    QCOMPARE(pots(*table, 0), QString());
    // The text keeps the total of the hand, 90.5 + 40, after the pots' chips have gone to the
    // winners.
    QCOMPARE(table->potAmountItem()->toPlainText(), money(130.5));
    QVERIFY(table->betControls()->betButton()->isHidden());
    QVERIFY(table->betControls()->callButton()->isHidden());
}

void TableSceneTest::animationsOffDrawEachStepAtOnce_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("animations");
    QTest::newRow("off") << "0" << false;
    QTest::newRow("on") << "1" << true;
    QTest::newRow("off, as Qt writes a boolean") << "false" << false;
    QTest::newRow("on, as Qt writes a boolean") << "true" << true;
}

void TableSceneTest::animationsOffDrawEachStepAtOnce()
{
    QFETCH(QString, stored);
    QFETCH(bool, animations);
    HandFixture fixture(sixSeats());
    PokerHand *hand = fixture.hand();
    hand->next(); // the blinds
    hand->next(); // the hole cards
    auto table = makeTable(animations);
    table->options()->setValue(QStringLiteral("AnimationEnabled"), stored, true);
    table->newHand(hand, false, false);
    QSignalSpy stepped(hand, &PokerHand::activePlayer);
    table->dealHoleCards(hand, true);

    const AccountBox *user = table->accountBoxes().at(3);
    const QPointF seat = user->place()->holeCard(0);
    QCOMPARE(user->holeCard(0)->pos() == seat, !animations);
    QCOMPARE(user->holeCard(0)->isFaceUp(), !animations);
    QCOMPARE(table->isAnimating(), animations);
    QVERIFY(stepped.isEmpty()); // the hand goes on through the event loop, never from inside the table
    QVERIFY(QTest::qWaitFor([&] { return !stepped.isEmpty(); }, 5000));
    QCOMPARE(user->holeCard(0)->pos(), seat);
    QVERIFY(user->holeCard(0)->isFaceUp());
    QVERIFY(!table->accountBoxes().at(4)->holeCard(0)->isFaceUp()); // a computer's cards stay hidden
}

void TableSceneTest::chipStacksSitByTheirSide_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("leftFromPoint"); // in widths: left edge = point - leftFromPoint * width
    QTest::newRow("centred") << int(AccountCoordinates::Centred) << 0.5;
    QTest::newRow("ends at the point") << int(AccountCoordinates::EndsAtPoint) << 1.0;
    QTest::newRow("starts at the point") << int(AccountCoordinates::StartsAtPoint) << 0.0;
}

// A stack's position is its left edge, which has to move as the text grows for the stack to keep
// its side. For a width of 40 at x = 300, the left edge is at 280 when centred, 260 when ending at
// the point and 300 when starting there.
void TableSceneTest::chipStacksSitByTheirSide()
{
    QFETCH(int, side);
    QFETCH(qreal, leftFromPoint);
    const QPointF point(300, 200);
    // The cast gives both entries one type, which the braced list needs. The loop covers the plain
    // stack and the pot's variant with the same checks.
    for (ChipStack *stack : {new ChipStack(point, side), static_cast<ChipStack *>(new PotChipsStack(point, side))}) {
        std::unique_ptr<ChipStack> owner(stack);
        // Widths change with the amount's text; the side keeps holding.
        for (qint64 amount : {units(1), units(12345.5)}) {
            // The added 0.4 stands for a value in the middle of an animation and has to be rounded
            // away.
            stack->setValueAnimation(double(amount) + 0.4); // counting animations round to whole amounts
            QCOMPARE(stack->amount(), amount);
            QCOMPARE(stack->pos().x(), point.x() - leftFromPoint * stack->boundingRect().width());
            QCOMPARE(stack->pos().y(), point.y());
        }
    }
}

// An animated value may stop a hair beside a whole number, so 2.00009 still counts as 2 and
// 2.99995 as 3. A value halfway between states, or a whole number beyond them such as 4, has to
// give 0.
void TableSceneTest::boxStatesFromTheAnimatedValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("state");
    QTest::newRow("close to 2") << 2.00009 << 2;
    QTest::newRow("close to 3 from below") << 2.99995 << 3;
    QTest::newRow("between states") << 1.5 << 0;
    QTest::newRow("beyond the states") << 4.0 << 0;
}

void TableSceneTest::boxStatesFromTheAnimatedValue()
{
    QFETCH(double, value);
    QFETCH(int, state);
    QGraphicsScene scene;
    Coordinates places;
    // A bare scene and one place from the heads-up layout are enough for a box. It is declared
    // last and so destroyed before the scene and the places it was given.
    AccountBox box(&scene, places.layout(2).first());
    box.setStatusAnimation(value);
    QCOMPARE(box.state(), state);
    // Setting the value also sets the look: a player who is out is dimmed to 0.4, and any other
    // state is drawn in full.
    QCOMPARE(box.opacity(), state == AccountBox::Out ? 0.4 : 1.0);
}

void TableSceneTest::foldedSeatsStayLegible_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("onTheFelt"); // or on the page round the table
    QTest::addColumn<bool>("viewer");    // the hand viewer's seat, with its tools button
    for (const bool viewer : {false, true}) {
        const char *table = viewer ? "viewer" : "training";
        QTest::addRow("%s, light, page", table) << false << false << viewer;
        QTest::addRow("%s, light, felt", table) << false << true << viewer;
        QTest::addRow("%s, dark, page", table) << true << false << viewer;
        QTest::addRow("%s, dark, felt", table) << true << true << viewer;
    }
}

void TableSceneTest::foldedSeatsStayLegible()
{
    QFETCH(bool, dark);
    QFETCH(bool, onTheFelt);
    QFETCH(bool, viewer);
    Options().setValue(QStringLiteral("UseDarkMode"), dark ? "1" : "0");
    const QColor under = onTheFelt ? feltColour(dark) : QColor(dark ? "#34373c" : "#eaeaea");
    QGraphicsScene scene;
    Coordinates places;
    const std::unique_ptr<AccountBox> box(viewer ? new ViewerAccountBox(&scene, places.layout(2).first())
                                                 : new AccountBox(&scene, places.layout(2).first()));
    box->setPlayer(QStringLiteral("brivel2"), units(9.8), 1);
    box->setState(AccountBox::Out);
    QImage image(AccountBox::Width, AccountBox::Height, QImage::Format_ARGB32);
    image.fill(under);
    QPainter painter(&image);
    scene.render(&painter, image.rect(), box->sceneBoundingRect());
    painter.end();

    // The darkest and the lightest pixels inside the edge, left of the viewer's tools button:
    // the name and stack against their box.
    const int right = image.width() - (viewer ? 30 : 3);
    double darkest = 1, lightest = 0;
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < right; ++x) {
            const double value = Looks::luminance(image.pixelColor(x, y));
            darkest = std::min(darkest, value);
            lightest = std::max(lightest, value);
        }
    }
    const double contrast = (lightest + 0.05) / (darkest + 0.05);
    QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("contrast %1 on %2").arg(contrast).arg(under.name())));
}

void TableSceneTest::cardFaces_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("twoColours");
    QTest::addColumn<QString>("fourColours");
    QTest::newRow("hearts") << "AH"
                            << "Ah"
                            << "Ah";
    QTest::newRow("spades") << "TS"
                            << "Ts"
                            << "Ts";
    QTest::newRow("diamonds") << "AD"
                              << "Ad"
                              << "Ad4";
    QTest::newRow("clubs") << "KC"
                           << "Kc"
                           << "Kc4";
}

void TableSceneTest::cardFaces()
{
    QFETCH(QString, card);
    QFETCH(QString, twoColours);
    QFETCH(QString, fourColours);
    Card value;
    QVERIFY(value.setFromText(card));
    GraphicCard shown;
    shown.setCard(&value);
    QCOMPARE(shown.elementId(), QStringLiteral("Back_light")); // dealt face down
    shown.showCard();
    QCOMPARE(shown.elementId(), twoColours);
    QVERIFY(!shown.boundingRect().isEmpty()); // the picture has that element
    // The card is already face up and is not shown again: the new deck has to take effect on the
    // element it reports by itself.
    Options().setValue(QStringLiteral("FourColorDeck"), QStringLiteral("1"));
    QCOMPARE(shown.elementId(), fourColours);
    QVERIFY(!shown.boundingRect().isEmpty());
    Options().setValue(QStringLiteral("UseDarkMode"), QStringLiteral("1"));
    shown.hideCard();
    QCOMPARE(shown.elementId(), QStringLiteral("Back_dark"));
    // A card without a value has no face to turn up, so showCard has to leave the back in view,
    // here the dark one set above.
    Card unknown(-1, -1);
    shown.setCard(&unknown);
    shown.showCard();
    QCOMPARE(shown.elementId(), QStringLiteral("Back_dark"));
}

void TableSceneTest::soundsFollowTheSetting_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

// D folds first, then E, F, A and B, and C wins unopposed. The table must play one fold sound for
// the five folds when sounds are on, and none at all when they are off.
void TableSceneTest::soundsFollowTheSetting()
{
    QFETCH(bool, enabled);
    Options().setValue(QStringLiteral("SoundsEnabled"), enabled ? "1" : "0");
    HandFixture fixture(sixSeats());
    PokerHand *hand = fixture.hand();
    auto table = makeTable(false);
    QSignalSpy played(table->sounds(), &TableSounds::played);
    connectTable(hand, table.get());
    scriptComputerMoves(hand, {fold(), fold(), fold(), fold(), fold()});
    hand->next();
    // The click is made here and not through playUserTurns, so the test has to wait until the
    // controls expect a move.
    QVERIFY(QTest::qWaitFor([&] { return table->betControls()->isWaiting(); }, 5000));
    click(table->betControls()->foldButton());
    QVERIFY(QTest::qWaitFor([&] { return hand->winners() && !table->isAnimating(); }, 10000));
    // The spy keeps each signal's arguments; the first one is the sound's number.
    QList<int> sounds;
    for (const QList<QVariant> &sound : played)
        sounds << sound.first().toInt();
    // The user acts first and folds; the others' folds are then played without the table.
    const QList<int> expected{TableSounds::DealCards, TableSounds::UserToAct, TableSounds::Fold};
    QCOMPARE(sounds, enabled ? expected : QList<int>());
}

// Without a sound server each new sound effect tries the output again and warns, at each first
// sound of each table. Whatever the first sound reports is all the log gets.
void TableSceneTest::soundOutputIsReportedOnlyOnce()
{
    Options().setValue(QStringLiteral("SoundsEnabled"), "1");
    const QString path = m_home.filePath(QStringLiteral("sounds.log"));
    QVERIFY(DebugLog::open(path));
    TableSounds first;
    first.play(TableSounds::DealCards);
    QCoreApplication::processEvents();
    const int reported = logLines(path);
    TableSounds second;
    for (TableSounds *sounds : {&first, &second}) {
        for (TableSounds::Sound sound : {TableSounds::DealCards, TableSounds::Fold, TableSounds::CallBetRaise,
                                         TableSounds::Check, TableSounds::UserToAct})
            sounds->play(sound);
    }
    QCoreApplication::processEvents();
    const int atTheEnd = logLines(path);
    DebugLog::close();
    QCOMPARE(atTheEnd, reported);
}

void TableSceneTest::autoStartBoxWritesTheSetting()
{
    auto table = makeTable(false);
    QSignalSpy autoStart(table.get(), &PokerWindow::setAutoStart);
    // Holds because init() stored 0 before the table was made.
    QVERIFY(!table->autoStartBox()->isChecked());
    table->autoStartBox()->setChecked(true);
    QCOMPARE(autoStart.size(), 1);
    // Read through a new QSettings object, which shows that the box stored the value and did not
    // just announce it.
    QCOMPARE(QSettings().value(QStringLiteral("AutoStartNextHand")).toString(), QStringLiteral("1"));
    table->autoStartBox()->setChecked(false);
    // Switching the box off is stored but not announced: the count stays at the one signal from
    // switching it on.
    QCOMPARE(autoStart.size(), 1);
    QCOMPARE(QSettings().value(QStringLiteral("AutoStartNextHand")).toString(), QStringLiteral("0"));
}

void TableSceneTest::showdownNamesHandsAndWinners_data()
{
    QTest::addColumn<QStringList>("deck"); // B's cards, A's, then the board
    QTest::addColumn<QString>("handOfA");
    QTest::addColumn<QString>("handOfB");
    QTest::addColumn<QStringList>("winners");
    QTest::newRow("two pairs beat a pair")
        << QStringList{"KH", "7D", "AS", "AC", "KS", "7C", "3D", "9H", "4S"} << "One pair aces"
        << "Two pairs, kings and sevens" << QStringList{"B"};
    QTest::newRow("a flush beats a straight")
        << QStringList{"AH", "3H", "8D", "9C", "5H", "6H", "7S", "KH", "2C"} << "Straight, five to nine"
        << "Flush, ace high" << QStringList{"B"};
    QTest::newRow("a full house beats three of a kind")
        << QStringList{"9S", "8D", "QC", "QD", "QS", "9H", "9C", "4D", "2S"} << "Full house, queens full of nines"
        << "Three of a kind, nines" << QStringList{"A"};
    QTest::newRow("the board plays: both win")
        << QStringList{"4H", "5S", "2C", "3D", "AS", "KD", "QH", "JC", "TS"} << "Straight, ten to ace"
        << "Straight, ten to ace" << QStringList{"A", "B"};
}

void TableSceneTest::showdownNamesHandsAndWinners()
{
    QFETCH(QStringList, deck);
    QFETCH(QString, handOfA);
    QFETCH(QString, handOfB);
    QFETCH(QStringList, winners);
    HandFixture fixture({{units(100), units(100)}, 0});
    fixture.arrangeDeck(deck);
    PokerHand *hand = fixture.hand();
    auto table = makeTable(false);
    connectTable(hand, table.get());
    scriptComputerMoves(hand, CheckedDown);
    const QList<AccountBox *> &boxes = table->accountBoxes();
    // The names come with the cards turned up; the winners stand out only once they are paid.
    bool shownChecked = false;
    connect(hand, &PokerHand::finalShowDown, this, [&] {
        QCOMPARE(boxes.at(0)->handName(), handOfA);
        QCOMPARE(boxes.at(1)->handName(), handOfB);
        QVERIFY(!boxes.at(0)->isWinner() && !boxes.at(1)->isWinner());
        shownChecked = true;
    });
    hand->next();
    QVERIFY(QTest::qWaitFor([&] { return hand->winners() && !table->isAnimating(); }, 20000));
    QVERIFY(shownChecked);
    QCOMPARE(boxes.at(0)->handName(), handOfA);
    QCOMPARE(boxes.at(1)->handName(), handOfB);
    QCOMPARE(boxes.at(0)->isWinner(), winners.contains("A"));
    QCOMPARE(boxes.at(1)->isWinner(), winners.contains("B"));
    // The tag under the box is part of what the box draws.
    QVERIFY(boxes.at(0)->boundingRect().height() > AccountBox::Height);

    // The next hand starts with plain seats.
    HandFixture next({{units(100), units(100)}, 1});
    connectTable(next.hand(), table.get());
    next.hand()->next();
    for (const AccountBox *box : boxes) {
        QCOMPARE(box->handName(), QString());
        QVERIFY(!box->isWinner());
        QCOMPARE(box->boundingRect(), QRectF(0, 0, AccountBox::Width, AccountBox::Height));
    }
}

void TableSceneTest::dealOfferedBetweenHands_data()
{
    QTest::addColumn<bool>("onTheButton"); // or anywhere on the felt
    QTest::newRow("DEAL") << true;
    QTest::newRow("a click on the table") << false;
}

void TableSceneTest::dealOfferedBetweenHands()
{
    QFETCH(bool, onTheButton);
    auto table = makeTable(false);
    table->show();
    QVERIFY(QTest::qWaitForWindowExposed(table.get()));
    QSignalSpy dealt(table.get(), &PokerWindow::dealRequested);
    QPushButton *deal = table->dealButton();
    // Below the board, where no seat, card or chip lies at a table of two.
    const QPoint felt = table->mapFromScene(QPointF(400, 450));
    auto clickTable = [&] { QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, felt); };

    QVERIFY(deal->isHidden());
    clickTable(); // during a hand a click on the table does nothing
    QCOMPARE(dealt.size(), 0);

    table->offerDeal();
    QVERIFY(!deal->isHidden());
    QCOMPARE(deal->text(), QStringLiteral("DEAL"));
    if (onTheButton)
        click(deal);
    else
        clickTable();
    QCOMPARE(dealt.size(), 1);
    QVERIFY(deal->isHidden());
    clickTable(); // once dealt, the offer is gone
    QCOMPARE(dealt.size(), 1);

    // Turning auto-start on deals by itself and takes the offer back, and so does a new hand.
    table->offerDeal();
    table->autoStartBox()->setChecked(true);
    QVERIFY(deal->isHidden());
    table->offerDeal();
    HandFixture fixture({{units(100), units(100)}, 0});
    connectTable(fixture.hand(), table.get());
    fixture.hand()->next();
    QVERIFY(deal->isHidden());
    QCOMPARE(dealt.size(), 1);
}

void TableSceneTest::fastFoldPlaysOnAtTheUsersTurn()
{
    HandFixture::Table seats = sixSeats();
    seats.userSeat = 5; // F, who acts after D and E
    HandFixture fixture(seats);
    PokerHand *hand = fixture.hand();
    auto table = makeTable(false);
    table->options()->setValue(QStringLiteral("AutoStartNextHand"), QStringLiteral("1"), true);
    connectTable(hand, table.get());
    // D and E call; after F's fold everyone checks down.
    scriptComputerMoves(hand,
                        QVector<Move>{call(1), call(1), call(1), call(0.5), check()} + QVector<Move>(15, check()));
    QSignalSpy asked(hand->moveSource(), &MoveSource::moveRequest);
    QPushButton *fastFold = table->betControls()->fastFoldButton();
    hand->next();
    QVERIFY(QTest::qWaitFor([&] { return !fastFold->isHidden(); }, 10000));
    click(fastFold);
    QVERIFY(QTest::qWaitFor([&] { return hand->winners() != nullptr; }, 20000));
    QVERIFY(asked.isEmpty()); // the user was never asked
    QCOMPARE(fixture.player(5)->status(), PlayerStatus::Folded);
}

void TableSceneTest::tipsStayOnTheBottomEdge()
{
    auto table = makeTable(false);
    // The tips' place is compared in window coordinates, so this test shows the window for its
    // layout to take effect.
    table->show();
    TipsWidget *tips = table->tips();
    const int closed = tips->height();
    tips->showTipText(QStringLiteral("A value bet: worse hands call."));
    // The new text may have opened the panel already, and another click would close it.
    if (!tips->isPanelShown())
        tips->tipButtonClicked();
    // Ends as soon as the panel has grown at all, so the bottom edge is also checked while it may
    // still be opening.
    QVERIFY(QTest::qWaitFor([&] { return tips->height() > closed; }, 2000));
    // QRect::bottom() is the last row inside the rectangle: in a window 679 high, that is 678.
    QCOMPARE(tips->geometry().bottom(), table->height() - 1);
    table->continueHand(0); // the hand goes on and the tip folds away
    QVERIFY(QTest::qWaitFor([&] { return tips->height() == closed; }, 2000));
    QCOMPARE(tips->geometry().bottom(), table->height() - 1);
}

// Here the script holds the user's moves as well, since no table is there to click on. The hand is
// played to its end first, and the viewer then draws any earlier stage of it from the record.
void TableSceneTest::viewerShowsAStage()
{
    HandFixture fixture(sixSeats());
    fixture.arrangeDeck(AllInDeck);
    QVERIFY(fixture.play({raiseTo(3), fold(), call(3), fold(), fold(), call(2), raiseTo(27), call(27), call(27),
                          check(), raiseTo(20), call(20), check(), check()}));
    QVERIFY(fixture.playToEnd());
    PokerHand *hand = fixture.hand();
    PokerViewerWindow viewer;
    viewer.init();

    // Just before D's call on the flop: the flop is out, C's shove is in front of him.
    hand->setViewStage(Position{Position::BeforeMove, 1, hand->flop()});
    viewer.showHandState(hand);
    const QList<AccountBox *> &boxes = viewer.accountBoxes();
    for (int i = 0; i < 5; ++i)
        QCOMPARE(viewer.boardCard(i)->isVisible() && viewer.boardCard(i)->isFaceUp(), i < 3);
    QCOMPARE(boxes.at(2)->betChips()->amount(), units(27));
    // 30 less the 3 from before the flop and the 27 just pushed in.
    QCOMPARE(boxes.at(2)->stack(), qint64(0));
    QCOMPARE(boxes.at(4)->state(), int(AccountBox::Out)); // E folded before the flop
    QCOMPARE(boxes.at(5)->state(), int(AccountBox::Waiting));
    QCOMPARE(pots(viewer, -1), money(9.5)); // the preflop pot; the shove is not in it yet
    // The scenario button is available before a move and, as checked below, not at the payout.
    QVERIFY(viewer.scenarioButton()->isEnabled());
    QCOMPARE(boxes.at(3)->holeCard(0)->elementId(), QStringLiteral("Kh"));

    // The payout: the whole board, no pots left on the table.
    hand->setViewStage(Position{Position::AtPayout, -1, nullptr});
    viewer.showHandState(hand);
    QVERIFY(viewer.boardCard(4)->isFaceUp());
    QCOMPARE(pots(viewer, -1), QString());
    QVERIFY(!viewer.scenarioButton()->isEnabled());
    // Puts the hand back to the default stage after the viewer has drawn it.
    hand->setViewStage(Position{});
}

void TableSceneTest::screenshots()
{
    const QString folder = qEnvironmentVariable("BRIVEL_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("set BRIVEL_SCREENSHOTS to a folder to keep pictures of the table");
    for (const bool dark : {false, true}) {
        Options().setValue(QStringLiteral("UseDarkMode"), dark ? "1" : "0");
        const QString colour = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        {
            // Six-handed at the flop, the user to act.
            HandFixture fixture(sixSeats());
            fixture.arrangeDeck(AllInDeck);
            auto table = makeTable(false);
            connectTable(fixture.hand(), table.get());
            scriptComputerMoves(fixture.hand(), {fold(), call(3), fold(), fold(), call(2), raiseTo(6)});
            playUserTurns(fixture.hand(), table.get(), {[](PokerButtons *b) {
                              b->amountField()->setText(QStringLiteral("3"));
                              click(b->betButton());
                          }});
            table->show();
            fixture.hand()->next();
            QVERIFY(
                QTest::qWaitFor([&] { return table->betControls()->isWaiting() && fixture.hand()->flop(); }, 20000));
            QTest::qWait(100);
            table->grab().save(folder + "/table-flop" + colour + ".png");
        }
        {
            // An all-in showdown with a side pot, just before the payout.
            HandFixture fixture(sixSeats());
            fixture.arrangeDeck(AllInDeck);
            auto table = makeTable(false);
            connectTable(fixture.hand(), table.get());
            scriptComputerMoves(fixture.hand(),
                                {fold(), call(3), fold(), fold(), call(2), raiseTo(27), call(27), raiseTo(70)});
            playUserTurns(fixture.hand(), table.get(),
                          {[](PokerButtons *b) {
                               b->amountField()->setText(QStringLiteral("3"));
                               click(b->betButton());
                           },
                           [](PokerButtons *b) { click(b->callButton()); },
                           [](PokerButtons *b) { click(b->callButton()); },
                           [](PokerButtons *b) { click(b->callButton()); }});
            bool shown = false;
            connect(fixture.hand(), &PokerHand::finalShowDown, table.get(), [&] { shown = true; });
            table->show();
            fixture.hand()->next();
            QVERIFY(QTest::qWaitFor([&] { return shown; }, 20000));
            table->grab().save(folder + "/table-showdown" + colour + ".png");

            // After the payout, the winners marked, DEAL offered as without auto-start.
            QVERIFY(QTest::qWaitFor([&] { return fixture.hand()->winners() && !table->isAnimating(); }, 20000));
            table->offerDeal();
            QTest::qWait(50);
            table->grab().save(folder + "/table-result" + colour + ".png");
        }
        {
            // Four hands shown, the winner at a top seat whose winnings lie under his box.
            HandFixture fixture(sixSeats());
            fixture.arrangeDeck(
                {"2C", "3D", "4H", "4D", "KH", "KD", "5C", "6D", "QS", "QC", "AH", "AD", "7C", "8D", "2H", "9S", "JC"});
            auto table = makeTable(false);
            connectTable(fixture.hand(), table.get());
            // E folds, F and A call, B folds, C checks; then everyone checks to the end.
            scriptComputerMoves(fixture.hand(),
                                QVector<Move>{fold(), call(1), call(1), fold(), check()} + QVector<Move>(9, check()));
            playUserTurns(fixture.hand(), table.get(),
                          QVector<UserTurn>(4, [](PokerButtons *b) { click(b->callButton()); }));
            table->show();
            fixture.hand()->next();
            QVERIFY(QTest::qWaitFor([&] { return fixture.hand()->winners() && !table->isAnimating(); }, 20000));
            QTest::qWait(50);
            table->grab().save(folder + "/table-result-top-seat" + colour + ".png");
        }
        {
            // The hand viewer just before the user's call on the flop.
            HandFixture fixture(sixSeats());
            fixture.arrangeDeck(AllInDeck);
            QVERIFY(fixture.play({raiseTo(3), fold(), call(3), fold(), fold(), call(2), raiseTo(27), call(27), call(27),
                                  check(), check(), check(), check()}));
            QVERIFY(fixture.playToEnd());
            PokerViewerWindow viewer;
            viewer.init();
            viewer.resize(800, 679);
            viewer.show();
            fixture.hand()->setViewStage(Position{Position::BeforeMove, 1, fixture.hand()->flop()});
            viewer.showHandState(fixture.hand());
            QTest::qWait(50);
            viewer.grab().save(folder + "/viewer-flop" + colour + ".png");
        }
        {
            // Heads-up, the user to act before the flop.
            HandFixture fixture({{units(100), units(100)}, 0, units(0.5), units(1), 0, 1});
            fixture.arrangeDeck(AllInDeck);
            auto table = makeTable(false);
            connectTable(fixture.hand(), table.get());
            scriptComputerMoves(fixture.hand(), {raiseTo(3)});
            table->show();
            fixture.hand()->next();
            QVERIFY(QTest::qWaitFor([&] { return table->betControls()->isWaiting(); }, 20000));
            table->grab().save(folder + "/table-heads-up" + colour + ".png");
        }
    }
}

// Widgets need the full QApplication that this macro creates. The include below it brings in the
// generated code for the Q_OBJECT class, which is declared in a source file and not in a header.
QTEST_MAIN(TableSceneTest)
#include "tst_table_scene.moc"
