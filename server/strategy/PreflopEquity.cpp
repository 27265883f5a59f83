#include "PreflopEquity.h"

#include <algorithm>
#include <array>

namespace strategy {

namespace PreflopEquity {

namespace {

const float Table[PreflopClasses::Count * PreflopClasses::Count] = {
#include "PreflopEquityTable.inc"
};

const std::array<std::array<int, PreflopClasses::Count>, PreflopClasses::Count> &meetingTable()
{
    static const auto table = [] {
        std::array<std::array<int, PreflopClasses::Count>, PreflopClasses::Count> counts{};
        for (int h = 0; h < HoldingCount; ++h) {
            const Holding a = Holdings::at(h);
            for (int v = 0; v < HoldingCount; ++v) {
                const Holding b = Holdings::at(v);
                if (!a.overlaps(b))
                    ++counts[std::size_t(PreflopClasses::classOf(a))][std::size_t(PreflopClasses::classOf(b))];
            }
        }
        return counts;
    }();
    return table;
}

constexpr int ClassCount = PreflopClasses::Count;
constexpr int RowBlock = 16;       // row classes summed at once: two vectors of eight
constexpr int PaddedClasses = 176; // row classes padded with zeros to whole blocks
constexpr int RangeBlock = 6;      // densities that share one pass over the table

using Floats8 = float __attribute__((vector_size(32)));

// The row class's share times how often the two classes meet, column class by column class:
// won(a, b) at [b * PaddedClasses + a], so that one column class's entries for many row
// classes lie side by side.
const std::vector<float> &wonByColumn()
{
    static const std::vector<float> table = [] {
        std::vector<float> t(std::size_t(ClassCount * PaddedClasses), 0.0f);
        for (int a = 0; a < ClassCount; ++a)
            for (int b = 0; b < ClassCount; ++b)
                t[std::size_t(b * PaddedClasses + a)] = float(meetings(a, b) * classVsClass(a, b));
        return t;
    }();
    return table;
}

// The won sums of RangeBlock densities (the first `count` written out), every row class: each
// density's weight of a column class times that column's entries, sixteen row classes at a time,
// all kept in vector registers. Where the processor has wide vectors and fused multiply-add a
// second build of this loop uses them (an answer before the flop needs thousands of these sums).
// clang-format off
__attribute__((target_clones("arch=x86-64-v3", "default")))
void wonSums(const float *won, const ClassDensity *densities, int count, ClassTotals *out)
// clang-format on
{
    for (int a = 0; a < PaddedClasses; a += RowBlock) {
        Floats8 sums[RangeBlock][2] = {};
        for (int b = 0; b < ClassCount; ++b) {
            Floats8 low, high;
            __builtin_memcpy(&low, won + b * PaddedClasses + a, sizeof low);
            __builtin_memcpy(&high, won + b * PaddedClasses + a + 8, sizeof high);
            for (int v = 0; v < RangeBlock; ++v) {
                const float weight = densities[v][std::size_t(b)];
                sums[v][0] += weight * low;
                sums[v][1] += weight * high;
            }
        }
        for (int v = 0; v < count; ++v) {
            for (int l = 0; l < RowBlock && a + l < ClassCount; ++l)
                out[v][std::size_t(a + l)] = l < 8 ? sums[v][0][l] : sums[v][1][l - 8];
        }
    }
}

// The met sums need no table: the weight a holding meets is the range's total less what holds
// either of its cards, plus the holding itself (taken away twice). Within a class every card of
// a rank is held by the same weight, so a class meets its combinations times that.
void metSums(const ClassDensity &density, ClassTotals &out)
{
    // By rank (as the grid's rows count them): the weight of the holdings with one given card of
    // it. A pair holds a given card in 3 combinations, a suited class in 1, an offsuit one in 3.
    std::array<double, 13> byRow{}, byColumn{};
    for (int row = 0; row < 13; ++row) {
        const float *grid = density.data() + row * 13;
        double sum = 3.0 * grid[row];
        for (int column = 0; column < row; ++column) { // offsuit
            sum += 3.0 * grid[column];
            byColumn[std::size_t(column)] += 3.0 * grid[column];
        }
        for (int column = row + 1; column < 13; ++column) { // suited
            sum += grid[column];
            byColumn[std::size_t(column)] += grid[column];
        }
        byRow[std::size_t(row)] = sum;
    }
    std::array<double, 13> holdingTheCard;
    double total = 0; // each holding holds two of the 52 cards, four of each rank
    for (std::size_t rank = 0; rank < 13; ++rank) {
        holdingTheCard[rank] = byRow[rank] + byColumn[rank];
        total += 2.0 * holdingTheCard[rank];
    }
    for (int row = 0; row < 13; ++row)
        for (int column = 0; column < 13; ++column) {
            const int c = row * 13 + column;
            out[std::size_t(c)] = PreflopClasses::comboCount(c)
                                  * (total - holdingTheCard[std::size_t(row)] - holdingTheCard[std::size_t(column)]
                                     + density[std::size_t(c)]);
        }
}

} // namespace

double classVsClass(int hero, int villain)
{
    return double(Table[hero * PreflopClasses::Count + villain]);
}

int meetings(int hero, int villain)
{
    return meetingTable()[std::size_t(hero)][std::size_t(villain)];
}

void sumsAgainst(const std::vector<ClassDensity> &densities, std::vector<ClassTotals> &won,
                 std::vector<ClassTotals> &met)
{
    won.resize(densities.size());
    met.resize(densities.size());
    const std::vector<float> &table = wonByColumn();
    std::array<ClassDensity, RangeBlock> last; // a last block of fewer densities, filled up with zeros
    for (std::size_t first = 0; first < densities.size(); first += RangeBlock) {
        const int count = int(std::min<std::size_t>(RangeBlock, densities.size() - first));
        const ClassDensity *block = &densities[first];
        if (count < RangeBlock) {
            std::fill(std::copy(block, block + count, last.begin()), last.end(), ClassDensity{});
            block = last.data();
        }
        wonSums(table.data(), block, count, &won[first]);
    }
    for (std::size_t v = 0; v < densities.size(); ++v)
        metSums(densities[v], met[v]);
}

Range strongestHands(double part)
{
    std::vector<std::pair<double, int>> order;
    for (int a = 0; a < PreflopClasses::Count; ++a) {
        double won = 0, met = 0;
        for (int b = 0; b < PreflopClasses::Count; ++b) {
            won += meetings(a, b) * classVsClass(a, b);
            met += meetings(a, b);
        }
        order.push_back({won / met, a});
    }
    std::sort(order.rbegin(), order.rend());
    std::vector<bool> in(PreflopClasses::Count, false);
    double combos = 0;
    for (const auto &entry : order) {
        if (combos >= part * HoldingCount)
            break;
        in[std::size_t(entry.second)] = true;
        combos += PreflopClasses::comboCount(entry.second);
    }
    Range range;
    for (int h = 0; h < HoldingCount; ++h)
        range.setWeight(h, in[std::size_t(PreflopClasses::classOf(Holdings::at(h)))] ? 1.0 : 0.0);
    return range;
}

} // namespace PreflopEquity

} // namespace strategy
