#include "DebugLog.h"
#include "EngineMetaTypes.h"
#include "EngineSettings.h"
#include "Options.h"

#include <QApplication>
#include <QLabel>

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

    QLabel window(QObject::tr("<h2>PokerBrivel 4</h2><p>No-Limit Texas Hold'em trainer</p>"));
    window.setWindowTitle(QStringLiteral("PokerBrivel 4"));
    window.setAlignment(Qt::AlignCenter);
    window.setMinimumSize(1100, 785);
    window.show();
    const int result = app.exec();
    EngineSettings::setAutoStartNextHandReader({});
    return result;
}
