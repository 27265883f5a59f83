#pragma once

#include <QCoreApplication>
#include <QList>
#include <QMetaType>
#include <QString>

#include <array>
#include <initializer_list>
#include <memory>

class Card;
class PokerPlayer;

// Move codes of betting actions; the same integers travel in evaluation messages.
namespace MoveCode {
constexpr int Fold = 0;
constexpr int Call = 1;     // a check when the amount is 0
constexpr int Raise = 2;    // a bet when it is the first raise of a flop, turn or river
constexpr int NoMove = -1;  // unknown or no move
constexpr int Payback = -2; // the uncalled part of a bet returned to its owner
} // namespace MoveCode

// Codes 0, 1, -1 and -2 stay; anything else from outside is read as a raise.
int normalizeMove(int code);

// A set of move codes (-2..2).
class MoveSet
{
public:
    constexpr MoveSet(std::initializer_list<int> moves)
    {
        for (int move : moves)
            m_bits |= 1u << (move + 2);
    }
    constexpr bool contains(int move) const { return move >= -2 && move <= 2 && (m_bits >> (move + 2)) & 1u; }

private:
    unsigned m_bits = 0;
};

// The server's judgement of one decision: 79 slots of 32 bits whose meaning the evaluation
// readers define; the engine only stores and copies it.
struct EvalResult
{
    static constexpr int SlotCount = 79;
    std::array<quint32, SlotCount> values{};

    // A slot holds either a 32-bit float or a 32-bit integer, by the layout the readers define.
    float real(int slot) const;
    qint32 integer(int slot) const { return static_cast<qint32>(values.at(slot)); }
    void setReal(int slot, float value);
    void setInteger(int slot, qint32 value) { values.at(slot) = static_cast<quint32>(value); }

    bool operator==(const EvalResult &other) const { return values == other.values; }
};
Q_DECLARE_METATYPE(EvalResult)

// Actions are plain values owned by the hand (forced bets) or by the street that recorded them;
// they are never deleted while their hand lives, so pointers to them stay valid.
class PokerAction
{
public:
    explicit PokerAction(PokerPlayer *player)
        : m_player(player)
    {
    }
    virtual ~PokerAction() = default;
    PokerPlayer *player() const { return m_player; }

private:
    PokerPlayer *m_player;
};

class AnteAction : public PokerAction
{
public:
    AnteAction(PokerPlayer *player, qint64 amount)
        : PokerAction(player),
          m_amount(amount)
    {
    }
    qint64 amount() const { return m_amount; }

private:
    qint64 m_amount;
};

class BlindAction : public PokerAction
{
    Q_DECLARE_TR_FUNCTIONS(BlindAction)

public:
    enum Type { Small = 0, Big = 1, Extra = 2 };

    BlindAction(PokerPlayer *player, int blindType, qint64 amount)
        : PokerAction(player),
          m_type(blindType),
          m_amount(amount)
    {
    }
    int blindType() const { return m_type; }
    qint64 amount() const { return m_amount; }
    QString blindTypeText() const;

private:
    int m_type;
    qint64 m_amount;
};

class BettingAction : public PokerAction
{
public:
    // amount: a call's added chips, a raise's raise-to level, a payback's returned chips.
    // added: chips the move puts into the pot now.
    BettingAction(PokerPlayer *player, int move, qint64 amount, qint64 added)
        : PokerAction(player),
          m_move(move),
          m_amount(amount),
          m_added(added)
    {
    }

    int move() const { return m_move; }
    qint64 amount() const { return m_amount; }
    qint64 added() const { return m_added; }
    bool isCheck() const { return m_move == MoveCode::Call && m_amount == 0; }

    // Copies the record out (an empty record when none is attached); returns whether one was.
    bool evaluation(EvalResult &out) const;
    void setEvaluation(const EvalResult &evaluation);

private:
    int m_move;
    qint64 m_amount;
    qint64 m_added;
    // Most moves are never judged (computer moves, simulated hands): the record is made on demand.
    std::unique_ptr<EvalResult> m_evaluation;
};

class DealAction
{
public:
    virtual ~DealAction() = default;
    // Appends the player's two hole cards (hole deals of that player only).
    virtual void holeCardsOf(const PokerPlayer *player, QList<Card *> &out) const;
    // Appends the board cards in deal order (community deals only).
    virtual void boardCardsInto(QList<Card *> &out) const;
};

class HoleDealAction : public DealAction
{
public:
    HoleDealAction(PokerPlayer *player, Card *first, Card *second)
        : m_player(player),
          m_first(first),
          m_second(second)
    {
    }
    PokerPlayer *player() const { return m_player; }
    Card *firstCard() const { return m_first; }
    Card *secondCard() const { return m_second; }
    // A stored hand receives its hole cards one at a time.
    void setSecondCard(Card *card) { m_second = card; }
    void holeCardsOf(const PokerPlayer *player, QList<Card *> &out) const override;

private:
    PokerPlayer *m_player;
    Card *m_first;
    Card *m_second;
};

class FlopCommunityAction : public DealAction
{
public:
    FlopCommunityAction(Card *first, Card *second, Card *third)
        : m_cards{first, second, third}
    {
    }
    // The first card of a flop that a stored hand receives one card at a time.
    explicit FlopCommunityAction(Card *first)
        : m_cards{first, nullptr, nullptr},
          m_filled(1)
    {
    }
    const std::array<Card *, 3> &cards() const { return m_cards; }
    // The next card of a flop received one at a time; false when all three are there.
    bool addCard(Card *card);
    bool isComplete() const { return m_filled == 3; }
    void boardCardsInto(QList<Card *> &out) const override;

private:
    std::array<Card *, 3> m_cards;
    int m_filled = 3;
};

// The turn and the river deal one card each.
class SingleCardCommunityAction : public DealAction
{
public:
    explicit SingleCardCommunityAction(Card *card)
        : m_card(card)
    {
    }
    Card *card() const { return m_card; }
    void boardCardsInto(QList<Card *> &out) const override;

private:
    Card *m_card;
};

class TurnCommunityAction : public SingleCardCommunityAction
{
public:
    using SingleCardCommunityAction::SingleCardCommunityAction;
};

class RiverCommunityAction : public SingleCardCommunityAction
{
public:
    using SingleCardCommunityAction::SingleCardCommunityAction;
};
