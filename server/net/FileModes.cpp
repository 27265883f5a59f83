/*
 * Creates folders and files with exact permission modes through POSIX calls, since the umask would
 * otherwise have a say in them.
 */
#include "FileModes.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileModes {

bool makePrivateFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    // mkpath() leaves a folder that exists as it was, so the mode is set in both cases.
    setMode(path, PrivateFolder);
    return true;
}

void setMode(const QString &path, mode_t mode)
{
    if (::chmod(QFile::encodeName(path).constData(), mode) == 0 || errno == ENOENT)
        return;
    const int error = errno;
    qWarning().noquote() << "cannot give" << path << "the mode" << QString::number(mode, 8) + QLatin1Char(':')
                         << qt_error_string(error);
}

bool writeNewFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    QFile::remove(path);
    // O_EXCL makes this fail if something has taken the name since the removal.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    // A short write counts as a failure; the descriptor is closed either way.
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

} // namespace FileModes
