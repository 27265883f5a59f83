#pragma once

#include <QHash>
#include <QString>

class QHostAddress;

// Slows down password guessing, per address and per account. Every checked attempt counts
// against both unless it succeeds; a few are free, then each further one waits twice as long
// as the one before, up to a cap. Counts drain away, one every few minutes, and a success
// forgives its account's at once (not its address's: anyone can succeed on an account of his
// own between guesses at others).
//
// A wait the client would not sit out is no wait: the attempt is refused at once, unchecked,
// as a wrong password (the client keeps its sign-in form for that and lets the user try again
// later). So a throttled answer always comes within the client's patience, and a guesser gets
// no more than one check per wait however many connections he opens.
//
// Times are milliseconds of a monotonic clock the caller reads.
class LoginThrottle
{
public:
    struct Admission
    {
        bool refused = false;
        qint64 waitMs = 0;     // before the check, when admitted
        int refusedBefore = 0; // attempts refused since the last admitted one (for the log)
    };

    static constexpr int FreeAttemptsPerAccount = 3;
    // An address may be shared by many (a company, a provider's gateway).
    static constexpr int FreeAttemptsPerAddress = 10;
    static constexpr qint64 FirstDelayMs = 250;
    static constexpr qint64 MaxDelayMs = 60 * 1000;
    // The client counts a connection lost when nothing comes for 3 s; the check itself needs
    // some of that.
    static constexpr qint64 PatienceMs = 2000;
    static constexpr qint64 ForgiveOneEveryMs = 5 * 60 * 1000;

    // What attempts are counted under: an IPv4 address, or an IPv6 one's /64 (which a single
    // household or host commonly gets whole).
    static QString addressKey(const QHostAddress &address);

    // Counts the attempt when admitted: it may be checked after waitMs.
    Admission admit(const QString &address, const QString &account, qint64 nowMs);
    // An admitted attempt's password was right: the account's count is forgiven, the address
    // loses only the attempt's own.
    void succeeded(const QString &address, const QString &account);

private:
    struct Record
    {
        int attempts = 0;
        qint64 readyAt = 0;    // when the next attempt beyond the free ones may start
        qint64 forgivenAt = 0; // when a count was last forgiven (or the first made)
        int refused = 0;
    };
    using Records = QHash<QString, Record>;

    static bool forgive(Record &record, qint64 nowMs);
    static Record *current(Records &records, const QString &key, qint64 nowMs);
    static qint64 readyAt(const Record *record, int freeAttempts);
    static void count(Record &record, int freeAttempts, qint64 startMs, qint64 nowMs);
    void sweep(qint64 nowMs);

    Records m_addresses;
    Records m_accounts;
    qint64 m_sweptAt = 0;
};
