#pragma once

#include <QObject>
#include <QString>

#include <functional>

class AccountStore;

// Signs users in with the password digest their client sends. The slow hash runs on the
// thread pool; the answer comes back on the event loop. Sessions are shared by the evaluation
// and the batch services: a valid previous session id is kept.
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

    LoginService(AccountStore &store, bool signupOpen, QObject *parent = nullptr);

    void signIn(const QString &email, const QByteArray &digest, const QString &previousSid,
                std::function<void(const Result &)> done);

private:
    void verify(qint64 accountId, const QString &email, const QByteArray &digest, const QString &previousSid,
                std::function<void(const Result &)> done);
    void signUp(const QString &email, const QByteArray &digest, std::function<void(const Result &)> done);
    Result sessionFor(qint64 accountId, const QString &previousSid);

    AccountStore &m_store;
    bool m_signupOpen;
};
