#pragma once

#include "HandEvaluator.h"
#include "HandFixture.h"
#include "Range.h"

#include <QString>
#include <QStringList>

#include <vector>

// Cards of the strategy engine written as "Ah", "Td", ...; a list as "Ah Kd 7c". A single card
// is read from the first two characters of a text, which may go on.
inline strategy::Card strategyCard(const char *text)
{
    return strategy::makeCard(CardCode::fromText(std::string_view(text).substr(0, 2)));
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
