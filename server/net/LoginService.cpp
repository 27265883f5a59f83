#include "LoginService.h"

#include "AccountStore.h"
#include "ClientConnection.h"
#include "Envelope.h"
#include "OnlineErrors.h"
#include "PasswordHasher.h"
#include "ServerConfig.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QPointer>
#include <QThread>
#include <QtConcurrent>

#include <optional>

namespace {

constexpr int ExpiryEveryMs = 24 * 60 * 60 * 1000;

} // namespace

LoginService::LoginService(AccountStore &store, const ServerConfig &config, QObject *parent)
    : QObject(parent),
      m_store(store),
      m_signupOpen(config.signupOpen),
      m_sessionDays(config.sessionDays),
      m_dummySalt(PasswordHasher::newSalt()),
      m_dummyHash(PasswordHasher::HashBytes, '\0')
{
    m_pool.setMaxThreadCount(QThread::idealThreadCount());
    deleteExpiredSessions();
    connect(&m_expiry, &QTimer::timeout, this, &LoginService::deleteExpiredSessions);
    m_expiry.start(ExpiryEveryMs);
}

// Runs work on the hashing threads unless the requester has gone meanwhile, then `then` with
// its result on the event loop.
template <typename T>
void LoginService::offLoop(const Wanted &wanted, std::function<T()> work, std::function<void(const T &)> then)
{
    auto *watcher = new QFutureWatcher<std::optional<T>>(this);
    connect(watcher, &QFutureWatcher<std::optional<T>>::finished, this, [watcher, then] {
        if (const std::optional<T> result = watcher->result())
            then(*result);
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, [wanted, work]() -> std::optional<T> {
        if (!*wanted)
            return std::nullopt;
        return work();
    }));
}

void LoginService::signIn(ClientConnection *connection, const QString &email, const QByteArray &digest,
                          const QString &previousSid, std::function<Brivel::Declaration(const Result &)> answerFor)
{
    QPointer<ClientConnection> client(connection);
    check(email, digest, previousSid, connection, [client, answerFor](const Result &result) {
        if (!client)
            return;
        if (result.error != 0) {
            client->signOut(); // a refused login ends an earlier one
            client->answer(Envelope::onlineError(result.error));
            return;
        }
        client->setSignedIn(result.accountId, result.sid);
        qInfo().noquote() << "account" << result.accountId << "signed in from" << client->peer();
        client->answer(answerFor(result));
    });
}

void LoginService::check(const QString &email, const QByteArray &digest, const QString &previousSid, QObject *requester,
                         std::function<void(const Result &)> done)
{
    auto wanted = std::make_shared<std::atomic_bool>(true);
    connect(requester, &QObject::destroyed, this, [wanted] { *wanted = false; });
    const QString address = AccountStore::normalizedEmail(email);
    if (address.isEmpty() || address.size() > MaxEmailLength || digest.isEmpty()) {
        done(Result::refused(OnlineError::WrongCredentials));
        return;
    }
    if (m_store.account(address)) {
        verify(wanted, address, digest, previousSid, std::move(done));
        return;
    }
    if (m_signupOpen) {
        signUp(wanted, address, digest, std::move(done));
        return;
    }
    // An unknown address reads as a wrong password, after as long a check: nobody learns
    // which addresses exist.
    qInfo() << "login refused: unknown account, sign-up closed";
    const QByteArray salt = m_dummySalt;
    const QByteArray hash = m_dummyHash;
    offLoop<bool>(
        wanted,
        [digest, salt, hash] { return PasswordHasher::matches(digest, salt, PasswordHasher::Iterations, hash); },
        [done](const bool &) { done(Result::refused(OnlineError::WrongCredentials)); });
}

void LoginService::verify(const Wanted &wanted, const QString &email, const QByteArray &digest,
                          const QString &previousSid, std::function<void(const Result &)> done)
{
    const auto account = m_store.account(email);
    if (!account) {
        done(Result::refused(OnlineError::ServiceFailure));
        return;
    }
    const qint64 accountId = account->id;
    offLoop<bool>(
        wanted,
        [digest, account] {
            return PasswordHasher::matches(digest, account->salt, account->iterations, account->hash);
        },
        [this, accountId, previousSid, done](const bool &matches) {
            if (!matches) {
                qInfo() << "login refused: wrong password for account" << accountId;
                done(Result::refused(OnlineError::WrongCredentials));
                return;
            }
            done(sessionFor(accountId, previousSid));
        });
}

void LoginService::signUp(const Wanted &wanted, const QString &email, const QByteArray &digest,
                          std::function<void(const Result &)> done)
{
    const QByteArray salt = PasswordHasher::newSalt();
    if (salt.isEmpty()) {
        done(Result::refused(OnlineError::ServiceFailure));
        return;
    }
    offLoop<QByteArray>(
        wanted, [digest, salt] { return PasswordHasher::hash(digest, salt, PasswordHasher::Iterations); },
        [this, wanted, email, digest, salt, done](const QByteArray &hash) {
            const qint64 id = m_store.createAccount(email, salt, hash, PasswordHasher::Iterations);
            if (id < 0) {
                // Someone signed up with this address meanwhile: check against that account.
                if (m_store.account(email))
                    verify(wanted, email, digest, QString(), done);
                else
                    done(Result::refused(OnlineError::ServiceFailure));
                return;
            }
            qInfo() << "account" << id << "created";
            done(sessionFor(id, QString()));
        });
}

LoginService::Result LoginService::sessionFor(qint64 accountId, const QString &previousSid)
{
    if (m_store.sessionAccount(previousSid, sessionsUsedSince()) == accountId && m_store.markSessionUsed(previousSid))
        return Result{0, accountId, previousSid};
    const QString sid = m_store.createSession(accountId);
    if (sid.isEmpty())
        return Result::refused(OnlineError::ServiceFailure);
    return Result{0, accountId, sid};
}

QDateTime LoginService::sessionsUsedSince() const
{
    return QDateTime::currentDateTimeUtc().addDays(-m_sessionDays);
}

void LoginService::deleteExpiredSessions()
{
    const int deleted = m_store.deleteSessionsUnusedSince(sessionsUsedSince());
    if (deleted < 0)
        qWarning().noquote() << "cannot delete expired sessions:" << m_store.errorText();
    else if (deleted > 0)
        qInfo() << deleted << "sessions unused for" << m_sessionDays << "days deleted";
}
