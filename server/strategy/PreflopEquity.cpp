#include "PreflopEquity.h"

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

} // namespace

double classVsClass(int hero, int villain)
{
    return double(Table[hero * PreflopClasses::Count + villain]);
}

int meetings(int hero, int villain)
{
    return meetingTable()[std::size_t(hero)][std::size_t(villain)];
}

} // namespace PreflopEquity

} // namespace strategy
