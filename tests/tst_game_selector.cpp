// The game selector: the pages, the options read from and written to the settings, the custom
// game's seat picker and open-raise rule, the ante choices that follow the blinds, and the
// range label.
#include "GameSelector.h"
#include "HelpShown.h"
#include "Options.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

// init() empties the settings before a test builds its selector, so what a test stores first is
// what that selector starts from, and one test's choices cannot reach the next.
class GameSelectorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void freshInstallation();
    void gameButtonsOpenTheirPages();
    void seatPicker_data();
    void seatPicker();
    void blindsResetTheAnte();
    void rangeLabel_data();
    void rangeLabel();
    void damagedPlayersSettingShowsTwo();
    void typedPlayers_data();
    void typedPlayers();
    void helpButtonsOpenTheTrainingPage();

private:
    // The settings file lives in here, so the folder has to last as long as the test object. It is
    // deleted together with it.
    QTemporaryDir m_home;
};

void GameSelectorTest::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip the test functions, so none of them runs
    // without a folder for its settings.
    QVERIFY(m_home.isValid());
    // Has to come before the first QSettings is built, because setPath() does not move objects
    // that already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.path());
    // A default-constructed QSettings finds its place by the organization name. A name of the
    // tests' own keeps init()'s clear() away from a player's real settings.
    QCoreApplication::setOrganizationName(QStringLiteral("PokerBrivelTest"));
}

void GameSelectorTest::init()
{
    // Qt Test calls init() before each data row too, not just once for a test function.
    QSettings().clear();
}

void GameSelectorTest::freshInstallation()
{
    GameSelector selector;
    QCOMPARE(selector.currentPage(), int(GameSelector::ChoicePage));
    // Index 1 is the cash game: the accessors take the game mode, 0 for the freezeout, 1 for the
    // cash game and 2 for the custom game.
    QCOMPARE(selector.playersBox(1)->value(), 2);
    QCOMPARE(selector.blindsBox(1)->currentIndex(), 0);
    QCOMPARE(selector.buyInBox(1)->currentText(), QStringLiteral("50 BB"));
    QCOMPARE(selector.thresholdBox()->currentText(), QStringLiteral("70%"));
    QCOMPARE(selector.anteBox(1)->currentIndex(), 0);
}

void GameSelectorTest::gameButtonsOpenTheirPages()
{
    GameSelector selector;
    // The game pages follow the modes one step on: mode 0 opens page 1, mode 2 opens page 3.
    for (int mode = 0; mode < 3; ++mode) {
        QTest::mouseClick(selector.gameButton(mode), Qt::LeftButton);
        QCOMPARE(selector.gameMode(), mode);
        QCOMPARE(selector.currentPage(), mode + 1);
        selector.backClicked();
        QCOMPARE(selector.currentPage(), int(GameSelector::ChoicePage));
    }
}

void GameSelectorTest::seatPicker_data()
{
    QTest::addColumn<int>("players");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("bigBlindSeat");
    // With two players the dealer posts the small blind, so one label carries both roles, the big
    // blind moves up to seat 1 and the third label stays empty.
    QTest::newRow("heads-up") << 2 << QStringList{"D+SB", "BB", ""} << 1;
    QTest::newRow("six") << 6 << QStringList{"D", "SB", "BB"} << 2;
}

void GameSelectorTest::seatPicker()
{
    QFETCH(int, players);
    QFETCH(QStringList, labels);
    QFETCH(int, bigBlindSeat);
    GameSelector selector;
    selector.playersBox(2)->setValue(players);
    // The selector is never shown here, so isVisible() would be false for the seats in use as
    // well. isHidden() tells just whether a button was hidden on purpose: with six players, seats
    // 0 to 5 are not and 6 to 9 are.
    for (int seat = 0; seat < 10; ++seat)
        QCOMPARE(!selector.seats()->button(seat)->isHidden(), seat < players);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(selector.seatLabel(i)->text(), labels.at(i));
    QCOMPARE(selector.seats()->checkedId(), 0);
    // Every seat but the big blind's may train open raises.
    selector.openRaiseBox()->setChecked(true);
    // The order matters. With six players the big blind's seat 2 disables the box and seats 3 to 5
    // must enable it again; heads-up the big blind is the last seat, so that row does not see the
    // way back.
    for (int seat = 0; seat < players; ++seat) {
        QTest::mouseClick(selector.seats()->button(seat), Qt::LeftButton);
        QCOMPARE(selector.openRaiseBox()->isEnabled(), seat != bigBlindSeat);
        if (seat == bigBlindSeat)
            QVERIFY(!selector.openRaiseBox()->isChecked());
    }
}

void GameSelectorTest::blindsResetTheAnte()
{
    // The setting holds the index in the list of antes, not an amount, and is written before the
    // selector exists.
    QSettings().setValue(QStringLiteral("AnteRing"), QStringLiteral("2"));
    GameSelector selector;
    QTest::mouseClick(selector.gameButton(1), Qt::LeftButton);
    QCOMPARE(selector.anteBox(1)->currentIndex(), 2);
    // Index 3 differs from the fresh installation's 0, so the combo box does report a change. The
    // ante chosen for the old stake must then fall back to none.
    selector.blindsBox(1)->setCurrentIndex(3);
    QCOMPARE(selector.anteBox(1)->currentIndex(), 0);
    QCOMPARE(selector.anteBox(1)->count(), 4); // no ante and the stake's three antes
}

void GameSelectorTest::rangeLabel_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("label");
    QStringList all;
    // 169 is the number of different starting hands: 13 pairs, 78 suited and 78 offsuit. The
    // joined text runs from "0" to "168".
    for (int i = 0; i < 169; ++i)
        all << QString::number(i);
    QTest::newRow("none chosen means all") << "-1"
                                           << "Full Range";
    QTest::newRow("every cell") << all.join(QLatin1Char(';')) << "Full Range";
    QTest::newRow("a few cells") << "0;14;28"
                                 << "Custom";
}

void GameSelectorTest::rangeLabel()
{
    QFETCH(QString, stored);
    QFETCH(QString, label);
    QSettings().setValue(QStringLiteral("RangeCardsCustom"), stored);
    GameSelector selector;
    QCOMPARE(selector.rangeLabel()->text(), label);
}

void GameSelectorTest::damagedPlayersSettingShowsTwo()
{
    // One player is below the smallest game of two. The other two keys are sound and must come
    // through untouched by this one.
    QSettings().setValue(QStringLiteral("PlayersFreezeout"), QStringLiteral("1"));
    QSettings().setValue(QStringLiteral("PlayersCustom"), QStringLiteral("6"));
    // Seat 4 exists because six players are stored with it. Among the default two players it would
    // be hidden.
    QSettings().setValue(QStringLiteral("MyFixedPositionCustom"), QStringLiteral("4"));
    GameSelector selector;
    QCOMPARE(selector.playersBox(0)->value(), 2);
    QCOMPARE(selector.playersBox(2)->value(), 6);
    QCOMPARE(selector.seats()->checkedId(), 4); // the stored seat survives the seat set-up
}

void GameSelectorTest::typedPlayers_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("players");
    QTest::newRow("freezeout, ten") << 0 << "10" << 10;
    QTest::newRow("cash game, nine") << 1 << "9" << 9;
    QTest::newRow("custom game, six") << 2 << "6" << 6;
    // The smallest number of players is 2, so a typed 1 ends there.
    QTest::newRow("custom game, below the range") << 2 << "1" << 2;
}

// The user clicks into the box, selects what it shows, types a number and presses Enter.
void GameSelectorTest::typedPlayers()
{
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(int, players);
    // The custom rows start from 4, which none of them expects, so a box that ignored the typing
    // or went back to its old value would fail.
    QSettings().setValue(QStringLiteral("PlayersCustom"), QStringLiteral("4"));
    GameSelector selector;
    selector.show();
    // Keyboard focus exists only in an active window, and the check of focusWidget() below depends
    // on it.
    QVERIFY(QTest::qWaitForWindowActive(&selector));
    QTest::mouseClick(selector.gameButton(mode), Qt::LeftButton);
    QSpinBox *box = selector.playersBox(mode);
    // The click lands on the line edit inside the spin box, which hands its focus on to the box.
    // That is why the box is expected as the focus widget.
    QTest::mouseClick(box->findChild<QLineEdit *>(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), box);
    // Selects the old number, so that the typed one replaces it instead of being added to it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->value(), players);
    QCOMPARE(box->text(), QString::number(players));
    if (mode == 2) {
        for (int seat = 0; seat < 10; ++seat)
            QCOMPARE(!selector.seats()->button(seat)->isHidden(), seat < players);
    }
}

void GameSelectorTest::helpButtonsOpenTheTrainingPage()
{
    // Stands in as the parent window in which the help page is looked for. It owns the selector
    // and deletes it at the end.
    QWidget screen;
    auto *selector = new GameSelector(&screen);
    // "Learn more" on the first page, and the (?) in the header of each game's page.
    QList<QPushButton *> buttons = selector->findChildren<QPushButton *>(QStringLiteral("btn_learn"));
    // The object name does not tell which header button opens the help, so the tooltip decides.
    for (QPushButton *header : selector->findChildren<QPushButton *>(QStringLiteral("header_button"))) {
        if (header->toolTip() == QLatin1String("Help"))
            buttons.append(header);
    }
    // One button on the first page and one on each of the three game pages. The count also keeps
    // the loop below from passing on an empty list.
    QCOMPARE(buttons.size(), 4);
    for (QPushButton *button : buttons) {
        button->click();
        QCOMPARE(takeShownHelpPage(screen), HelpWindow::pageUrl(HelpWindow::Training));
    }
}

QTEST_MAIN(GameSelectorTest)
#include "tst_game_selector.moc"
