#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// The modes of the server's data folder and its files, exact whatever the umask and whoever
// made them: the folder and every secret in it (the key, the account store) for their owner
// only, the certificate readable by all, since the clients on this machine trust it from there.
namespace FileModes {

constexpr mode_t PrivateFolder = 0700;
constexpr mode_t PrivateFile = 0600;
constexpr mode_t PublicFile = 0644;

// Makes the folder where it is missing (false when it cannot) and gives it its mode.
bool makePrivateFolder(const QString &path);
// Gives a file that exists exactly this mode; where it cannot (the file is another user's), it
// says so and leaves the file as it is.
void setMode(const QString &path, mode_t mode);
// A new file that never has more than this mode, not even while it is written; whatever was
// there (a link included) is removed first, never written through.
bool writeNewFile(const QString &path, const QByteArray &bytes, mode_t mode);

} // namespace FileModes
