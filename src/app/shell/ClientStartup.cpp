/*
 * Takes the program from launch to the end of its event loop. run passes two gates, the
 * single-instance check and the update check, either of which can end it early; then it sets up
 * the server, connection messages, settings and language before the main window is built. Most
 * helpers are locals of run, so their order of declaration also fixes the order in which they are
 * destroyed.
 */
#include "ClientStartup.h"

#include "ConnectionPresenter.h"
#include "DebugLog.h"
#include "EngineMetaTypes.h"
#include "EngineSettings.h"
#include "GuiUtils.h"
#include "LocalServer.h"
#include "LocalServices.h"
#include "MainWindow.h"
#include "Options.h"
#include "PokerDeck.h"
#include "SingleInstance.h"
#include "SocketConnection.h"
#include "UpdateCheck.h"
#include "UserMessage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSplashScreen>
#include <QTime>
#include <QTranslator>

// Has to run before the QApplication object is created, because Qt reads these scaling settings
// while constructing it.
void ClientStartup::prepareApplication()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
#endif
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

// An empty result means that no translation is loaded and texts stay as written in the source: 3
// gives the tr_ch file, while 1 or an unknown number gives none.
QString ClientStartup::translationFile(int language)
{
    switch (language) {
    case 2: return QStringLiteral(":/tr_ru.qm");
    case 3: return QStringLiteral(":/tr_ch.qm");
    case 4: return QStringLiteral(":/tr_jp.qm");
    case 5: return QStringLiteral(":/tr_pt.qm");
    default: return QString();
    }
}

ClientStartup::Paths ClientStartup::defaultPaths()
{
    return {UpdateCheck::defaultTool(), LocalServices::serverExecutable(), SingleInstance::keyForThisUser()};
}

ClientStartup::ClientStartup(const Paths &paths)
    : m_paths(paths)
{
}

int ClientStartup::run()
{
    QElapsedTimer clock;
    clock.start();
    // Registered before anything connects, since queued signals can carry only types known to Qt's
    // meta-type system.
    qRegisterMetaType<Brivel::Declaration>();
    registerEngineMetaTypes();
    GuiUtils::setBusy(true);
    QCoreApplication::processEvents();

    QSplashScreen splash(QPixmap(QStringLiteral(":/images/splash.png")), Qt::WindowStaysOnTopHint);
    splash.show();
    QCoreApplication::processEvents();
    // A box must not hide behind the splash screen, nor under the busy cursor.
    const auto clearTheWay = [&splash] {
        GuiUtils::setBusy(false);
        splash.close();
    };

    // The settings store and the data folders are named after these.
    QApplication::setOrganizationName(QStringLiteral("PokerBrivel"));
    QApplication::setOrganizationDomain(QStringLiteral("pokerbrivel.app"));
    QApplication::setApplicationName(QStringLiteral("PokerBrivel4"));
    DebugLog::open(DebugLog::defaultFilePath());

    GuiUtils::registerFonts();

    // A local of run, so it stays alive until the event loop has ended and not just during the
    // check.
    SingleInstance instance(m_paths.instanceKey);
    if (!instance.acquire()) {
        UserMessage message;
        message.icon = QMessageBox::Information;
        message.text = QCoreApplication::translate("ClientStartup", "Software is already running.");
        clearTheWay();
        UserMessages::ask(message);
        return -1;
    }

    // The callback lets the check remove the splash screen and busy cursor itself, should it need
    // to.
    if (UpdateCheck::run(m_paths.updateTool, clearTheWay) == UpdateCheck::Outcome::UpdaterStarted) {
        splash.close();
        QApplication::closeAllWindows();
        return 0;
    }

    Options options;
    LocalServer localServer(m_paths.serverExecutable);
    localServer.startIfNeeded(options);
    ConnectionPresenter connectionPresenter(SocketConnection::instance());
    // The reader holds a reference to the local options, so it must not remain set after run
    // returns; it is cleared below.
    EngineSettings::setAutoStartNextHandReader(
        [&options] { return options.boolValue(QStringLiteral("AutoStartNextHand")); });

    QTranslator translator;
    const QString translation = translationFile(options.intValue(QStringLiteral("Language")));
    if (!translation.isEmpty() && !translator.load(translation))
        debugLog(QStringLiteral("translation %1 not loaded").arg(translation));
    // Installed before the window exists, because texts fetched with tr during construction are
    // not translated again by themselves.
    QCoreApplication::installTranslator(&translator);

    // The inner block destroys the window before the reader is cleared and the translator removed,
    // so both still serve it while it closes down.
    int result;
    {
        MainWindow window;
        window.show();
        PokerDeck::seedRandom(quint64(QTime::currentTime().msecsSinceStartOfDay()));
        splash.finish(&window);
        GuiUtils::setBusy(false);
        debugLog(QStringLiteral("start-up done in %1 ms").arg(clock.elapsed()));
        result = QApplication::exec();
    }
    EngineSettings::setAutoStartNextHandReader({});
    QCoreApplication::removeTranslator(&translator);
    return result;
}
