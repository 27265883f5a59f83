#pragma once

#include "Frame.h"

#include "Declaration.pb.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QVector>

#include <functional>

class QSslSocket;

// A TLS service inside the test that plays the evaluation service from a script: it records
// every request with its connection and arrival time, and answers as the test says, down to
// garbled frames, silence and dropped connections.
class ScriptedPeer : public QTcpServer
{
    Q_OBJECT

public:
    struct Request
    {
        Brivel::Declaration declaration;
        int connection; // 1 for the first connection accepted
        qint64 receivedAtMs;
    };
    // Decides what to do with one request: reply(), sendRaw(), close(), or nothing (silence).
    using Script = std::function<void(ScriptedPeer &peer, QSslSocket *socket, const Request &request)>;

    // Makes (or reuses) a key and certificate in identityFolder.
    explicit ScriptedPeer(const QString &identityFolder, QObject *parent = nullptr);

    bool start();
    QString certificateFile() const { return m_certificateFile; }

    // Until set, the answers of a well-behaved service (standardAnswer).
    void setScript(Script script) { m_script = std::move(script); }
    // Connections are closed before the handshake while set.
    void setRefuseHandshakes(bool refuse) { m_refuseHandshakes = refuse; }

    void reply(QSslSocket *socket, const Brivel::Declaration &answer, int delayMs = 0);
    void sendRaw(QSslSocket *socket, const QByteArray &bytes);
    // When the last answer was written, on the same clock as the arrival times.
    qint64 lastAnswerAtMs() const { return m_lastAnswerAtMs; }

    const QVector<Request> &requests() const { return m_requests; }
    int connections() const { return m_connections; }

    // A successful login (sid "peer-sid", the client version accepted), one hand number, a
    // usage count; nothing for other requests.
    static Brivel::Declaration standardAnswer(const Brivel::Declaration &request);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void readFrames(QSslSocket *socket);

    QString m_certificateFile;
    QSslKey m_key;
    QSslCertificate m_certificate;
    Script m_script;
    bool m_refuseHandshakes = false;
    QVector<Request> m_requests;
    QHash<QSslSocket *, FrameReader> m_readers;
    QHash<QSslSocket *, int> m_connectionNumbers;
    int m_connections = 0;
    QElapsedTimer m_clock;
    qint64 m_lastAnswerAtMs = -1;
};

// A script that treats the first hand-number request by act and serves everything else with the
// standard answers.
ScriptedPeer::Script onFirstHandId(const ScriptedPeer::Script &act);
