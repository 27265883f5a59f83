#include "AddedChips.h"

#include <algorithm>

using Action = ImportedHand::Action;
using ForcedBet = ImportedHand::ForcedBet;

void AddedChips::post(const ForcedBet &bet)
{
    m_hand.forcedBets.append(bet);
    m_total += bet.amount;
    // Antes and the dead part of a returning player's blinds are no bet anyone has to match.
    qint64 live = 0;
    switch (bet.type) {
    case ForcedBet::Ante: break;
    case ForcedBet::DeadBlind: live = qMin(bet.amount, m_hand.bigBlind); break;
    default: live = bet.amount; break;
    }
    m_chips.of(m_current, bet.player) += live;
}

void AddedChips::move(int street, const QString &player, Action::Type type, qint64 added, bool allIn)
{
    m_current = street;
    Action action;
    action.street = street;
    action.player = player;
    action.type = type;
    action.allIn = allIn;
    action.amount = type == Action::Raise ? m_chips.in(street, player) + added : added;
    m_hand.actions.append(action);
    m_chips.of(street, player) += added;
    m_total += added;
}

void AddedChips::allIn(int street, const QString &player, qint64 added)
{
    move(street, player, m_chips.kindOf(street, player, added), added, true);
}

void AddedChips::markAllIn(const QString &player)
{
    for (auto it = m_hand.actions.rbegin(); it != m_hand.actions.rend(); ++it) {
        if (it->player == player) {
            it->allIn = true;
            return;
        }
    }
}

void AddedChips::finish()
{
    // 1. The bet nobody called: the last street's largest bet beyond the next largest.
    QString maker;
    const qint64 uncalled = m_chips.uncalled(&maker);
    if (uncalled > 0)
        m_hand.returned.append({maker, uncalled});

    // 2. Some files pay the uncalled bet back as part of what its maker collected.
    qint64 paid = 0;
    for (const ImportedHand::Collected &entry : m_hand.collected)
        paid += entry.amount;
    if (uncalled > 0 && paid > m_total - uncalled) {
        // Paid as a pot of its own ("wins $1.29 from the side pot 2") or within his largest.
        auto entry = m_hand.collected.end();
        for (auto it = m_hand.collected.begin(); it != m_hand.collected.end(); ++it) {
            if (it->player != maker || (entry != m_hand.collected.end() && entry->amount == uncalled))
                continue;
            if (entry == m_hand.collected.end() || it->amount == uncalled || it->amount > entry->amount)
                entry = it;
        }
        if (entry != m_hand.collected.end() && entry->amount >= uncalled) {
            entry->amount -= uncalled;
            paid -= uncalled;
            if (entry->amount == 0)
                m_hand.collected.erase(entry);
        }
    }

    // 3. The rake the file does not write. Rooms keep at most a few percent of a cash pot.
    if (m_hand.rake < 0) {
        const qint64 pot = m_total - uncalled;
        const qint64 kept = pot - paid;
        if (m_hand.kind == ImportedHand::Kind::Tournament)
            m_hand.rake = 0;
        else if (kept >= 0 && kept * 10 <= pot)
            m_hand.rake = kept;
    }
}
