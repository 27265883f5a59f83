#include "ServerTrust.h"

#include <QDir>
#include <QFileInfo>
#include <QSslCertificate>
#include <QStandardPaths>

namespace ServerTrust {

QString certificateFile(const QString &setting)
{
    if (!setting.isEmpty())
        return setting;
    // brivel-server keeps its key and certificate in its own application data folder.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("brivel-server/server.crt"));
}

QSslConfiguration clientConfiguration(const QString &certificateFile, QString *problem)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QList<QSslCertificate> trusted =
        QSslCertificate::fromPath(certificateFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    if (trusted.isEmpty()) {
        *problem = QFileInfo::exists(certificateFile)
                       ? QStringLiteral("%1 holds no PEM certificate").arg(certificateFile)
                       : QStringLiteral("%1 does not exist").arg(certificateFile);
    } else {
        problem->clear();
    }
    // Setting the list ends the on-demand loading of the system's authorities: they go in first.
    QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    authorities += trusted;
    configuration.setCaCertificates(authorities);
    return configuration;
}

} // namespace ServerTrust
