#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

// The server's TLS key and self-signed certificate (for localhost and 127.0.0.1), made on the
// first start in the data folder and reused afterwards. The key file is for its owner only, the
// certificate readable by all, whatever the umask.
class ServerIdentity
{
public:
    // Loads the files, making them first when they do not exist; false with errorText() set
    // when they can neither be read nor made.
    bool loadOrCreate(const QString &dataFolder);

    const QSslKey &key() const { return m_key; }
    const QSslCertificate &certificate() const { return m_certificate; }
    QString certificateFile() const { return m_certificateFile; }
    QString errorText() const { return m_error; }

    static QString certificateFileIn(const QString &dataFolder);
    static QString keyFileIn(const QString &dataFolder);

private:
    bool create(const QString &keyFile, const QString &certificateFile);

    QSslKey m_key;
    QSslCertificate m_certificate;
    QString m_certificateFile;
    QString m_error;
};
