#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

// One playing card, or the unknown card, and its conversions to every form the program writes
// a card in. Plain C++ so that the strategy, which knows no Qt, counts cards the same way.
//
//   form             rank                                   suit                        unknown
//   index()          rank * 4 + suit; rank 0 two .. 12 ace  0 clubs, 1 diamonds,        none
//                    (the strategy's and the deal's index)  2 hearts, 3 spades
//   engine indices   0 ace, 1 two .. 12 king                as above                    none
//   wire values      2 two .. 14 ace                        1 clubs .. 4 spades         0 and 0
//   text             A 2 3 4 5 6 7 8 9 T J Q K              C D H S, or c d h s         empty
//
// Values from outside (the wire, a text, indices handed in) go through the from...() functions,
// which answer the unknown card for anything that is no card. The forms that have no unknown
// card are read from a known card only.
class CardCode
{
public:
    static constexpr int Count = 52;

    constexpr CardCode() = default; // the unknown card

    // The index's rank (0 two .. 12 ace) and suit put together and taken apart; both in range.
    static constexpr int indexOf(int rank, int suit)
    {
        assert(rank >= 0 && rank < 13 && suit >= 0 && suit < 4);
        return rank * 4 + suit;
    }
    static constexpr int rankOfIndex(int index) { return index >> 2; }
    static constexpr int suitOfIndex(int index) { return index & 3; }

    static constexpr CardCode fromIndex(int index)
    {
        return index >= 0 && index < Count ? CardCode(index) : CardCode();
    }
    static constexpr CardCode fromEngineIndices(int suitIndex, int rankIndex)
    {
        if (suitIndex < 0 || suitIndex > 3 || rankIndex < 0 || rankIndex > 12)
            return CardCode();
        return CardCode(indexOf(rankIndex == 0 ? 12 : rankIndex - 1, suitIndex));
    }
    static constexpr bool isWireRank(int rank) { return rank >= 2 && rank <= 14; }
    static constexpr bool isWireSuit(int suit) { return suit >= 1 && suit <= 4; }
    static constexpr CardCode fromWire(int rank, int suit)
    {
        return isWireRank(rank) && isWireSuit(suit) ? CardCode(indexOf(rank - 2, suit - 1)) : CardCode();
    }
    // Exactly two characters: an upper-case rank letter and a suit letter in either case.
    static constexpr CardCode fromText(std::string_view text)
    {
        if (text.size() != 2)
            return CardCode();
        const auto rank = RankLetters.find(text[0]);
        auto suit = SuitLetters.find(text[1]);
        if (suit == std::string_view::npos)
            suit = LowerSuitLetters.find(text[1]);
        if (rank == std::string_view::npos || suit == std::string_view::npos)
            return CardCode();
        return CardCode(indexOf(int(rank), int(suit)));
    }

    constexpr bool isKnown() const { return m_index < Count; }

    constexpr int index() const
    {
        assert(isKnown());
        return m_index;
    }
    constexpr int suitIndex() const { return suitOfIndex(index()); }
    constexpr int engineRankIndex() const
    {
        const int rank = rankOfIndex(index());
        return rank == 12 ? 0 : rank + 1;
    }
    constexpr int wireRank() const { return isKnown() ? rankOfIndex(m_index) + 2 : 0; }
    constexpr int wireSuit() const { return isKnown() ? suitOfIndex(m_index) + 1 : 0; }

    // The rank letter of the index's rank (0 two .. 12 ace).
    static constexpr char rankLetterOf(int rank)
    {
        assert(rank >= 0 && rank < 13);
        return RankLetters[std::size_t(rank)];
    }
    constexpr char rankLetter() const { return rankLetterOf(rankOfIndex(index())); }
    constexpr char suitLetter() const { return SuitLetters[std::size_t(suitIndex())]; }
    constexpr char lowerSuitLetter() const { return LowerSuitLetters[std::size_t(suitIndex())]; }
    // "AH" and "Ah"; empty for the unknown card.
    std::string text() const { return isKnown() ? std::string{rankLetter(), suitLetter()} : std::string(); }
    std::string lowerText() const { return isKnown() ? std::string{rankLetter(), lowerSuitLetter()} : std::string(); }

    constexpr bool operator==(CardCode other) const { return m_index == other.m_index; }
    constexpr bool operator!=(CardCode other) const { return m_index != other.m_index; }

private:
    static constexpr std::uint8_t Unknown = Count;
    static constexpr std::string_view RankLetters = "23456789TJQKA"; // by the index's rank
    static constexpr std::string_view SuitLetters = "CDHS";
    static constexpr std::string_view LowerSuitLetters = "cdhs";

    constexpr explicit CardCode(int index)
        : m_index(std::uint8_t(index))
    {
    }

    std::uint8_t m_index = Unknown;
};
