#pragma once

#include <QSqlDatabase>
#include <QString>

// The server's SQLite files, each on a connection of its own: its name is unique, so the stores
// (and a test that reads a store beside a running server) open their files side by side.
namespace SqliteFile {

// The file opened in WAL mode, where readers do not wait for the writer; a closed connection
// (with the reason in `error`) when it cannot be.
QSqlDatabase open(const QString &kind, const QString &file, QString *error);
// Closes the connection and lets go of its name.
void close(QSqlDatabase &db);
bool exec(const QSqlDatabase &db, const QString &statement, QString *error);

} // namespace SqliteFile
