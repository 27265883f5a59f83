#pragma once

#include "HandEvaluator.h"
#include "HandFixture.h"
#include "Range.h"

#include <QString>
#include <QStringList>

#include <cstring>
#include <vector>

// Cards of the strategy engine written as "Ah", "Td", ...; a list as "Ah Kd 7c".
inline strategy::Card strategyCard(const char *text)
{
    static const char ranks[] = "23456789TJQKA";
    static const char suits[] = "cdhs";
    return strategy::makeCard(int(std::strchr(ranks, text[0]) - ranks), int(std::strchr(suits, text[1]) - suits));
}

inline std::vector<strategy::Card> strategyCards(const QString &text)
{
    std::vector<strategy::Card> list;
    for (const QString &card : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.push_back(strategyCard(card.toLatin1().constData()));
    return list;
}

// A range of about `size` holdings with random weights.
inline strategy::Range randomRange(SplitMix &random, int size)
{
    strategy::Range range;
    for (int i = 0; i < size; ++i)
        range.setWeight(int(random.next() % strategy::HoldingCount), 0.25 + double(random.next() % 100) / 100.0);
    return range;
}
