/*
 * Counts login attempts per address and per account and turns the counts into waits. admit() first
 * lets old counts drain, then takes the later of the two records' start times and either refuses
 * or counts the attempt in both; succeeded() takes counts back. Records are made by the first
 * admitted attempt and dropped once they no longer matter.
 */
#include "LoginThrottle.h"

#include <QHostAddress>

#include <algorithm>
#include <initializer_list>

namespace {

// How often records nobody needs any more are dropped, so that a stream of addresses or
// e-mail addresses tried once does not pile up.
constexpr qint64 SweepEveryMs = 60 * 1000;

// The wait after the nth attempt beyond the free ones.
qint64 delayFor(int beyondFree)
{
    // Gives 250 ms for 1, 500 for 2, 1000 for 3; the 9th would be 64000 and is cut to 60000.
    // beyondFree must be at least 1, and the shift stops at 20 so that it cannot overflow.
    return std::min(LoginThrottle::FirstDelayMs << std::min(beyondFree - 1, 20), LoginThrottle::MaxDelayMs);
}

} // namespace

QString LoginThrottle::addressKey(const QHostAddress &address)
{
    // An IPv4 address written in IPv6 form (::ffff:a.b.c.d) converts too, so it shares the key of
    // the plain one.
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    if (isIPv4)
        return QHostAddress(ipv4).toString();
    Q_IPV6ADDR ipv6 = address.toIPv6Address();
    std::fill(ipv6.c + 8, ipv6.c + 16, quint8(0));
    return QHostAddress(ipv6).toString() + QStringLiteral("/64");
}

LoginThrottle::Admission LoginThrottle::admit(const QString &address, const QString &account, qint64 nowMs)
{
    sweep(nowMs);
    Record *byAddress = current(m_addresses, address, nowMs);
    Record *byAccount = current(m_accounts, account, nowMs);
    // Each admitted attempt pushes the next one's start back, so parallel attempts queue up. Of
    // eight on one new account at the same moment, four start at once, the next three wait 250,
    // 750 and 1750 ms, and the eighth would wait 3750 and is refused.
    const qint64 startMs =
        std::max({nowMs, readyAt(byAddress, FreeAttemptsPerAddress), readyAt(byAccount, FreeAttemptsPerAccount)});
    const int refusedBefore = std::max(byAddress ? byAddress->refused : 0, byAccount ? byAccount->refused : 0);
    if (startMs - nowMs > PatienceMs) {
        // Only known records count refusals: unchecked attempts make none.
        for (Record *record : {byAddress, byAccount})
            if (record)
                ++record->refused;
        return Admission{true, 0, refusedBefore};
    }
    // From here on byAddress and byAccount must not be used: operator[] may insert and move the
    // records they point to.
    count(m_addresses[address], FreeAttemptsPerAddress, startMs, nowMs);
    count(m_accounts[account], FreeAttemptsPerAccount, startMs, nowMs);
    return Admission{false, startMs - nowMs, refusedBefore};
}

void LoginThrottle::succeeded(const QString &address, const QString &account)
{
    m_accounts.remove(account);
    const auto record = m_addresses.find(address);
    // The count may have drained away while the attempt waited, so it is kept from going below
    // zero.
    if (record != m_addresses.end() && record->attempts > 0)
        --record->attempts; // the success's own count
}

// Forgives the counts due by now; whether the record is of no more use.
bool LoginThrottle::forgive(Record &record, qint64 nowMs)
{
    const qint64 due = (nowMs - record.forgivenAt) / ForgiveOneEveryMs;
    if (due > 0) {
        record.attempts = int(std::max<qint64>(0, record.attempts - due));
        // Moves on by whole steps only, so the remainder counts towards the next one: after 12
        // minutes two counts go and 2 minutes are carried over.
        record.forgivenAt += due * ForgiveOneEveryMs;
    }
    return record.attempts == 0 && record.readyAt <= nowMs;
}

LoginThrottle::Record *LoginThrottle::current(Records &records, const QString &key, qint64 nowMs)
{
    const auto record = records.find(key);
    if (record == records.end())
        return nullptr;
    if (forgive(*record, nowMs)) {
        records.erase(record);
        return nullptr;
    }
    return &*record;
}

qint64 LoginThrottle::readyAt(const Record *record, int freeAttempts)
{
    // Once the counts have drained below the free ones, a start time left from before no longer
    // holds; 0 means no wait.
    return record && record->attempts >= freeAttempts ? record->readyAt : 0;
}

void LoginThrottle::count(Record &record, int freeAttempts, qint64 startMs, qint64 nowMs)
{
    // The first count starts the draining; with forgivenAt left at 0 it could be forgiven straight
    // away.
    if (record.attempts == 0)
        record.forgivenAt = nowMs;
    ++record.attempts;
    record.refused = 0;
    // Reckoned from the attempt's own start, not from now, so that the delays of waiting attempts
    // add up.
    if (record.attempts > freeAttempts)
        record.readyAt = startMs + delayFor(record.attempts - freeAttempts);
}

void LoginThrottle::sweep(qint64 nowMs)
{
    // current() only drops records that are asked for again; this round finds the rest.
    if (nowMs - m_sweptAt < SweepEveryMs)
        return;
    m_sweptAt = nowMs;
    for (Records *records : {&m_addresses, &m_accounts}) {
        for (auto record = records->begin(); record != records->end();)
            record = forgive(*record, nowMs) ? records->erase(record) : std::next(record);
    }
}
