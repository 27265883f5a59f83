/*
 * Computes an HMAC-SHA256 with the machine id as the key and a fixed text as the message, and
 * keeps the first 16 of its 32 bytes; a changed text would change the identifier.
 */
#include "ComputerIdentifier.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QSysInfo>

QString computerIdentifier()
{
    const QByteArray machineId = QSysInfo::machineUniqueId();
    if (machineId.isEmpty())
        return QString();
    const QByteArray mac = QMessageAuthenticationCode::hash(QByteArrayLiteral("PokerBrivel4 computer identifier"),
                                                            machineId, QCryptographicHash::Sha256);
    return QString::fromLatin1(mac.left(16).toHex());
}
