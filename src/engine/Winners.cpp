/*
 * Divides the chips of a hand into pots and the pots among the winners. buildPots cuts the
 * contributions into layers and lists who has a claim on each; awardPots then narrows each pot to
 * its best claimants by the places of the showdown. So the order is buildPots,
 * ShowDown::assignPlaces, awardPots, and then the queries and the text output. Both steps hand out
 * chips through Pot::shareAmong, which keeps a pot's amount only as the sum of its shares.
 */
#include "Winners.h"

#include "Conversions.h"
#include "PokerHand.h"
#include "ShowDown.h"

#include <QTextStream>

#include <array>

qint64 Pot::shareOf(const PokerPlayer *player) const
{
    for (const Share &share : m_shares) {
        if (share.player == player)
            return share.amount;
    }
    return 0;
}

qint64 Pot::potAmount() const
{
    qint64 total = 0;
    for (const Share &share : m_shares)
        total += share.amount;
    return total;
}

void Pot::shareAmong(const QVector<PokerPlayer *> &players, qint64 amount)
{
    // Replaces both lists, so a caller that wants to share the same chips again must read
    // potAmount() before the call.
    m_eligible = players;
    m_shares.clear();
    // Also keeps the divisions below from dividing by zero.
    if (players.isEmpty())
        return;
    const qint64 each = amount / players.size();
    qint64 odd = amount % players.size();
    // 100 among three gives 34, 33, 33. `odd` may run below zero; only its being positive counts.
    for (PokerPlayer *player : players) {
        m_shares.append(Share{player, each + (odd > 0 ? 1 : 0)});
        --odd;
    }
}

void Pot::addShare(PokerPlayer *player, qint64 amount)
{
    if (!m_eligible.contains(player))
        m_eligible.append(player);
    // A second payment to the same player raises his share, so he has one entry and shareOf can
    // stop at the first match.
    for (Share &share : m_shares) {
        if (share.player == player) {
            share.amount += amount;
            return;
        }
    }
    m_shares.append(Share{player, amount});
}

Winners::Winners(PokerHand *hand)
    : QObject(hand),
      m_hand(hand)
{
}

// Starts afresh at each call, dropping earlier pots and shares. Chips of players no longer in the
// hand count towards the amounts, but those players get no claim.
void Winners::buildPots(const PokerRound *leaveOut)
{
    struct Entry
    {
        qint64 contribution;
        PokerPlayer *player;
    };
    // Seated players from the seat after the button round, with what each put in; pots list
    // their players in this order, the order odd chips are given in.
    std::array<Entry, MaxSeats> walk{};
    int n = 0;
    const QVector<PokerPlayer *> &seats = m_hand->seats();
    const int buttonSeat = qMax(0, m_hand->seatIndexOf(m_hand->button()));
    // k runs from 1 to the seat count, so the button comes last. Without a button seat the walk
    // counts from seat 0. Empty seats are skipped, and `n` is the number of entries filled.
    for (int k = 1; k <= seats.size(); ++k) {
        PokerPlayer *player = seats.at((buttonSeat + k) % seats.size());
        if (!player)
            continue;
        qint64 contribution = m_hand->totalInvested(player);
        if (leaveOut)
            contribution -= leaveOut->contributionOf(player);
        walk[n++] = Entry{contribution, player};
    }
    // The same entries by contribution, smallest first (stable: equal ones keep the walk order).
    std::array<Entry, MaxSeats> sorted = walk;
    for (int i = 1; i < n; ++i) {
        const Entry entry = sorted[i];
        int j = i;
        for (; j > 0 && sorted[j - 1].contribution > entry.contribution; --j)
            sorted[j] = sorted[j - 1];
        sorted[j] = entry;
    }

    m_mainPot = Pot();
    m_sidePots.clear();
    bool mainClosed = false;
    // Closes one pot: the first becomes the main pot, later ones are appended as side pots. A
    // player has a claim if he is still in the hand and put in at least the threshold. Going
    // through `walk`, not `sorted`, keeps the order for odd chips.
    auto closePot = [&](qint64 amount, qint64 threshold) {
        QVector<PokerPlayer *> eligible;
        for (int i = 0; i < n; ++i) {
            if (StatusSet::inHand().contains(walk[i].player->status()) && walk[i].contribution >= threshold)
                eligible.append(walk[i].player);
        }
        Pot &pot = mainClosed ? *m_sidePots.insert(m_sidePots.end(), Pot()) : m_mainPot;
        pot.shareAmong(eligible, amount);
        mainClosed = true;
    };

    // Each all-in player closes the layer of chips he can win; what is above the last all-in
    // level forms the last pot.
    qint64 level = 0;
    qint64 running = 0;
    bool closed = false;
    for (int i = 0; i < n; ++i) {
        const Entry &entry = sorted[i];
        if (entry.contribution != level) {
            // The n - i players from here on all reached this level, so each adds the step. With
            // 50 all-in, 100 and 100, the main pot is 50 * 3 = 150 and the side pot 50 * 2 = 100.
            running += (entry.contribution - level) * (n - i);
            level = entry.contribution;
            closed = false;
        }
        // `closed` stops a second all-in of the same contribution from adding an empty pot.
        if (entry.player->status() == PlayerStatus::AllIn && !closed) {
            closePot(running, level);
            running = 0;
            closed = true;
        }
    }
    // Chips are left only above the last all-in level, so `n` is at least 1 here. If just one
    // player reached the top level, he alone has the claim on this pot.
    if (running > 0)
        closePot(running, sorted[n - 1].contribution);
}

void Winners::awardPots()
{
    // With one player left or no showdown, the shares from buildPots stand.
    if (m_hand->countPlayers(StatusSet::inHand()) == 1 || !m_hand->showDown())
        return;

    const int potCount = 1 + m_sidePots.size();
    auto pot = [this](int p) -> Pot & { return p == 0 ? m_mainPot : m_sidePots[p - 1]; };
    QVector<QVector<PokerPlayer *>> winners(potCount);
    // A pot starts with all its claimants and keeps them if no group narrows it.
    for (int p = 0; p < potCount; ++p)
        winners[p] = pot(p).eligible();
    QVector<bool> narrowed(potCount, false);

    // Groups of equal place, best first: each pot goes to the best group that has a claim on it.
    const QList<PlayerRank *> ranks = m_hand->showDown()->ranksByPlace();
    for (int start = 0; start < ranks.size();) {
        int end = start;
        while (end < ranks.size() && ranks.at(end)->place() == ranks.at(start)->place())
            ++end;
        for (int p = 0; p < potCount; ++p) {
            if (narrowed.at(p))
                continue;
            QVector<PokerPlayer *> common;
            // Goes through the eligible players and not the ranks, so the winners stay in order
            // from the button and the odd chips go to the right ones.
            for (PokerPlayer *player : pot(p).eligible()) {
                for (int r = start; r < end; ++r) {
                    if (ranks.at(r)->player() == player)
                        common.append(player);
                }
            }
            if (!common.isEmpty()) {
                winners[p] = common;
                // The first group with a claim settles the pot. If the best hand is all-in for the
                // main pot only, the side pot stays open and goes to the next group.
                narrowed[p] = true;
            }
        }
        if (m_sidePots.isEmpty())
            break;
        start = end;
    }

    // potAmount() is evaluated before shareAmong clears the old shares, so the amount carries
    // over.
    for (int p = 0; p < potCount; ++p)
        pot(p).shareAmong(winners.at(p), pot(p).potAmount());
}

// Goes by eligibility, so before awardPots it is true for everyone with a claim, not just for the
// winners.
bool Winners::isWinner(const PokerPlayer *player) const
{
    if (m_mainPot.isEligible(player))
        return true;
    for (const Pot &pot : m_sidePots) {
        if (pot.isEligible(player))
            return true;
    }
    return false;
}

void Winners::writeWinnerLines(QTextStream &out) const
{
    // A player who won several pots gets one line with the total.
    for (const PokerPlayer *player : m_hand->seats()) {
        if (player && isWinner(player)) {
            out << "Winner: " << player->name() << ' '
                << Conversions::decimalText(Conversions::amountToDouble(winningsOf(player)), 2, true) << '\n';
        }
    }
}

qint64 Winners::winningsOf(const PokerPlayer *player) const
{
    qint64 total = m_mainPot.shareOf(player);
    for (const Pot &pot : m_sidePots)
        total += pot.shareOf(player);
    return total;
}
