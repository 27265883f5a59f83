/*
 * Writes time-stamped lines to a rotating log file and takes over Qt's message handler, so that
 * Qt's messages end up in the same file. debugLog and messageHandler both build a line and pass it
 * to writeLine, which hides the secrets, rotates the file if needed and writes. All of them share
 * one LogState, whose mutex guards the file and the list of secrets. Without an open file, lines
 * go to standard error or to Qt's own output, depending on whether the handler is installed.
 */
#include "DebugLog.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <cstdio>

namespace {

struct LogState
{
    QMutex mutex;
    QFile file;
    qint64 maxBytes = DebugLog::DefaultMaxBytes;
    int keptFiles = DebugLog::DefaultKeptFiles;
    bool handlerInstalled = false;
    QtMessageHandler previousHandler = nullptr;
    QStringList secrets;
};

// Set while this thread writes a line: anything Qt reports meanwhile (a failing file, say)
// must not come back into the log and wait for the lock it already holds.
thread_local bool writing = false;

LogState &state()
{
    // Built at the first call, so a line logged while other static objects are being set up still
    // finds a ready state.
    static LogState s;
    return s;
}

QString timestamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz "));
}

// pokerbrivel.log -> pokerbrivel.log.1 -> ... -> .keptFiles (dropped). When the file cannot be
// moved aside it is emptied instead, so that it never grows without bound.
void rotate(LogState &s)
{
    const QString path = s.file.fileName();
    s.file.close();
    QFile::remove(QStringLiteral("%1.%2").arg(path).arg(s.keptFiles));
    // Oldest first, because QFile::rename does not overwrite: with three kept files .3 is removed,
    // .2 becomes .3, .1 becomes .2, and then the log itself becomes .1.
    for (int i = s.keptFiles - 1; i >= 1; --i)
        QFile::rename(QStringLiteral("%1.%2").arg(path).arg(i), QStringLiteral("%1.%2").arg(path).arg(i + 1));
    const bool movedAside = QFile::rename(path, path + QStringLiteral(".1"));
    s.file.setFileName(path);
    s.file.open(QIODevice::WriteOnly | QIODevice::Text | (movedAside ? QIODevice::Append : QIODevice::Truncate));
}

void writeToStandardError(const QString &line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

QString withoutSecrets(const LogState &s, QString line)
{
    for (const QString &secret : s.secrets)
        line.replace(secret, DebugLog::HiddenText);
    return line;
}

void writeLine(const QString &text)
{
    LogState &s = state();
    if (writing) {
        // This thread holds the lock already: nobody changes the secrets meanwhile.
        writeToStandardError(withoutSecrets(s, text));
        return;
    }
    QMutexLocker lock(&s.mutex);
    const QString line = withoutSecrets(s, text);
    if (!s.file.isOpen()) {
        // With the handler installed, qDebug would come straight back into this function and never
        // end, so standard error is used instead. The lock is given up first because whatever
        // handles the message may log in its turn.
        const bool installed = s.handlerInstalled;
        lock.unlock();
        if (installed)
            writeToStandardError(line); // the log file was lost
        else
            qDebug().noquote() << line; // before the log is opened: Qt's own output
        return;
    }
    writing = true;
    // The size is checked before the write, so a file may pass the limit by one line.
    if (s.file.size() > s.maxBytes)
        rotate(s);
    if (s.file.isOpen()) {
        s.file.write(line.toUtf8());
        s.file.write("\n");
        s.file.flush();
    } else {
        writeToStandardError(line);
    }
    writing = false;
}

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Indexed by QtMsgType, where info has the value 4 and so comes after fatal.
    static const char *const levels[] = {"debug", "warning", "critical", "fatal", "info"};
    const char *category = context.category && qstrcmp(context.category, "default") != 0 ? context.category : nullptr;
    QString line = timestamp();
    if (type != QtDebugMsg)
        line += QLatin1String(levels[type]) + QLatin1String(": ");
    if (category)
        line += QLatin1String(category) + QLatin1String(": ");
    writeLine(line + message);
    // Only a fatal message also goes to the handler that was installed before, once its line is
    // written.
    if (type == QtFatalMsg && state().previousHandler)
        state().previousHandler(type, context, message);
}

} // namespace

namespace DebugLog {

const QLatin1String HiddenText("(hidden)");

bool open(const QString &path, qint64 maxBytes, int keptFiles)
{
    LogState &s = state();
    {
        QMutexLocker lock(&s.mutex);
        s.file.close();
        QDir().mkpath(QFileInfo(path).absolutePath());
        s.file.setFileName(path);
        s.maxBytes = maxBytes;
        s.keptFiles = qMax(1, keptFiles);
        // On failure the earlier file is already closed, while the message handler stays as it
        // was.
        if (!s.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return false;
    }
    QtMessageHandler previous = qInstallMessageHandler(messageHandler);
    // A second open gets messageHandler itself back. Storing it would make a fatal message call
    // itself forever and close() put the wrong handler back.
    if (previous != messageHandler)
        s.previousHandler = previous;
    s.handlerInstalled = true;
    return true;
}

void close()
{
    LogState &s = state();
    qInstallMessageHandler(s.previousHandler);
    QMutexLocker lock(&s.mutex);
    s.handlerInstalled = false;
    s.file.close();
}

QString filePath()
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.file.isOpen() ? s.file.fileName() : QString();
}

QString defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
           + QStringLiteral("/logs/pokerbrivel.log");
}

void hideSecret(const QString &secret)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    // Replacing an empty text would put HiddenText between all the characters of a line.
    if (!secret.isEmpty() && !s.secrets.contains(secret))
        s.secrets.append(secret);
}

} // namespace DebugLog

void debugLog(const QString &text)
{
    writeLine(timestamp() + text);
}
