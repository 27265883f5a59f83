#pragma once

#include "Range.h"

#include <QCache>
#include <QMutex>

#include <vector>

// The seats' ranges after a hand's public history, kept for the next request about the same
// hand: a training table asks again after every few moves, and following a long history
// through the policy is most of the work. The key covers only what everybody has seen, and the
// ranges depend on nothing else, so an answer is the same whether they came from here or not.
class RangeMemory
{
public:
    static RangeMemory &instance();

    bool find(quint64 key, std::vector<strategy::Range> &ranges);
    void keep(quint64 key, const std::vector<strategy::Range> &ranges);
    void clear();

private:
    RangeMemory();

    QMutex m_mutex;
    QCache<quint64, std::vector<strategy::Range>> m_entries;
};
