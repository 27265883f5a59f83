#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The server's SQLite store: accounts, sessions, the hand serial counter and the usage counts.
// It lives on the event-loop thread; each statement is a small local write.
class AccountStore
{
public:
    struct Account
    {
        qint64 id;
        QByteArray salt;
        QByteArray hash;
        int iterations;
    };

    ~AccountStore();
    bool open(const QString &file);
    QString errorText() const { return m_error; }

    // E-mail addresses are compared without case or surrounding blanks.
    static QString normalizedEmail(const QString &email);
    std::optional<Account> account(const QString &email);
    // The new account's id, or -1 (the address is taken, or the store failed).
    qint64 createAccount(const QString &email, const QByteArray &salt, const QByteArray &hash, int iterations);
    bool setPassword(qint64 accountId, const QByteArray &salt, const QByteArray &hash, int iterations);

    // The sessions an account keeps; a new one beyond them ends the least recently used.
    static constexpr int MaxSessionsPerAccount = 20;
    // The account a session id used since `usedSince` belongs to, -1 when none. Only a hash of
    // each id is stored.
    qint64 sessionAccount(const QString &sid, const QDateTime &usedSince);
    bool markSessionUsed(const QString &sid);
    // A new random session id for the account (128 bits, hex), empty when the store failed.
    QString createSession(qint64 accountId);
    // Deletes the sessions unused since then: how many, -1 when the store failed.
    int deleteSessionsUnusedSince(const QDateTime &usedSince);

    // Reserves `count` serial numbers; returns the first, -1 when the store failed. Serials
    // only grow, also across restarts.
    qint64 reserveSerials(qint64 count);
    bool countServiceMessage(qint64 accountId, quint32 code);
    qint64 serviceMessageCount(qint64 accountId, quint32 code);

private:
    bool addSessionUse();
    void endSurplusSessions(qint64 accountId);
    bool exec(const QString &statement);

    QSqlDatabase m_db;
    QString m_error;
};
