#pragma once

#include <QDateTime>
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
// thread pool; the answer comes back on the event loop. Sessions are shared by the evaluation
// and the batch services: a valid previous session id is kept, one unused for too long is not
// (and is deleted at the start and daily).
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
    void check(const QString &email, const QByteArray &digest, const QString &previousSid, QObject *requester,
               std::function<void(const Result &)> done);
    using Wanted = std::shared_ptr<std::atomic_bool>;
    template <typename T>
    void offLoop(const Wanted &wanted, std::function<T()> work, std::function<void(const T &)> then);
    void verify(const Wanted &wanted, const QString &email, const QByteArray &digest, const QString &previousSid,
                std::function<void(const Result &)> done);
    void signUp(const Wanted &wanted, const QString &email, const QByteArray &digest,
                std::function<void(const Result &)> done);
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
    QTimer m_expiry;
};
