// Writes the exact all-in equity of every starting-hand class against every other: for each
// pair of hole-card combinations that can meet, every one of the 1,712,304 boards; combinations
// that differ only by a renaming of suits are counted once. Takes a few minutes; run it when the
// class order or the evaluator changes:  make_preflop_equity > server/strategy/PreflopEquityTable.inc
#include "HandEvaluator.h"
#include "PreflopClasses.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

using namespace strategy;

namespace {

using Matchup = std::array<Card, 4>; // hero low, hero high, villain low, villain high

// Tries all 24 renamings of the four suits and keeps the smallest result in array order, so
// matchups that differ only in suit names come out identical: aces of hearts and diamonds against
// kings of hearts and clubs give the same form as aces of spades and clubs against kings of spades
// and diamonds. Hero and villain keep their places, so a matchup and its mirror usually have
// different forms.
Matchup canonical(Matchup m)
{
    static const std::vector<std::array<int, 4>> permutations = [] {
        std::vector<std::array<int, 4>> all;
        // The start must be in ascending order: next_permutation returns false on wrapping round
        // to it, and from any other start the loop would miss the orders before it.
        std::array<int, 4> p{0, 1, 2, 3};
        do
            all.push_back(p);
        while (std::next_permutation(p.begin(), p.end()));
        return all;
    }();
    // Above every real card (0 to 51), so the first renaming always replaces it.
    Matchup best{255, 255, 255, 255};
    for (const auto &p : permutations) {
        Matchup renamed;
        for (int i = 0; i < 4; ++i)
            renamed[std::size_t(i)] = makeCard(rankOf(m[std::size_t(i)]), p[std::size_t(suitOf(m[std::size_t(i)]))]);
        // New suits can put a hand's two cards out of order; unsorted, one matchup could end up
        // with two forms.
        if (renamed[0] > renamed[1])
            std::swap(renamed[0], renamed[1]);
        if (renamed[2] > renamed[3])
            std::swap(renamed[2], renamed[3]);
        best = std::min(best, renamed);
    }
    return best;
}

// Wins plus half the splits, over every board.
double exactEquity(const Matchup &m)
{
    const HandEvaluator &evaluator = HandEvaluator::instance();
    std::vector<Card> rest;
    for (int c = 0; c < 52; ++c) {
        if (std::find(m.begin(), m.end(), Card(c)) == m.end())
            rest.push_back(Card(c));
    }
    // Keys add up over the cards and bits join by or, so each player's two cards are prepared once
    // and the loops below carry the board's part, each level adding one card.
    const std::uint64_t heroKey = evaluator.keyOf(m[0]) + evaluator.keyOf(m[1]);
    const std::uint64_t heroBits = HandEvaluator::bitsOf(m[0]) | HandEvaluator::bitsOf(m[1]);
    const std::uint64_t villainKey = evaluator.keyOf(m[2]) + evaluator.keyOf(m[3]);
    const std::uint64_t villainBits = HandEvaluator::bitsOf(m[2]) | HandEvaluator::bitsOf(m[3]);
    const std::size_t n = rest.size();
    double score = 0;
    double boards = 0;
    for (std::size_t a = 0; a < n; ++a) {
        const std::uint64_t ka = evaluator.keyOf(rest[a]), ba = HandEvaluator::bitsOf(rest[a]);
        // Each index starts above the one before, so each set of five from the 48 remaining cards
        // comes up once, not in all its 120 orders.
        for (std::size_t b = a + 1; b < n; ++b) {
            const std::uint64_t kb = ka + evaluator.keyOf(rest[b]), bb = ba | HandEvaluator::bitsOf(rest[b]);
            for (std::size_t c = b + 1; c < n; ++c) {
                const std::uint64_t kc = kb + evaluator.keyOf(rest[c]), bc = bb | HandEvaluator::bitsOf(rest[c]);
                for (std::size_t d = c + 1; d < n; ++d) {
                    const std::uint64_t kd = kc + evaluator.keyOf(rest[d]), bd = bc | HandEvaluator::bitsOf(rest[d]);
                    for (std::size_t e = d + 1; e < n; ++e) {
                        const std::uint64_t k = kd + evaluator.keyOf(rest[e]),
                                            bits = bd | HandEvaluator::bitsOf(rest[e]);
                        const HandValue hero = evaluator.valueOf(k + heroKey, bits | heroBits);
                        const HandValue villain = evaluator.valueOf(k + villainKey, bits | villainBits);
                        score += hero > villain ? 1.0 : hero == villain ? 0.5 : 0.0;
                        boards += 1;
                    }
                }
            }
        }
    }
    return score / boards;
}

} // namespace

int main()
{
    // Every meeting of two combinations, by class pair, and the distinct ones to work out.
    std::map<Matchup, double> equities;
    std::vector<std::array<int, 3>> meetings; // hero class, villain class, index of the canonical form
    // Position here is the index that indexOf, the meetings and the results share.
    std::vector<Matchup> distinct;
    std::map<Matchup, int> indexOf;
    for (int h = 0; h < 1326; ++h) {
        // Both orders of a pair are visited, so the mirror of every matchup gets an index too.
        for (int v = 0; v < 1326; ++v) {
            const Holding a = Holdings::at(h), b = Holdings::at(v);
            if (a.overlaps(b))
                continue;
            const Matchup key = canonical({a.low, a.high, b.low, b.high});
            auto found = indexOf.find(key);
            if (found == indexOf.end()) {
                found = indexOf.emplace(key, int(distinct.size())).first;
                distinct.push_back(key);
            }
            meetings.push_back({PreflopClasses::classOf(a), PreflopClasses::classOf(b), found->second});
        }
    }
    std::vector<double> results(distinct.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0, and with no worker every result would stay 0.
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // The atomic increment hands each index to one worker; the map and the list no longer
            // change, so they are read without a lock.
            for (std::size_t i; (i = next++) < distinct.size();) {
                // Only one of a matchup and its mirror is worked out.
                const Matchup &m = distinct[i];
                const Matchup mirror = canonical({m[2], m[3], m[0], m[1]});
                const auto other = indexOf.find(mirror);
                // The lower index fills both slots: if 5 and 9 are mirrors, the worker on 5 writes
                // both and the one on 9 skips, so no slot is written twice.
                if (other != indexOf.end() && std::size_t(other->second) < i)
                    continue;
                results[i] = exactEquity(m);
                // The two equities add up to 1, as a split gives half to each; a matchup that is
                // its own mirror has just been written.
                if (other != indexOf.end() && std::size_t(other->second) != i)
                    results[std::size_t(other->second)] = 1.0 - results[i];
            }
        });
    }
    // The sums below need every slot, including those filled from a mirror.
    for (std::thread &worker : workers)
        worker.join();

    std::vector<double> sum(169 * 169, 0.0), count(169 * 169, 0.0);
    // Going through meetings, not distinct forms, weighs each form by how often it occurs: aces
    // against kings meet in 36 ways, 6 sharing both suits, 24 one and 6 none.
    for (const auto &meeting : meetings) {
        sum[std::size_t(meeting[0] * 169 + meeting[1])] += results[std::size_t(meeting[2])];
        count[std::size_t(meeting[0] * 169 + meeting[1])] += 1;
    }
    std::printf("// Generated by make_preflop_equity: the all-in equity of the row's class against the column's,\n"
                "// exact over every board, averaged over the combinations that can meet.\n");
    // Rows are hero classes, matching the index hero * 169 + villain above.
    for (int a = 0; a < 169; ++a) {
        for (int b = 0; b < 169; ++b)
            std::printf("%.6f,", sum[std::size_t(a * 169 + b)] / count[std::size_t(a * 169 + b)]);
        std::printf("\n");
    }
    return 0;
}
