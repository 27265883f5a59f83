/*
 * Runs the update tool, waits for it, and turns its error state and output into one of two
 * results. Failures are logged and answered with Continue, and UpdaterStarted is returned only
 * once the detached updater has been launched.
 */
#include "UpdateCheck.h"

#include "DebugLog.h"
#include "UserMessage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace UpdateCheck {

QString defaultTool()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/maintenancetool");
}

Outcome run(const QString &tool, const std::function<void()> &beforeTelling)
{
    // Only the tool of this installation is trusted, never one found elsewhere.
    if (!QFileInfo(tool).isExecutable()) {
        debugLog(QStringLiteral("Error checking for updates: no update tool at %1").arg(tool));
        return Outcome::Continue;
    }
    QProcess check;
    check.start(tool, {QStringLiteral("--checkupdates")}, QIODevice::ReadWrite);
    check.waitForFinished(30000);
    // UnknownError is the value QProcess holds while nothing has gone wrong. A failed start and a
    // wait that ran out both change it, so one test covers them.
    if (check.error() != QProcess::UnknownError) {
        debugLog(QStringLiteral("Error checking for updates: %1").arg(check.errorString()));
        // After a timeout the tool is still running and has to be ended.
        check.kill();
        return Outcome::Continue;
    }
    const QByteArray output = check.readAllStandardOutput();
    if (output.isEmpty()) {
        debugLog(QStringLiteral("No updates available"));
        return Outcome::Continue;
    }
    if (!output.contains("<updates>")) {
        debugLog(QStringLiteral("update tool: ") + QString::fromUtf8(output).trimmed());
        return Outcome::Continue;
    }
    // Calling an empty std::function would throw.
    if (beforeTelling)
        beforeTelling();
    UserMessage message;
    message.icon = QMessageBox::Information;
    message.text = QCoreApplication::translate(
        "UpdateCheck", "A new version of the software is available and it will be installed now.");
    UserMessages::ask(message);
    // Started detached, so the updater lives on after this program ends.
    if (!QProcess::startDetached(tool, {QStringLiteral("--updater"),
                                        QStringLiteral("--script=%1").arg(QStringLiteral("script.qs"))})) {
        debugLog(QStringLiteral("Error checking for updates: the update tool did not start"));
        return Outcome::Continue;
    }
    return Outcome::UpdaterStarted;
}

} // namespace UpdateCheck
