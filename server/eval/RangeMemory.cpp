/*
 * Keeps copies of range sets by key in one process-wide cache, each access under a mutex.
 */
#include "RangeMemory.h"

namespace {

// Histories kept, each about 10 KiB a seat: some 60 MiB at six seats.
constexpr int MaxHistories = 1000;

} // namespace

RangeMemory &RangeMemory::instance()
{
    static RangeMemory memory;
    return memory;
}

RangeMemory::RangeMemory()
    : m_entries(MaxHistories)
{
}

bool RangeMemory::find(quint64 key, std::vector<strategy::Range> &ranges)
{
    const QMutexLocker lock(&m_mutex);
    const std::vector<strategy::Range> *kept = m_entries.object(key);
    if (!kept)
        return false;
    // Copied before the lock goes, since a later insert may delete the cached entry.
    ranges = *kept;
    return true;
}

void RangeMemory::keep(quint64 key, const std::vector<strategy::Range> &ranges)
{
    const QMutexLocker lock(&m_mutex);
    // The cache owns this copy; each costs 1, so a 1001st key evicts the least recently used.
    m_entries.insert(key, new std::vector<strategy::Range>(ranges));
}

void RangeMemory::clear()
{
    const QMutexLocker lock(&m_mutex);
    m_entries.clear();
}
