#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

// Accepts TCP connections and turns each into a server-side TLS socket (TLS 1.2 or newer).
class TlsListener : public QTcpServer
{
    Q_OBJECT

public:
    TlsListener(const QSslKey &key, const QSslCertificate &certificate, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslKey m_key;
    QSslCertificate m_certificate;
};
