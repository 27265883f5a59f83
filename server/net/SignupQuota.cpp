/*
 * Keeps a sliding window of sign-up times for each address; a refused attempt is not recorded, so
 * retrying does not lengthen the wait.
 */
#include "SignupQuota.h"

bool SignupQuota::take(const QString &address, qint64 nowMs)
{
    sweep(nowMs);
    QQueue<qint64> &signups = m_signups[address];
    while (!signups.isEmpty() && nowMs - signups.head() >= WindowMs)
        signups.dequeue();
    if (signups.size() >= m_perHour)
        return false;
    signups.enqueue(nowMs);
    return true;
}

// Drops the addresses whose sign-ups are all older than the window.
void SignupQuota::sweep(qint64 nowMs)
{
    // The whole table is walked at most once per window; take() trims the asking address's own
    // queue each time.
    if (nowMs - m_sweptAt < WindowMs)
        return;
    m_sweptAt = nowMs;
    for (auto signups = m_signups.begin(); signups != m_signups.end();)
        signups = signups->isEmpty() || nowMs - signups->last() >= WindowMs ? m_signups.erase(signups)
                                                                            : std::next(signups);
}
