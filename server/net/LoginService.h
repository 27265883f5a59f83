#pragma once

#include "LoginThrottle.h"
#include "SignupQuota.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class AccountStore;
class ClientConnection;
struct ServerConfig;

namespace Brivel {
class Declaration;
}

// Signs users in with the password digest their client sends. The slow hash runs on the
// thread pool; the answer comes back on the event loop. Guessing is throttled per network
// address and per account, sign-ups are limited per network address. Sessions are shared by
// the evaluation and the batch services: a valid previous session id is kept, one unused for
// too long is not (and is deleted at the start and daily).
class LoginService : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        int error = 0; // 0, or the Online.Error code of the refusal
        qint64 accountId = -1;
        QString sid;

        static Result refused(int code) { return Result{code, -1, QString()}; }
    };

    // The longest e-mail address there can be.
    static constexpr int MaxEmailLength = 254;

    LoginService(AccountStore &store, const ServerConfig &config, QObject *parent = nullptr);

    // Signs the connection in and answers it with answerFor(result); a refusal signs it out
    // and answers with the refusal's error. A connection gone before the hashing starts is
    // not hashed for.
    void signIn(ClientConnection *connection, const QString &email, const QByteArray &digest,
                const QString &previousSid, std::function<Brivel::Declaration(const Result &)> answerFor);

private:
    using Wanted = std::shared_ptr<std::atomic_bool>;
    // One login on its way through the checks.
    struct Attempt
    {
        Wanted wanted; // false once the requester is gone
        QString from;  // the requester's network address, as the throttle counts it
        QString email; // normalized
        QByteArray digest;
        QString previousSid;
        std::function<void(const Result &)> done;
    };
    using Check = void (LoginService::*)(const Attempt &);

    void check(Attempt attempt);
    void whenAdmitted(Attempt attempt, Check checkNow);
    template <typename T>
    void offLoop(const Wanted &wanted, std::function<T()> work, std::function<void(const T &)> then);
    void verify(const Attempt &attempt);
    void signUp(const Attempt &attempt);
    void refuseUnknown(const Attempt &attempt);
    Result sessionFor(qint64 accountId, const QString &previousSid);
    QDateTime sessionsUsedSince() const;
    void deleteExpiredSessions();

    AccountStore &m_store;
    bool m_signupOpen;
    int m_sessionDays;
    // Hashing has threads of its own, so that it never waits behind other background work.
    QThreadPool m_pool;
    // Hashed against for unknown addresses, so that a refusal takes as long as a check.
    QByteArray m_dummySalt;
    QByteArray m_dummyHash;
    QElapsedTimer m_clock; // of the throttle and the sign-up quota
    LoginThrottle m_throttle;
    SignupQuota m_signups;
    QTimer m_expiry;
};
