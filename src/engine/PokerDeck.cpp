#include "PokerDeck.h"

#include "EngineLog.h"

#include <QRandomGenerator>

#include <random>

namespace {

// One generator per thread: shuffles are frequent (the server deals thousands of hands while
// simulating) and must not contend on a shared lock. Seeded once from the system source.
std::mt19937_64 &shuffleGenerator()
{
    thread_local std::mt19937_64 generator(QRandomGenerator::system()->generate64());
    return generator;
}

// Uniform in [0, bound) by the multiply-shift method on 32 random bits; its bias of
// bound / 2^32 is far below anything a deck of 52 cards could show.
int pickBelow(std::mt19937_64 &generator, int bound)
{
    return static_cast<int>(((generator() >> 32) * static_cast<quint64>(bound)) >> 32);
}

} // namespace

PokerDeck::PokerDeck()
{
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 0; rank < 13; ++rank) {
            const int i = suit * 13 + rank;
            m_cards[i] = Card(suit, rank);
            m_order[i] = &m_cards[i];
        }
    }
}

void PokerDeck::shuffle()
{
    // Each position in turn takes a card picked uniformly among those not placed yet.
    std::mt19937_64 &generator = shuffleGenerator();
    for (int i = 0; i < Size - 1; ++i)
        std::swap(m_order[i], m_order[i + pickBelow(generator, Size - i)]);
    m_dealt = 0;
}

Card *PokerDeck::draw()
{
    if (m_dealt >= Size) {
        qCDebug(lcEngine, "deck empty");
        return nullptr;
    }
    return m_order[m_dealt++];
}

QVector<Card *> PokerDeck::peek(int count) const
{
    const int available = qBound(0, count, remaining());
    return QVector<Card *>(m_order.begin() + m_dealt, m_order.begin() + m_dealt + available);
}

Card *PokerDeck::findCard(const QString &text) const
{
    for (int i = m_dealt; i < Size; ++i) {
        if (m_order[i]->text().compare(text, Qt::CaseInsensitive) == 0)
            return m_order[i];
    }
    return nullptr;
}

Card *PokerDeck::findCard(int rankValue, int suitValue) const
{
    for (int i = m_dealt; i < Size; ++i) {
        if (m_order[i]->rankValue() == rankValue && m_order[i]->suitValue() == suitValue)
            return m_order[i];
    }
    return nullptr;
}

bool PokerDeck::setCard(int index, int rankValue, int suitValue)
{
    if (index < 0 || index >= remaining()) {
        qCDebug(lcEngine) << "no card at deck position" << index;
        return false;
    }
    return m_order[m_dealt + index]->setValues(rankValue, suitValue);
}

void PokerDeck::copyOrderInto(PokerDeck &other) const
{
    const int count = qMin(Size, other.remaining());
    for (int i = 0; i < count; ++i) {
        Card *target = other.m_order[other.m_dealt + i];
        target->setIndices(m_order[i]->suitIndex(), m_order[i]->rankIndex());
        target->setKnown(true);
    }
}

QVector<Card *> PokerDeck::drawPile() const
{
    return peek(Size);
}

QVector<Card *> PokerDeck::fullOrder() const
{
    return QVector<Card *>(m_order.begin(), m_order.end());
}

void PokerDeck::seedRandom(quint64 seed)
{
    shuffleGenerator().seed(seed);
}
