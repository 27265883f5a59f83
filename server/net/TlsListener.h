#pragma once

#include <QHostAddress>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QTimer>

class QSocketNotifier;
class QSslSocket;

// Accepts TCP connections and turns each into a server-side TLS socket (TLS 1.2 or newer).
// It listens and accepts itself rather than through QTcpServer, whose Qt 5 version has a fixed
// backlog of 50 and, once one accept has found no more connections waiting, takes every later
// failure for that and tries again at once, without end, while no file is left for a
// connection. Here a failed accept pauses accepting for a moment, and is logged once until
// accepting works again.
class TlsListener : public QObject
{
    Q_OBJECT

public:
    // How many connections the system holds for the listener until it accepts them (the
    // system may hold fewer), and how long accepting pauses after a failure.
    static constexpr int ListenBacklog = 4096;
    static constexpr int AcceptRetryMs = 200;

    // The name says which service listens, in the log.
    TlsListener(const QString &name, const QSslKey &key, const QSslCertificate &certificate, QObject *parent = nullptr);
    ~TlsListener() override;

    // Listens on the address and port (0: any free port); false with errorString() set.
    bool listen(const QHostAddress &address, quint16 port);
    quint16 serverPort() const { return m_port; }
    QString errorString() const { return m_error; }

signals:
    // A new connection whose TLS handshake has begun; the receiver takes it over.
    void accepted(QSslSocket *socket);

private:
    void acceptWaiting();
    void pauseAfterFailure(int error);

    QString m_name;
    QSslKey m_key;
    QSslCertificate m_certificate;
    int m_descriptor = -1;
    quint16 m_port = 0;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_retry;
    bool m_failing = false;
    QString m_error;
};
