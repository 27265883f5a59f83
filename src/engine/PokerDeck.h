#pragma once

#include "Card.h"

#include <QVector>

#include <array>

// The 52 cards of a hand. The full order is the current deck order; the draw pile is what is
// left of it to deal, front first. Dealing never changes the full order, so a deal can be
// replayed or copied into another deck. A deck lives inside its hand; it is not copied.
class PokerDeck
{
public:
    static constexpr int Size = 52;

    PokerDeck();
    PokerDeck(const PokerDeck &) = delete;
    PokerDeck &operator=(const PokerDeck &) = delete;

    // Every card back in the draw pile, in a new uniformly random order.
    void shuffle();
    // The front card of the draw pile, or null (logged) when the pile is empty.
    Card *draw();
    QVector<Card *> peek(int count) const;
    // First card of the draw pile whose text matches, ignoring case ("Back" finds an unknown card).
    Card *findCard(const QString &text) const;
    Card *findCard(int rankValue, int suitValue) const;
    // Re-labels the card at draw-pile position index; false (and no change) for a bad index or values.
    bool setCard(int index, int rankValue, int suitValue);
    // Re-labels the other deck's draw pile to follow this deck's full order.
    void copyOrderInto(PokerDeck &other) const;

    QVector<Card *> drawPile() const;
    QVector<Card *> fullOrder() const;
    int remaining() const { return Size - m_dealt; }

    // Seeds this thread's shuffling generator, for a reproducible sequence of deals.
    static void seedRandom(quint64 seed);

private:
    std::array<Card, Size> m_cards;
    std::array<Card *, Size> m_order;
    int m_dealt = 0;
};
