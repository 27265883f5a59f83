/*
 * Keeps accounts, sessions, the serial counter and message counts in SQLite, all through the one
 * connection that open() sets up and the other calls depend on. E-mail addresses are normalized
 * both when written and when looked up, and session ids are hashed before they reach a query, so
 * the two sides match. Failures come back as false, -1, an empty string or no value, mostly with a
 * text left in m_error. The lookups give the same answer for a failed query as for a missing row.
 */
#include "AccountStore.h"

#include "SqliteFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Uses no salt on purpose of lookup: the same id has to give the same hash each time, so that a
// session can be found by its primary key.
QByteArray sidHash(const QString &sid)
{
    return QCryptographicHash::hash(sid.toUtf8(), QCryptographicHash::Sha256);
}

// Times are kept as UTC ISO text, which sorts as the times do.
QString storedTime(const QDateTime &time)
{
    // Milliseconds are dropped, so times compare by whole seconds. 14:30:05 at two hours ahead of
    // UTC is stored with the time 12:30:05Z.
    return time.toUTC().toString(Qt::ISODate);
}

QString storedNow()
{
    return storedTime(QDateTime::currentDateTimeUtc());
}

} // namespace

AccountStore::~AccountStore()
{
    SqliteFile::close(m_db);
}

bool AccountStore::open(const QString &file)
{
    m_db = SqliteFile::open(QStringLiteral("accounts"), file, &m_error);
    if (!m_db.isOpen())
        return false;
    // The chain stops at the first statement that fails. Its order matters for an older store:
    // CREATE TABLE IF NOT EXISTS leaves an existing sessions table as it is, so addSessionUse()
    // has to add the `used` column before the index on it can be made.
    return exec(QStringLiteral("CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY, "
                               "email TEXT NOT NULL UNIQUE, salt BLOB NOT NULL, hash BLOB NOT NULL, "
                               "iterations INTEGER NOT NULL, created TEXT NOT NULL)"))
           && exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sessions (sid_hash BLOB PRIMARY KEY, "
                                  "account_id INTEGER NOT NULL REFERENCES accounts(id), created TEXT NOT NULL, "
                                  "used TEXT NOT NULL)"))
           && addSessionUse() && exec(QStringLiteral("CREATE INDEX IF NOT EXISTS sessions_by_use ON sessions (used)"))
           && exec(QStringLiteral("CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions (account_id)"))
           && exec(
               QStringLiteral("CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL)"))
           && exec(QStringLiteral("CREATE TABLE IF NOT EXISTS service_messages (account_id INTEGER NOT NULL, "
                                  "code INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY (account_id, code))"));
}

// A store from before sessions expired: each session counts as used when it was made.
bool AccountStore::addSessionUse()
{
    // Gives one row per column of the table, with the column's name in field 1. Finding `used`
    // ends the work, so running this on each open changes nothing in a current store.
    QSqlQuery columns(m_db);
    if (!columns.exec(QStringLiteral("PRAGMA table_info(sessions)"))) {
        m_error = columns.lastError().text();
        return false;
    }
    while (columns.next())
        if (columns.value(1).toString() == QLatin1String("used"))
            return true;
    // SQLite adds a NOT NULL column only together with a default that is not null. The update then
    // gives the existing rows a real time to be compared by.
    return exec(QStringLiteral("ALTER TABLE sessions ADD COLUMN used TEXT NOT NULL DEFAULT ''"))
           && exec(QStringLiteral("UPDATE sessions SET used = created"));
}

bool AccountStore::exec(const QString &statement)
{
    return SqliteFile::exec(m_db, statement, &m_error);
}

QString AccountStore::normalizedEmail(const QString &email)
{
    return email.trimmed().toLower();
}

// Copies the row into an Account, so the result stays valid after the query is gone and does not
// follow later changes.
std::optional<AccountStore::Account> AccountStore::account(const QString &email)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT id, salt, hash, iterations FROM accounts WHERE email = ?"));
    query.addBindValue(normalizedEmail(email));
    if (!query.exec() || !query.next())
        return std::nullopt;
    return Account{query.value(0).toLongLong(), query.value(1).toByteArray(), query.value(2).toByteArray(),
                   query.value(3).toInt()};
}

// Does not look for the address first: the UNIQUE column makes a second insert fail, which returns
// -1 and leaves the existing account untouched.
qint64 AccountStore::createAccount(const QString &email, const QByteArray &salt, const QByteArray &hash, int iterations)
{
    QSqlQuery query(m_db);
    query.prepare(
        QStringLiteral("INSERT INTO accounts (email, salt, hash, iterations, created) VALUES (?, ?, ?, ?, ?)"));
    query.addBindValue(normalizedEmail(email));
    query.addBindValue(salt);
    query.addBindValue(hash);
    query.addBindValue(iterations);
    query.addBindValue(storedNow());
    if (!query.exec()) {
        m_error = query.lastError().text();
        return -1;
    }
    // `id` is an INTEGER PRIMARY KEY, which in SQLite is the row id itself, so the last inserted
    // id is the account's.
    return query.lastInsertId().toLongLong();
}

bool AccountStore::setPassword(qint64 accountId, const QByteArray &salt, const QByteArray &hash, int iterations)
{
    QSqlQuery query(m_db);
    // Salt, hash and iteration count change in one statement, because a hash can only be checked
    // with the salt and count it was made with.
    query.prepare(QStringLiteral("UPDATE accounts SET salt = ?, hash = ?, iterations = ? WHERE id = ?"));
    query.addBindValue(salt);
    query.addBindValue(hash);
    query.addBindValue(iterations);
    query.addBindValue(accountId);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

// A session last used before `usedSince` is not found even while its row still exists, so expiry
// does not wait for deleteSessionsUnusedSince(). The limit itself still counts as used in time.
qint64 AccountStore::sessionAccount(const QString &sid, const QDateTime &usedSince)
{
    if (sid.isEmpty())
        return -1;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT account_id FROM sessions WHERE sid_hash = ? AND used >= ?"));
    query.addBindValue(sidHash(sid));
    query.addBindValue(storedTime(usedSince));
    return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
}

// Moves the session's expiry forward. It also protects the session from endSurplusSessions(),
// which drops the least recently used first.
bool AccountStore::markSessionUsed(const QString &sid)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE sessions SET used = ? WHERE sid_hash = ?"));
    query.addBindValue(storedNow());
    query.addBindValue(sidHash(sid));
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

QString AccountStore::createSession(qint64 accountId)
{
    QByteArray random(16, Qt::Uninitialized);
    // Four 32-bit numbers from the system's generator fill the 16 bytes exactly; in hex they make
    // an id of 32 characters. The buffer's size and this count have to change together.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), 4);
    const QString sid = QString::fromLatin1(random.toHex());
    // Read once, so a new session has equal `created` and `used` times even when the second
    // changes between two calls.
    const QString now = storedNow();
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO sessions (sid_hash, account_id, created, used) VALUES (?, ?, ?, ?)"));
    query.addBindValue(sidHash(sid));
    query.addBindValue(accountId);
    query.addBindValue(now);
    query.addBindValue(now);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return QString();
    }
    endSurplusSessions(accountId); // the new session stands even if this fails
    return sid;
}

// Ends the sessions of the account beyond the most recently used; of sessions used in the same
// second, the one made last counts as the more recent.
void AccountStore::endSurplusSessions(qint64 accountId)
{
    QSqlQuery query(m_db);
    // The inner query picks the rows to keep and the outer one deletes the account's others: with
    // 21 sessions and a limit of 20, one goes. The account id is bound twice because both need it;
    // without the outer condition the sessions of all other accounts would be deleted too.
    query.prepare(QStringLiteral("DELETE FROM sessions WHERE account_id = ? AND rowid NOT IN (SELECT rowid FROM "
                                 "sessions WHERE account_id = ? ORDER BY used DESC, rowid DESC LIMIT ?)"));
    query.addBindValue(accountId);
    query.addBindValue(accountId);
    query.addBindValue(MaxSessionsPerAccount);
    if (!query.exec())
        m_error = query.lastError().text();
}

// Uses `<` where sessionAccount() uses `>=`, so with the same time a session is either still valid
// or deleted, never both. Returns 0 when there was nothing to delete.
int AccountStore::deleteSessionsUnusedSince(const QDateTime &usedSince)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM sessions WHERE used < ?"));
    query.addBindValue(storedTime(usedSince));
    if (!query.exec()) {
        m_error = query.lastError().text();
        return -1;
    }
    return query.numRowsAffected();
}

// The counter holds the next free number. On a new store, reserving 100 returns 1 and stores 101,
// so the caller owns 1 to 100 and the next call returns 101. Numbers reserved but not used before
// a restart are skipped, not given out again.
qint64 AccountStore::reserveSerials(qint64 count)
{
    if (!m_db.transaction())
        return -1;
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT value FROM counters WHERE name = 'serial'"))) {
        m_error = query.lastError().text(); // never start again from 1 on a failed read
        m_db.rollback();
        return -1;
    }
    const qint64 first = query.next() ? query.value(0).toLongLong() : 1;
    // Ends the SELECT before the write and the commit, which an open read on the same connection
    // could get in the way of.
    query.finish();
    QSqlQuery update(m_db);
    update.prepare(QStringLiteral("INSERT INTO counters (name, value) VALUES ('serial', ?) "
                                  "ON CONFLICT(name) DO UPDATE SET value = excluded.value"));
    update.addBindValue(first + count);
    // The first number is handed out only after the commit; returned earlier, it could be given
    // out a second time if the new value were lost.
    if (!update.exec() || !m_db.commit()) {
        m_error = update.lastError().text();
        m_db.rollback();
        return -1;
    }
    return first;
}

// Inserts a count of 1 the first time and adds 1 afterwards, in a single statement, so no separate
// read is needed.
bool AccountStore::countServiceMessage(qint64 accountId, quint32 code)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO service_messages (account_id, code, count) VALUES (?, ?, 1) "
                                 "ON CONFLICT(account_id, code) DO UPDATE SET count = count + 1"));
    query.addBindValue(accountId);
    // Widened to a signed 64-bit number, which holds every quint32 without turning large codes
    // negative. serviceMessageCount() has to convert the same way to find the row.
    query.addBindValue(qint64(code));
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

// A code that was never counted has no row and gives 0.
qint64 AccountStore::serviceMessageCount(qint64 accountId, quint32 code)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT count FROM service_messages WHERE account_id = ? AND code = ?"));
    query.addBindValue(accountId);
    query.addBindValue(qint64(code));
    return query.exec() && query.next() ? query.value(0).toLongLong() : 0;
}
