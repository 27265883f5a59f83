#include "HandEvaluator.h"

#include <immintrin.h>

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

void HandEvaluator::evaluateMany(const Card *hands, std::size_t count, HandValue *values) const
{
    static const bool wide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
                             && __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512cd");
    std::size_t done = wide ? evaluateSixteens(hands, count, values) : 0;
    for (; done < count; ++done)
        values[done] = evaluate(hands + 7 * done);
}

// GCC 12's 512-bit intrinsics start from undefined registers and warn about them.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The same keys and tables as evaluate(), sixteen hands per round: the cards are picked out of
// the 112 bytes with byte permutes, and the rank keys, suit counts and flush ranks are summed in
// vector lanes. Returns how many hands it did.
// clang-format off
__attribute__((target("avx512f,avx512bw,avx512vbmi,avx512cd")))
std::size_t HandEvaluator::evaluateSixteens(const Card *hands, std::size_t count, HandValue *values) const
// clang-format on
{
    alignas(64) std::uint8_t pick[7][64];
    for (int card = 0; card < 7; ++card)
        for (int lane = 0; lane < 64; ++lane)
            pick[card][lane] = std::uint8_t(lane < 16 ? 7 * lane + card : 0);
    __m512i picks[7];
    for (int card = 0; card < 7; ++card)
        picks[card] = _mm512_load_si512(pick[card]);
    alignas(64) std::uint32_t powers[16] = {};
    for (int rank = 0; rank < 13; ++rank)
        powers[rank] = std::uint32_t(m_cardKeys[makeCard(rank, 0)] >> 32);
    const __m512i rankKeys = _mm512_load_si512(powers);
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i three = _mm512_set1_epi32(3);
    const std::size_t rounds = count / 16;
    for (std::size_t round = 0; round < rounds; ++round) {
        const Card *bytes = hands + round * 112;
        // Long runs of hands stream through the cache: fetched ahead and marked as read once,
        // they leave the lookup tables in place.
        _mm_prefetch(reinterpret_cast<const char *>(bytes) + 1024, _MM_HINT_NTA);
        _mm_prefetch(reinterpret_cast<const char *>(bytes) + 1024 + 64, _MM_HINT_NTA);
        const __m512i low = _mm512_loadu_si512(bytes);
        const __m512i high = _mm512_maskz_loadu_epi8((1ull << 48) - 1, bytes + 64);
        __m512i cards[7];
        __m512i rankSum = _mm512_setzero_si512();
        __m512i suitSum = _mm512_setzero_si512();
        for (int card = 0; card < 7; ++card) {
            const __m512i picked = _mm512_permutex2var_epi8(low, picks[card], high);
            cards[card] = _mm512_cvtepu8_epi32(_mm512_castsi512_si128(picked));
            rankSum = _mm512_add_epi32(rankSum, _mm512_permutexvar_epi32(_mm512_srli_epi32(cards[card], 2), rankKeys));
            suitSum = _mm512_add_epi32(
                suitSum, _mm512_sllv_epi32(one, _mm512_slli_epi32(_mm512_and_si512(cards[card], three), 2)));
        }

        // The hash lookups are plain loads: the processor overlaps sixteen of them better than
        // it runs vector gathers.
        alignas(64) std::uint32_t keys[16];
        _mm512_store_si512(keys, rankSum);
        HandValue *out = values + round * 16;
        for (int lane = 0; lane < 16; ++lane)
            out[lane] = m_rankValues[slotOf(keys[lane])];

        const __m512i flushBits =
            _mm512_and_si512(_mm512_add_epi32(suitSum, _mm512_set1_epi32(0x3333)), _mm512_set1_epi32(0x8888));
        unsigned flushes = _mm512_test_epi32_mask(flushBits, flushBits);
        if (flushes) {
            // The flush suit from its nibble's top bit, then that suit's ranks.
            const __m512i suit =
                _mm512_srli_epi32(_mm512_sub_epi32(_mm512_set1_epi32(31), _mm512_lzcnt_epi32(flushBits)), 2);
            __m512i ranks = _mm512_setzero_si512();
            for (int card = 0; card < 7; ++card) {
                const __mmask16 inSuit = _mm512_cmpeq_epi32_mask(_mm512_and_si512(cards[card], three), suit);
                ranks = _mm512_mask_or_epi32(ranks, inSuit, ranks,
                                             _mm512_sllv_epi32(one, _mm512_srli_epi32(cards[card], 2)));
            }
            alignas(64) std::uint32_t masks[16];
            _mm512_store_si512(masks, ranks);
            for (; flushes; flushes &= flushes - 1) {
                const int lane = __builtin_ctz(flushes);
                out[lane] = m_flushValues[masks[lane]];
            }
        }
    }
    return rounds * 16;
}
#pragma GCC diagnostic pop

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
