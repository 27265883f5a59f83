#pragma once

#include "Frame.h"

#include "Declaration.pb.h"

#include <QObject>
#include <QProcess>
#include <QQueue>
#include <QSslSocket>
#include <QStringList>
#include <QTemporaryDir>

namespace KVT::Papi {
class PokerSituation2;
}

// A loopback port nobody listens on at the moment.
quint16 freeLoopbackPort();
// Whether something accepts connections on the loopback port.
bool loopbackListening(quint16 port, int timeoutMs = 1000);

// A brivel-server started for a test: its own data folder, any free loopback ports.
class ServerProcess
{
public:
    explicit ServerProcess(const QString &dataFolder = QString());
    ~ServerProcess();

    // The program (with its arguments) the server is started through, such as prlimit or a shell
    // that sets the umask; it must exec the server, so that the process is the server's.
    void setLauncher(const QStringList &launcher) { m_launcher = launcher; }
    // Starts it with extra options; false (with the output in log()) when it does not listen.
    bool start(const QStringList &options = {});
    void stop();
    // Freezes the process (it accepts bytes but answers nothing), or ends it at once, as a crash
    // or a power cut would.
    void suspend();
    void kill();
    // Waits until the server ends by itself; false on the time-out. Its end then says how it ended.
    bool waitForExit(int timeoutMs = 10000);
    bool exitedNormally() const { return m_process.exitStatus() == QProcess::NormalExit; }
    int exitCode() const { return m_process.exitCode(); }
    qint64 processId() const { return m_process.processId(); }
    quint16 evaluationPort() const { return m_evaluationPort; }
    quint16 batchPort() const { return m_batchPort; }
    QString dataFolder() const { return m_dataFolder; }
    QString certificateFile() const;
    // The server's resident memory in KiB (from /proc), 0 when unknown.
    qint64 residentKiB() const;
    // Everything the server has written so far.
    QString log();

    static QString executable();

private:
    QTemporaryDir m_temporary;
    QString m_dataFolder;
    QStringList m_launcher;
    QProcess m_process;
    QString m_log;
    quint16 m_evaluationPort = 0;
    quint16 m_batchPort = 0;
};

// A client of the server over TLS that trusts the server's certificate and checks its name.
class TestClient : public QObject
{
    Q_OBJECT

public:
    TestClient(const QString &certificateFile, QObject *parent = nullptr);

    bool connectTo(quint16 port, int timeoutMs = 10000);
    void send(const Brivel::Declaration &request);
    void sendRaw(const QByteArray &bytes);
    // Waits for the next answer; false on a time-out or a closed connection.
    bool receive(Brivel::Declaration *answer, int timeoutMs = 20000);
    bool roundTrip(const Brivel::Declaration &request, Brivel::Declaration *answer, int timeoutMs = 20000);
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // Waits until the server closes the connection.
    bool waitForClose(int timeoutMs = 10000);
    int answersWaiting() const { return m_answers.size(); }
    QSslSocket &socket() { return m_socket; }

signals:
    void answered();

private:
    void readFrames();

    QSslSocket m_socket;
    FrameReader m_reader;
    QQueue<Brivel::Declaration> m_answers;
};

// Requests as the client builds them.
namespace Requests {
Brivel::Declaration login(const QString &email, const QByteArray &digest, const QString &sid = QString());
Brivel::Declaration batchLogin(const QString &email, const QByteArray &digest, const QString &sid = QString());
Brivel::Declaration handIds(quint32 count);
Brivel::Declaration trainIds(int rank1, int suit1, int rank2, int suit2, quint32 position);
Brivel::Declaration serviceMessage(quint32 code);
// Advice for the seat to act in the situation, its move not yet made.
Brivel::Declaration decision(const KVT::Papi::PokerSituation2 &situation);
// The digest a client sends for a password.
QByteArray digest(const QString &password);

// The batch client's requests: a job for an import (its document exactly as the client writes
// it), the job's compressed upload, the account's job states, a job's result, and the end of
// a job taken or cancelled.
QByteArray importDocument(int importId, const QString &path);
Brivel::Declaration jobId(const QByteArray &document);
Brivel::Declaration upload(qint64 job, const QByteArray &compressed);
Brivel::Declaration jobStates();
Brivel::Declaration jobResult(qint64 job);
Brivel::Declaration jobDownloaded(qint64 job);
Brivel::Declaration jobCancel(qint64 job);
} // namespace Requests
