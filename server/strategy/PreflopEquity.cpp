#include "PreflopEquity.h"

#include "ParallelFor.h"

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
constexpr int PaddedClasses = 176; // rows padded with zeros to whole vectors of eight
constexpr int RangeBlock = 4;      // densities that share one pass over the tables

// How often two classes meet, and that times the row's share, in rows of PaddedClasses.
struct MeetingTables
{
    std::vector<float> count;
    std::vector<float> won;
};

const MeetingTables &meetingTables()
{
    static const MeetingTables tables = [] {
        MeetingTables t;
        t.count.assign(std::size_t(ClassCount * PaddedClasses), 0.0f);
        t.won.assign(t.count.size(), 0.0f);
        for (int a = 0; a < ClassCount; ++a)
            for (int b = 0; b < ClassCount; ++b) {
                const double m = meetings(a, b);
                t.count[std::size_t(a * PaddedClasses + b)] = float(m);
                t.won[std::size_t(a * PaddedClasses + b)] = float(m * classVsClass(a, b));
            }
        return t;
    }();
    return tables;
}

// The sums of sumsAgainst(), a block of densities per pass over the tables; where the processor
// has wide vectors and fused multiply-add a second build of this loop uses them (an answer
// before the flop needs thousands of these sums).
__attribute__((target_clones("arch=x86-64-v3", "default")))
void classSums(const float *won, const float *count, const float *density, int blocks, double *wonSums,
               double *metSums)
{
    for (int block = 0; block < blocks; ++block) {
        const float *d = density + block * RangeBlock * PaddedClasses;
        for (int a = 0; a < ClassCount; ++a) {
            const float *w = won + a * PaddedClasses;
            const float *c = count + a * PaddedClasses;
            // Eight running sums per density, which the compiler keeps in vector registers.
            float num[RangeBlock][8] = {}, den[RangeBlock][8] = {};
            for (int b = 0; b < PaddedClasses; b += 8) {
                for (int v = 0; v < RangeBlock; ++v) {
                    for (int l = 0; l < 8; ++l) {
                        num[v][l] += d[v * PaddedClasses + b + l] * w[b + l];
                        den[v][l] += d[v * PaddedClasses + b + l] * c[b + l];
                    }
                }
            }
            for (int v = 0; v < RangeBlock; ++v) {
                double numerator = 0, denominator = 0;
                for (int l = 0; l < 8; ++l) {
                    numerator += num[v][l];
                    denominator += den[v][l];
                }
                const int out = (block * RangeBlock + v) * ClassCount + a;
                wonSums[out] = numerator;
                metSums[out] = denominator;
            }
        }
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
    const std::size_t blocks = (densities.size() + RangeBlock - 1) / RangeBlock;
    // Solvers call this in loops: the padded copy keeps its memory between calls.
    thread_local std::vector<float> padded;
    padded.assign(blocks * RangeBlock * PaddedClasses, 0.0f);
    for (std::size_t v = 0; v < densities.size(); ++v)
        std::copy(densities[v].begin(), densities[v].end(), padded.begin() + std::ptrdiff_t(v * PaddedClasses));
    // The sums are written in place: rows of ClassCount doubles, as the arrays lie in memory.
    static_assert(sizeof(ClassTotals) == ClassCount * sizeof(double), "class sums must be contiguous rows");
    won.resize(blocks * RangeBlock);
    met.resize(blocks * RangeBlock);
    const MeetingTables &tables = meetingTables();
    // Blocks of densities are independent: two cores share them when there are several.
    const float *density = padded.data();
    double *wonRows = won.front().data();
    double *metRows = met.front().data();
    parallelFor(blocks, [&](std::size_t block) {
        classSums(tables.won.data(), tables.count.data(), density + block * RangeBlock * PaddedClasses, 1,
                  wonRows + block * RangeBlock * ClassCount, metRows + block * RangeBlock * ClassCount);
    });
    won.resize(densities.size());
    met.resize(densities.size());
}

} // namespace PreflopEquity

} // namespace strategy
