/*
 * Judges hosts by their text alone and builds the server's path without checking it exists.
 */
#include "LocalServices.h"

#include <QCoreApplication>
#include <QHostAddress>

namespace LocalServices {

bool isThisMachine(const QString &host)
{
    // No name lookup happens: other host names give a null address, which is not loopback.
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

QString serverExecutable()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/brivel-server");
}

} // namespace LocalServices
