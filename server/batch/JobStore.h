#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <optional>

// The import jobs in SQLite (WAL, every write on disk before it returns): each job's import
// document, its upload as received and its result. A job is written before the request that
// made or changed it is answered, so nothing a client was told survives less than a hard kill.
// Every lookup is by account and id: another account's job is not there. It lives on the
// event-loop thread.
class JobStore
{
public:
    // What has become of a job. "Executing" is not stored: a job at work when the server
    // stopped is queued again and runs from the start.
    enum class State { AwaitingUpload = 0, Queued = 1, Done = 2, Refused = 3, Failed = 4 };

    struct Job
    {
        qint64 id = -1;
        qint64 account = -1;
        QByteArray document;
        State state = State::AwaitingUpload;
        QDateTime created;
        QDateTime completed; // invalid until done, refused or failed
        QString reason;      // why it was refused or failed
        QByteArray uploadHash;
    };

    // A done job's documents, compressed as the client takes them.
    struct Result
    {
        QByteArray history; // empty when no hand was imported
        QByteArray errors;
        int handsFound = 0;
        int handsImported = 0;
    };

    ~JobStore();
    bool open(const QString &file);
    QString errorText() const { return m_error; }

    // The new job's id (never one used before), -1 when the store failed.
    qint64 create(qint64 account, const QByteArray &document);
    std::optional<Job> job(qint64 account, qint64 id);
    // The account's job for this document that waits for its upload, -1 when none.
    qint64 awaitingUpload(qint64 account, const QByteArray &document);
    QList<Job> jobsOf(qint64 account);
    int countOf(qint64 account);
    // Every account's queued jobs, the oldest first: the work a starting server has to do.
    QList<Job> queued();

    // Keeps the upload and queues the job.
    bool storeUpload(qint64 id, const QByteArray &compressed);
    QByteArray upload(qint64 id);
    bool storeResult(qint64 id, const Result &result);
    std::optional<Result> result(qint64 account, qint64 id);
    // Ends the job without a result (Refused or Failed), saying why.
    bool finish(qint64 id, State state, const QString &reason);
    bool remove(qint64 id);

    static QByteArray hashOf(const QByteArray &upload);

private:
    bool exec(const QString &statement);
    // Sets the columns of one job ("a = ?, b = ?" with their values); false when there is no such job.
    bool update(qint64 id, const QString &assignments, const QVariantList &values);
    QList<Job> jobsWhere(const QString &condition, const QVariantList &values);

    QSqlDatabase m_db;
    QString m_error;
};
