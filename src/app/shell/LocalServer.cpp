/*
 * Decides whether a server child process is needed, starts it with the configured ports and waits
 * until its output shows that it is ready. Output collects in one byte buffer, first by polling
 * and later through the readyRead signal, and goes to the debug log one whole line at a time.
 * Stopping cuts that signal first, then asks the process to end, and kills it if it takes too
 * long.
 */
#include "LocalServer.h"

#include "DebugLog.h"
#include "LocalServices.h"
#include "Options.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

namespace {

constexpr int ListenTimeoutMs = 15000;

bool answers(const QString &host, quint16 port)
{
    // The socket is local, so a connection that succeeds is closed again on return.
    QTcpSocket probe;
    probe.connectToHost(host, port);
    return probe.waitForConnected(500);
}

} // namespace

LocalServer::LocalServer(const QString &executable, QObject *parent)
    : QObject(parent),
      m_executable(executable)
{
    // Standard error joins standard output, so a single readAll() picks up both.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

LocalServer::~LocalServer()
{
    stop();
}

LocalServer::Outcome LocalServer::startIfNeeded(Options &options)
{
    const QString evalHost = options.value(QStringLiteral("EvalServerHost"));
    const QString batchHost = options.value(QStringLiteral("BatchServerHost"));
    if (!LocalServices::isThisMachine(evalHost) || !LocalServices::isThisMachine(batchHost))
        return NotLocal;
    const quint16 evalPort = quint16(options.intValue(QStringLiteral("EvalServerPort")));
    const quint16 batchPort = quint16(options.intValue(QStringLiteral("BatchServerPort")));
    if (answers(evalHost, evalPort))
        return AlreadyRunning;

    debugLog(QStringLiteral("starting the local server %1").arg(m_executable));
    // The server reads our end of its input pipe: when this program ends, however it ends,
    // the pipe closes and the server stops too.
    m_process.start(m_executable,
                    {QStringLiteral("--eval-port"), QString::number(evalPort), QStringLiteral("--batch-port"),
                     QString::number(batchPort), QStringLiteral("--stop-with-input")});
    if (!m_process.waitForStarted()) {
        debugLog(QStringLiteral("the local server did not start: %1").arg(m_process.errorString()));
        return Failed;
    }
    const QDeadlineTimer deadline(ListenTimeoutMs);
    // The server's last start-up line says whether sign-up is open: it listens from then on.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        // A short wait lets the loop check the deadline and the process state about ten times a
        // second.
        m_process.waitForReadyRead(100);
        QCoreApplication::processEvents(); // the splash screen stays painted
        m_pendingOutput += m_process.readAll();
        // The search runs over the collected buffer because the text may arrive split between two
        // reads.
        if (m_pendingOutput.contains("sign-up of new accounts")) {
            forwardOutput();
            connect(&m_process, &QProcess::readyRead, this, [this] {
                m_pendingOutput += m_process.readAll();
                forwardOutput();
            });
            return Started;
        }
    }
    // Fetches what the server wrote last, so that its reason for ending reaches the log.
    m_pendingOutput += m_process.readAll();
    forwardOutput();
    debugLog(QStringLiteral("the local server does not listen"));
    stop();
    return Failed;
}

void LocalServer::forwardOutput()
{
    int end;
    // An unfinished line waits for its rest: "a\nb" logs "a" and leaves "b" in the buffer.
    while ((end = m_pendingOutput.indexOf('\n')) >= 0) {
        debugLog(QStringLiteral("server: ") + QString::fromLocal8Bit(m_pendingOutput.left(end)));
        m_pendingOutput.remove(0, end + 1);
    }
}

void LocalServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // No output handler may run during the waits below.
    m_process.disconnect(this);
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(1000);
}
