// The main window: signing in leads to the screens, each screen button and menu entry reaches
// its slot, dark mode repaints the pages, and closing without tables closes at once. Set
// BRIVEL_SCREENSHOTS to a folder to keep pictures of the window in both modes, and of the help
// window its menu opens.
#include "AboutWidget.h"
#include "ClientFixture.h"
#include "Envelope.h"
#include "GameSelector.h"
#include "GuiUtils.h"
#include "HelpShown.h"
#include "LoggedUser.h"
#include "LoginWindow.h"
#include "Looks.h"
#include "MainWindow.h"
#include "ScriptedPeer.h"
#include "SingletonOptions.h"
#include "SocketConnection.h"
#include "SystemBrowser.h"

#include "Poker/ServiceMessage.pb.h"

#include <QAction>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Drives one real main window through a whole session against a scripted peer, from the sign-in
// form to the closing of the window. Qt Test runs the private slots in the order they are
// declared, and they share the window, the peer and the recorders, so the order matters: the
// screen, menu and dark mode tests need the sign-in made before them, and closing comes last.
// Clicks and triggered actions go in through the widgets. What comes out is read from the window's
// state, the requests the peer has recorded, the opened addresses and the message boxes.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signingInShowsTheScreens();
    void screenButtons_data();
    void screenButtons();
    void menuEntries_data();
    void menuEntries();
    void darkModeRepaintsThePages();
    void closesAtOnceWithoutTables();

private:
    // Of the main window, or of another window of the program.
    void screenshot(const QString &name, QWidget *window = nullptr);
    int usageCount(int code) const;

    // Holds the home folder and the peer's files. Being declared first it is destroyed last, so
    // the folder outlives the other members.
    QTemporaryDir m_home;
    ScriptedPeer *m_peer = nullptr;
    MessageRecorder m_person;
    OpenedUrls m_browser;
    // The window is given this by address, so it has to live as long as the window and cannot be a
    // local of initTestCase().
    MemorySecretStore m_secrets;
    MainWindow *m_window = nullptr;
};

// The order counts: the home folder is set before anything is created in it, and the peer must be
// started before its port can be passed on as the evaluation service's.
void MainWindowTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useHomeFolder(m_home.path());
    GuiUtils::registerFonts();
    m_peer = new ScriptedPeer(m_home.filePath(QStringLiteral("peer")), this);
    QVERIFY(m_peer->start());
    useEvaluationService(m_peer->serverPort(), m_peer->certificateFile());
    presentConnectionReports();
    m_window = new MainWindow(&m_secrets);
    m_window->resize(1280, 860);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// Does nothing unless the variable is set. The result of save() is not checked and save() creates
// no folders, so a folder that does not exist gives no pictures and no failure.
void MainWindowTest::screenshot(const QString &name, QWidget *window)
{
    const QString folder = qEnvironmentVariable("BRIVEL_SCREENSHOTS");
    if (!folder.isEmpty())
        (window ? window : m_window)->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Walks through the whole list of recorded requests, not just the new ones. A test that runs after
// others therefore takes the count first and compares the difference, as screenButtons() does.
int MainWindowTest::usageCount(int code) const
{
    int count = 0;
    for (const ScriptedPeer::Request &request : m_peer->requests()) {
        if (Envelope::has(request.declaration, KVT::Poker::ServiceMessage::Req)
            && int(Envelope::get(request.declaration, KVT::Poker::ServiceMessage::Req).code()) == code)
            ++count;
    }
    return count;
}

void MainWindowTest::signingInShowsTheScreens()
{
    QVERIFY(!m_window->isSignedInAreaShown());
    screenshot(QStringLiteral("login-light"));
    SingletonOptions::instance()->observe(QStringLiteral("UseDarkMode"), QStringLiteral("1"));
    screenshot(QStringLiteral("login-dark"));
    // Back to light, so that the later picture named main-light and the tests after this one start
    // from the light mode.
    SingletonOptions::instance()->observe(QStringLiteral("UseDarkMode"), QStringLiteral("0"));
    auto *login = m_window->findChild<LoginWindow *>();
    QVERIFY(login);
    // Both fields carry the same object name, so they are told apart by position: 0 takes the
    // e-mail address, 1 the password.
    const QList<QLineEdit *> fields = login->findChildren<QLineEdit *>(QStringLiteral("loginEdt"));
    QCOMPARE(fields.size(), 2);
    fields.at(0)->setText(QStringLiteral("dan@example.org"));
    QTest::keyClicks(fields.at(1), QStringLiteral("pw"));
    QTest::mouseClick(login->findChild<QPushButton *>(QStringLiteral("login")), Qt::LeftButton);
    // The answer arrives over a socket, so the event loop has to keep running while the test
    // waits, here for up to 15 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isSignedInAreaShown(), 15000);
    QCOMPARE(m_window->currentScreen(), MainWindow::StartScreen);
    // The message may reach the peer after the screen has changed, hence the retrying comparison.
    // Exactly one is expected for the sign-in.
    QTRY_COMPARE(usageCount(5001), 1);
    screenshot(QStringLiteral("main-light"));
}

void MainWindowTest::screenButtons_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("screen");
    QTest::addColumn<bool>("borderShown");
    // How many more requests with code 5201 the click must cause: one for the scenario screen,
    // none for the others.
    QTest::addColumn<int>("usage5201");
    QTest::newRow("training") << QStringLiteral("TRAINING") << int(MainWindow::TrainingScreen) << true << 0;
    QTest::newRow("scenario") << QStringLiteral("SCENARIO") << int(MainWindow::ScenarioScreen) << false << 1;
    // A button's text needs a doubled ampersand to show a single one, and text() returns it
    // doubled, so the row has to spell it that way.
    QTest::newRow("import") << QStringLiteral("IMPORT && ANALYZE") << int(MainWindow::ImportScreen) << true << 0;
    QTest::newRow("evolution") << QStringLiteral("MY EVOLUTION") << int(MainWindow::EvolutionScreen) << true << 0;
}

void MainWindowTest::screenButtons()
{
    QFETCH(QString, text);
    QFETCH(int, screen);
    QFETCH(bool, borderShown);
    QFETCH(int, usage5201);
    QPushButton *button = nullptr;
    const QList<QPushButton *> buttons = m_window->findChildren<QPushButton *>(QStringLiteral("game_selector_btn"));
    QCOMPARE(buttons.size(), 4);
    for (QPushButton *candidate : buttons) {
        if (candidate->text() == text)
            button = candidate;
    }
    QVERIFY(button);
    // Earlier rows may already have added to this count, so the check at the end is against this
    // value plus the row's own number.
    const int usageBefore = usageCount(5201);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(int(m_window->currentScreen()), screen);
    for (QPushButton *other : buttons)
        QCOMPARE(other->isChecked(), other == button); // one screen at a time
    // isVisible() is also false when a parent is hidden, so a true here means that the border can
    // really be seen on the chosen screen.
    QCOMPARE(m_window->findChild<QWidget *>(QStringLiteral("topBlackBorder"))->isVisible(), borderShown);
    QTRY_COMPARE(usageCount(5201), usageBefore + usage5201);
}

void MainWindowTest::menuEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("answer"); // the button chosen in a box
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("about");
    QTest::addColumn<int>("helpPage"); // the bundled page shown, -1 for none
    QTest::addColumn<bool>("browserOpens");
    const QString site = QStringLiteral("https://www.pokerbrivel.app");
    QTest::newRow("help") << QStringLiteral("Help") << 0 << QStringList() << QStringList() << false
                          << int(HelpWindow::Contents) << true;
    QTest::newRow("quick start") << QStringLiteral("Quick start guide") << 0 << QStringList() << QStringList() << false
                                 << int(HelpWindow::QuickStart) << true;
    // The help pages come from the program's own window, so a browser that does not open changes
    // nothing: no address is tried and no box appears.
    QTest::newRow("help, no browser") << QStringLiteral("Help") << 0 << QStringList() << QStringList() << false
                                      << int(HelpWindow::Contents) << false;
    const QString whatsNew = site + QStringLiteral("/pokerbrivel-whatsnew.html");
    QTest::newRow("what's new") << QStringLiteral("What's new") << 0 << QStringList{whatsNew} << QStringList() << false
                                << -1 << true;
    // The address is recorded although the browser fails to open, and one box follows. Its
    // expected text is taken from SystemBrowser, so a new wording there needs no change here.
    QTest::newRow("what's new, no browser")
        << QStringLiteral("What's new") << 1 << QStringList{whatsNew}
        << QStringList{SystemBrowser::noBrowserMessage(QUrl(whatsNew)).text} << false << -1 << false;
    QTest::newRow("account") << QStringLiteral("My Account") << 0
                             << QStringList{site + QStringLiteral("/myaccount.html?__bvqtoken=peer-sid")}
                             << QStringList() << false << -1 << true;
    const QString question =
        QStringLiteral("By clicking on RESET, all the hands imported and any statistics information "
                       "like for example the error rate, will be deleted.");
    // Answer 1 ends it after the question. In the next row answer 0 confirms, and the same 0 then
    // answers the second box, which says that nothing is stored.
    QTest::newRow("reset, cancelled") << QStringLiteral("Reset database") << 1 << QStringList() << QStringList{question}
                                      << false << -1 << true;
    QTest::newRow("reset") << QStringLiteral("Reset database") << 0 << QStringList()
                           << QStringList{question,
                                          QStringLiteral("There is nothing to reset: no hands or statistics are "
                                                         "stored yet.")}
                           << false << -1 << true;
    QTest::newRow("about") << QStringLiteral("About") << 0 << QStringList() << QStringList() << true << -1 << true;
}

void MainWindowTest::menuEntries()
{
    QFETCH(QString, entry);
    QFETCH(int, answer);
    QFETCH(QStringList, urls);
    QFETCH(QStringList, boxes);
    QFETCH(bool, about);
    QFETCH(int, helpPage);
    QFETCH(bool, browserOpens);
    m_person.clear();
    // The answer is captured by value because the recorder is a member and keeps this function
    // after the row's locals are gone. It gives the same answer to every box of the row.
    m_person.setChoice([answer](const UserMessage &) { return answer; });
    m_browser.urls.clear();
    m_browser.opens = browserOpens;
    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("extendedMenu"));
    QVERIFY(menu);
    QAction *action = nullptr;
    // Looks among the menu's own actions for the exact text; an entry inside a submenu would not
    // be found.
    for (QAction *candidate : menu->actions()) {
        if (candidate->text() == entry)
            action = candidate;
    }
    QVERIFY(action);
    action->trigger();
    QCOMPARE(m_browser.urls, urls);
    QCOMPARE(m_person.texts(), boxes);
    // The box may still exist, hidden, after it was closed, so being there is not enough: it must
    // also be visible.
    auto *aboutBox = m_window->findChild<AboutWidget *>();
    QCOMPARE(aboutBox && aboutBox->isVisible(), about);
    if (aboutBox)
        aboutBox->close();
    // The row's name becomes part of the file name with its spaces replaced: "quick start" gives
    // help-from-menu-quick-start.png.
    if (auto *help = m_window->findChild<HelpWindow *>(); help && help->isVisible())
        screenshot(QStringLiteral("help-from-menu-")
                       + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')),
                   help);
    // For -1 the expected address is empty, which also checks that entries without a help page
    // leave none showing.
    QCOMPARE(takeShownHelpPage(*m_window), helpPage >= 0 ? HelpWindow::pageUrl(HelpWindow::Page(helpPage)) : QUrl());
}

void MainWindowTest::darkModeRepaintsThePages()
{
    // The list is taken once and used again for the light mode below, so the same views are seen
    // to change both ways.
    const QList<QGraphicsView *> views = m_window->findChildren<QGraphicsView *>();
    QVERIFY(!views.isEmpty());
    SingletonOptions::instance()->observe(QStringLiteral("UseDarkMode"), QStringLiteral("1"));
    for (QGraphicsView *view : views)
        QVERIFY2(view->styleSheet().contains(QStringLiteral("#34373c")), qPrintable(view->styleSheet()));
    QTest::mouseClick(m_window->findChildren<QPushButton *>(QStringLiteral("game_selector_btn")).first(),
                      Qt::LeftButton);
    screenshot(QStringLiteral("main-dark"));
    // The game selector's column, on each of its pages: the choice and the three games.
    auto *selector = m_window->findChild<GameSelector *>();
    QVERIFY(selector);
    // Samples two points, 5 pixels in from the bottom left corner and 5 pixels below the middle of
    // the top edge, as the header strip could keep its colour when the rest changes.
    const auto columnIsDark = [selector] {
        return Looks::isDarkAt(selector, QPoint(5, selector->height() - 5))
               && Looks::isDarkAt(selector, QPoint(selector->width() / 2, 5)); // the header strip
    };
    // -1 stays on the choice page; 0 to 2 go back to it first and then click that game's button. A
    // failure prints the page number.
    for (const int mode : {-1, 0, 1, 2}) {
        selector->backClicked();
        if (mode >= 0)
            QTest::mouseClick(selector->gameButton(mode), Qt::LeftButton);
        QVERIFY2(columnIsDark(), qPrintable(QString::number(selector->currentPage())));
    }
    SingletonOptions::instance()->observe(QStringLiteral("UseDarkMode"), QStringLiteral("0"));
    for (QGraphicsView *view : views)
        QVERIFY(view->styleSheet().contains(QStringLiteral("#eaeaea")));
    QVERIFY(!Looks::isDarkAt(selector, QPoint(5, selector->height() - 5)));
    // Leaves the selector on the choice page again.
    selector->backClicked();
}

// close() returns true when the window accepts the close event, so a window that refused, for
// instance to ask something first, would fail here. No test that needs the window can follow.
void MainWindowTest::closesAtOnceWithoutTables()
{
    QVERIFY(m_window->close());
    QVERIFY(!m_window->isVisible());
}

// Creates a QApplication, which widgets need. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
