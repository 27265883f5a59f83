#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// Pages of the product's web site, opened in the system's browser (SystemBrowser: a box shows
// the address where no browser opens); the program's own help pages are bundled with it.
// One per process.
class WebBrivel : public QObject
{
    Q_OBJECT

public:
    enum WebLink {
        Home,
        ForgotPassword,
        HelpScenarios,
        MyAccount,
        BlogTournamentImport,
        WhatsNew,
        Download,
        Eula,
        Contact,
    };
    Q_ENUM(WebLink)

    static WebBrivel *instance();

    // The base address followed by the page's path.
    QString url(WebLink link) const;
    // The account page carries the session token, so the site knows who asks.
    void open(WebLink link) const;

private:
    WebBrivel();

    QString m_baseAddress;
    QHash<int, QString> m_paths;
};
