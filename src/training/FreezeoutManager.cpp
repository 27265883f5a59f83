/*
 * Runs a tournament on the session's dealing loop: stacks carry over unchanged from hand to hand
 * while the blinds climb a fixed table. dealNewHand picks the level, seats the table and hands
 * both to startHand; once the hand is over, closeHand decides whether play goes on. If it does
 * not, the user either asks for a rematch, which m_rematch carries to the next dealNewHand, or
 * leaves through the main window's exit signal. Amounts are thousandths of a chip, so figures from
 * the level table are multiplied by 1000.
 */
#include "FreezeoutManager.h"

#include "Conversions.h"
#include "Options.h"
#include "PokerHand.h"
#include "PokerPlayer.h"
#include "PokerUtils.h"
#include "SessionView.h"
#include "UserMessage.h"

#include <QMessageBox>

const FreezeoutManager::Level FreezeoutManager::Levels[LevelCount] = {
    {10, 20, 0},        {15, 30, 0},          {25, 50, 0},          {50, 100, 0},         {75, 150, 0},
    {100, 200, 0},      {100, 200, 25},       {200, 400, 35},       {300, 600, 50},       {400, 800, 60},
    {600, 1200, 75},    {1000, 2000, 100},    {1500, 3000, 150},    {2500, 5000, 250},    {5000, 10000, 500},
    {7500, 15000, 750}, {10000, 20000, 1000}, {15000, 30000, 1500}, {20000, 40000, 2000},
};

QString FreezeoutManager::gameName() const
{
    return QStringLiteral("Freezeout");
}

// Raises the given level by one at most, so it must run once per deal, with the number of hands
// already dealt. At a step of 5, hands 1 to 5 stay on level 0 and the sixth, with handsPlayed at
// 5, gets level 1. The test for more than one hand keeps the very first deal from rising, since 0
// % step is 0 too.
int FreezeoutManager::levelFor(int level, int handsPlayed, int step)
{
    return handsPlayed > 1 && handsPlayed % step == 0 ? qMin(level + 1, LevelCount - 1) : level;
}

void FreezeoutManager::updateTitle()
{
    // The title is built with each hand, when the level is known.
}

void FreezeoutManager::dealNewHand(const QString &handId, const PokerDeck &deck)
{
    if (m_rematch) {
        // The last hand of the finished freezeout is kept as the last hand; the new one starts afresh.
        if (m_hand) {
            m_hand->disconnect(this);
            if (m_previous)
                m_previous->deleteLater();
            m_previous = m_hand;
        }
        // The seating and the starting stack below both test m_hand, so clearing it makes them
        // begin anew.
        m_hand = nullptr;
        m_rematch = false;
        m_handsPlayed = 0;
        m_level = 0;
        m_score = 0;
    }
    const int speed = qBound(0, m_options->intValue(QStringLiteral("FreezoutSpeed"), true), 2);
    m_level = levelFor(m_level, m_handsPlayed, HandsPerLevel[speed]);
    const Level &blinds = Levels[m_level];
    const bool anteOn = m_options->boolValue(QStringLiteral("AnteFreezout"), true);
    const int startIndex = m_options->intValue(QStringLiteral("StartingAmountFreezeout"), true);
    const int startingChips =
        PokerUtils::BuyInList[std::size_t(qBound(0, startIndex, int(PokerUtils::BuyInList.size()) - 1))];

    auto *hand = new PokerHandNL(this);
    hand->setCurrency(Conversions::TournamentChips); // the table and the viewer show chips, not money
    if (!m_hand)
        m_startingStack = startingChips * Levels[0].bigBlind * 1000;
    // The stacks pass through unchanged, so a player with nothing left gets no seat in the next
    // hand.
    const Table table =
        m_hand ? nextTable(hand, [](qint64 stack) { return stack; })
               : firstTable(hand, m_options->intValue(QStringLiteral("PlayersFreezeout"), true), m_startingStack);

    QString text = tr("<b>FREEZEOUT</b><br><b>Starting Chips</b> %1 BB").arg(startingChips);
    if (anteOn)
        text += tr("<br><b>Ante</b> On");
    text += tr("<br><b>Speed</b> %1").arg(PokerUtils::speedName(speed));
    emit updateSessionTitle(text);

    // A tournament hand carries no rake.
    startHand(hand, table, handId, blinds.smallBlind * 1000, blinds.bigBlind * 1000, anteOn ? blinds.ante * 1000 : 0,
              true, deck);
}

QString FreezeoutManager::chipsResultText(qint64 chips)
{
    const QString sign = chips > 0 ? QStringLiteral("+") : QString();
    return tr("%1 chips").arg(sign + Conversions::amountText(chips));
}

bool FreezeoutManager::closeHand()
{
    storeHand();
    const PokerPlayer *hero = m_hand->heroPlayer();
    const bool heroHasChips = hero && finalStack(m_hand, hero) > 0;
    // Measured against the first stack instead of summed up hand by hand: 2,500,000 after a start
    // with 2,000,000 is a score of 500,000, or 500 chips.
    if (hero)
        m_score = finalStack(m_hand, hero) - m_startingStack;
    int opponentsWithChips = 0;
    // Opponents are counted only while the user has chips or has no seat. Once he is out the count
    // stays 0, which ends the freezeout however many others still have chips.
    if (!hero || heroHasChips) {
        for (const PokerPlayer *player : m_hand->seats()) {
            if (player && player->playerType() == PokerPlayer::Computer && finalStack(m_hand, player) > 0)
                ++opponentsWithChips;
        }
    }
    if (opponentsWithChips > 0)
        return true;
    UserMessage box;
    const QString outcome = heroHasChips ? tr("You won the freezeout. Your result: %1.")
                                         : tr("You are out of the freezeout. Your result: %1.");
    box.text = outcome.arg(chipsResultText(m_score)) + QLatin1Char('\n')
               + tr("The PokerBrivel Training Freezeout is over. Close the table to start another one.");
    box.buttons = {{tr("REMATCH"), QMessageBox::YesRole}, {tr("CLOSE"), QMessageBox::NoRole}};
    if (UserMessages::ask(box) == 0) {
        // Set before the request because the dealNewHand that follows the answer reads it.
        // Returning false below keeps handTerminated from asking for a second hand.
        m_rematch = true;
        requestNextHand();
    } else if (m_main) {
        emit m_main->exitGame();
    }
    return false;
}
