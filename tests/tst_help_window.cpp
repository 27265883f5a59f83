// The bundled help: every page reads from the resources with no connection, its links lead to
// pages that exist, a click on a link between pages stays in the window, other links go to the
// browser (with the box that shows the address where none opens), and the pages follow the
// colour scheme. Set BRIVEL_SCREENSHOTS to a folder to keep pictures of the window and of the
// no-browser box, light and dark.
#include "ClientFixture.h"
#include "GuiUtils.h"
#include "HelpWindow.h"
#include "SingletonOptions.h"
#include "SystemBrowser.h"
#include "WebBrivel.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QtTest>

// QTest data tables carry column values as QVariant, so the enum has to be a known metatype before
// it can be a column of everyPageReadsOffline.
Q_DECLARE_METATYPE(HelpWindow::Page)

namespace {

// Where a click on the first link of this text lands in the browser's viewport.
QPoint linkPosition(QTextBrowser *browser, const QString &text)
{
    // Goes through the document block by block and, in each block, fragment by fragment. A
    // fragment is a run of characters with one format, so a link's words stand apart from the
    // plain text round them.
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            if (part.charFormat().isAnchor() && part.text().contains(text)) {
                QTextCursor cursor(browser->document());
                // One character into the link, so the point lies within its words and not on the
                // edge it shares with the text before. cursorRect answers in viewport coordinates,
                // which is what a click on the viewport takes.
                cursor.setPosition(part.position() + 1);
                return browser->cursorRect(cursor).center();
            }
        }
    }
    // No such link: the caller tests x for this before it clicks.
    return QPoint(-1, -1);
}

} // namespace

// QTest runs the private slots in the order declared here, and a slot whose name ends in _data
// fills the table for the test it is named after. The tests share the dark mode option as well as
// the members below, so a test that changes it has to put it back.
class HelpWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyPageReadsOffline_data();
    void everyPageReadsOffline();
    void clickedLinkBetweenPagesStaysInside();
    void pageListOpensItsPage();
    void otherLinks_data();
    void otherLinks();
    void oneWindowServesTheProgram();
    void colourSchemeRestylesThePage();
    void screenshots();

private:
    // Lives as long as the test object, so the home folder is there for all the tests and is
    // removed after them.
    QTemporaryDir m_home;
    // Holds the messages meant for the person, so a test can check what was said, or that nothing
    // was.
    MessageRecorder m_person;
    // Holds the addresses handed to the browser; its opens flag decides whether the browser
    // appears to start.
    OpenedUrls m_browser;
};

void HelpWindowTest::initTestCase()
{
    // Checked first, since an invalid temporary folder has no usable path to hand on as home.
    QVERIFY(m_home.isValid());
    useHomeFolder(m_home.path());
    GuiUtils::registerFonts();
    // The first value seen is taken silently; the changes after it are announced.
    SingletonOptions::instance()->observe(QStringLiteral("UseDarkMode"), QStringLiteral("0"));
}

// QTest calls this before each test function and each data row. Without it, a row with no browser
// would leave opens at false for the next one, and recorded messages and addresses would add up.
void HelpWindowTest::init()
{
    m_person.clear();
    m_person.setChoice({});
    m_browser.urls.clear();
    m_browser.opens = true;
}

void HelpWindowTest::everyPageReadsOffline_data()
{
    QTest::addColumn<HelpWindow::Page>("page");
    // Counts from 0 up to PageCount, so a page added to the enum before PageCount gets its row
    // here without further work. The row is named after the enum key.
    for (int page = 0; page < HelpWindow::PageCount; ++page)
        QTest::newRow(QMetaEnum::fromType<HelpWindow::Page>().valueToKey(page)) << HelpWindow::Page(page);
}

void HelpWindowTest::everyPageReadsOffline()
{
    QFETCH(HelpWindow::Page, page);
    HelpWindow window;
    window.openPage(page);
    QCOMPARE(window.browser()->source(), HelpWindow::pageUrl(page));
    // openPage must move the list's selection too, and the row number is the page's enum value.
    QCOMPARE(window.pageList()->currentRow(), int(page));
    QVERIFY(!window.browser()->documentTitle().isEmpty());
    QVERIFY(window.windowTitle().endsWith(window.browser()->documentTitle()));
    // A page that failed to load could still have a source set; a fair amount of text shows that
    // its content arrived.
    QVERIFY(window.browser()->toPlainText().size() > 200);

    // Each link to another page names one that is there; the others go to the web site by name
    // or to a web address.
    QFile file(QStringLiteral(":/help/") + HelpWindow::pageUrl(page).fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // Finds double-quoted href values in the raw file, so the links have to be written that way to
    // be checked.
    const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (auto match = href.globalMatch(html); match.hasNext();) {
        const QUrl link(match.next().captured(1));
        // In site:WhatsNew the scheme is site and the path is WhatsNew; that path must be a key of
        // the WebLink enum.
        if (link.scheme() == QLatin1String("site")) {
            bool known = false;
            QMetaEnum::fromType<WebBrivel::WebLink>().keyToValue(qPrintable(link.path()), &known);
            QVERIFY2(known, qPrintable(link.toString()));
        } else if (!link.scheme().startsWith(QLatin1String("http"))) {
            // A relative link is resolved against its own page as the browser would do it. The
            // colon put before the resulting path makes it a resource path that QFile can look up.
            const QUrl target = HelpWindow::pageUrl(page).resolved(link);
            QVERIFY2(QFile::exists(QLatin1Char(':') + target.path()), qPrintable(link.toString()));
        }
    }
}

void HelpWindowTest::clickedLinkBetweenPagesStaysInside()
{
    HelpWindow window;
    window.resize(900, 640);
    window.show();
    // The click needs a window that is laid out, or the link's position would not be the one on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.openPage(HelpWindow::Contents);
    const QPoint link = linkPosition(window.browser(), QStringLiteral("quick start guide"));
    QVERIFY(link.x() >= 0);
    QTest::mouseClick(window.browser()->viewport(), Qt::LeftButton, Qt::NoModifier, link);
    QCOMPARE(window.browser()->source(), HelpWindow::pageUrl(HelpWindow::QuickStart));
    QCOMPARE(window.pageList()->currentRow(), int(HelpWindow::QuickStart));
    // The click was handled inside the window: nothing went to the browser and no box came up.
    QVERIFY(m_browser.urls.isEmpty());
    QVERIFY(m_person.messages.isEmpty());

    // The navigation buttons share one object name, and the first found is the one that goes back.
    // value(0) gives null where there is none, which the next check catches.
    auto *back = window.findChildren<QPushButton *>(QStringLiteral("helpNavigation")).value(0);
    QVERIFY(back && back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(window.browser()->source(), HelpWindow::pageUrl(HelpWindow::Contents));
    QCOMPARE(window.pageList()->currentRow(), int(HelpWindow::Contents));
}

void HelpWindowTest::pageListOpensItsPage()
{
    HelpWindow window;
    window.openPage(HelpWindow::Contents);
    // Changing the row is enough to open the page; openPage is not called for it.
    window.pageList()->setCurrentRow(HelpWindow::LiveAdvice);
    QCOMPARE(window.browser()->source(), HelpWindow::pageUrl(HelpWindow::LiveAdvice));
    QVERIFY(window.browser()->toPlainText().contains(QStringLiteral("Blunders only")));
}

void HelpWindowTest::otherLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("browserOpens");
    QTest::addColumn<QString>("address"); // given to the browser; empty for none
    // Asked of WebBrivel rather than written out, so the rows hold whatever address it gives for
    // that page.
    const QString site = WebBrivel::instance()->url(WebBrivel::WhatsNew);
    QTest::newRow("web address") << QStringLiteral("https://example.org/rules.html") << true
                                 << QStringLiteral("https://example.org/rules.html");
    QTest::newRow("web address, no browser") << QStringLiteral("https://example.org/rules.html") << false
                                             << QStringLiteral("https://example.org/rules.html");
    // Shown as it is, not read as markup.
    QTest::newRow("address like markup, no browser") << QStringLiteral("https://example.org/find?q=a&amp;b") << false
                                                     << QStringLiteral("https://example.org/find?q=a&amp;b");
    QTest::newRow("site page") << QStringLiteral("site:WhatsNew") << true << site;
    QTest::newRow("site page, no browser") << QStringLiteral("site:WhatsNew") << false << site;
    // The browser would open here, yet an unknown name must reach neither the browser nor the
    // person.
    QTest::newRow("unknown site page") << QStringLiteral("site:NoSuchPage") << true << QString();
}

void HelpWindowTest::otherLinks()
{
    QFETCH(QString, link);
    QFETCH(bool, browserOpens);
    QFETCH(QString, address);
    m_browser.opens = browserOpens;
    HelpWindow window;
    window.openPage(HelpWindow::Contents);
    // Called directly, so a row can use a link that is on none of the pages.
    window.followLink(QUrl(link));
    QCOMPARE(window.browser()->source(), HelpWindow::pageUrl(HelpWindow::Contents)); // the page stays
    // The address is recorded even when the browser does not open: the attempt is made first, and
    // the box follows from its failure.
    QCOMPARE(m_browser.urls, address.isEmpty() ? QStringList() : QStringList{address});
    if (browserOpens || address.isEmpty()) {
        QVERIFY(m_person.messages.isEmpty());
        return;
    }
    QCOMPARE(m_person.messages.size(), 1);
    const UserMessage &box = m_person.messages.first();
    QVERIFY(box.copyable);
    // The box text is read as rich text and turned back to what a person sees. An address put in
    // unescaped would lose its "amp;" here and no longer match.
    QVERIFY(QTextDocumentFragment::fromHtml(box.text).toPlainText().contains(address));
}

void HelpWindowTest::oneWindowServesTheProgram()
{
    QWidget screen;
    HelpWindow *first = HelpWindow::showPage(HelpWindow::Training, &screen);
    QVERIFY(first->isVisible());
    QCOMPARE(first->parentWidget(), &screen);
    QCOMPARE(first->browser()->source(), HelpWindow::pageUrl(HelpWindow::Training));
    // Closing must hide the window and not delete it, since the next call has to give back the
    // same object.
    first->close();
    HelpWindow *again = HelpWindow::showPage(HelpWindow::LastHand, &screen);
    QCOMPARE(again, first);
    QVERIFY(again->isVisible());
    QCOMPARE(again->browser()->source(), HelpWindow::pageUrl(HelpWindow::LastHand));
}

void HelpWindowTest::colourSchemeRestylesThePage()
{
    HelpWindow window;
    window.openPage(HelpWindow::Table);
    // Kept to compare with after the way back from dark to light.
    const QString light = window.browser()->document()->defaultStyleSheet();
    QVERIFY(light.contains(QStringLiteral("#1f7a4d")));
    SingletonOptions::instance()->observe(QStringLiteral("UseDarkMode"), QStringLiteral("1"));
    QCOMPARE(window.property("darkMode").toBool(), true);
    QVERIFY(window.browser()->document()->defaultStyleSheet().contains(QStringLiteral("#5fc890")));
    // The page shown was read again in the dark colours: its links take them.
    QVERIFY(window.browser()->toHtml().contains(QStringLiteral("#5fc890")));
    QCOMPARE(window.browser()->source(), HelpWindow::pageUrl(HelpWindow::Table));
    // Checks the change in the other direction and leaves the shared option light for what runs
    // next.
    SingletonOptions::instance()->observe(QStringLiteral("UseDarkMode"), QStringLiteral("0"));
    QCOMPARE(window.browser()->document()->defaultStyleSheet(), light);
    QVERIFY(!window.browser()->toHtml().contains(QStringLiteral("#5fc890")));
}

void HelpWindowTest::screenshots()
{
    const QString folder = qEnvironmentVariable("BRIVEL_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("set BRIVEL_SCREENSHOTS to a folder to keep pictures of the help window and the no-browser box");
    // A QVERIFY that fails in here returns from the lambda alone; the failure is recorded and the
    // loop goes on.
    const auto save = [&folder](QWidget *widget, const QString &name) {
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    };
    for (const bool dark : {false, true}) {
        SingletonOptions::instance()->observe(QStringLiteral("UseDarkMode"),
                                              dark ? QStringLiteral("1") : QStringLiteral("0"));
        const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        HelpWindow window;
        window.resize(900, 640);
        window.openPage(HelpWindow::Contents);
        save(&window, QStringLiteral("help-contents-") + scheme);
        window.openPage(HelpWindow::SignIn);
        window.show();
        // Its end, with a command to type in its own box.
        window.browser()->verticalScrollBar()->setValue(window.browser()->verticalScrollBar()->maximum());
        save(&window, QStringLiteral("help-signin-") + scheme);
        // The box is a child of the window but owned by the pointer. Declared after the window, it
        // is destroyed first and takes itself off the window's children, so it is not deleted
        // twice.
        const std::unique_ptr<QMessageBox> box = UserMessages::messageBox(
            SystemBrowser::noBrowserMessage(QUrl(WebBrivel::instance()->url(WebBrivel::WhatsNew))), &window);
        save(box.get(), QStringLiteral("no-browser-") + scheme);
    }
    SingletonOptions::instance()->observe(QStringLiteral("UseDarkMode"), QStringLiteral("0"));
}

// Widgets need a full application object, which this main function creates.
QTEST_MAIN(HelpWindowTest)
#include "tst_help_window.moc"
