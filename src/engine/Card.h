#pragma once

#include "CardCode.h"

#include <QCoreApplication>
#include <QString>

// One playing card. Cards live inside their deck for the deck's whole life and everything else
// refers to them by pointer, so a card's identity never changes; only its labels may (a deal
// imposed from outside re-labels the deck's cards in place).
class Card
{
    Q_DECLARE_TR_FUNCTIONS(Card)

public:
    enum Suit { Clubs = 0, Diamonds = 1, Hearts = 2, Spades = 3 };

    // rankIndex: 0 ace, 1 two, ... 12 king (the ace comes first). A new card is known; one
    // made from indices out of range is an unknown card.
    Card(int suitIndex = Clubs, int rankIndex = 0);

    int rankIndex() const { return m_code.engineRankIndex(); }
    int suitIndex() const { return m_code.suitIndex(); }
    bool isKnown() const { return m_known; }
    // The card in every other form; the unknown card when it is not known.
    CardCode code() const { return m_known ? m_code : CardCode(); }

    // Wire values: rank 2..14 (ace 14), suit 1..4 (clubs..spades); 0 for an unknown card.
    int rankValue() const { return code().wireRank(); }
    int suitValue() const { return code().wireSuit(); }
    // Strength for ordering hands: two weakest, ace strongest.
    int strength() const { return rankIndex() == 0 ? 14 : rankIndex(); }

    QString rankText() const;
    QString rankTextTr() const;
    QString suitText() const;
    QString text() const;      // "AS", "TD"; "Back" when unknown
    QString lowerText() const; // "As", "Td"; empty when unknown
    QString rankName(bool plural) const;

    // Parses a two-character text such as "AH" or "TD" (upper-case suit); leaves the card
    // unchanged and returns false when the rank or the suit character is not recognised.
    bool setFromText(const QString &text);

    // Indices out of range leave the card unchanged and return false.
    bool setIndices(int suitIndex, int rankIndex);
    // Wire values; anything outside 2..14 / 1..4 leaves the card unchanged and returns false.
    bool setValues(int rankValue, int suitValue);
    void setKnown(bool known) { m_known = known; }

    bool sameValueAs(const Card &other) const { return m_known && other.m_known && m_code == other.m_code; }

    static QString rankNameOfIndex(int rankIndex, bool plural);

private:
    // Always a card: one that is not known keeps its labels, for when it is known again.
    CardCode m_code = CardCode::fromEngineIndices(Clubs, 0);
    bool m_known = true;
};

// The lower-case-suit text of a card slot; empty for an empty slot or an unknown card.
inline QString lowerTextOf(const Card *card)
{
    return card ? card->lowerText() : QString();
}
