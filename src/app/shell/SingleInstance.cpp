#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>

SingleInstance::SingleInstance(const QString &key)
    : m_key(key),
      m_semaphore(key + QStringLiteral("-lock"), 1),
      m_memory(key + QStringLiteral("-running"))
{
}

QString SingleInstance::keyForThisUser()
{
    const QByteArray home = QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("PokerBrivel4-") + QString::fromLatin1(home.toHex().left(16));
}

bool SingleInstance::acquire()
{
    m_semaphore.acquire();
    {
        // A copy that crashed leaves its segment behind on Unix; when nobody is attached any
        // more, attaching and detaching removes it. A running copy stays attached.
        QSharedMemory stale(m_memory.key());
        if (stale.attach())
            stale.detach();
    }
    const bool first = m_memory.create(1);
    m_semaphore.release();
    return first;
}
