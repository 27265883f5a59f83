/*
 * Opens, closes and runs statements on named Qt SQLite connections, passing failures back as text.
 */
#include "SqliteFile.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace SqliteFile {

QSqlDatabase open(const QString &kind, const QString &file, QString *error)
{
    const QString name = kind + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    if (!db.open()) {
        *error = db.lastError().text();
        // The name stays registered even after a failed open, until close() removes it.
        return db;
    }
    if (!exec(db, QStringLiteral("PRAGMA journal_mode=WAL"), error))
        db.close();
    return db;
}

void close(QSqlDatabase &db)
{
    // The name is read before the handle is reset, and the handle is reset before removal, since
    // Qt warns about a connection still in use.
    const QString name = db.connectionName();
    db = QSqlDatabase();
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

bool exec(const QSqlDatabase &db, const QString &statement, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    *error = query.lastError().text();
    return false;
}

} // namespace SqliteFile
