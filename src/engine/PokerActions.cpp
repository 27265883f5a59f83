/*
 * Implements the recorded actions of a hand and the evaluation record that may be attached to a
 * betting action. Deal actions answer card queries by appending to the caller's list, and the base
 * versions append nothing, so a caller can ask every deal without knowing its kind.
 */
#include "PokerActions.h"

#include <cstring>

float EvalResult::real(int slot) const
{
    // Copying the bytes keeps the exact bit pattern without aliasing trouble; at() throws for a
    // slot outside 0 to 78.
    float value;
    std::memcpy(&value, &values.at(slot), sizeof value);
    return value;
}

void EvalResult::setReal(int slot, float value)
{
    std::memcpy(&values.at(slot), &value, sizeof value);
}

int normalizeMove(int code)
{
    switch (code) {
    case MoveCode::Fold:
    case MoveCode::Call:
    case MoveCode::NoMove:
    case MoveCode::Payback: return code;
    // For example, 5 and -7 both become a raise.
    default: return MoveCode::Raise;
    }
}

QString BlindAction::blindTypeText() const
{
    switch (m_type) {
    case Small: return tr("small");
    case Big: return tr("big");
    case Extra: return tr("extra");
    default: return QString();
    }
}

bool BettingAction::evaluation(EvalResult &out) const
{
    out = m_evaluation ? *m_evaluation : EvalResult();
    return m_evaluation != nullptr;
}

void BettingAction::setEvaluation(const EvalResult &evaluation)
{
    m_evaluation = std::make_unique<EvalResult>(evaluation);
}

void DealAction::holeCardsOf(const PokerPlayer *, QList<Card *> &) const
{
}

void DealAction::boardCardsInto(QList<Card *> &) const
{
}

void HoleDealAction::holeCardsOf(const PokerPlayer *player, QList<Card *> &out) const
{
    if (player == m_player) {
        out.append(m_first);
        out.append(m_second);
    }
}

bool FlopCommunityAction::addCard(Card *card)
{
    if (m_filled == 3)
        return false;
    m_cards[m_filled++] = card;
    return true;
}

void FlopCommunityAction::boardCardsInto(QList<Card *> &out) const
{
    // A flop still being received appends null for its missing cards, so it takes up three places
    // from its first card on.
    for (Card *card : m_cards)
        out.append(card);
}

void SingleCardCommunityAction::boardCardsInto(QList<Card *> &out) const
{
    out.append(m_card);
}
