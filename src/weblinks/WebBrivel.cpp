/*
 * Builds page addresses from a base and a table of paths, and passes them to SystemBrowser. Both
 * are set in the constructor, so they stay the same from the first instance() call on. The account
 * page alone gets a query parameter added, taken from LoggedUser at the moment of opening.
 */
#include "WebBrivel.h"

#include "LoggedUser.h"
#include "SystemBrowser.h"

#include <QMutex>
#include <QSettings>
#include <QUrl>

WebBrivel *WebBrivel::instance()
{
    static QMutex creation;
    static WebBrivel *links = nullptr;
    QMutexLocker lock(&creation);
    if (!links)
        links = new WebBrivel;
    return links;
}

WebBrivel::WebBrivel()
    : m_baseAddress(QStringLiteral("https://www.pokerbrivel.app"))
{
    // A test installation points the links at its own site.
    const QString testing = QSettings(QStringLiteral("./testing.ini"), QSettings::IniFormat)
                                .value(QStringLiteral("website/url"))
                                .toString();
    // The file is looked up in the working directory. Without it or its key the value is empty and
    // the built-in base stays.
    if (!testing.isEmpty())
        m_baseAddress = testing;
    // Each path begins with a slash, so a base address must end without one.
    m_paths = {
        {Home, QStringLiteral("/")},
        {ForgotPassword, QStringLiteral("/forgot-password.html")},
        {HelpScenarios, QStringLiteral("/help/scenarios.html")},
        {MyAccount, QStringLiteral("/myaccount.html")},
        {BlogTournamentImport, QStringLiteral("/blog/2020/04/28/tournaments-hands-import")},
        {WhatsNew, QStringLiteral("/pokerbrivel-whatsnew.html")},
        {Download, QStringLiteral("/download/index.html")},
        {Eula, QStringLiteral("/eula-pokerbrivel.html")},
        {Contact, QStringLiteral("/contact.html")},
    };
}

QString WebBrivel::url(WebLink link) const
{
    // A link missing from the table yields an empty path, and so the bare base address.
    return m_baseAddress + m_paths.value(link);
}

void WebBrivel::open(WebLink link) const
{
    QString address = url(link);
    if (link == MyAccount) {
        // The path in the table has no query, so the parameter starts with "?"; if one were added
        // there, it would be joined with "&".
        address = QStringLiteral("%1%2__bvqtoken=%3")
                      .arg(address, address.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?"),
                           LoggedUser::instance()->sid());
    }
    SystemBrowser::open(QUrl(address));
}
