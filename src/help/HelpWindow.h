#pragma once

#include <QUrl>
#include <QWidget>

class QListWidget;
class QPushButton;
class QTextBrowser;

// The program's own help, bundled with it, so that it reads offline: a list of the pages beside
// the page shown. Links between the pages open inside the window; any other link goes to the
// system's browser, "site:" links to the product's web site by page name (site:WhatsNew). One
// window serves the whole program.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    // In the order of the list of pages.
    enum Page {
        Contents,
        QuickStart,
        SignIn,
        Training,
        Table,
        LiveAdvice,
        HandStrength,
        LastHand,
        Scenario,
        Import,
        Evolution,
    };
    Q_ENUM(Page)
    static constexpr int PageCount = Evolution + 1;

    // Shows the help window at the page, over the window of `from` (made on first use), in front.
    static HelpWindow *showPage(Page page, QWidget *from);
    // The page's address in the resources.
    static QUrl pageUrl(Page page);

    explicit HelpWindow(QWidget *parent = nullptr);

    void openPage(Page page);
    QTextBrowser *browser() const { return m_browser; }
    QListWidget *pageList() const { return m_pageList; }

public slots:
    // Where a click on a link leads: inside the window, to the web site, or to the browser.
    void followLink(const QUrl &link);

private:
    void pageShown(const QUrl &address);
    void applyScheme(bool dark);

    QListWidget *m_pageList;
    QTextBrowser *m_browser;
    QPushButton *m_back;
    QPushButton *m_forward;
};
