/*
 * Runs one hold'em hand from the forced bets to the payout, and answers questions about it at a
 * chosen moment. startHand prepares seats, deck and move source; after that, calls to next() move
 * the hand on, opening streets, then making the showdown and the winners. Stacks and pots are not
 * kept as balances but summed from the recorded actions when asked for. The view stage limits
 * which actions and streets count, and while it is not WholeHand the hand does not advance.
 * PokerHandNL supplies the streets and the blinds.
 */
#include "PokerHand.h"

#include "Conversions.h"
#include "EngineLog.h"
#include "EngineSettings.h"
#include "MoveSource.h"
#include "ShowDown.h"
#include "Winners.h"

#include <QTextStream>
#include <QTimer>

PokerHand::PokerHand(QObject *parent)
    : QObject(parent)
{
}

PokerHand::~PokerHand() = default;

// --- set-up and driving -----------------------------------------------------------------------

void PokerHand::startHand(const QVector<PokerPlayer *> &seats, PokerPlayer *button, const QString &handId,
                          qint64 smallStake, qint64 bigStake, qint64 ante, bool rake)
{
    // A hand set up again starts afresh; the objects of its earlier use stay alive (as children)
    // because listeners may still hold pointers to them.
    m_streets = {};
    m_showDown = nullptr;
    m_winners = nullptr;
    // These two lists only refer to the forced bets; m_forcedBets is not cleared, so actions from
    // the earlier use remain valid for anyone still pointing at them.
    m_antes.clear();
    m_blinds.clear();
    stopComputerMoveTimer();

    m_seats = seats;
    if (m_seats.size() > MaxSeats) {
        qCWarning(lcEngine) << "a table has at most" << MaxSeats << "seats; ignoring" << m_seats.size() - MaxSeats;
        m_seats = m_seats.mid(0, MaxSeats);
    }
    m_button = button;
    // Decided once from the players active at the start, so a table that shrinks to two through
    // folds keeps its normal blind order.
    m_inverseBlinds = countPlayers(StatusSet::active()) == 2;
    m_smallStake = smallStake;
    m_bigStake = bigStake;
    m_ante = ante;
    m_rake = rake;
    m_handId = handId;
    m_startTime = QDateTime::currentDateTimeUtc();
    m_deck.shuffle();
    // This replaces any source installed earlier, so setMoveSource has to be called after
    // startHand to have an effect.
    m_moveSource = new MoveSource(this);
}

QString PokerHand::gameName() const
{
    return QString();
}

// The base opens no street; the derived game decides which one follows and when.
void PokerHand::createNextStreet(int, bool)
{
}

void PokerHand::setStreet(PokerRound *street)
{
    m_streets[street->street()] = street;
}

void PokerHand::setBlinds(qint64 smallBlind, qint64 bigBlind)
{
    // The blinds to post are kept apart from the stakes, and the base startHand does not set them,
    // so the derived game must do it before the first next().
    m_smallBlind = smallBlind;
    m_bigBlind = bigBlind;
}

void PokerHand::setMoveSource(MoveSource *source)
{
    // The hand becomes the owner, so the source lives no longer than the hand it serves.
    source->setParent(this);
    m_moveSource = source;
}

bool PokerHand::autoContinues() const
{
    // The preference overrules everything below: when it is off, even an automatic source plays
    // with pauses.
    if (!EngineSettings::autoStartNextHand())
        return false;
    if (m_moveSource && m_moveSource->isAutomatic())
        return true;
    // Once the user has folded, nothing is left for him to watch at a table of three or more.
    const PokerPlayer *user = nullptr;
    for (const PokerPlayer *player : m_seats) {
        if (player && player->playerType() == PokerPlayer::User) {
            // With two user seats there may still be someone watching, so one user's fold does not
            // speed up the hand.
            if (user)
                return false;
            user = player;
        }
    }
    return user && user->status() == PlayerStatus::Folded && m_seats.size() > 2;
}

void PokerHand::scheduleNext(int delayMs)
{
    if (delayMs == 0 || autoContinues()) {
        // A step that was already waiting is cancelled first; otherwise its timeout would call
        // next() a second time for the same move.
        stopComputerMoveTimer();
        next();
        return;
    }
    if (!m_computerMoveTimer) {
        m_computerMoveTimer = new QTimer(this);
        m_computerMoveTimer->setObjectName(QStringLiteral("takeComputerMove"));
        m_computerMoveTimer->setSingleShot(true);
        connect(m_computerMoveTimer, &QTimer::timeout, this, &PokerHand::next);
    }
    // Starting a running timer restarts it, so several requests in a row lead to one step, counted
    // from the last request.
    m_computerMoveTimer->start(delayMs);
}

void PokerHand::stopComputerMoveTimer()
{
    if (m_computerMoveTimer)
        m_computerMoveTimer->stop();
}

void PokerHand::next()
{
    if (m_view.stage != Position::WholeHand)
        return; // a hand being looked at as of an earlier moment does not play on
    const int inHand = countPlayers(StatusSet::inHand());
    if (!preflop()) {
        // The first step opens the preflop street and posts the forced bets, then returns. The
        // street must exist first, because from then on the blinds are counted through it. Betting
        // begins with the following call of next().
        createNextStreet(inHand, false);
        postForcedBets();
        emit newHandSignal(this, true, true);
        return;
    }

    // Only the latest street can still be open (see firstUnfinishedStreet); once it is
    // finished, the next one may open.
    PokerRound *latest = latestStreet();
    PokerRound::Step result = latest->advance();
    if (result == PokerRound::Step::Finished) {
        createNextStreet(inHand, false);
        // A newly opened street takes its first step in the same call, and that result replaces
        // Finished. If no street was opened, because the river is over or fewer than two players
        // remain, Finished stands and the hand goes on to its end below.
        if (PokerRound *opened = latestStreet(); opened != latest)
            result = opened->advance();
    }
    bool progressed = result != PokerRound::Step::Stuck;
    if (result == PokerRound::Step::Finished) {
        // A contested hand ends in two steps: one call makes the showdown and a later one, finding
        // m_showDown set, pays out. A hand won by folds goes straight to the payout. The test of
        // m_winners keeps the payout from running twice.
        if (inHand < 2 || m_showDown) {
            if (!m_winners) {
                computeWinners();
                emit finalWinners(this, m_winners);
                if (autoContinues())
                    emit handTerminated();
            }
        } else if (cardsOfShowdownKnown()) {
            computeShowDown();
            emit finalShowDown(this, m_showDown);
        } else {
            progressed = false; // the showdown waits until someone supplies the missing cards
        }
    }

    // Play the rest at once when nobody needs to watch it; never spin on a hand that is stuck.
    if (progressed && !m_winners && autoContinues() && !m_moveSource->hasPendingRequest()) {
        emit zipHand(this);
        // The direct call below takes the place of any step the timer still holds.
        stopComputerMoveTimer();
        next();
    }
}

void PokerHand::postForcedBets()
{
    const int seatCount = m_seats.size();
    // A button that is not found gives a negative seat, which is raised to 0 so that the seat
    // arithmetic stays valid.
    const int buttonSeat = qMax(0, seatIndexOf(m_button));
    if (m_ante > 0) {
        for (int k = 0; k < seatCount; ++k) {
            // Antes go round from the button: with six seats and the button in seat 4 the order is
            // 4, 5, 0, 1, 2, 3.
            PokerPlayer *player = m_seats.at((buttonSeat + k) % seatCount);
            if (!player || player->status() != PlayerStatus::Active)
                continue;
            // A short stack posts what it has: with a stake of 300 and an ante of 500 it posts
            // 300. The status update below then makes the player all-in, and the search for active
            // blind players passes over him.
            auto *ante = new AnteAction(player, qMin(player->stake(), m_ante));
            m_forcedBets.emplace_back(ante);
            m_antes.append(ante);
            updateStatusAfter(player, MoveCode::NoMove);
        }
    }

    // With two players the button posts the small blind and the other player the big one.
    // Otherwise they are the next two active players: with six active seats and the button in seat
    // 5, seats 0 and 1.
    PokerPlayer *small = m_inverseBlinds ? m_button : nextPlayer(m_button, StatusSet::active());
    PokerPlayer *big = nextPlayer(small, StatusSet::active());
    auto post = [this](PokerPlayer *player, int type, qint64 blind) {
        if (!player)
            return;
        // The limit is what the ante left over: a stake of 1200 less an ante of 500 leaves 700
        // towards a blind of 1000. The action must be recorded before the status update, which
        // works out the remaining stack from it.
        auto *action = new BlindAction(player, type, qMin(remainingStack(player), blind));
        m_forcedBets.emplace_back(action);
        m_blinds.append(action);
        updateStatusAfter(player, MoveCode::NoMove);
    };
    post(small, BlindAction::Small, m_smallBlind);
    post(big, BlindAction::Big, m_bigBlind);
}

PokerRound *PokerHand::latestStreet() const
{
    for (int s = PokerRound::RiverStreet; s >= PokerRound::PreflopStreet; --s) {
        if (m_streets[s])
            return m_streets[s];
    }
    return nullptr;
}

PokerRound *PokerHand::firstUnfinishedStreet() const
{
    // A street is only opened once the one before it is finished, and a finished street takes
    // no more moves and never reopens: only the latest street can still be unfinished.
    PokerRound *latest = latestStreet();
    return latest && !latest->isFinished() ? latest : nullptr;
}

bool PokerHand::cardsOfShowdownKnown() const
{
    const auto known = [](const QList<Card *> &cards) {
        // An empty list counts as known. That suits a board without cards, but it is why hole
        // cards need the separate size test below.
        return std::all_of(cards.begin(), cards.end(), [](const Card *c) { return c && c->isKnown(); });
    };
    for (const PokerPlayer *player : m_seats) {
        if (!player || !StatusSet::inHand().contains(player->status()))
            continue;
        const QList<Card *> hole = holeCards(player);
        if (hole.size() < 2 || !known(hole))
            return false;
    }
    return known(boardCards());
}

void PokerHand::computeShowDown()
{
    // The last aggressor of the latest street with betting shows first, then clockwise.
    PokerPlayer *first = nullptr;
    for (int s = PokerRound::RiverStreet; s >= PokerRound::PreflopStreet && !first; --s) {
        // When a street names no aggressor the search goes on to the street before it; if none
        // does, the first player still in the hand after the button shows first.
        if (m_streets[s] && !m_streets[s]->bettingActions().isEmpty())
            first = m_streets[s]->lastAggressor();
    }
    if (!first)
        first = nextPlayer(m_button, StatusSet::inHand());

    auto *showDown = new ShowDown(this);
    const int seatCount = m_seats.size();
    const int firstSeat = qMax(0, seatIndexOf(first));
    for (int k = 0; k < seatCount; ++k) {
        PokerPlayer *player = m_seats.at((firstSeat + k) % seatCount);
        if (player && StatusSet::inHand().contains(player->status()))
            showDown->addPlayer(player);
    }
    // Places are assigned once all remaining players are in, since they depend on comparing the
    // whole group; the order of adding is the order of showing.
    showDown->assignPlaces();
    m_showDown = showDown;
}

void PokerHand::computeWinners()
{
    auto *winners = new Winners(this);
    // The pots have to exist before they can be awarded. m_winners is set last, and next() takes
    // it as the sign that the hand is over.
    winners->buildPots();
    winners->awardPots();
    m_winners = winners;
}

// --- seats ------------------------------------------------------------------------------------

int PokerHand::countPlayers(StatusSet statuses) const
{
    int count = 0;
    for (const PokerPlayer *player : m_seats) {
        if (player && statuses.contains(player->status()))
            ++count;
    }
    return count;
}

PokerPlayer *PokerHand::nextPlayer(const PokerPlayer *player, StatusSet statuses) const
{
    const int seat = seatIndexOf(player);
    if (seat < 0)
        return nullptr;
    const int seatCount = m_seats.size();
    // Starting at 1 and stopping before a full circle leaves out the given player, so a sole
    // remaining player gets null rather than himself.
    for (int k = 1; k < seatCount; ++k) {
        PokerPlayer *candidate = m_seats.at((seat + k) % seatCount);
        if (candidate && statuses.contains(candidate->status()))
            return candidate;
    }
    return nullptr;
}

PokerPlayer *PokerHand::heroPlayer() const
{
    for (PokerPlayer *player : m_seats) {
        if (player && player->playerType() == PokerPlayer::User)
            return player;
    }
    return nullptr;
}

PokerPlayer *PokerHand::smallBlindPlayer() const
{
    for (const BlindAction *blind : m_blinds) {
        if (blind->blindType() == BlindAction::Small)
            return blind->player();
    }
    return nullptr;
}

PokerPlayer *PokerHand::bigBlindPlayer() const
{
    for (const BlindAction *blind : m_blinds) {
        if (blind->blindType() == BlindAction::Big)
            return blind->player();
    }
    return nullptr;
}

PokerPlayer *PokerHand::currentPlayer() const
{
    // In a view of an earlier moment the viewed street answers, and before any street nobody is to
    // act; otherwise the street still open answers.
    if (m_view.stage != Position::WholeHand)
        return m_view.street ? m_view.street->nextToAct() : nullptr;
    const PokerRound *street = firstUnfinishedStreet();
    return street ? street->nextToAct() : nullptr;
}

QVector<PokerPlayer *> PokerHand::playersFromButton() const
{
    QVector<PokerPlayer *> players;
    const int seatCount = m_seats.size();
    const int buttonSeat = qMax(0, seatIndexOf(m_button));
    for (int k = 0; k < seatCount; ++k) {
        if (PokerPlayer *player = m_seats.at((buttonSeat + k) % seatCount))
            players.append(player);
    }
    return players;
}

int PokerHand::positionSlot(const PokerPlayer *player) const
{
    const QVector<PokerPlayer *> players = playersFromButton();
    const int n = players.size();
    const int k = players.indexOf(const_cast<PokerPlayer *>(player));
    if (k < 0)
        return -1;
    // The button moves to the last place and the seat after it to place 0: with six players, k = 0
    // gives 5, k = 1 gives 0 and k = 2 gives 1.
    return Situation::slotOfPlace((n - 1 + k) % n, n); // k counts from the button itself
}

// --- amounts ----------------------------------------------------------------------------------

qint64 PokerHand::anteOf(const PokerPlayer *player) const
{
    for (const AnteAction *ante : m_antes) {
        if (ante->player() == player)
            return ante->amount();
    }
    return 0;
}

int PokerHand::postedBlindCount() const
{
    // Before anything is posted none count; after a given blind, those before it.
    if (m_view.stage == Position::BeforeForcedBets)
        return 0;
    // The view's index is held within the list: with two blinds, 1 counts one of them and 5 counts
    // both.
    if (m_view.stage == Position::AfterBlinds)
        return qBound(0, m_view.index, m_blinds.size());
    return m_blinds.size();
}

qint64 PokerHand::blindsOf(const PokerPlayer *player) const
{
    const int posted = postedBlindCount();
    qint64 sum = 0;
    for (int i = 0; i < posted; ++i) {
        // Amounts are added up because one player may have posted more than one blind.
        if (m_blinds.at(i)->player() == player)
            sum += m_blinds.at(i)->amount();
    }
    return sum;
}

qint64 PokerHand::totalInvested(const PokerPlayer *player) const
{
    qint64 total = anteOf(player);
    // Once the preflop street exists, the blinds are left to its contributionOf; adding them here
    // as well would count them twice.
    if (!preflop())
        total += blindsOf(player); // rebuilt hands may hold blinds before their first street
    for (const PokerRound *street : m_streets) {
        if (street)
            total += street->contributionOf(player);
    }
    return total;
}

qint64 PokerHand::remainingStack(const PokerPlayer *player) const
{
    // stake() is the stack at the start of the hand and is not lowered by betting: a stake of
    // 20000 with 3000 invested leaves 17000.
    return player ? player->stake() - totalInvested(player) : 0;
}

qint64 PokerHand::potTotal() const
{
    qint64 total = 0;
    for (const AnteAction *ante : m_antes)
        total += ante->amount();
    for (const PokerRound *street : m_streets) {
        // Streets beyond the viewed moment are left out, while the antes above count in any view.
        if (street && isStreetVisible(street))
            total += street->streetTotal();
    }
    return total;
}

// --- cards and actions ------------------------------------------------------------------------

QList<Card *> PokerHand::holeCards(const PokerPlayer *player) const
{
    QList<Card *> cards;
    if (const PokerRound *street = preflop())
        street->holeCardsOf(player, cards);
    return cards;
}

QList<Card *> PokerHand::boardCards() const
{
    QList<Card *> cards;
    for (const PokerRound *street : m_streets) {
        if (street)
            street->boardCardsInto(cards);
    }
    return cards;
}

QList<BettingAction *> PokerHand::bettingActions(MoveSet moves, bool allStreets) const
{
    QList<BettingAction *> actions;
    for (const PokerRound *street : m_streets) {
        if (!street)
            continue;
        const QVector<BettingAction *> &recorded = street->bettingActions();
        // Without allStreets a street gives only the actions visible in the current view, which
        // form the beginning of its list.
        const int count = allStreets ? recorded.size() : street->visibleCount();
        for (int i = 0; i < count; ++i) {
            if (moves.contains(recorded.at(i)->move()))
                actions.append(recorded.at(i));
        }
    }
    return actions;
}

// --- view stage -------------------------------------------------------------------------------

void PokerHand::setViewStage(const Position &position)
{
    // Only the view changes here; player statuses stay as they are until recomputeStatuses brings
    // them in line.
    m_view = position;
}

bool PokerHand::isStreetVisible(const PokerRound *street, bool inclusive) const
{
    if (m_view.stage == Position::WholeHand)
        return true;
    if (street && m_view.street) {
        if (street->street() < m_view.street->street())
            return true;
        // A view on the turn shows the preflop and the flop but not the river. The turn itself
        // counts too, except at the moment it has just been dealt, when the caller decides through
        // inclusive.
        if (street->street() == m_view.street->street())
            return m_view.stage == Position::StreetDealt ? inclusive : true;
    }
    // The views at the showdown and the payout come after all betting, so they show every street
    // even when they name none.
    return m_view.stage == Position::AtShowDown || m_view.stage == Position::AtPayout;
}

Move PokerHand::nextPlayedAction() const
{
    const MoveSet played{MoveCode::Fold, MoveCode::Call, MoveCode::Raise};
    // The visible actions are the beginning of the full list, so their number is the index of the
    // first one beyond the view: with 3 of 7 visible, at(3) is the fourth. Both lists must use the
    // same set of moves, or the index would point at the wrong action.
    const int seen = bettingActions(played).size();
    const QList<BettingAction *> all = bettingActions(played, true);
    if (seen >= all.size())
        return Move{MoveCode::NoMove, -1};
    return Move{normalizeMove(all.at(seen)->move()), all.at(seen)->amount()};
}

// --- rebuilding stored hands ------------------------------------------------------------------

void PokerHand::appendAnte(AnteAction *ante)
{
    // The hand takes over the action. Unlike postForcedBets this leaves the player's status alone,
    // so a rebuilt hand needs recomputeStatuses afterwards; the same goes for appendBlind.
    m_forcedBets.emplace_back(ante);
    m_antes.append(ante);
}

void PokerHand::appendBlind(BlindAction *blind)
{
    m_forcedBets.emplace_back(blind);
    m_blinds.append(blind);
}

void PokerHand::setShowDown(ShowDown *showDown)
{
    showDown->setParent(this);
    // next() tests this pointer, so a stored showdown is used as it is and not computed again;
    // stored winners work the same way.
    m_showDown = showDown;
}

void PokerHand::setWinners(Winners *winners)
{
    winners->setParent(this);
    m_winners = winners;
}

// --- statuses ---------------------------------------------------------------------------------

void PokerHand::updateStatusAfter(PokerPlayer *player, int move)
{
    if (!player)
        return;
    // The fold is tested first, so a player who folds is not marked all-in whatever his stack.
    // Forced bets pass NoMove, which leaves only the all-in test. The action must already be
    // recorded, because remainingStack reads the records.
    if (move == MoveCode::Fold)
        player->setStatus(PlayerStatus::Folded);
    else if (remainingStack(player) <= 0)
        player->setStatus(PlayerStatus::AllIn);
}

void PokerHand::recomputeStatuses()
{
    for (PokerPlayer *player : m_seats) {
        if (!player)
            continue;
        if (totalInvested(player) == player->stake()) {
            player->setStatus(PlayerStatus::AllIn);
            continue;
        }
        bool folded = false;
        // Only folds visible in the current view count, so going back to a moment before a fold
        // makes the player active again.
        for (const BettingAction *action : bettingActions({MoveCode::Fold}))
            folded = folded || action->player() == player;
        player->setStatus(folded ? PlayerStatus::Folded : PlayerStatus::Active);
    }
}

// --- text hand history ------------------------------------------------------------------------

void PokerHand::writeTextHistory(QTextStream &out) const
{
    // Group separators are left out so that a number stays in one piece: 1234500 is written as
    // 1234.5, not 1,234.5.
    const auto amount = [](qint64 value) { return Conversions::amountText(value, true); };
    // Readers of the record expect a currency sign: a tournament's chips are recorded as dollars.
    const int currency = m_currency == Conversions::TournamentChips ? 1 : m_currency;
    // startHand takes the start time in UTC, which is what the fixed GMT line states.
    out << "GameStart\n"
        << "PokerClient: ExportFormat\n"
        << "Date: " << m_startTime.toString(QStringLiteral("dd/MM/yyyy")) << '\n'
        << "TimeZone: GMT\n"
        << "Time: " << m_startTime.toString(QStringLiteral("hh:mm:ss")) << '\n'
        << "GameId:" << m_gamePrefix << m_handId << '\n'
        << "GameType:" << m_limitName << '\n'
        << "GameCurrency: " << Conversions::currencySymbol(currency) << '\n'
        << "SmallBlindStake: " << amount(m_smallBlind) << '\n'
        << "BigBlindStake: " << amount(m_bigBlind) << '\n'
        << "AnteStake: " << amount(m_ante) << '\n'
        << "TableName: Table\n"
        << "Max number of players: " << m_seats.size() << '\n';
    const PokerPlayer *hero = heroPlayer();
    if (hero)
        out << "MyPlayerName: " << hero->name() << '\n';
    out << "DealerPosition: " << seatIndexOf(m_button) << '\n';
    // Seats are numbered from 0 by their place in the list, like the dealer position above. Empty
    // seats get no line, but their numbers are not closed up.
    for (int seat = 0; seat < m_seats.size(); ++seat) {
        if (const PokerPlayer *player = m_seats.at(seat))
            out << "Seat " << seat << ' ' << player->name() << ' ' << amount(player->stake()) << '\n';
    }
    for (const AnteAction *ante : m_antes)
        out << "Ante: " << ante->player()->name() << ' ' << amount(ante->amount()) << '\n';
    // The blind lines show the stakes of the game, not what a short stack could post.
    if (const PokerPlayer *small = smallBlindPlayer())
        out << "SmallBlind: " << small->name() << ' ' << amount(m_smallBlind) << '\n';
    if (const PokerPlayer *big = bigBlindPlayer())
        out << "BigBlind: " << big->name() << ' ' << amount(m_bigBlind) << '\n';
    if (preflop() && hero) {
        const QList<Card *> hole = holeCards(hero);
        // value() gives null for a card that is not there, and lowerTextOf writes nothing for it,
        // so missing cards leave the brackets empty.
        out << "Dealt Cards: [" << lowerTextOf(hole.value(0)) << lowerTextOf(hole.value(1)) << "]\n";
    }

    const QList<Card *> board = boardCards(); // an empty slot writes as nothing
    const auto boardLine = [&out, &board](const char *title, int count) {
        out << title << " Community Cards:[";
        for (int i = 0; i < count; ++i)
            out << (i ? " " : "") << lowerTextOf(board.at(i));
        out << "]\n";
    };
    static const char *const titles[] = {"FLOP", "TURN", "RIVER"};
    for (int s = PokerRound::PreflopStreet; s <= PokerRound::RiverStreet; ++s) {
        // A street's board line comes before its moves and repeats the earlier cards: streets 1, 2
        // and 3 need 3, 4 and 5 cards, which is s + 2. Checking the size first keeps boardLine
        // within the list.
        if (s > PokerRound::PreflopStreet && board.size() >= s + 2)
            boardLine(titles[s - 1], s + 2);
        if (m_streets[s])
            m_streets[s]->writeTextMoves(out);
    }
    if (m_showDown)
        m_showDown->writeShowdownText(out);
    if (m_winners)
        m_winners->writeWinnerLines(out);
    out << "GameEnd\n\n\n";
}

// --- situation snapshots ----------------------------------------------------------------------

namespace {

float units(qint64 amount)
{
    // Amounts are thousandths of a unit, so 2500 becomes 2.5.
    return static_cast<float>(amount) / 1000.0f;
}

CardCode codeOf(const Card *card)
{
    return card ? card->code() : CardCode();
}

} // namespace

Situation PokerHand::situation(int *heroSlot) const
{
    // The slot is -1 when no seat belongs to the user.
    if (heroSlot)
        *heroSlot = positionSlot(heroPlayer());
    // Includes all hole cards and a board filled up to five, as a simulation to the end needs;
    // analysisSituation shows only what the player to act can see.
    return snapshot(true, true);
}

Situation PokerHand::analysisSituation() const
{
    return snapshot(false, false);
}

Situation PokerHand::snapshot(bool allHoleCards, bool completeBoard) const
{
    Situation s;
    const QList<BettingAction *> actions =
        bettingActions({MoveCode::Fold, MoveCode::Call, MoveCode::Raise, MoveCode::NoMove, MoveCode::Payback});
    s.actions.reserve(actions.size());
    for (const BettingAction *action : actions) {
        switch (action->move()) {
        case MoveCode::Fold: s.actions.append({MoveCode::Fold, 0.0f}); break;
        case MoveCode::Call: s.actions.append({MoveCode::Call, units(action->amount())}); break;
        // A raise carries the chips added, not the level raised to: a player with 2000 already in
        // who raises to 6000 gives 4.0. A call's amount is already the chips added.
        case MoveCode::Raise: s.actions.append({MoveCode::Raise, units(action->added())}); break;
        // Paybacks also end up here, so they keep their place in the sequence but carry no amount.
        default: s.actions.append({MoveCode::NoMove, 0.0f}); break;
        }
    }

    s.headsUp = m_inverseBlinds ? 1 : 0;
    s.smallBlind = units(m_smallBlind);
    s.bigBlind = units(m_bigBlind);
    s.rakeInfo = m_rake ? 1 : 0;
    s.ante = units(m_ante);

    // When only one player's cards may be shown, it is the player to act; if nobody is, this is
    // null and no hole cards are filled in.
    const PokerPlayer *shown = allHoleCards ? nullptr : currentPlayer();
    QVector<CardCode> dealt;
    for (const PokerPlayer *player : playersFromButton()) {
        ++s.players;
        const int slot = positionSlot(player);
        if (slot < 0 || slot >= Situation::Slots)
            continue;
        // This is the stack at the start of the hand; the bets are in the action list.
        s.stacks[slot] = units(player->stake());
        if (!allHoleCards && player != shown)
            continue;
        const QList<Card *> hole = holeCards(player);
        for (int i = 0; i < 2 && i < hole.size(); ++i) {
            s.holeCards[slot][i] = codeOf(hole.at(i));
            dealt.append(s.holeCards[slot][i]);
        }
    }

    int boardCount = 0;
    for (const Card *card : boardCards()) {
        // The board of a snapshot has five places, so this test keeps the index inside it.
        if (boardCount == 5)
            break;
        s.board[boardCount] = codeOf(card);
        dealt.append(s.board[boardCount++]);
    }
    if (completeBoard) {
        // The cards still to come, as the deck will deal them, for simulating to the end.
        for (const Card *card : m_deck.drawPile()) {
            if (boardCount == 5)
                break;
            const CardCode code = codeOf(card);
            // Cards in the pile can be given new labels without a check for duplicates, so a card
            // already in a hand or on the board is passed over. After a flop, the first two unused
            // cards of the pile fill places 3 and 4.
            if (dealt.contains(code))
                continue;
            s.board[boardCount++] = code;
            dealt.append(code);
        }
    }
    return s;
}

// --- no limit ---------------------------------------------------------------------------------

PokerHandNL::PokerHandNL(QObject *parent)
    : PokerHand(parent)
{
    setLimitName(QStringLiteral("NoLimit"));
}

void PokerHandNL::startHand(const QVector<PokerPlayer *> &seats, PokerPlayer *button, const QString &handId,
                            qint64 smallStake, qint64 bigStake, qint64 ante, bool rake)
{
    PokerHand::startHand(seats, button, handId, smallStake, bigStake, ante, rake);
    // In no limit the blinds are equal to the stakes. They must be set before next() posts them.
    setBlinds(smallStake, bigStake);
}

QString PokerHandNL::gameName() const
{
    return tr("Hold'em No Limit");
}

PokerHand *PokerHandNL::createEmpty(QObject *parent) const
{
    // A hand of the same game, not yet set up: startHand has not run on it.
    return new PokerHandNL(parent);
}

void PokerHandNL::createNextStreet(int inHandCount, bool force)
{
    // One call opens at most one street, the first that is missing; once the river exists nothing
    // happens.
    if (!preflop()) {
        setStreet(new PreFlopNL(this));
    } else if (!flop()) {
        // Normally the street before must be finished and two players still in the hand. If not,
        // nothing is opened, which next() takes as the end of the betting. force skips both
        // conditions, but not the order of the streets.
        if (force || (preflop()->isFinished() && inHandCount >= 2))
            setStreet(new FlopNL(this));
    } else if (!turn()) {
        if (force || (flop()->isFinished() && inHandCount >= 2))
            setStreet(new TurnNL(this));
    } else if (!river()) {
        if (force || (turn()->isFinished() && inHandCount > 1))
            setStreet(new RiverNL(this));
    }
}
