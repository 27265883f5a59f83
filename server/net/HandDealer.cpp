#include "HandDealer.h"

#include "AccountStore.h"

#include <QRandomGenerator>

qint64 HandDealer::nextSerial()
{
    if (m_next == m_end) {
        const qint64 first = m_store.reserveSerials(SerialBlock);
        if (first < 0)
            return -1;
        m_next = first;
        m_end = first + SerialBlock;
    }
    return m_next++;
}

HandDealer::Deck HandDealer::shuffledDeck()
{
    Deck deck;
    for (int i = 0; i < 52; ++i)
        deck[i] = CardCode::fromWire(2 + i % 13, 1 + i / 13);
    // One read of the system's random source per deck; each pick scales 32 random bits to its
    // range (a bias of at most 52 / 2^32, far below anything a deck could show).
    std::array<quint32, 51> random;
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    for (int i = 51; i > 0; --i)
        std::swap(deck[i], deck[(quint64(random[51 - i]) * quint64(i + 1)) >> 32]);
    return deck;
}

bool HandDealer::placeHoleCards(Deck &deck, CardCode card1, CardCode card2, int position)
{
    // Ten players at the most: the last one dealt takes positions 18 and 19.
    if (!card1.isKnown() || !card2.isKnown() || card1 == card2 || position < 0 || position > 9)
        return false;
    const auto moveTo = [&deck](CardCode card, int target) {
        for (int i = 0; i < 52; ++i) {
            if (deck[i] == card) {
                std::swap(deck[i], deck[target]);
                return;
            }
        }
    };
    moveTo(card1, 2 * position);
    moveTo(card2, 2 * position + 1);
    return true;
}
