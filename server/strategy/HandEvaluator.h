#pragma once

#include "CardCode.h"

#include <array>
#include <cstdint>
#include <vector>

namespace strategy {

// A card as the strategy code counts it: the index of its CardCode, in a byte for the tables and
// the loops; rank and suit are the index's.
using Card = std::uint8_t;
constexpr Card makeCard(int rank, int suit)
{
    return Card(CardCode::indexOf(rank, suit));
}
constexpr int rankOf(Card card)
{
    return CardCode::rankOfIndex(card);
}
constexpr int suitOf(Card card)
{
    return CardCode::suitOfIndex(card);
}
constexpr Card makeCard(CardCode card)
{
    return Card(card.index());
}

// The strength of a poker hand as one number: higher is better, equal is a split. The 7,462
// distinct five-card hands take the values 1 (seven high) to 7462 (royal flush).
using HandValue = std::uint16_t;

enum class HandCategory { HighCard, Pair, TwoPair, Trips, Straight, Flush, FullHouse, Quads, StraightFlush };

// The best five-card hand out of seven cards, by table lookups: one for the hands that hold a
// flush (by the flush suit's ranks), one for all others (by the ranks alone, through a perfect
// hash). The tables are built once, on first use, from a plain five-card scoring.
class HandEvaluator
{
public:
    static const HandEvaluator &instance();

    HandValue evaluate(const Card *cards) const // seven cards
    {
        std::uint64_t key = 0;
        for (int i = 0; i < 7; ++i)
            key += m_cardKeys[cards[i]];
        const std::uint32_t flushBits = (std::uint32_t(key) + 0x3333u) & 0x8888u;
        if (flushBits)
            return flushValue(cards, __builtin_ctz(flushBits) >> 2);
        return m_rankValues[slotOf(std::uint32_t(key >> 32))];
    }

    // Incremental evaluation, for loops that deal one card at a time: the sum of the seven
    // cards' keys and the union of their bits give the value.
    std::uint64_t keyOf(Card card) const { return m_cardKeys[card]; }
    static std::uint64_t bitsOf(Card card) { return 1ull << (16 * suitOf(card) + rankOf(card)); }
    HandValue valueOf(std::uint64_t keySum, std::uint64_t bits) const
    {
        const std::uint32_t flushBits = (std::uint32_t(keySum) + 0x3333u) & 0x8888u;
        if (flushBits)
            return m_flushValues[(bits >> (16 * (__builtin_ctz(flushBits) >> 2))) & 0x1FFF];
        return m_rankValues[slotOf(std::uint32_t(keySum >> 32))];
    }
    HandValue evaluate(Card c0, Card c1, Card c2, Card c3, Card c4, Card c5, Card c6) const
    {
        const Card cards[7] = {c0, c1, c2, c3, c4, c5, c6};
        return evaluate(cards);
    }
    // Many hands stored one after another, seven cards each. Where the processor has 512-bit
    // vectors with byte permutes, sixteen hands go through the tables at once.
    void evaluateMany(const Card *hands, std::size_t count, HandValue *values) const;

    // Five cards (for short boards and the tests).
    HandValue evaluate5(const Card *cards) const;

    static HandCategory category(HandValue value);

private:
    HandEvaluator();
    // Out of line: the one hand in thirty that holds a flush would otherwise keep the seven
    // cards in registers through every evaluation.
    __attribute__((noinline)) HandValue flushValue(const Card *cards, int suit) const
    {
        // Whether each card of a flush hand is of the suit cannot be foreseen: a branch per card
        // would often miss, and costs more than the shifts.
        unsigned mask = 0;
        for (int i = 0; i < 7; ++i)
            mask |= unsigned(suitOf(cards[i]) == suit) << rankOf(cards[i]);
        return m_flushValues[mask];
    }
    std::uint32_t slotOf(std::uint32_t rankKey) const
    {
        const std::uint64_t mixed = std::uint64_t(rankKey) * 0x9E3779B97F4A7C15ull;
        const std::uint32_t bucket = std::uint32_t(mixed >> (64 - BucketBits));
        return (std::uint32_t(mixed >> 20) ^ m_displacements[bucket]) & (SlotCount - 1);
    }
    std::size_t evaluateSixteens(const Card *hands, std::size_t count, HandValue *values) const;
    void buildRankTable(const std::vector<std::uint32_t> &keys, const std::vector<HandValue> &values);

    static constexpr int BucketBits = 14;
    static constexpr std::uint32_t SlotCount = 1u << 17;

    // Per card: the rank key (5^rank, so that a sum of ranks tells their counts) in the high
    // half, a count of one in the card's suit nibble in the low half.
    std::array<std::uint64_t, 52> m_cardKeys{};
    // Arrays in the object itself, not behind pointers: a loop of evaluations then reaches them
    // from one base address, with no pointer to reload per hand.
    std::array<std::uint8_t, 1u << BucketBits> m_displacements{};
    std::array<HandValue, SlotCount> m_rankValues{};
    std::array<HandValue, 1u << 13> m_flushValues{}; // by the 13-bit rank mask of the flush suit
};

} // namespace strategy
