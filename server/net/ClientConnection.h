#pragma once

#include "Frame.h"

#include "Declaration.pb.h"

#include <QHostAddress>
#include <QObject>
#include <QQueue>
#include <QTimer>

class QSslSocket;

// The services a listener offers.
enum class Role { Evaluation, Batch };

// One client on one TLS socket. Requests are served one at a time, in the order they came:
// the next is handed out only once the current one is answered. A frame over the size limit
// is answered with an error and the connection closed; an idle connection, or one that does
// not finish its TLS handshake, is closed. A client that sends faster than it reads is held
// back: nothing more is read from it while its requests or unsent answers pile up. Before its
// login a client is read one frame at a time, and only a frame of a login's size is taken.
class ClientConnection : public QObject
{
    Q_OBJECT

public:
    ClientConnection(QSslSocket *socket, Role role, qint64 maxFrameBytes, int idleTimeoutMs, QObject *parent);

    // Requests waiting to be served (their count and their bytes), and unsent answer bytes,
    // beyond which nothing more is read.
    static constexpr int MaxQueuedRequests = 16;
    static constexpr qint64 MaxQueuedBytes = 4 * 1024 * 1024;
    static constexpr qint64 MaxUnsentBytes = 4 * 1024 * 1024;
    // The largest frame taken before a login; the longest login a client sends is under 1 KiB.
    static constexpr int MaxLoginFrameBytes = 8 * 1024;
    // How long a closing connection may take to deliver its last answer.
    static constexpr int CloseGraceMs = 5000;

    Role role() const { return m_role; }
    QString peer() const { return m_peer; }
    QHostAddress peerAddress() const;
    bool isSignedIn() const { return m_accountId >= 0; }
    qint64 accountId() const { return m_accountId; }
    QString sid() const { return m_sid; }
    void setSignedIn(qint64 accountId, const QString &sid);
    void signOut() { setSignedIn(-1, QString()); }

    // Answers the request being served and moves on to the next one.
    void answer(const Brivel::Declaration &declaration);
    // Answers and then closes the connection (after a refusal that ends it); a connection still
    // in its TLS handshake gets the answer once the handshake is done.
    void answerAndClose(const Brivel::Declaration &declaration);

signals:
    void requestReceived(ClientConnection *connection, const Brivel::Declaration &request);

private slots:
    void readFrames();
    void serveNext();

private:
    void send(const Brivel::Declaration &declaration);
    void close(const char *reason);
    bool isBackedUp() const;
    qint64 unsentBytes() const;
    qint64 frameLimit() const;

    // What is read from the socket at a time: the reader holds at most this much beyond the
    // frame it is receiving.
    static constexpr qint64 ReadChunkBytes = 64 * 1024;

    QSslSocket *m_socket;
    Role m_role;
    QString m_peer;
    qint64 m_maxFrameBytes;
    FrameReader m_reader;
    QQueue<QByteArray> m_requests;
    qint64 m_queuedBytes = 0;
    bool m_serving = false;
    bool m_closing = false;
    QTimer m_idle;
    QTimer m_handshake;
    qint64 m_accountId = -1;
    QString m_sid;
};
