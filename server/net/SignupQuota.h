#pragma once

#include <QHash>
#include <QQueue>
#include <QString>

// How many new accounts each address may sign up within an hour, so that open sign-up cannot
// fill the store. Times are milliseconds of a monotonic clock the caller reads; addresses are
// LoginThrottle::addressKey()s.
class SignupQuota
{
public:
    static constexpr qint64 WindowMs = 60 * 60 * 1000;

    explicit SignupQuota(int perHour)
        : m_perHour(perHour)
    {
    }

    // Whether the address may sign up one more account now; if so, the sign-up is counted.
    bool take(const QString &address, qint64 nowMs);

private:
    void sweep(qint64 nowMs);

    int m_perHour;
    // Each address's sign-ups within the window, the oldest first.
    QHash<QString, QQueue<qint64>> m_signups;
    qint64 m_sweptAt = 0;
};
