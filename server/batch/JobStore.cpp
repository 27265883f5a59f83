/*
 * Keeps the import jobs in one SQLite table, a row per job, from the request to the finished
 * documents. create() adds a row that awaits its upload, storeUpload() fills in the file and
 * queues it, and storeResult() or finish() ends it and clears the file. Changes to an existing row
 * go through update() and job lists through jobsWhere(), both working on the connection that
 * open() must have set up first. Methods that return a value give -1, zero or something empty when
 * their query fails.
 */
#include "JobStore.h"

#include "SqliteFile.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Times are kept as UTC ISO text with milliseconds, which sorts as the times do.
QString storedTime(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime readTime(const QVariant &value)
{
    QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    // Marks the clock reading as UTC without shifting it, which is right because storedTime()
    // converted it before writing.
    time.setTimeSpec(Qt::UTC);
    return time;
}

// jobsWhere() reads these by position, 0 for id to 7 for upload_hash, so a change of order here
// must be made there too. The upload and both result documents are left out, so listing jobs does
// not load them.
const QString JobColumns = QStringLiteral("id, account_id, document, state, created, completed, reason, upload_hash");

} // namespace

JobStore::~JobStore()
{
    SqliteFile::close(m_db);
}

// Stops at the first statement that fails. An existing table is left as it is, so a column added
// here does not reach a file made earlier. AUTOINCREMENT never gives a removed job's id to a new
// one, so ascending ids remain the order of creation.
bool JobStore::open(const QString &file)
{
    m_db = SqliteFile::open(QStringLiteral("jobs"), file, &m_error);
    if (!m_db.isOpen())
        return false;
    // FULL: a write is on disk, not only in the system's cache, before the client hears of it.
    return exec(QStringLiteral("PRAGMA synchronous=FULL"))
           && exec(QStringLiteral("CREATE TABLE IF NOT EXISTS jobs (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "account_id INTEGER NOT NULL, document BLOB NOT NULL, state INTEGER NOT NULL, "
                                  "created TEXT NOT NULL, completed TEXT, reason TEXT, upload BLOB, "
                                  "upload_hash BLOB, history BLOB, errors BLOB, hands_found INTEGER, "
                                  "hands_imported INTEGER)"))
           && exec(QStringLiteral("CREATE INDEX IF NOT EXISTS jobs_by_account ON jobs (account_id)"));
}

bool JobStore::exec(const QString &statement)
{
    return SqliteFile::exec(m_db, statement, &m_error);
}

// Taken over the compressed bytes, so the same hand history compressed differently gives another
// hash.
QByteArray JobStore::hashOf(const QByteArray &upload)
{
    return QCryptographicHash::hash(upload, QCryptographicHash::Sha256);
}

qint64 JobStore::create(qint64 account, const QByteArray &document)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO jobs (account_id, document, state, created) VALUES (?, ?, ?, ?)"));
    query.addBindValue(account);
    query.addBindValue(document);
    query.addBindValue(int(State::AwaitingUpload));
    query.addBindValue(storedTime(QDateTime::currentDateTimeUtc()));
    if (!query.exec()) {
        m_error = query.lastError().text();
        return -1;
    }
    return query.lastInsertId().toLongLong();
}

// The condition becomes part of the SQL text, while the values are bound to its question marks in
// order. An empty list means either no match or a failed query; only the latter sets m_error.
QList<JobStore::Job> JobStore::jobsWhere(const QString &condition, const QVariantList &values)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT %1 FROM jobs WHERE %2 ORDER BY id").arg(JobColumns, condition));
    for (const QVariant &value : values)
        query.addBindValue(value);
    QList<Job> jobs;
    if (!query.exec()) {
        m_error = query.lastError().text();
        return jobs;
    }
    while (query.next()) {
        Job job;
        job.id = query.value(0).toLongLong();
        job.account = query.value(1).toLongLong();
        job.document = query.value(2).toByteArray();
        // The number itself is stored, so renumbering State would change the meaning of rows
        // already written.
        job.state = State(query.value(3).toInt());
        job.created = readTime(query.value(4));
        if (!query.value(5).isNull())
            job.completed = readTime(query.value(5));
        job.reason = query.value(6).toString();
        job.uploadHash = query.value(7).toByteArray();
        jobs.append(job);
    }
    return jobs;
}

// Asking for the account as well makes another account's job look just like one that does not
// exist.
std::optional<JobStore::Job> JobStore::job(qint64 account, qint64 id)
{
    const QList<Job> jobs = jobsWhere(QStringLiteral("account_id = ? AND id = ?"), {account, id});
    if (jobs.isEmpty())
        return std::nullopt;
    return jobs.first();
}

// Matches the document byte for byte; when several jobs wait with the same one, the lowest id
// wins.
qint64 JobStore::awaitingUpload(qint64 account, const QByteArray &document)
{
    const QList<Job> jobs = jobsWhere(QStringLiteral("account_id = ? AND state = ? AND document = ?"),
                                      {account, int(State::AwaitingUpload), document});
    return jobs.isEmpty() ? -1 : jobs.first().id;
}

QList<JobStore::Job> JobStore::jobsOf(qint64 account)
{
    return jobsWhere(QStringLiteral("account_id = ?"), {account});
}

// Counts jobs in every state, ended ones included.
int JobStore::countOf(qint64 account)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM jobs WHERE account_id = ?"));
    query.addBindValue(account);
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

// Covers all accounts, oldest job first. A row stays queued until its end is stored, so a job
// already started is listed too.
QList<JobStore::Job> JobStore::queued()
{
    return jobsWhere(QStringLiteral("state = ?"), {int(State::Queued)});
}

// One statement sets file, hash and state together, so no job is queued without its bytes. The
// hash outlives the upload, which is cleared when the job ends.
bool JobStore::storeUpload(qint64 id, const QByteArray &compressed)
{
    return update(id, QStringLiteral("upload = ?, upload_hash = ?, state = ?"),
                  {compressed, hashOf(compressed), int(State::Queued)});
}

// Empty as well for an unknown id and for a job that has ended.
QByteArray JobStore::upload(qint64 id)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT upload FROM jobs WHERE id = ?"));
    query.addBindValue(id);
    return query.exec() && query.next() ? query.value(0).toByteArray() : QByteArray();
}

bool JobStore::storeResult(qint64 id, const Result &result)
{
    // The upload has served its purpose once its result is kept.
    return update(id,
                  QStringLiteral("state = ?, completed = ?, history = ?, errors = ?, hands_found = ?, "
                                 "hands_imported = ?, upload = NULL"),
                  {int(State::Done), storedTime(QDateTime::currentDateTimeUtc()), result.history, result.errors,
                   result.handsFound, result.handsImported});
}

// The state is part of the condition: a job not yet done, or ended otherwise, gives nothing, as an
// unknown id does.
std::optional<JobStore::Result> JobStore::result(qint64 account, qint64 id)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT history, errors, hands_found, hands_imported FROM jobs "
                                 "WHERE account_id = ? AND id = ? AND state = ?"));
    query.addBindValue(account);
    query.addBindValue(id);
    query.addBindValue(int(State::Done));
    if (!query.exec() || !query.next())
        return std::nullopt;
    return Result{query.value(0).toByteArray(), query.value(1).toByteArray(), query.value(2).toInt(),
                  query.value(3).toInt()};
}

// The caller picks the end state; unlike storeResult(), this records a reason and leaves the
// documents and hand counts untouched.
bool JobStore::finish(qint64 id, State state, const QString &reason)
{
    return update(id, QStringLiteral("state = ?, completed = ?, reason = ?, upload = NULL"),
                  {int(state), storedTime(QDateTime::currentDateTimeUtc()), reason});
}

// Removing an id that is not there also returns true, since only a failed statement counts as
// failure.
bool JobStore::remove(qint64 id)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM jobs WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

bool JobStore::update(qint64 id, const QString &assignments, const QVariantList &values)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE jobs SET %1 WHERE id = ?").arg(assignments));
    for (const QVariant &value : values)
        query.addBindValue(value);
    // The id goes last because its question mark follows those of the assignments: storeUpload()
    // binds three values, and the id is the fourth.
    query.addBindValue(id);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    // SQL counts an update that matches no row as a success, so only the row count reveals an
    // unknown id. The id is the primary key, which leaves 0 or 1 as the possible counts.
    if (query.numRowsAffected() != 1) {
        m_error = QStringLiteral("no job %1").arg(id);
        return false;
    }
    return true;
}
