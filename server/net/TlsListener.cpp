#include "TlsListener.h"

#include <QDebug>
#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QSslSocket>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The socket address of a host address and port. An address of any protocol is the IPv6 one
// that takes IPv4 connections too.
socklen_t socketAddress(const QHostAddress &address, quint16 port, sockaddr_storage *storage)
{
    std::memset(storage, 0, sizeof *storage);
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto *in = reinterpret_cast<sockaddr_in *>(storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        in->sin_addr.s_addr = htonl(address.toIPv4Address());
        return sizeof *in;
    }
    auto *in6 = reinterpret_cast<sockaddr_in6 *>(storage);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(port);
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    std::memcpy(&in6->sin6_addr, &bytes, sizeof bytes);
    in6->sin6_scope_id = uint32_t(QNetworkInterface::interfaceIndexFromName(address.scopeId()));
    return sizeof *in6;
}

} // namespace

TlsListener::TlsListener(const QString &name, const QSslKey &key, const QSslCertificate &certificate, QObject *parent)
    : QObject(parent),
      m_name(name),
      m_key(key),
      m_certificate(certificate)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(AcceptRetryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] { m_notifier->setEnabled(true); });
}

TlsListener::~TlsListener()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool TlsListener::listen(const QHostAddress &address, quint16 port)
{
    // 1. A socket of the address's family. A port left in TIME_WAIT may be bound again at once;
    //    an IPv6 socket takes IPv4 connections too only where it stands for any address.
    sockaddr_storage storage;
    const socklen_t length = socketAddress(address, port, &storage);
    m_descriptor = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    const int v6only = address.protocol() == QAbstractSocket::IPv6Protocol ? 1 : 0;
    bool listening = m_descriptor >= 0
                     && ::setsockopt(m_descriptor, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) == 0
                     && (storage.ss_family != AF_INET6
                         || ::setsockopt(m_descriptor, IPPROTO_IPV6, IPV6_V6ONLY, &v6only, sizeof v6only) == 0);
    // 2. Bound, listening with the full backlog, and the port it got read back.
    sockaddr_storage bound;
    socklen_t boundLength = sizeof bound;
    listening = listening && ::bind(m_descriptor, reinterpret_cast<const sockaddr *>(&storage), length) == 0
                && ::listen(m_descriptor, ListenBacklog) == 0
                && ::getsockname(m_descriptor, reinterpret_cast<sockaddr *>(&bound), &boundLength) == 0;
    if (!listening) {
        m_error = qt_error_string(errno);
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = -1;
        return false;
    }
    m_port = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<const sockaddr_in *>(&bound)->sin_port
                                              : reinterpret_cast<const sockaddr_in6 *>(&bound)->sin6_port);
    // 3. Connections are accepted as the event loop sees them waiting.
    m_notifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TlsListener::acceptWaiting);
    return true;
}

void TlsListener::acceptWaiting()
{
    for (;;) {
        const int descriptor = ::accept4(m_descriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            // A client that gave up while it waited is no failure of ours.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                pauseAfterFailure(errno);
            return;
        }
        if (m_failing) {
            m_failing = false;
            qInfo().noquote() << m_name << "accepts connections again";
        }
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            ::close(descriptor);
            delete socket;
            continue;
        }
        socket->setProtocol(QSsl::TlsV1_2OrLater);
        socket->setPrivateKey(m_key);
        socket->setLocalCertificate(m_certificate);
        socket->setPeerVerifyMode(QSslSocket::VerifyNone); // clients sign in with a password
        socket->startServerEncryption();
        emit accepted(socket);
    }
}

void TlsListener::pauseAfterFailure(int error)
{
    m_notifier->setEnabled(false);
    if (!m_failing) {
        m_failing = true;
        qWarning().noquote() << m_name << "cannot accept connections:" << qt_error_string(error)
                             << "- trying again every" << AcceptRetryMs << "ms";
    }
    m_retry.start();
}
