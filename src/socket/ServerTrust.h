#pragma once

#include <QSslConfiguration>
#include <QString>

// What the client trusts when it connects to the services: the system's certificate
// authorities, and the certificates of one more file (by default the local server's own).
namespace ServerTrust {

// The file named by the setting, or, when it is empty, the certificate the local server
// makes in its data folder.
QString certificateFile(const QString &setting);

// TLS 1.2 or newer with the peer verified. When the file cannot be read, problem says why and
// only the system's authorities are trusted.
QSslConfiguration clientConfiguration(const QString &certificateFile, QString *problem);

} // namespace ServerTrust
