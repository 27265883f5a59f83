#pragma once

#include <QString>

// The program's debug log. Once opened on a file, every line (and every Qt debug, warning and
// error message, the engine's included) goes there with its local time; the file is rotated
// when it grows past its limit, keeping a few earlier files, so it never grows without bound.
// Before it is opened, lines go to Qt's debug output.
namespace DebugLog {

constexpr qint64 DefaultMaxBytes = 4 * 1024 * 1024;
constexpr int DefaultKeptFiles = 3;

// Opens (appending) the log file, creating its folder; false when it cannot be written.
bool open(const QString &filePath, qint64 maxBytes = DefaultMaxBytes, int keptFiles = DefaultKeptFiles);
void close();
// The file in use, empty when none is open: the user is told where to find it.
QString filePath();
// Where the program keeps its log: the per-user application data folder, "logs/pokerbrivel.log".
QString defaultFilePath();
// Keeps a secret (a session token, a password digest) out of every later line, whoever writes
// it: Qt's own warnings quote whole web addresses, token and all. The log shows HiddenText in
// its place. An empty text is no secret and is ignored.
void hideSecret(const QString &secret);
extern const QLatin1String HiddenText;

} // namespace DebugLog

// Writes "yyyy-MM-dd HH:mm:ss:zzz " and the text as one line of the debug log.
void debugLog(const QString &text);
