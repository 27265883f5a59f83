/*
 * Keeps, reads and deletes one text per account in the system keychain through QtKeychain jobs.
 * Each call builds a job with newJob, connects to its finished signal, starts it and returns at
 * once. The outcome comes later as secretRead or secretWritten, while a removal tells the caller
 * nothing and only logs a failure.
 */
#include "SecretStore.h"

#include "DebugLog.h"

#include <qt5keychain/keychain.h>

namespace {

const char *const Service = "PokerBrivel4";

template <typename Job>
Job *newJob(const QString &account, QObject *parent)
{
    auto *job = new Job(QLatin1String(Service), parent);
    // The job deletes itself once it has finished, so the handlers below may read it while they
    // run but must not keep the pointer.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QObject *parent)
    : SecretStore(parent)
{
}

void KeychainSecretStore::read(const QString &account)
{
    auto *job = newJob<QKeychain::ReadPasswordJob>(account, this);
    connect(job, &QKeychain::Job::finished, this, [this, job, account] {
        if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
            debugLog(QStringLiteral("secret store: ") + job->errorString());
        // A missing entry still proves that a store answered, so it counts as available with an
        // empty secret; any other error reports the store as unavailable.
        const bool available = job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
        emit secretRead(account, job->error() == QKeychain::NoError ? job->textData() : QString(), available);
    });
    job->start();
}

void KeychainSecretStore::write(const QString &account, const QString &secret)
{
    auto *job = newJob<QKeychain::WritePasswordJob>(account, this);
    job->setTextData(secret);
    connect(job, &QKeychain::Job::finished, this, [this, job, account] {
        if (job->error() != QKeychain::NoError)
            debugLog(QStringLiteral("secret store: ") + job->errorString());
        emit secretWritten(account, job->error() == QKeychain::NoError);
    });
    job->start();
}

void KeychainSecretStore::remove(const QString &account)
{
    auto *job = newJob<QKeychain::DeletePasswordJob>(account, this);
    connect(job, &QKeychain::Job::finished, this, [job] {
        if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
            debugLog(QStringLiteral("secret store: ") + job->errorString());
    });
    job->start();
}
