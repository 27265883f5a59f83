/*
 * Turns a login request into a session or a refusal. signIn() packs the request into an Attempt
 * whose done callback answers the client, and check() sends it to verify(), signUp() or
 * refuseUnknown(), the first and last by way of the throttle in whenAdmitted(). Each of the three
 * hashes through offLoop() and gets the result back on the event loop, so the store, the throttle
 * and the quota are used on that one thread and need no locks here. A right password or a new
 * account ends in sessionFor().
 */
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
      m_dummyHash(PasswordHasher::HashBytes, '\0'),
      m_signups(config.signupsPerHour)
{
    m_pool.setMaxThreadCount(QThread::idealThreadCount());
    // Started before any login can come in, as the throttle and the quota are given its elapsed
    // time.
    m_clock.start();
    // The timer first fires a day from now, so the start does its own round.
    deleteExpiredSessions();
    connect(&m_expiry, &QTimer::timeout, this, &LoginService::deleteExpiredSessions);
    m_expiry.start(ExpiryEveryMs);
}

// Runs work on the hashing threads unless the requester has gone meanwhile, then `then` with
// its result on the event loop.
template <typename T>
void LoginService::offLoop(const Wanted &wanted, std::function<T()> work, std::function<void(const T &)> then)
{
    // The watcher belongs to the service's thread, which is why the finished handler and `then`
    // run there and not on a hashing thread.
    auto *watcher = new QFutureWatcher<std::optional<T>>(this);
    connect(watcher, &QFutureWatcher<std::optional<T>>::finished, this, [watcher, then] {
        // No value means the work was skipped; `then` is not called, and so neither is the
        // attempt's done.
        if (const std::optional<T> result = watcher->result())
            then(*result);
        watcher->deleteLater();
    });
    // Connected first and given its future last, so that even work that finishes at once is
    // noticed. The lambda holds its own copies of wanted and work, as the caller's are gone by the
    // time it runs.
    watcher->setFuture(QtConcurrent::run(&m_pool, [wanted, work]() -> std::optional<T> {
        // Looked at when a thread takes the work up, not when it is queued; a hash already running
        // is carried through.
        if (!*wanted)
            return std::nullopt;
        return work();
    }));
}

void LoginService::signIn(ClientConnection *connection, const QString &email, const QByteArray &digest,
                          const QString &previousSid, std::function<Brivel::Declaration(const Result &)> answerFor)
{
    QPointer<ClientConnection> client(connection);
    // A flag apart from the QPointer, because the hashing threads read it: a QPointer may only be
    // used on the thread of its object. It is shared, so it outlives the connection that clears
    // it.
    auto wanted = std::make_shared<std::atomic_bool>(true);
    connect(connection, &QObject::destroyed, this, [wanted] { *wanted = false; });
    check(Attempt{wanted, LoginThrottle::addressKey(connection->peerAddress()), AccountStore::normalizedEmail(email),
                  digest, previousSid, [client, answerFor](const Result &result) {
                      // The connection can go while its password is being hashed, so it is looked
                      // at again here.
                      if (!client)
                          return;
                      if (result.error != 0) {
                          client->signOut(); // a refused login ends an earlier one
                          client->answer(Envelope::onlineError(result.error));
                          return;
                      }
                      // Comes before the answer, because answer() moves on to the connection's
                      // next request, which has to find it signed in.
                      client->setSignedIn(result.accountId, result.sid);
                      qInfo().noquote() << "account" << result.accountId << "signed in from" << client->peer();
                      client->answer(answerFor(result));
                  }});
}

void LoginService::check(Attempt attempt)
{
    // 1. What cannot be an account is refused at once.
    if (attempt.email.isEmpty() || attempt.email.size() > MaxEmailLength || attempt.digest.isEmpty()) {
        // Neither throttled nor hashed: such input costs next to nothing to refuse.
        attempt.done(Result::refused(OnlineError::WrongCredentials));
        return;
    }
    // 2. A known account's password is checked, when the throttle lets it be.
    if (m_store.account(attempt.email)) {
        whenAdmitted(std::move(attempt), &LoginService::verify);
        return;
    }
    // 3. An unknown e-mail address signs up while sign-up is open and the requester's network
    //    address has not made too many accounts lately.
    if (m_signupOpen && m_signups.take(attempt.from, m_clock.elapsed())) {
        signUp(attempt);
        return;
    }
    // 4. Otherwise it is refused as a wrong password, throttled as one.
    whenAdmitted(std::move(attempt), &LoginService::refuseUnknown);
}

// Checks the attempt as soon as the throttle admits it. One that would wait longer than the
// client does is refused at once, unchecked, as a wrong password: its user keeps the sign-in
// form and may try again later, while a guesser gains nothing from asking more often.
void LoginService::whenAdmitted(Attempt attempt, Check checkNow)
{
    const LoginThrottle::Admission admission = m_throttle.admit(attempt.from, attempt.email, m_clock.elapsed());
    if (admission.refused) {
        // Only the first refusal of a row is logged, so a flood of attempts does not flood the
        // log; the later ones show up as a number in the line of the next attempt that waits.
        if (admission.refusedBefore == 0)
            qInfo().noquote() << "login throttled: attempts from" << attempt.from << "for" << attempt.email
                              << "refused for now";
        attempt.done(Result::refused(OnlineError::WrongCredentials));
        return;
    }
    // Puts the throttle's bookkeeping in front of the answer: a success gives its counts back,
    // while a wrong password or a failing store leaves them. The address and e-mail are copied, as
    // the lambda outlives this call.
    attempt.done = [this, from = attempt.from, email = attempt.email,
                    done = std::move(attempt.done)](const Result &result) {
        if (result.error == 0)
            m_throttle.succeeded(from, email);
        done(result);
    };
    if (admission.waitMs == 0) {
        (this->*checkNow)(attempt);
        return;
    }
    const QString refusedBefore =
        admission.refusedBefore > 0 ? QStringLiteral(" (%1 refused before)").arg(admission.refusedBefore) : QString();
    qInfo().noquote() << "login throttled: an attempt from" << attempt.from << "for" << attempt.email << "waits"
                      << admission.waitMs << "ms" + refusedBefore;
    // The wait is at most PatienceMs, so it fits an int. The attempt is copied into the timer, and
    // one whose requester left during the wait never reaches the hashing threads.
    QTimer::singleShot(int(admission.waitMs), this, [this, attempt, checkNow] {
        if (*attempt.wanted)
            (this->*checkNow)(attempt);
    });
}

void LoginService::verify(const Attempt &attempt)
{
    // Read afresh, as the attempt may have waited since check() found the account.
    const auto account = m_store.account(attempt.email);
    if (!account) {
        attempt.done(Result::refused(OnlineError::ServiceFailure));
        return;
    }
    const qint64 accountId = account->id;
    const QByteArray digest = attempt.digest;
    // The work gets copies of the digest and the account and leaves the store alone. It hashes
    // with the account's own iteration count, so accounts keep working when
    // PasswordHasher::Iterations changes.
    offLoop<bool>(
        attempt.wanted,
        [digest, account] {
            return PasswordHasher::matches(digest, account->salt, account->iterations, account->hash);
        },
        [this, accountId, attempt](const bool &matches) {
            if (!matches) {
                qInfo() << "login refused: wrong password for account" << accountId;
                attempt.done(Result::refused(OnlineError::WrongCredentials));
                return;
            }
            attempt.done(sessionFor(accountId, attempt.previousSid));
        });
}

void LoginService::signUp(const Attempt &attempt)
{
    const QByteArray salt = PasswordHasher::newSalt();
    if (salt.isEmpty()) {
        attempt.done(Result::refused(OnlineError::ServiceFailure));
        return;
    }
    const QByteArray digest = attempt.digest;
    offLoop<QByteArray>(
        attempt.wanted, [digest, salt] { return PasswordHasher::hash(digest, salt, PasswordHasher::Iterations); },
        [this, attempt, salt](const QByteArray &hash) {
            // The address was free in check(), but the hash took time. Of two sign-ups for one
            // address that hash side by side, the first to return creates the account; the second
            // gets a negative id here, finds the account and is checked against its password. A
            // negative id with no such account means the store failed.
            const qint64 id = m_store.createAccount(attempt.email, salt, hash, PasswordHasher::Iterations);
            if (id < 0) {
                // Someone signed up with this e-mail address meanwhile: check against that account.
                if (m_store.account(attempt.email)) {
                    Attempt login = attempt;
                    login.previousSid.clear();
                    verify(login);
                } else {
                    attempt.done(Result::refused(OnlineError::ServiceFailure));
                }
                return;
            }
            qInfo() << "account" << id << "created";
            // An account just made can have no earlier session to keep.
            attempt.done(sessionFor(id, QString()));
        });
}

// An unknown address reads as a wrong password, after as long a check: nobody learns which
// addresses exist.
void LoginService::refuseUnknown(const Attempt &attempt)
{
    // With sign-up open, an unknown address gets here only when the quota turned it down.
    if (m_signupOpen)
        qInfo().noquote() << "login refused: sign-up limit reached for" << attempt.from;
    else
        qInfo() << "login refused: unknown account, sign-up closed";
    const QByteArray digest = attempt.digest;
    const QByteArray salt = m_dummySalt;
    const QByteArray hash = m_dummyHash;
    const auto done = attempt.done;
    // The outcome is ignored; what counts is the time, with the same iteration count signUp()
    // gives new accounts.
    offLoop<bool>(
        attempt.wanted,
        [digest, salt, hash] { return PasswordHasher::matches(digest, salt, PasswordHasher::Iterations, hash); },
        [done](const bool &) { done(Result::refused(OnlineError::WrongCredentials)); });
}

LoginService::Result LoginService::sessionFor(qint64 accountId, const QString &previousSid)
{
    // The old session is kept only if it belongs to this very account, was used recently enough
    // and can be marked as used now, which starts its days anew. Otherwise the user gets a new
    // one, so a session id of another account is never handed back.
    if (m_store.sessionAccount(previousSid, sessionsUsedSince()) == accountId && m_store.markSessionUsed(previousSid))
        return Result{0, accountId, previousSid};
    const QString sid = m_store.createSession(accountId);
    if (sid.isEmpty())
        return Result::refused(OnlineError::ServiceFailure);
    return Result{0, accountId, sid};
}

QDateTime LoginService::sessionsUsedSince() const
{
    // With 30 session days, a session last used 31 days ago falls before this moment: sessionFor()
    // does not keep it and the daily round deletes it.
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
