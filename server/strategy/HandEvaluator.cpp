#include "HandEvaluator.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace strategy {

namespace {

// Five ranks as one number ordered like poker hands: the category above, then the ranks that
// decide within it, most important first (four bits each).
std::uint32_t score5(const int *ranks, bool flush)
{
    int counts[13] = {};
    unsigned mask = 0;
    for (int i = 0; i < 5; ++i) {
        ++counts[ranks[i]];
        mask |= 1u << ranks[i];
    }
    int straightHigh = -1;
    if (__builtin_popcount(mask) == 5) {
        for (int high = 12; high >= 4; --high) {
            if ((mask >> (high - 4) & 0x1F) == 0x1F) {
                straightHigh = high;
                break;
            }
        }
        if (mask == 0x100F) // ace, five, four, three, two: the ace plays low
            straightHigh = 3;
    }
    // Ranks ordered by how often they occur, then by rank.
    int order[5];
    int n = 0;
    for (int count = 4; count >= 1; --count) {
        for (int rank = 12; rank >= 0; --rank) {
            if (counts[rank] == count)
                order[n++] = rank;
        }
    }
    std::uint32_t kickers = 0;
    for (int i = 0; i < n; ++i)
        kickers |= std::uint32_t(order[i]) << (16 - 4 * i);
    const int top = counts[order[0]];
    const int second = n > 1 ? counts[order[1]] : 0;
    HandCategory category;
    if (straightHigh >= 0 && flush)
        category = HandCategory::StraightFlush;
    else if (top == 4)
        category = HandCategory::Quads;
    else if (top == 3 && second == 2)
        category = HandCategory::FullHouse;
    else if (flush)
        category = HandCategory::Flush;
    else if (straightHigh >= 0)
        category = HandCategory::Straight;
    else if (top == 3)
        category = HandCategory::Trips;
    else if (top == 2 && second == 2)
        category = HandCategory::TwoPair;
    else if (top == 2)
        category = HandCategory::Pair;
    else
        category = HandCategory::HighCard;
    if (category == HandCategory::Straight || category == HandCategory::StraightFlush)
        kickers = std::uint32_t(straightHigh) << 16;
    return std::uint32_t(category) << 20 | kickers;
}

struct Scores
{
    std::vector<std::uint32_t> sorted; // every distinct five-card score, weakest first

    HandValue valueOf(std::uint32_t score) const
    {
        return HandValue(std::lower_bound(sorted.begin(), sorted.end(), score) - sorted.begin() + 1);
    }
};

const Scores &scores()
{
    static const Scores table = [] {
        Scores s;
        int ranks[5];
        // Every multiset of five ranks (no rank more than four times), with and without a flush.
        for (int a = 0; a < 13; ++a)
            for (int b = a; b < 13; ++b)
                for (int c = b; c < 13; ++c)
                    for (int d = c; d < 13; ++d)
                        for (int e = d; e < 13; ++e) {
                            if (a == e)
                                continue;
                            ranks[0] = a, ranks[1] = b, ranks[2] = c, ranks[3] = d, ranks[4] = e;
                            s.sorted.push_back(score5(ranks, false));
                            if (a < b && b < c && c < d && d < e)
                                s.sorted.push_back(score5(ranks, true));
                        }
        std::sort(s.sorted.begin(), s.sorted.end());
        s.sorted.erase(std::unique(s.sorted.begin(), s.sorted.end()), s.sorted.end());
        return s;
    }();
    return table;
}

// The best of the 21 five-card choices among seven ranks.
HandValue best5of7(const int *ranks, bool flush)
{
    std::uint32_t best = 0;
    int five[5];
    for (int skip1 = 0; skip1 < 7; ++skip1)
        for (int skip2 = skip1 + 1; skip2 < 7; ++skip2) {
            int n = 0;
            for (int i = 0; i < 7; ++i) {
                if (i != skip1 && i != skip2)
                    five[n++] = ranks[i];
            }
            best = std::max(best, score5(five, flush));
        }
    return scores().valueOf(best);
}

} // namespace

const HandEvaluator &HandEvaluator::instance()
{
    static const HandEvaluator evaluator;
    return evaluator;
}

HandEvaluator::HandEvaluator()
{
    std::uint32_t power = 1;
    for (int rank = 0; rank < 13; ++rank) {
        for (int suit = 0; suit < 4; ++suit)
            m_cardKeys[makeCard(rank, suit)] = std::uint64_t(power) << 32 | 1u << (4 * suit);
        power *= 5;
    }

    // Flushes: every set of five to seven ranks of one suit.
    m_flushValues.assign(1u << 13, 0);
    for (unsigned mask = 0; mask < (1u << 13); ++mask) {
        const int bits = __builtin_popcount(mask);
        if (bits < 5 || bits > 7)
            continue;
        int ranks[7];
        int n = 0;
        for (int rank = 0; rank < 13; ++rank) {
            if (mask >> rank & 1)
                ranks[n++] = rank;
        }
        // With five or more cards of one suit among seven, the other cards can make neither
        // quads nor a full house: the best five of the flush ranks is the hand.
        std::uint32_t best = 0;
        int five[5];
        std::vector<int> pick(n, 0);
        std::fill(pick.begin(), pick.begin() + 5, 1);
        do {
            int k = 0;
            for (int i = 0; i < n; ++i) {
                if (pick[i])
                    five[k++] = ranks[i];
            }
            best = std::max(best, score5(five, true));
        } while (std::prev_permutation(pick.begin(), pick.end()));
        m_flushValues[mask] = scores().valueOf(best);
    }

    // Everything else: every multiset of seven ranks, keyed by the sum of its rank keys.
    std::vector<std::uint32_t> keys;
    std::vector<HandValue> values;
    int counts[13] = {};
    const auto visit = [&](auto &&self, int rank, int left) -> void {
        if (rank == 13) {
            if (left != 0)
                return;
            int ranks[7];
            int n = 0;
            std::uint32_t key = 0;
            std::uint32_t weight = 1;
            for (int r = 0; r < 13; ++r, weight *= 5) {
                for (int c = 0; c < counts[r]; ++c)
                    ranks[n++] = r;
                key += std::uint32_t(counts[r]) * weight;
            }
            keys.push_back(key);
            values.push_back(best5of7(ranks, false));
            return;
        }
        for (int c = 0; c <= 4 && c <= left; ++c) {
            counts[rank] = c;
            self(self, rank + 1, left - c);
        }
        counts[rank] = 0;
    };
    visit(visit, 0, 7);
    buildRankTable(keys, values);
}

void HandEvaluator::buildRankTable(const std::vector<std::uint32_t> &keys, const std::vector<HandValue> &values)
{
    // Hash and displace: keys fall into buckets; each bucket, largest first, gets the
    // displacement that moves all its keys to free slots.
    const std::uint32_t bucketCount = 1u << BucketBits;
    std::vector<std::vector<std::size_t>> buckets(bucketCount);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::uint64_t mixed = std::uint64_t(keys[i]) * 0x9E3779B97F4A7C15ull;
        buckets[std::uint32_t(mixed >> (64 - BucketBits))].push_back(i);
    }
    std::vector<std::uint32_t> order(bucketCount);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&buckets](std::uint32_t a, std::uint32_t b) { return buckets[a].size() > buckets[b].size(); });

    m_displacements.assign(bucketCount, 0);
    m_rankValues.assign(SlotCount, 0);
    std::vector<bool> taken(SlotCount, false);
    std::vector<std::uint32_t> slots;
    for (std::uint32_t bucket : order) {
        if (buckets[bucket].empty())
            break;
        bool placed = false;
        for (std::uint32_t displacement = 0; displacement < 256 && !placed; ++displacement) {
            m_displacements[bucket] = std::uint8_t(displacement);
            slots.clear();
            placed = true;
            for (std::size_t i : buckets[bucket]) {
                const std::uint32_t slot = slotOf(keys[i]);
                if (taken[slot] || std::find(slots.begin(), slots.end(), slot) != slots.end()) {
                    placed = false;
                    break;
                }
                slots.push_back(slot);
            }
        }
        if (!placed)
            throw std::logic_error("hand evaluator: no perfect hash for the rank table");
        for (std::size_t j = 0; j < buckets[bucket].size(); ++j) {
            taken[slots[j]] = true;
            m_rankValues[slots[j]] = values[buckets[bucket][j]];
        }
    }
}

HandValue HandEvaluator::evaluate5(const Card *cards) const
{
    int ranks[5];
    bool flush = true;
    for (int i = 0; i < 5; ++i) {
        ranks[i] = rankOf(cards[i]);
        flush = flush && suitOf(cards[i]) == suitOf(cards[0]);
    }
    return scores().valueOf(score5(ranks, flush));
}

HandCategory HandEvaluator::category(HandValue value)
{
    // The last value of each category, weakest category first.
    static constexpr HandValue last[] = {1277, 4137, 4995, 5853, 5863, 7140, 7296, 7452, 7462};
    int category = 0;
    while (category < 8 && value > last[category])
        ++category;
    return HandCategory(category);
}

} // namespace strategy
