// Shared services of the screens: the picture cache, the web links (and the box that shows the
// address where no browser opens) and the tips panel, in both colour schemes. Set
// BRIVEL_SCREENSHOTS to a folder to keep pictures of an open tip.
#include "ClientFixture.h"
#include "DebugLog.h"
#include "GuiUtils.h"
#include "ImageCache.h"
#include "LoggedUser.h"
#include "Looks.h"
#include "Options.h"
#include "TipsWidget.h"
#include "WebBrivel.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGraphicsSvgItem>
#include <QSettings>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QtTest>

// Checks small helpers that the screens share, through their public calls and the traces they
// leave: recorded addresses, a log file, the clipboard, stored settings and sampled pixels. Qt
// Test runs initTestCase() first, which puts a testing.ini in a temporary folder and makes that
// the working folder; the link tests expect addresses built from it. The login id and the stored
// options outlive a single test, so a test sets the ones it depends on before it acts. Tests with
// a _data twin run once for each row of its table.
class UiServicesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void imageCacheSharesUnlessFresh();
    void webLinksFollowTheTestingSite();
    void accountPageKeepsTheTokenOutOfTheLog();
    void withoutBrowserTheAddressIsShown_data();
    void withoutBrowserTheAddressIsShown();
    void tips_data();
    void tips();
    void tipButtonToggles();
    void showAutomaticallyIsRemembered();
    void tipsFollowTheColourScheme_data();
    void tipsFollowTheColourScheme();

private:
    QTemporaryDir m_home;
    // Answers the message boxes and keeps what they showed for the whole run, so a test that
    // counts messages must clear it first.
    MessageRecorder m_person;
};

void UiServicesTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useHomeFolder(m_home.path());
    // A test installation's site, read once from the working folder; its address already
    // carries a query.
    QSettings testing(m_home.filePath(QStringLiteral("testing.ini")), QSettings::IniFormat);
    testing.setValue(QStringLiteral("website/url"), QStringLiteral("https://test.example/site?lang=en"));
    // QSettings may put off writing, so the file is forced to disk here, before other code looks
    // for it.
    testing.sync();
    // Has to happen before the first use of the links, since the site is read only once.
    QVERIFY(QDir::setCurrent(m_home.path()));
}

// Sharing is told by identity: the same pointer or pixmap key twice means one cached object,
// different ones mean separate objects.
void UiServicesTest::imageCacheSharesUnlessFresh()
{
    ImageCache *cache = ImageCache::instance();
    const QString table = QStringLiteral(":/images/table/empty-table.svg");
    QGraphicsSvgItem *shared = cache->svgItem(table);
    QCOMPARE(cache->svgItem(table), shared);
    QVERIFY(shared->renderer()->isValid());
    // Fresh items belong to the caller, hence the unique_ptrs, while the shared one is left to the
    // cache. Both are held at once because a freed item's address could be given to the next, and
    // the comparison would then prove nothing.
    std::unique_ptr<QGraphicsSvgItem> fresh(cache->svgItem(table, true));
    std::unique_ptr<QGraphicsSvgItem> another(cache->svgItem(table, true));
    QVERIFY(fresh.get() != shared && fresh.get() != another.get());
    QCOMPARE(cache->svgRenderer(table), cache->svgRenderer(table));
    std::unique_ptr<QSvgRenderer> freshRenderer(cache->svgRenderer(table, true));
    // The cache is asked again after the fresh renderer was made, so this also fails if the fresh
    // one had taken the shared one's place.
    QVERIFY(freshRenderer.get() != cache->svgRenderer(table));
    QVERIFY(!cache->pixmap(QStringLiteral(":/images/splash.png")).isNull());
    // Two pixmaps have equal cache keys only if they share the same data; loading the picture
    // twice would give two keys.
    QCOMPARE(cache->pixmap(QStringLiteral(":/images/splash.png")).cacheKey(),
             cache->pixmap(QStringLiteral(":/images/splash.png")).cacheKey());
    QVERIFY(cache->pixmap(QStringLiteral(":/images/no-such.png")).isNull());
}

void UiServicesTest::webLinksFollowTheTestingSite()
{
    OpenedUrls browser;
    LoggedUser::instance()->setSid(QStringLiteral("s1d"));
    WebBrivel *links = WebBrivel::instance();
    // The page's path goes straight behind the configured address, query included: "site?lang=en"
    // becomes "site?lang=en/download/index.html". As a "?" is already there, the account page's
    // extra parameter below starts with "&".
    QCOMPARE(links->url(WebBrivel::Download), QStringLiteral("https://test.example/site?lang=en/download/index.html"));
    links->open(WebBrivel::MyAccount);
    links->open(WebBrivel::Eula);
    QCOMPARE(browser.urls,
             (QStringList{QStringLiteral("https://test.example/site?lang=en/myaccount.html&__bvqtoken=s1d"),
                          QStringLiteral("https://test.example/site?lang=en/eula-pokerbrivel.html")}));
}

void UiServicesTest::accountPageKeepsTheTokenOutOfTheLog()
{
    // No browser stands in: Qt's own opener runs, fails here and reports the address it got.
    const QString token = QStringLiteral("0f3c9a7e5b2d4c6e8a1b3d5f7e9c2a4b");
    const QString path = m_home.filePath(QStringLiteral("logs/pokerbrivel.log"));
    QVERIFY(DebugLog::open(path));
    LoggedUser::instance()->setSid(token);
    WebBrivel::instance()->open(WebBrivel::MyAccount);
    WebBrivel::instance()->open(WebBrivel::MyAccount); // every opening, not just the first
    // Closed before reading, so that the file is complete.
    DebugLog::close();

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString log = QString::fromUtf8(file.readAll());
    // The page's name must be in the log, which shows that the opener's report arrived there.
    // Without this check an empty log would pass the next one.
    QVERIFY2(log.contains(QStringLiteral("myaccount.html")), qPrintable(log));
    QVERIFY2(!log.contains(token), qPrintable(log));
}

void UiServicesTest::withoutBrowserTheAddressIsShown_data()
{
    // Links travel through the table as int, which needs no metatype registration, and are cast
    // back to WebLink in the test.
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("answer"); // 0 copies the address
    QTest::newRow("account page, copied")
        << int(WebBrivel::MyAccount)
        << QStringLiteral("https://test.example/site?lang=en/myaccount.html&__bvqtoken=s1d") << 0;
    QTest::newRow("licence, closed") << int(WebBrivel::Eula)
                                     << QStringLiteral("https://test.example/site?lang=en/eula-pokerbrivel.html") << 1;
}

void UiServicesTest::withoutBrowserTheAddressIsShown()
{
    QFETCH(int, link);
    QFETCH(QString, address);
    QFETCH(int, answer);
    OpenedUrls browser;
    // Opening now fails, yet the address is still recorded, so the attempt itself can be checked
    // below.
    browser.opens = false;
    LoggedUser::instance()->setSid(QStringLiteral("s1d"));
    m_person.clear();
    // The answer is captured by value because the recorder keeps this function after the test has
    // returned.
    m_person.setChoice([answer](const UserMessage &) { return answer; });
    // A known text, so that closing the box can be seen to leave the clipboard alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    WebBrivel::instance()->open(WebBrivel::WebLink(link));
    QCOMPARE(browser.urls, QStringList{address});
    QCOMPARE(m_person.messages.size(), 1);
    const UserMessage &box = m_person.messages.first();
    QVERIFY(box.copyable);
    // As the reader sees it: the address whole.
    QVERIFY2(QTextDocumentFragment::fromHtml(box.text).toPlainText().contains(address), qPrintable(box.text));
    QCOMPARE(box.buttons.size(), 2);
    QCOMPARE(QGuiApplication::clipboard()->text(), answer == 0 ? address : QStringLiteral("before"));
}

void UiServicesTest::tips_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("panel");
    QTest::newRow("automatic, a tip") << true << QStringLiteral("Bet for value.") << true << true;
    QTest::newRow("automatic, no tip") << true << QString() << false << false;
    QTest::newRow("on demand, a tip") << false << QStringLiteral("Bet for value.") << true << false;
    QTest::newRow("on demand, no tip") << false << QString() << false << false;
}

// A tip's text alone decides whether the button is enabled; the panel opens by itself only with a
// text and the automatic setting. So "on demand, a tip" gives an enabled button over a closed
// panel.
void UiServicesTest::tips()
{
    QFETCH(bool, automatic);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(bool, panel);
    // Written before the widget is made, because the widget starts from the stored value.
    QSettings().setValue(QStringLiteral("ShowTipAutomatically"), automatic ? QStringLiteral("1") : QStringLiteral("0"));
    TipsWidget tips;
    QVERIFY(!tips.tipButton()->isEnabled());
    QVERIFY(!tips.isPanelShown());
    tips.showTipText(text);
    QCOMPARE(tips.tipButton()->isEnabled(), enabled);
    // The widget is never shown here, so isVisible() would be false for its children in every row;
    // the panel's own state is asked instead.
    QCOMPARE(tips.isPanelShown(), panel);
    QCOMPARE(tips.tipButton()->isCollapsed(), !panel);
    tips.hideTip(false);
    QVERIFY(!tips.tipButton()->isEnabled());
    QVERIFY(!tips.isPanelShown());
}

void UiServicesTest::tipButtonToggles()
{
    // With automatic showing off the tip arrives with its panel closed, so the first click opens
    // it and the second closes it. The button stays enabled, as the tip is still there.
    QSettings().setValue(QStringLiteral("ShowTipAutomatically"), QStringLiteral("0"));
    TipsWidget tips;
    tips.showTipText(QStringLiteral("Fold the weakest hands."));
    QTest::mouseClick(tips.tipButton(), Qt::LeftButton);
    QVERIFY(tips.isPanelShown());
    QVERIFY(!tips.tipButton()->isCollapsed());
    QTest::mouseClick(tips.tipButton(), Qt::LeftButton);
    QVERIFY(!tips.isPanelShown());
    QVERIFY(tips.tipButton()->isCollapsed());
    QVERIFY(tips.tipButton()->isEnabled());
}

void UiServicesTest::showAutomaticallyIsRemembered()
{
    QSettings().setValue(QStringLiteral("ShowTipAutomatically"), QStringLiteral("1"));
    TipsWidget tips;
    // Found by type alone, so a second check box in the widget could make this pick the wrong one.
    auto *box = tips.findChild<QCheckBox *>();
    QVERIFY(box && box->isChecked());
    tips.show();
    tips.showTipText(QStringLiteral("x"));
    QTest::mouseClick(box, Qt::LeftButton);
    // Read while the widget is still alive: the click itself must store the choice, not the
    // destructor.
    QCOMPARE(QSettings().value(QStringLiteral("ShowTipAutomatically")).toString(), QStringLiteral("0"));
}

void UiServicesTest::tipsFollowTheColourScheme_data()
{
    QTest::addColumn<bool>("darkAtStart");
    QTest::newRow("light, then dark") << false;
    QTest::newRow("dark, then light") << true;
}

void UiServicesTest::tipsFollowTheColourScheme()
{
    QFETCH(bool, darkAtStart);
    GuiUtils::registerFonts();
    QSettings().setValue(QStringLiteral("ShowTipAutomatically"), QStringLiteral("1"));
    // Set before the widget is built, so each row covers both being created in one scheme and
    // switching to the other while on screen.
    Options().setValue(QStringLiteral("UseDarkMode"), darkAtStart ? "1" : "0");
    TipsWidget tips;
    tips.resize(420, 190);
    tips.showTipText(QStringLiteral("Bet for value when worse hands call."));
    tips.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tips));
    QVERIFY(tips.isPanelShown());
    auto *text = tips.findChild<QLabel *>(QStringLiteral("tipText"));
    QVERIFY(text);
    // The first pass repeats the starting scheme and the second flips it. Nothing is awaited
    // between setting the option and the checks, so the widget must recolour at once.
    for (const bool dark : {darkAtStart, !darkAtStart}) {
        Options().setValue(QStringLiteral("UseDarkMode"), dark ? "1" : "0");
        // The tab, the panel round the text and the text's ink.
        QCOMPARE(Looks::isDarkAt(tips.tipButton(), QPoint(tips.tipButton()->width() / 2, 3)), dark);
        QCOMPARE(Looks::isDarkAt(text, QPoint(5, text->height() / 2)), dark);
        // Ink runs opposite to its background: a luminance above 0.5, light text, is expected
        // exactly when the scheme is dark.
        QCOMPARE(Looks::luminance(text->palette().color(QPalette::WindowText)) > 0.5, dark);
        const QString folder = qEnvironmentVariable("BRIVEL_SCREENSHOTS");
        if (!folder.isEmpty())
            tips.grab().save(folder + (dark ? QStringLiteral("/tip-dark.png") : QStringLiteral("/tip-light.png")));
    }
    // The option is stored beyond this test, so the light scheme is put back.
    Options().setValue(QStringLiteral("UseDarkMode"), QStringLiteral("0"));
}

// The class is declared in a .cpp file, so its moc output has to be included below for Q_OBJECT to
// link.
QTEST_MAIN(UiServicesTest)
#include "tst_ui_services.moc"
