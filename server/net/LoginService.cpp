#include "LoginService.h"

#include "AccountStore.h"
#include "OnlineErrors.h"
#include "PasswordHasher.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QtConcurrent>

namespace {

// Runs work on the thread pool and then `then` with its result on this object's thread.
template <typename T>
void offLoop(QObject *context, std::function<T()> work, std::function<void(const T &)> then)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, context, [watcher, then] {
        then(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace

LoginService::LoginService(AccountStore &store, bool signupOpen, QObject *parent)
    : QObject(parent), m_store(store), m_signupOpen(signupOpen)
{
}

void LoginService::signIn(const QString &email, const QByteArray &digest, const QString &previousSid,
                          std::function<void(const Result &)> done)
{
    const QString address = AccountStore::normalizedEmail(email);
    if (address.isEmpty() || digest.isEmpty()) {
        done(Result::refused(OnlineError::WrongCredentials));
        return;
    }
    if (const auto account = m_store.account(address)) {
        verify(account->id, address, digest, previousSid, std::move(done));
        return;
    }
    // An unknown address reads as a wrong password: nobody learns which addresses exist.
    if (!m_signupOpen) {
        qInfo() << "login refused: unknown account, sign-up closed";
        done(Result::refused(OnlineError::WrongCredentials));
        return;
    }
    signUp(address, digest, std::move(done));
}

void LoginService::verify(qint64 accountId, const QString &email, const QByteArray &digest,
                          const QString &previousSid, std::function<void(const Result &)> done)
{
    const auto account = m_store.account(email);
    if (!account) {
        done(Result::refused(OnlineError::ServiceFailure));
        return;
    }
    offLoop<bool>(
        this, [digest, account] { return PasswordHasher::matches(digest, account->salt, account->iterations, account->hash); },
        [this, accountId, previousSid, done](const bool &matches) {
            if (!matches) {
                qInfo() << "login refused: wrong password for account" << accountId;
                done(Result::refused(OnlineError::WrongCredentials));
                return;
            }
            done(sessionFor(accountId, previousSid));
        });
}

void LoginService::signUp(const QString &email, const QByteArray &digest, std::function<void(const Result &)> done)
{
    const QByteArray salt = PasswordHasher::newSalt();
    offLoop<QByteArray>(
        this, [digest, salt] { return PasswordHasher::hash(digest, salt, PasswordHasher::Iterations); },
        [this, email, digest, salt, done](const QByteArray &hash) {
            const qint64 id = m_store.createAccount(email, salt, hash, PasswordHasher::Iterations);
            if (id < 0) {
                // Someone signed up with this address meanwhile: check against that account.
                if (const auto account = m_store.account(email))
                    verify(account->id, email, digest, QString(), done);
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
    if (m_store.sessionAccount(previousSid) == accountId)
        return Result{0, accountId, previousSid};
    const QString sid = m_store.createSession(accountId);
    if (sid.isEmpty())
        return Result::refused(OnlineError::ServiceFailure);
    return Result{0, accountId, sid};
}
