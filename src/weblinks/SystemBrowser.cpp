/*
 * Gives an address to the installed opener or, when none is set, to QDesktopServices. If that
 * fails, it logs the failure and asks the user through a message box, copying the address when the
 * first button is chosen.
 */
#include "SystemBrowser.h"

#include "DebugLog.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace {

// Being local to a function, the opener is built on first use, before anything can read or set it.
SystemBrowser::Opener &opener()
{
    static SystemBrowser::Opener instance;
    return instance;
}

} // namespace

bool SystemBrowser::open(const QUrl &address)
{
    if (opener() ? opener()(address) : QDesktopServices::openUrl(address))
        return true;
    // The query may carry the session token: the log keeps the page only.
    debugLog(QStringLiteral("no browser opened the page %1").arg(address.toString(QUrl::RemoveQuery)));
    // 0 is the position of COPY ADDRESS in the buttons of noBrowserMessage, so the order there
    // must not change alone.
    if (UserMessages::ask(noBrowserMessage(address)) == 0)
        QGuiApplication::clipboard()->setText(address.toString());
    return false;
}

UserMessage SystemBrowser::noBrowserMessage(const QUrl &address)
{
    UserMessage message;
    message.title = tr("No web browser");
    message.icon = QMessageBox::Information;
    message.copyable = true;
    // The text is HTML, so an & in the address has to be escaped to be shown literally.
    message.text = tr("No web browser could be opened for this page. To see it, open this address in a web browser:")
                   + QStringLiteral("<br><br><b>%1</b>").arg(address.toString().toHtmlEscaped());
    message.buttons = {{tr("COPY ADDRESS"), QMessageBox::ActionRole}, {tr("CLOSE"), QMessageBox::RejectRole}};
    return message;
}

void SystemBrowser::setOpener(Opener function)
{
    opener() = std::move(function);
}
