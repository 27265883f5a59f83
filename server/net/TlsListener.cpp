#include "TlsListener.h"

#include <QSslSocket>

TlsListener::TlsListener(const QSslKey &key, const QSslCertificate &certificate, QObject *parent)
    : QTcpServer(parent),
      m_key(key),
      m_certificate(certificate)
{
}

void TlsListener::incomingConnection(qintptr descriptor)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setProtocol(QSsl::TlsV1_2OrLater);
    socket->setPrivateKey(m_key);
    socket->setLocalCertificate(m_certificate);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone); // clients sign in with a password
    socket->startServerEncryption();
    addPendingConnection(socket);
}
