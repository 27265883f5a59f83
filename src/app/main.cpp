#include "DebugLog.h"
#include "EngineMetaTypes.h"
#include "EngineSettings.h"
#include "LoggedUser.h"
#include "LoginWindow.h"
#include "Options.h"
#include "SocketConnection.h"

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The settings store and the data folders are named after these.
    QApplication::setOrganizationName(QStringLiteral("PokerBrivel"));
    QApplication::setOrganizationDomain(QStringLiteral("pokerbrivel.app"));
    QApplication::setApplicationName(QStringLiteral("PokerBrivel4"));

    DebugLog::open(DebugLog::defaultFilePath());
    registerEngineMetaTypes();
    Options preferences;
    EngineSettings::setAutoStartNextHandReader(
        [&preferences] { return preferences.boolValue(QStringLiteral("AutoStartNextHand")); });
    SocketConnection::instance();

    // The sign-in form first; the screens behind it are still to come.
    QStackedWidget window;
    window.setWindowTitle(QStringLiteral("PokerBrivel 4"));
    window.setMinimumSize(1100, 785);
    auto *login = new LoginWindow;
    auto *signedIn = new QLabel;
    signedIn->setAlignment(Qt::AlignCenter);
    window.addWidget(login);
    window.addWidget(signedIn);
    QObject::connect(login, &LoginWindow::loggedIn, &window, [&window, signedIn] {
        signedIn->setText(QObject::tr("<h2>PokerBrivel 4</h2><p>Signed in as %1</p>")
                              .arg(LoggedUser::instance()->userName().toHtmlEscaped()));
        window.setCurrentWidget(signedIn);
    });
    window.show();
    const int result = app.exec();
    EngineSettings::setAutoStartNextHandReader({});
    return result;
}
