#pragma once

#include "CardCode.h"

#include <QtGlobal>

#include <array>

class AccountStore;

// Hand numbers and the decks they are dealt from. Numbers come from the store in blocks, so
// they grow strictly, also across restarts (a restart skips the rest of a block). Decks are
// shuffled with the operating system's cryptographic random source.
class HandDealer
{
public:
    using Deck = std::array<CardCode, CardCode::Count>;

    static constexpr qint64 SerialBlock = 1000;

    explicit HandDealer(AccountStore &store)
        : m_store(store)
    {
    }

    // The next hand number; -1 when the store failed.
    qint64 nextSerial();

    static Deck shuffledDeck();
    // A shuffled deck in which the player dealt (position + 1)-th, counting from the first seat
    // after the button, receives card1 and card2: deck positions 2 * position and
    // 2 * position + 1. False (and the deck left shuffled) when the request is not possible.
    static bool placeHoleCards(Deck &deck, CardCode card1, CardCode card2, int position);

private:
    AccountStore &m_store;
    qint64 m_next = 0;
    qint64 m_end = 0; // one past the last serial of the current block
};
