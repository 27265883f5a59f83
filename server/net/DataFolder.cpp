#include "DataFolder.h"

#include "FileModes.h"

#include <QDir>
#include <QFileInfo>

DataFolder::DataFolder(const QString &path)
    : m_path(path)
{
}

QString DataFolder::storeFile() const
{
    return QDir(m_path).filePath(QStringLiteral("server.sqlite"));
}

bool DataFolder::prepare()
{
    if (!FileModes::makePrivateFolder(m_path)) {
        m_error = QStringLiteral("cannot create the data folder %1").arg(m_path);
        return false;
    }
    // SQLite gives the journals it makes the store's own mode, so a store made here first
    // keeps them private whatever the umask.
    const QString store = storeFile();
    if (!QFileInfo::exists(store) && !FileModes::writeNewFile(store, QByteArray(), FileModes::PrivateFile)) {
        m_error = QStringLiteral("cannot make the account store %1").arg(store);
        return false;
    }
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        FileModes::setMode(store + QLatin1String(suffix), FileModes::PrivateFile);
    return true;
}
