/*
 * Readies the server's data folder and claims it for one process. prepare() makes the folder,
 * creates the two stores where they are missing and sets the modes; lock() then takes a flock on a
 * file inside the folder, so the folder has to exist by then. Both leave the reason of a failure
 * in m_error, and m_lock carries the lock from lock() to the destructor.
 */
#include "DataFolder.h"

#include "FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DataFolder::DataFolder(const QString &path)
    : m_path(path)
{
}

DataFolder::~DataFolder()
{
    // Closing the descriptor lets go of the flock; the lock file itself stays in the folder.
    if (m_lock >= 0)
        ::close(m_lock);
}

QString DataFolder::storeFile() const
{
    return QDir(m_path).filePath(QStringLiteral("server.sqlite"));
}

QString DataFolder::jobStoreFile() const
{
    return QDir(m_path).filePath(QStringLiteral("jobs.sqlite"));
}

bool DataFolder::prepare()
{
    if (!FileModes::makePrivateFolder(m_path)) {
        m_error = QStringLiteral("cannot create the data folder %1").arg(m_path);
        return false;
    }
    // SQLite gives the journals it makes the store's own mode, so a store made here first
    // keeps them private whatever the umask.
    const QPair<QString, const char *> stores[] = {{storeFile(), "account"}, {jobStoreFile(), "job"}};
    for (const auto &[store, kind] : stores) {
        // A store that exists must not reach writeNewFile(), which removes what it finds. An empty
        // file is a valid new database to SQLite.
        if (!QFileInfo::exists(store) && !FileModes::writeNewFile(store, QByteArray(), FileModes::PrivateFile)) {
            m_error = QStringLiteral("cannot make the %1 store %2").arg(QLatin1String(kind), store);
            return false;
        }
        // Stores from an earlier run get their modes set again too; setMode() passes over a
        // journal that does not exist.
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            FileModes::setMode(store + QLatin1String(suffix), FileModes::PrivateFile);
    }
    return true;
}

bool DataFolder::lock()
{
    const QString file = QDir(m_path).filePath(QStringLiteral("server.lock"));
    // No O_TRUNC here: the file may hold the process number of the server that has the lock.
    // O_CLOEXEC keeps a child process from inheriting the descriptor and with it the lock.
    m_lock =
        ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, FileModes::PrivateFile);
    if (m_lock < 0 || ::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        // Kept at once, as the calls below may change errno.
        const int error = errno;
        m_error = error == EWOULDBLOCK
                      ? QStringLiteral("the data folder %1 is in use by another brivel-server%2").arg(m_path, holder())
                      : QStringLiteral("cannot lock %1: %2").arg(file, qt_error_string(error));
        // Only now, since holder() reads through this descriptor.
        if (m_lock >= 0)
            ::close(m_lock);
        m_lock = -1;
        return false;
    }
    // For the message of a server that finds the folder taken.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(m_lock, 0) != 0 || ::pwrite(m_lock, pid.constData(), size_t(pid.size()), 0) != pid.size()) {
        m_error = QStringLiteral("cannot write %1: %2").arg(file, qt_error_string(errno));
        return false;
    }
    return true;
}

QString DataFolder::holder() const
{
    char text[32] = {};
    const ssize_t length = ::pread(m_lock, text, sizeof text - 1, 0);
    // A failed read gives -1, taken as length 0, so the message just goes without a number.
    const QByteArray pid = QByteArray(text, int(qMax<ssize_t>(length, 0))).trimmed();
    return pid.isEmpty() ? QString() : QStringLiteral(" (process %1)").arg(QLatin1String(pid));
}
