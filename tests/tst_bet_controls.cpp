// The bet controls of a training table: the moves offered for the position, the bet-size
// buttons, the slider and the amount field, the amounts sent, and the fast-fold button.
#include "Conversions.h"
#include "HandFixture.h"
#include "MoveSource.h"
#include "PokerButton.h"
#include "PokerButtons.h"
#include "PokerRound.h"

#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Expected captions go through the same converter as the raw amounts checked further down. Amounts
// are integers with 1000 to one unit, so money(9.5) formats 9500.
QString money(double value)
{
    return Conversions::moneyText(units(value), 1);
}

// Stakes of a table whose button is seat 0, the user's seat, and the moves before his turn.
struct Spot
{
    QVector<qint64> stakes;
    int userSeat;
    // Played in order by HandFixture before the buttons get their offer. An empty list leaves the
    // user first to act after the blinds.
    QVector<Move> before;
};

// Three players at 100 big blinds; the user on the button opens.
Spot openingOnTheButton()
{
    return {{units(100), units(100), units(100)}, 0, {}};
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, after Spot is complete
// and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Spot)

class BetControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void offeredMoves_data();
    void offeredMoves();
    void extraButtons_data();
    void extraButtons();
    void sliderSnapsToBigBlinds_data();
    void sliderSnapsToBigBlinds();
    void typedAmountsMoveTheSlider_data();
    void typedAmountsMoveTheSlider();
    void betAmountsAreClamped_data();
    void betAmountsAreClamped();
    void eachOfferTakesOneMove();
    void fastFoldButton_data();
    void fastFoldButton();

private:
    // A member rather than a local, so the directory outlives every test function; it is removed
    // when the test object is destroyed.
    QTemporaryDir m_home;
};

void BetControlsTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Where native settings are kept in files, this sends them to the temporary directory. It has
    // to run before the first QSettings object is built, since existing objects keep their path.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.path());
    QCoreApplication::setOrganizationName(QStringLiteral("PokerBrivelTest"));
    // QSignalSpy can store only argument types the meta-type system knows, so the pointer type is
    // registered before any spy exists.
    qRegisterMetaType<QPushButton *>();
}

void BetControlsTest::init()
{
    // Runs before each data row. Without it the codes stored by the first extraButtons row would
    // still be there for the row that expects the defaults.
    QSettings().remove(QStringLiteral("ExtraButtons"));
}

void BetControlsTest::offeredMoves_data()
{
    QTest::addColumn<Spot>("spot");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("bet");  // empty: no bet button
    QTest::addColumn<bool>("amounts"); // slider, amount field and bet-size buttons

    // The two captions count differently: CALL shows what is still to be paid, RAISE the total to
    // raise to. In the next row the small blind has already posted 0.5 of its 10, so its call
    // reads 9.5.
    QTest::newRow("open before the flop")
        << openingOnTheButton() << "CALL\n" + money(1) << "RAISE\n" + money(2) << true;
    // The button shoves 100; the user in the small blind has 10 in all.
    QTest::newRow("an all-in that covers the user") << Spot{{units(100), units(10), units(100)}, 1, {raiseTo(100)}}
                                                    << "ALL-IN\n" + money(9.5) << QString() << false;
    // 1.8 in all facing the big blind: a raise can only be all-in.
    QTest::newRow("only an all-in raise")
        << Spot{{units(1.8), units(100), units(100)}, 0, {}} << "CALL\n" + money(1) << "ALL-IN\n" + money(1.8) << false;
    // Seat 0 calls 1, the small blind adds 0.5 to complete, and the big blind checks. The small
    // blind then checks the flop, which leaves seat 2 to act. With nothing to match, the captions
    // are CHECK and BET, and the smallest bet is one big blind.
    QTest::newRow("checked to on the flop")
        << Spot{{units(100), units(100), units(100)}, 2, {call(1), call(0.5), check(), check()}}
        << QStringLiteral("CHECK") << "BET\n" + money(1) << true;
}

void BetControlsTest::offeredMoves()
{
    QFETCH(Spot, spot);
    QFETCH(QString, call);
    QFETCH(QString, bet);
    QFETCH(bool, amounts);
    HandFixture table({spot.stakes, 0, units(0.5), units(1), 0, spot.userSeat});
    // A failed QVERIFY leaves the function, so the buttons are never offered a position other than
    // the one the row describes.
    QVERIFY(table.play(spot.before));
    PokerButtons buttons;
    buttons.offerMoves(table.hand());

    QVERIFY(buttons.isWaiting());
    // isHidden() answers for the button itself. isVisible() would also depend on every enclosing
    // widget being shown.
    QVERIFY(!buttons.foldButton()->isHidden());
    QCOMPARE(buttons.foldButton()->text(), QStringLiteral("FOLD"));
    QVERIFY(!buttons.callButton()->isHidden());
    QCOMPARE(buttons.callButton()->text(), call);
    QCOMPARE(!buttons.betButton()->isHidden(), !bet.isEmpty());
    if (!bet.isEmpty())
        QCOMPARE(buttons.betButton()->text(), bet);
    // The slider, the field and the four size buttons appear or disappear together. In the rows
    // with false there is no range of sizes to choose from: either no raise at all, or only the
    // all-in.
    QCOMPARE(!buttons.slider()->isHidden(), amounts);
    QCOMPARE(!buttons.amountField()->isHidden(), amounts);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(!buttons.extraButton(i)->isHidden(), amounts);
    QVERIFY(buttons.fastFoldButton()->isHidden());
    if (amounts) {
        // The slider works in int and the limits are qint64; QCOMPARE needs the same type on both
        // sides, hence the casts.
        QCOMPARE(qint64(buttons.slider()->minimum()), buttons.minimum());
        QCOMPARE(qint64(buttons.slider()->maximum()), buttons.maximum());
        QCOMPARE(buttons.slider()->value(), buttons.slider()->minimum());
        QCOMPARE(buttons.amountField()->text(), Conversions::amountText(buttons.minimum(), true));
    }
}

// Each amount is the call plus the fraction of the pot after calling: 1/4 gives 1 + 0.625 = 1.625,
// 1/2 gives 2.25 and the full pot 3.5. A third gives 1.8333, kept as 1833. Sizes below the minimum
// raise of 2 are still computed, but their buttons are disabled.
void BetControlsTest::extraButtons_data()
{
    // An empty string means that nothing is stored, so the built-in choice of four buttons
    // applies.
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QVector<qint64>>("amounts");
    QTest::addColumn<QVector<bool>>("enabled");
    // Opening on the button: pot 1.5 + call 1 = 2.5; the minimum raise is to 2, the stack 100.
    QTest::newRow("fifth, quarter, third, all-in")
        << "2,3,4,10" << QStringList{"1/5 POT", "1/4 POT", "1/3 POT", "ALL-IN"}
        << QVector<qint64>{units(1.5), units(1.625), 1833, units(100)} << QVector<bool>{false, false, false, true};
    QTest::newRow("the defaults") << QString() << QStringList{"1/4 POT", "1/2 POT", "POT", "ALL-IN"}
                                  << QVector<qint64>{units(1.625), units(2.25), units(3.5), units(100)}
                                  << QVector<bool>{false, true, true, true};
}

void BetControlsTest::extraButtons()
{
    QFETCH(QString, codes);
    QFETCH(QStringList, labels);
    QFETCH(QVector<qint64>, amounts);
    QFETCH(QVector<bool>, enabled);
    // Stored before the buttons are built, so the codes are in place by the time the offer is
    // made.
    if (!codes.isEmpty())
        QSettings().setValue(QStringLiteral("ExtraButtons"), codes);
    const Spot spot = openingOnTheButton();
    HandFixture table({spot.stakes, 0, units(0.5), units(1), 0, spot.userSeat});
    QVERIFY(table.play({}));
    PokerButtons buttons;
    buttons.offerMoves(table.hand());
    // Attached after the offer, so signals sent while the controls are being set up do not count
    // and the single one expected below comes from the click.
    QSignalSpy sizes(&buttons, &PokerButtons::betSizeChanged);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(buttons.extraButton(i)->text(), labels.at(i));
        QCOMPARE(buttons.extraAmount(i), amounts.at(i));
        QCOMPARE(buttons.extraButton(i)->isEnabled(), enabled.at(i));
    }
    // A bet-size button only prepares the amount: the slider and the bet button show it.
    const int last = 3;
    // The last button is ALL-IN in both rows and the only one sure to be enabled with the same
    // amount; a disabled button would not react to the click.
    QTest::mouseClick(buttons.extraButton(last), Qt::LeftButton);
    QCOMPARE(sizes.size(), 1);
    QCOMPARE(qint64(buttons.slider()->value()), amounts.at(last));
    QCOMPARE(buttons.betButton()->text(), "ALL-IN\n" + money(100));
    QVERIFY(buttons.isWaiting());
}

// Dragged values round down to a whole big blind, not to the nearest: 3700 becomes 3000. Rounding
// 99999 up would turn a large raise into an all-in, so the stack is reached only at the very end
// of the slider.
void BetControlsTest::sliderSnapsToBigBlinds_data()
{
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("shown");
    QTest::newRow("between two big blinds") << 3700 << 3000;
    QTest::newRow("just above the minimum") << 2500 << 2000;
    QTest::newRow("just below the stack") << 99999 << 99000;
    QTest::newRow("the minimum") << 2000 << 2000;
    QTest::newRow("the whole stack") << 100000 << 100000;
}

void BetControlsTest::sliderSnapsToBigBlinds()
{
    QFETCH(int, dragged);
    QFETCH(int, shown);
    const Spot spot = openingOnTheButton();
    HandFixture table({spot.stakes, 0, units(0.5), units(1), 0, spot.userSeat});
    QVERIFY(table.play({}));
    PokerButtons buttons;
    buttons.offerMoves(table.hand());
    // The slot gets the raw position directly. The slider, the field and the bet button must then
    // all agree on the snapped value.
    buttons.sliderMoved(dragged);
    QCOMPARE(buttons.slider()->value(), shown);
    QCOMPARE(buttons.amountField()->text(), Conversions::amountText(shown, true));
    QCOMPARE(buttons.betButton()->amountLine(), Conversions::moneyText(shown, 1));
    QCOMPARE(buttons.betButton()->title(), QString(shown == 100000 ? "ALL-IN" : "RAISE"));
}

void BetControlsTest::typedAmountsMoveTheSlider_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("slider");
    QTest::newRow("a fraction") << "12.5" << 12500;
    QTest::newRow("above the stack") << "1000" << 100000;
    QTest::newRow("below the minimum") << "1" << 2000;
    QTest::newRow("nothing") << "" << 2000;
}

void BetControlsTest::typedAmountsMoveTheSlider()
{
    QFETCH(QString, typed);
    QFETCH(int, slider);
    const Spot spot = openingOnTheButton();
    HandFixture table({spot.stakes, 0, units(0.5), units(1), 0, spot.userSeat});
    QVERIFY(table.play({}));
    PokerButtons buttons;
    buttons.offerMoves(table.hand());
    // setText() does not emit textEdited(), so the slot is called by hand afterwards, in the order
    // a key press would cause.
    buttons.amountField()->setText(typed);
    buttons.textEdited(typed);
    QCOMPARE(buttons.slider()->value(), slider);
    // Correcting the field at once would get in the way of typing: 12.5 starts with "1", which is
    // below the minimum of 2. Only the slider and the bet button show the clamped amount.
    QCOMPARE(buttons.amountField()->text(), typed); // left as typed
    QCOMPARE(buttons.betButton()->amountLine(), Conversions::moneyText(slider, 1));
}

void BetControlsTest::betAmountsAreClamped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("sent");
    // 3.455 is 3455, and a cent is 10, so the half cent goes up to 3460. The cast matters because
    // a plain literal is an int and would not match the qint64 column.
    QTest::newRow("whole cents, rounded half up") << "3.455" << qint64(3460);
    QTest::newRow("below the minimum") << "0" << units(2);
    QTest::newRow("empty") << "" << units(2);
    QTest::newRow("above the stack") << "500" << units(100);
}

void BetControlsTest::betAmountsAreClamped()
{
    QFETCH(QString, typed);
    QFETCH(qint64, sent);
    const Spot spot = openingOnTheButton();
    HandFixture table({spot.stakes, 0, units(0.5), units(1), 0, spot.userSeat});
    QVERIFY(table.play({}));
    PokerButtons buttons;
    buttons.offerMoves(table.hand());
    QSignalSpy moves(&buttons, &PokerButtons::newMove);
    // textEdited() is not called here: the text goes straight to the click, and the amount must
    // still leave rounded and within the limits.
    buttons.amountField()->setText(typed);
    QTest::mouseClick(buttons.betButton(), Qt::LeftButton);
    QCOMPARE(moves.size(), 1);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(moves.first().first().value<Move>(), (Move{MoveCode::Raise, sent}));
    QVERIFY(buttons.betButton()->isHidden());
}

// An offer is used up by the first move, and only a new offerMoves() accepts another. The later
// slots are called directly, as a mouse click could not reach them through hidden buttons.
void BetControlsTest::eachOfferTakesOneMove()
{
    const Spot spot = openingOnTheButton();
    HandFixture table({spot.stakes, 0, units(0.5), units(1), 0, spot.userSeat});
    QVERIFY(table.play({}));
    PokerButtons buttons;
    QSignalSpy moves(&buttons, &PokerButtons::newMove);
    QSignalSpy folds(&buttons, &PokerButtons::foldMousePressEvent);
    buttons.offerMoves(table.hand());
    QTest::mouseClick(buttons.callButton(), Qt::LeftButton);
    // A late click on a hidden button, or on any button, is not a second move.
    buttons.clickedFold();
    buttons.clickedBet();
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves.first().first().value<Move>(), (Move{MoveCode::Call, units(1)}));
    QVERIFY(folds.isEmpty());

    // Nothing connects newMove to the hand here, so the position is unchanged and can be offered
    // again. The spies keep counting across both offers, hence two moves in all.
    buttons.offerMoves(table.hand());
    QTest::mouseClick(buttons.foldButton(), Qt::LeftButton);
    QCOMPARE(moves.size(), 2);
    QCOMPARE(moves.last().first().value<Move>(), (Move{MoveCode::Fold, 0}));
    // A fold sends two signals: the move itself, with amount 0, and this separate one.
    QCOMPARE(folds.size(), 1);
}

// The first row meets every condition for the button; each later row changes just one column and
// so shows that this condition alone hides it.
void BetControlsTest::fastFoldButton_data()
{
    QTest::addColumn<int>("userSeat");
    QTest::addColumn<bool>("autoStart");
    QTest::addColumn<bool>("alreadyAsked");
    QTest::addColumn<bool>("shown");
    // Three-handed, button seat 0 to act first: the small blind (seat 1) faces half a blind.
    QTest::newRow("facing a bet, others to act") << 1 << true << false << true;
    QTest::newRow("auto-start off") << 1 << false << false << false;
    QTest::newRow("asked already") << 1 << true << true << false;
    // The big blind has already matched the highest bet, so it could check for free.
    QTest::newRow("nothing to call (big blind)") << 2 << true << false << false;
    QTest::newRow("the user's own turn") << 0 << true << false << false;
}

void BetControlsTest::fastFoldButton()
{
    QFETCH(int, userSeat);
    QFETCH(bool, autoStart);
    QFETCH(bool, alreadyAsked);
    QFETCH(bool, shown);
    const Spot spot = openingOnTheButton();
    HandFixture table({spot.stakes, 0, units(0.5), units(1), 0, userSeat});
    // The predicate may run before the pre-flop round exists, so the pointer is tested before its
    // actions are read.
    QVERIFY(
        table.stepUntil([&] { return table.hand()->preflop() && !table.hand()->preflop()->dealActions().isEmpty(); }));
    // The request has to be on the hand's move source before updateFastFold() runs, as that call
    // decides whether the button shows.
    if (alreadyAsked)
        table.hand()->moveSource()->setFastFold();
    PokerButtons buttons;
    QSignalSpy asked(&buttons, &PokerButtons::setFastFold);
    buttons.updateFastFold(table.hand(), autoStart);
    QCOMPARE(!buttons.fastFoldButton()->isHidden(), shown);
    if (shown) {
        QTest::mouseClick(buttons.fastFoldButton(), Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        // One request is enough: the click itself hides the button, without waiting for another
        // update.
        QVERIFY(buttons.fastFoldButton()->isHidden());
    }
}

// Widgets need an application object, which this macro creates. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(BetControlsTest)
#include "tst_bet_controls.moc"
