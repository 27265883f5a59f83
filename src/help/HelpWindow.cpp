/*
 * Shows the bundled HTML pages in one shared window, a page list beside a text browser. The
 * browser's source is the one record of where the reader is: list clicks, page links and
 * showPage() set it, and its sourceChanged signal then brings the list and the window title into
 * line. Links are sorted by scheme, so that a page opens here, a site: name goes through WebBrivel
 * and the rest goes to the system browser. A change of colour scheme restyles the window and reads
 * the current page again.
 */
#include "HelpWindow.h"

#include "GuiUtils.h"
#include "SingletonOptions.h"
#include "SystemBrowser.h"
#include "WebBrivel.h"

#include <QFile>
#include <QListWidget>
#include <QMetaEnum>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The entry's position is its HelpWindow::Page value. Pages is sized by PageCount, so an entry
// left out still compiles and leaves null pointers at the end, which pageUrl() and the constructor
// would read.
struct PageEntry
{
    const char *file;
    const char *title;
};

// By HelpWindow::Page.
const PageEntry Pages[HelpWindow::PageCount] = {
    {"index.html", QT_TRANSLATE_NOOP("HelpWindow", "Contents")},
    {"quickstart.html", QT_TRANSLATE_NOOP("HelpWindow", "Quick start guide")},
    {"signin.html", QT_TRANSLATE_NOOP("HelpWindow", "Signing in")},
    {"training.html", QT_TRANSLATE_NOOP("HelpWindow", "Training: choosing a game")},
    {"table.html", QT_TRANSLATE_NOOP("HelpWindow", "The table and the bet controls")},
    {"advice.html", QT_TRANSLATE_NOOP("HelpWindow", "Live advice and the error page")},
    {"handstrength.html", QT_TRANSLATE_NOOP("HelpWindow", "The hand-strength panel")},
    {"lasthand.html", QT_TRANSLATE_NOOP("HelpWindow", "The last hand")},
    {"scenario.html", QT_TRANSLATE_NOOP("HelpWindow", "Scenario (coming)")},
    {"import.html", QT_TRANSLATE_NOOP("HelpWindow", "Import and analyze (coming)")},
    {"evolution.html", QT_TRANSLATE_NOOP("HelpWindow", "My evolution (coming)")},
};

const QString SiteScheme = QStringLiteral("site");

// The pages' own look: the light rules, and the dark ones over them.
QString pageStyle(bool dark)
{
    QString style;
    // Order matters: the dark sheet comes last, so that its rules win over equal ones before it. A
    // sheet that does not open adds nothing.
    for (const QString &name : dark ? QStringList{QStringLiteral("page"), QStringLiteral("page-dark")}
                                    : QStringList{QStringLiteral("page")}) {
        QFile file(QStringLiteral(":/help/%1.css").arg(name));
        if (file.open(QIODevice::ReadOnly))
            style += QString::fromUtf8(file.readAll());
    }
    return style;
}

QPushButton *navigationButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("helpNavigation"));
    button->setCursor(Qt::PointingHandCursor);
    button->setEnabled(false);
    return button;
}

} // namespace

HelpWindow *HelpWindow::showPage(Page page, QWidget *from)
{
    // The pointer turns null when the window is deleted, for instance along with its parent, and
    // the next call makes a new one. While it lives, `from` is ignored and the first parent stays.
    static QPointer<HelpWindow> window;
    if (!window)
        window = new HelpWindow(from ? from->window() : nullptr);
    window->openPage(page);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QUrl HelpWindow::pageUrl(Page page)
{
    // The page indexes the table unchecked, so it must lie from 0 to PageCount - 1. Training,
    // value 3, gives qrc:/help/training.html.
    return QUrl(QStringLiteral("qrc:/help/") + QLatin1String(Pages[page].file));
}

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_pageList(new QListWidget(this)),
      m_browser(new QTextBrowser(this)),
      m_back(navigationButton(tr("BACK"), this)),
      m_forward(navigationButton(tr("FORWARD"), this))
{
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_StyledBackground);
    setWindowIcon(QIcon(QStringLiteral(":/images/app-icon.png")));
    resize(900, 640);

    m_pageList->setObjectName(QStringLiteral("helpPages"));
    m_pageList->setFixedWidth(270);
    m_pageList->setWordWrap(true);
    m_pageList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Added in table order, so that a row number can be cast to a Page and back.
    for (const PageEntry &entry : Pages)
        m_pageList->addItem(tr(entry.title));
    m_browser->setObjectName(QStringLiteral("helpPage"));
    m_browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // the lines wrap at its width
    // Every link comes to followLink: the browser alone would try to show web pages itself.
    m_browser->setOpenLinks(false);

    QBoxLayout *navigation = GuiUtils::horizontalLayout();
    navigation->setContentsMargins(16, 10, 16, 10);
    navigation->setSpacing(8);
    navigation->addWidget(m_back);
    navigation->addWidget(m_forward);
    navigation->addStretch();
    QBoxLayout *pageColumn = GuiUtils::verticalLayout();
    pageColumn->addLayout(navigation);
    pageColumn->addWidget(m_browser, 1);
    QBoxLayout *columns = GuiUtils::horizontalLayout();
    columns->addWidget(m_pageList);
    columns->addLayout(pageColumn, 1);
    setLayout(columns);

    connect(m_pageList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && m_browser->source() != pageUrl(Page(row)))
            openPage(Page(row));
    });
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::pageShown);
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);

    // Runs before a page is opened, so that the first one is already read with the right style.
    applyScheme(SingletonOptions::instance()->isDarkMode());
    connect(SingletonOptions::instance(), &SingletonOptions::useDarkModeChanged, this, &HelpWindow::applyScheme);
}

void HelpWindow::openPage(Page page)
{
    m_browser->setSource(pageUrl(page));
}

void HelpWindow::followLink(const QUrl &link)
{
    // A relative link starts from the page shown: table.html on qrc:/help/training.html becomes
    // qrc:/help/table.html. A link with a scheme of its own stays as it is.
    const QUrl target = m_browser->source().resolved(link);
    if (target.scheme() == QLatin1String("qrc")) {
        m_browser->setSource(target);
        return;
    }
    if (target.scheme() == SiteScheme) {
        bool known = false;
        // site:WhatsNew has the path WhatsNew, looked up among the WebLink names; for a name not
        // found there the click does nothing.
        const int page = QMetaEnum::fromType<WebBrivel::WebLink>().keyToValue(qPrintable(target.path()), &known);
        if (known)
            WebBrivel::instance()->open(WebBrivel::WebLink(page));
        return;
    }
    SystemBrowser::open(target);
}

void HelpWindow::pageShown(const QUrl &address)
{
    for (int page = 0; page < PageCount; ++page) {
        // Paths alone are compared, so an address with a fragment, such as table.html#top, still
        // selects its page's row.
        if (pageUrl(Page(page)).path() == address.path()) {
            // Unblocked, the new row would reach the list's handler. An address with a fragment
            // differs from pageUrl(), so the handler would open the page again and lose the place
            // in it.
            const QSignalBlocker quiet(m_pageList);
            m_pageList->setCurrentRow(page);
        }
    }
    setWindowTitle(tr("PokerBrivel 4 Help - %1").arg(m_browser->documentTitle()));
}

void HelpWindow::applyScheme(bool dark)
{
    // The window's rules select on this property; setting the sheet again applies them.
    setProperty("darkMode", dark);
    setStyleSheet(GuiUtils::globalStyleSheet());
    // The pages take their look when they are read: read the one shown again.
    m_browser->document()->setDefaultStyleSheet(pageStyle(dark));
    if (!m_browser->source().isEmpty())
        m_browser->reload();
}
