/*
 * Runs a betting street from dealing to completion on top of two lists, the deals and the betting
 * actions. A step first deals; later steps tally the visible actions, test completion, and either
 * close the street with a payback or take a move from the hand's MoveSource and record it.
 * Completion depends on the players' current statuses as well as on the actions, so record()
 * updates the status before anyone is told. PreFlop overrides the shared rules to count the blinds
 * and start after the big blind; Flop, Turn and River override just the dealing.
 */
#include "PokerRound.h"

#include "Conversions.h"
#include "EngineLog.h"
#include "MoveSource.h"
#include "PokerHand.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

namespace {

// Chips an action moves into (or, for a payback, out of) its player's part of the pot.
qint64 contributionOfAction(const BettingAction *action)
{
    // A call's amount is the chips it adds, but a raise's amount is the total raised to, so the
    // raise has to count added() instead. Raising to 60 with 20 already in counts 40.
    switch (action->move()) {
    case MoveCode::Call: return action->amount();
    case MoveCode::Raise: return action->added();
    case MoveCode::Payback: return -action->amount();
    default: return 0;
    }
}

} // namespace

// The hand is the QObject parent, so it deletes the street. m_view stays bound to the hand's own
// Position object, so a change of view there takes effect here without a call.
PokerRound::PokerRound(PokerHand *hand, Street street)
    : QObject(hand),
      m_hand(hand),
      m_view(hand->viewStage()),
      m_street(street)
{
}

// The actions are plain pointers outside the QObject tree, including those handed in through the
// append methods, so they are freed here.
PokerRound::~PokerRound()
{
    qDeleteAll(m_deals);
    qDeleteAll(m_actions);
}

int PokerRound::visibleCountAtView() const
{
    // Reached when the view is not the whole hand. A hidden street counts no actions, and the
    // street being viewed counts those before the view index.
    if (!m_hand->isStreetVisible(this))
        return 0;
    // The index is clamped to the list, so an index of 9 on a street with 4 actions gives 4 and
    // callers can use the result as a loop bound.
    if (m_view.stage == Position::BeforeMove && m_view.street == this)
        return qBound(0, m_view.index, m_actions.size());
    return m_actions.size();
}

// --- one step -------------------------------------------------------------------------------

void PokerRound::next()
{
    step();
}

// Unlike next(), this tests for the end first and leaves a finished street untouched. A completed
// street with unequal top contributions is not finished, because the payback step is still to
// come.
PokerRound::Step PokerRound::advance()
{
    if (m_deals.isEmpty())
        return step() ? Step::Progressed : Step::Stuck;
    const int visible = visibleCount();
    // A payback is the closing action of a street, so the tally need not be consulted after one.
    if (visible > 0 && m_actions.at(visible - 1)->move() == MoveCode::Payback)
        return Step::Finished;
    const Tally t = tally();
    if (isBettingComplete(t)) {
        const Excess e = excess(t);
        if (e.highest == e.secondHighest)
            return Step::Finished;
    }
    return step(t) ? Step::Progressed : Step::Stuck;
}

bool PokerRound::step()
{
    if (m_deals.isEmpty()) {
        deal();
        return !m_deals.isEmpty(); // nobody to deal to: nothing happened
    }
    return step(tally());
}

// Does one of three things: closes a completed street, asks for a move when none is ready, or
// plays the ready move. The tally must describe the actions as they stand, since the completion
// test and the payback are both taken from it.
bool PokerRound::step(const Tally &before)
{
    if (isBettingComplete(before)) {
        const Excess e = excess(before);
        // The part of the largest contribution that nobody matched goes back to its owner. With
        // 300 against an all-in of 120, the payback is 180 and both sides then stand at 120. It is
        // appended directly, not through record(), so it changes no player status.
        if (e.highest != e.secondHighest)
            m_actions.append(new BettingAction(e.holder, MoveCode::Payback, e.highest - e.secondHighest, 0));
        // Without a payback this repeats the last action, or sends null if the street completed
        // with no action at all, so listeners must accept a null action.
        announceMove(m_actions.isEmpty() ? nullptr : m_actions.last());
        return true;
    }

    PokerPlayer *player = nextToAct();
    if (!player) {
        // Nobody can act although the betting is open: the position is inconsistent (an edited
        // or rebuilt hand). Stop here rather than ask for a move nobody can make.
        qCDebug(lcEngine, "player is null");
        return false;
    }

    MoveSource *source = m_hand->moveSource();
    // Asking for a move counts as progress although nothing is recorded. The move is picked up by
    // a later step, once the source reports it ready.
    if (!source->hasReadyMove()) {
        announceActive(player);
        if (player->playerType() == PokerPlayer::Computer)
            source->nextComputerMove();
        else
            source->requestUserMove(m_hand);
        return true;
    }

    const Move move = source->takeReadyMove();
    // The source had an answer but no move in it. It has been taken from the source, nothing is
    // recorded, and the turn stays with the same player.
    if (move.amount == Move::NoMoveAmount)
        return true;

    announceActive(player);
    // This must be worked out before the move is recorded, because contributionOf() would then
    // already include it.
    const qint64 added = move.move == MoveCode::Raise ? move.amount - contributionOf(player) : move.amount;
    record(new BettingAction(player, move.move, move.amount, added));

    if (m_actions.last()->move() == MoveCode::Payback)
        return true;
    // A fresh tally is needed: the new action and the status change it caused can both complete
    // the betting. If the street is complete but the top contributions differ, control goes on to
    // the timer so that the payback step follows.
    const Tally after = tally();
    if (isBettingComplete(after)) {
        const Excess e = excess(after);
        if (e.highest == e.secondHighest)
            return true; // the table shows the move and then asks for the next street
    }
    // The timer calls the hand's next(), not the street's, so the hand decides what the following
    // step is. Being a child of the street, it cannot fire after the street is destroyed.
    if (!m_hand->autoContinues()) {
        // Continue through the event loop, so the table can show this move first.
        auto *timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("PokerRound::next()"));
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, m_hand, &PokerHand::next);
        connect(timer, &QTimer::timeout, timer, &QObject::deleteLater);
        timer->start(1);
    }
    return true;
}

// The order matters: listeners may query the street from the signal and must find the action
// listed and the player's status already changed.
void PokerRound::record(BettingAction *action)
{
    m_actions.append(action);
    m_hand->updateStatusAfter(action->player(), action->move());
    announceMove(action);
}

// Listeners may follow a single street or, as most do, the whole hand.
void PokerRound::announceMove(BettingAction *action)
{
    emit movePlayed(m_hand, this, action);
    emit m_hand->movePlayed(m_hand, this, action);
}

void PokerRound::announceActive(PokerPlayer *player)
{
    emit activePlayer(m_hand, player);
    emit m_hand->activePlayer(m_hand, player);
}

// Statuses are read as they are now, not as they were at each action. A player who raised and
// later folded or went all-in therefore drops out of the actor masks, while his chips stay in the
// contribution.
PokerRound::Tally PokerRound::tally() const
{
    Tally t;
    const int visible = visibleCount();
    for (int i = 0; i < visible; ++i) {
        const BettingAction *action = m_actions.at(i);
        const int seat = m_hand->seatIndexOf(action->player());
        // Players without a seat have no slot in the contribution array or bit in the masks, so
        // their actions are left out.
        if (seat < 0)
            continue;
        t.contribution[seat] += contributionOfAction(action);
        if (action->move() == MoveCode::Raise) {
            t.lastRaise = i;
            // Cleared before the raiser's own bit is set below, so a raiser who is still active
            // counts as having answered his own raise.
            t.activeActorsSinceRaise = 0;
        }
        if (action->move() != MoveCode::Fold)
            t.onlyFolds = false;
        if (action->player()->status() == PlayerStatus::Active) {
            t.activeActors |= 1u << seat;
            t.activeActorsSinceRaise |= 1u << seat;
        }
    }
    addForcedBets(t);
    t.activePlayers = m_hand->countPlayers(StatusSet::active());
    return t;
}

// Finds the two largest contributions in one walk round the table. Contributions of 100, 300 and
// 120 give 300 and 120, an excess of 180.
PokerRound::Excess PokerRound::excess(const Tally &t) const
{
    Excess e;
    const QVector<PokerPlayer *> &seats = m_hand->seats();
    const int count = seats.size();
    // With no seated button the index falls back to 0, so the walk starts at seat 1 and ends at
    // seat 0.
    const int buttonSeat = qMax(0, m_hand->seatIndexOf(m_hand->button()));
    for (int k = 1; k <= count; ++k) {
        const int seat = (buttonSeat + k) % count;
        if (!seats.at(seat))
            continue;
        const qint64 contribution = t.contribution[seat];
        // The comparison includes equality so that a tie moves the old maximum into second place.
        // With 100 and 100 both values become 100 and there is no excess; a strict comparison
        // would leave the second too low and cause a false payback.
        if (contribution >= e.highest) {
            e.secondHighest = e.highest;
            e.highest = contribution;
            e.holder = seats.at(seat);
        } else if (contribution > e.secondHighest) {
            e.secondHighest = contribution;
        }
    }
    return e;
}

// --- completion -----------------------------------------------------------------------------

bool PokerRound::isBettingComplete() const
{
    return isBettingComplete(tally());
}

bool PokerRound::isBettingComplete(const Tally &t) const
{
    return generalBettingComplete(t);
}

bool PokerRound::generalBettingComplete(const Tally &t) const
{
    if (m_deals.isEmpty())
        return false;
    const int active = t.activePlayers;
    // After a raise, whoever can still act must have acted since. If A raises, B calls and C
    // folds, A and B are in the mask and two players are active, so betting is complete.
    if (t.lastRaise >= 0)
        return static_cast<int>(qPopulationCount(t.activeActorsSinceRaise)) == active;
    // A lone active player left after folds has not acted, so comparing the mask with the active
    // count would keep the street open. This also covers a street without any action, which stays
    // open while two or more can act.
    if (t.onlyFolds)
        return active < 2;
    return static_cast<int>(qPopulationCount(t.activeActors)) == active;
}

bool PokerRound::isFinished() const
{
    const int visible = visibleCount();
    if (visible > 0 && m_actions.at(visible - 1)->move() == MoveCode::Payback)
        return true;
    const Tally t = tally();
    if (!isBettingComplete(t))
        return false;
    // Equal top contributions mean nothing is owed back. Otherwise the street stays unfinished
    // until the payback is recorded.
    const Excess e = excess(t);
    return e.highest == e.secondHighest;
}

// --- amounts --------------------------------------------------------------------------------

qint64 PokerRound::contributionOf(const PokerPlayer *player) const
{
    // Counts betting actions alone, with a payback subtracting; PreFlop adds the blinds in its
    // override.
    qint64 sum = 0;
    const int visible = visibleCount();
    for (int i = 0; i < visible; ++i) {
        const BettingAction *action = m_actions.at(i);
        if (action->player() == player)
            sum += contributionOfAction(action);
    }
    return sum;
}

// The bound is exclusive, so passing a raise's own index finds the raise before it.
int PokerRound::lastRaiseIndex(int before) const
{
    for (int i = before - 1; i >= 0; --i) {
        if (m_actions.at(i)->move() == MoveCode::Raise)
            return i;
    }
    return -1;
}

// The index must be that of a raise, as the amounts are raise-to totals. After a bet of 100, a
// raise to 250 gives 150; the bet itself is measured from openingRaiseTo().
qint64 PokerRound::raiseIncrement(int index) const
{
    const int previous = lastRaiseIndex(index);
    return m_actions.at(index)->amount() - (previous >= 0 ? m_actions.at(previous)->amount() : openingRaiseTo());
}

qint64 PokerRound::lastRaiseIncrement() const
{
    const int last = lastRaiseIndex(visibleCount());
    return last >= 0 ? raiseIncrement(last) : openingRaiseTo();
}

// This is the total a player must reach, not the chips he has to add; callAmount() takes off what
// he already put in.
qint64 PokerRound::currentBet() const
{
    const int last = lastRaiseIndex(visibleCount());
    return last >= 0 ? m_actions.at(last)->amount() : 0;
}

// Goes through the tally so that forced bets are included and paybacks are taken off.
qint64 PokerRound::streetTotal() const
{
    const Tally t = tally();
    qint64 total = 0;
    for (qint64 contribution : t.contribution)
        total += contribution;
    return total;
}

// The stack caps the call. Against a bet of 100 with 40 already in, the call is 60, or 35 if just
// 35 remain.
qint64 PokerRound::callAmount(qint64 contribution, qint64 remaining) const
{
    // Never negative: a player who already matched the bet has nothing to call.
    return qMin(remaining, qMax<qint64>(0, currentBet() - contribution));
}

qint64 PokerRound::callAmount(const PokerPlayer *player) const
{
    return callAmount(contributionOf(player), m_hand->remainingStack(player));
}

// The raise bounds are street totals, not chips to add. With 20 in, a bet of 100, a last increment
// of 80 and 500 behind, the call is 80, the minimum 180 and the maximum 520. With 100 behind, both
// bounds become 120.
PokerRound::Limits PokerRound::limits(const PokerPlayer *player) const
{
    Limits l;
    const qint64 contribution = contributionOf(player);
    const qint64 remaining = m_hand->remainingStack(player);
    l.call = callAmount(contribution, remaining);
    l.betSituation = isBetSituation(player);
    // A raise needs a second active player who could answer it and chips beyond the call. Opening
    // a bet is reported through betSituation instead, so mayRaise stays false there.
    l.mayRaise = !l.betSituation && m_hand->countPlayers(StatusSet::active()) >= 2 && remaining > l.call;
    int previous = -1;
    if (l.mayRaise && lastRaiseIsIncompleteAllIn(&previous) && previous >= 0)
        l.mayRaise = m_actions.at(previous)->player() != player;
    if (!l.betSituation && !l.mayRaise)
        return l;
    const qint64 allIn = remaining + contribution;
    const qint64 level = contribution + l.call + lastRaiseIncrement();
    l.maxRaiseTo = allIn;
    // An all-in below the normal minimum is still allowed, which makes both bounds equal. The
    // level is 0 when opening a street without forced bets, and there the big blind serves as
    // minimum.
    if (level > allIn)
        l.minRaiseTo = allIn;
    else if (level != 0)
        l.minRaiseTo = level;
    else
        l.minRaiseTo = m_hand->bigBlind() <= allIn ? m_hand->bigBlind() : allIn;
    return l;
}

// The result is fitted to the player whose turn it is now, so call this before the move is
// recorded.
Move PokerRound::fitted(const Move &move, FreeFold freeFold) const
{
    const Limits l = limits(nextToAct());
    switch (move.move) {
    case MoveCode::Fold: return l.call == 0 && freeFold == FreeFold::Checks ? Move{MoveCode::Call, 0} : move;
    case MoveCode::Call: return Move{MoveCode::Call, l.call};
    case MoveCode::Raise: {
        // The lower bound is applied last. When neither betting nor raising is allowed both bounds
        // are 0, which yields 0 and turns the raise into a call.
        const qint64 amount = qMax(qMin(move.amount, l.maxRaiseTo), l.minRaiseTo);
        return amount == 0 ? Move{MoveCode::Call, l.call} : Move{MoveCode::Raise, amount};
    }
    default: return move;
    }
}

// An all-in raise smaller than the raise it faced does not reopen the raising for the player
// who made that earlier raise. previousRaise receives the index of the raise before it (-1).
bool PokerRound::lastRaiseIsIncompleteAllIn(int *previousRaise) const
{
    // The index comes back even when the answer is false, so callers must test the return value
    // first.
    const int last = lastRaiseIndex(visibleCount());
    *previousRaise = -1;
    if (last < 0)
        return false;
    const BettingAction *raise = m_actions.at(last);
    if (!raise->player() || raise->player()->status() != PlayerStatus::AllIn)
        return false;
    const int previous = lastRaiseIndex(last);
    *previousRaise = previous;
    // The first raise of a street faces a full bet of one big blind.
    const qint64 faced = previous >= 0 ? raiseIncrement(previous) : m_hand->bigBlind();
    // If one player bets 100, another raises to 300 and a third goes all-in for 400, the last
    // raise adds 100 where 200 was faced, so it is incomplete. limits() then bars the player who
    // raised to 300, not the one who bet 100.
    return raiseIncrement(last) < faced;
}

// --- turn order -----------------------------------------------------------------------------

PokerPlayer *PokerRound::nextToAct() const
{
    return m_hand->nextPlayer(lastActor(m_hand->button()), StatusSet::active());
}

const PokerPlayer *PokerRound::lastActor(const PokerPlayer *beforeAnyMove) const
{
    // Viewed as of an earlier moment, only the view street's moves so far count.
    const Position &view = m_hand->viewStage();
    // When the view stands on another street, this street's moves are ignored and the turn order
    // starts from the given player.
    if (view.stage != Position::WholeHand && !(view.stage == Position::BeforeMove && view.street == this))
        return beforeAnyMove;
    const int visible = visibleCount();
    return visible > 0 ? m_actions.at(visible - 1)->player() : beforeAnyMove;
}

// Without forced bets a check is possible until somebody raises, whoever the player is; PreFlop
// narrows this to the big blind.
bool PokerRound::canCheck(const PokerPlayer *) const
{
    return lastRaiseIndex(visibleCount()) < 0;
}

bool PokerRound::canCall(const PokerPlayer *player) const
{
    const int visible = visibleCount();
    // Walking backwards, whichever comes first decides: a raise means there is something to
    // answer, the player's own action means he has answered already.
    for (int i = visible - 1; i >= 0; --i) {
        const BettingAction *action = m_actions.at(i);
        if (action->player() == player)
            return false;
        if (action->move() == MoveCode::Raise)
            return true;
    }
    return false;
}

bool PokerRound::isBetSituation(const PokerPlayer *player) const
{
    return canCheck(player);
}

// With actions but no raise, the first player still in the hand after the button stands in. Before
// any action the result is null, so callers must check it.
PokerPlayer *PokerRound::lastAggressor() const
{
    const int visible = visibleCount();
    if (visible == 0)
        return nullptr;
    const int raise = lastRaiseIndex(visible);
    if (raise >= 0)
        return m_actions.at(raise)->player();
    return m_hand->nextPlayer(m_hand->button(), StatusSet::inHand());
}

// --- cards ----------------------------------------------------------------------------------

void PokerRound::holeCardsOf(const PokerPlayer *player, QList<Card *> &out) const
{
    for (const DealAction *deal : m_deals)
        deal->holeCardsOf(player, out);
}

void PokerRound::boardCardsInto(QList<Card *> &out) const
{
    for (const DealAction *deal : m_deals)
        deal->boardCardsInto(out);
}

HoleDealAction *PokerRound::holeDealOf(const PokerPlayer *player) const
{
    for (DealAction *deal : m_deals) {
        // The list can hold community deals too; the cast gives null for those and they are passed
        // over.
        auto *hole = dynamic_cast<HoleDealAction *>(deal);
        if (hole && hole->player() == player)
            return hole;
    }
    return nullptr;
}

void PokerRound::writeTextMoves(QTextStream &out) const
{
    // Writes the recorded actions regardless of the view stage. A raise is written with its
    // raise-to total, and a check appears as a call of 0.
    for (const BettingAction *action : m_actions) {
        const char *word = nullptr;
        switch (action->move()) {
        case MoveCode::Fold: word = "folds"; break;
        case MoveCode::Call: word = "call_check"; break;
        case MoveCode::Raise: word = "raise_bet"; break;
        case MoveCode::Payback: word = "uncalled_bet"; break;
        // This continues the loop over the actions, so a move without a word writes no line.
        default: continue;
        }
        out << "Move: " << action->player()->name() << ' ' << word << ' '
            << Conversions::amountText(action->amount(), true) << '\n';
    }
}

// --- texts ----------------------------------------------------------------------------------

QString PokerRound::streetName() const
{
    switch (m_street) {
    case PreflopStreet: return tr("Preflop");
    case FlopStreet: return tr("Flop");
    case TurnStreet: return tr("Turn");
    case RiverStreet: return tr("River");
    }
    return QString();
}

QString PokerRound::moveText(const BettingAction *action, bool thirdPerson) const
{
    switch (action->move()) {
    case MoveCode::Fold: return thirdPerson ? tr("folds") : tr("fold");
    case MoveCode::Call:
        if (action->amount() > 0)
            return thirdPerson ? tr("calls") : tr("call");
        return thirdPerson ? tr("checks") : tr("check");
    case MoveCode::Raise: {
        // The cast merely satisfies the list's element type. An action not recorded yet gives -1,
        // and then the whole list is searched for an earlier raise.
        const int index = m_actions.indexOf(const_cast<BettingAction *>(action));
        // The first raise of a street is worded as a bet and later ones as raises.
        const bool earlierRaise = lastRaiseIndex(index < 0 ? m_actions.size() : index) >= 0;
        if (earlierRaise)
            return thirdPerson ? tr("raises") : tr("raise");
        return thirdPerson ? tr("bets") : tr("bet");
    }
    case MoveCode::Payback: return tr("uncalled");
    default: return QString();
    }
}

QString PokerRound::buttonLabel(int code)
{
    // The order must match ButtonCode, whose values index this table. QT_TR_NOOP marks the texts
    // for translation, and tr() translates them at lookup so the current language applies.
    static const char *const labels[] = {QT_TR_NOOP("Fold"),    QT_TR_NOOP("Check"),   QT_TR_NOOP("Call"),
                                         QT_TR_NOOP("Bet"),     QT_TR_NOOP("Raise"),   QT_TR_NOOP("1/5 Pot"),
                                         QT_TR_NOOP("1/4 Pot"), QT_TR_NOOP("1/3 Pot"), QT_TR_NOOP("1/2 Pot"),
                                         QT_TR_NOOP("2/3 Pot"), QT_TR_NOOP("3/4 Pot"), QT_TR_NOOP("Pot"),
                                         QT_TR_NOOP("2 Pot"),   QT_TR_NOOP("All-in")};
    if (code < 0 || code > AllInButton)
        return QString();
    return tr(labels[code]);
}

QString PokerRound::labelWithAmount(int code, qint64 amount) const
{
    return QStringLiteral("%1\n%2").arg(buttonLabel(code), Conversions::moneyText(amount, m_hand->currency()));
}

int PokerRound::foldButtonState(QString *label) const
{
    *label = buttonLabel(FoldButton);
    return FoldButton;
}

// Returns NoButton with an empty label when nobody is to act or the player has nothing to call or
// check.
int PokerRound::callButtonState(QString *label) const
{
    const PokerPlayer *player = nextToAct();
    label->clear();
    if (!player)
        return NoButton;
    if (canCheck(player)) {
        *label = buttonLabel(CheckButton);
        return CheckButton;
    }
    if (!canCall(player))
        return NoButton;
    // Facing a bet he cannot raise, a call of his whole stack is his all-in.
    const Limits l = limits(player);
    // The call is already capped at the stack, so the comparison holds exactly when it takes all
    // of it: 80 behind against a bet of 100 shows an all-in of 80.
    const int code = !l.mayRaise && l.call >= m_hand->remainingStack(player) ? AllInButton : CallButton;
    *label = labelWithAmount(code, l.call);
    return code;
}

int PokerRound::raiseButtonState(QString *label) const
{
    const PokerPlayer *player = nextToAct();
    label->clear();
    if (!player)
        return NoButton;
    const Limits l = limits(player);
    if (!l.betSituation && !l.mayRaise)
        return NoButton;
    // Equal bounds leave a single possible size, which is the whole stack, so that takes
    // precedence over bet or raise. Otherwise the label shows the minimum.
    const int code = l.minRaiseTo == l.maxRaiseTo ? AllInButton : l.betSituation ? BetButton : RaiseButton;
    *label = labelWithAmount(code, code == AllInButton ? l.maxRaiseTo : l.minRaiseTo);
    return code;
}

// --- preflop --------------------------------------------------------------------------------

void PreFlop::addForcedBets(Tally &t) const
{
    // Stops at the posted count, so blinds listed but not yet posted add nothing.
    const int posted = hand()->postedBlindCount();
    for (int i = 0; i < posted; ++i) {
        const BlindAction *blind = hand()->blinds().at(i);
        const int seat = hand()->seatIndexOf(blind->player());
        if (seat >= 0)
            t.contribution[seat] += blind->amount();
    }
}

bool PreFlop::isBettingComplete(const Tally &t) const
{
    if (dealActions().isEmpty())
        return false;
    // A raise, or any number of active players but one, is covered by the shared rule.
    if (t.lastRaise >= 0 || t.activePlayers != 1)
        return generalBettingComplete(t);
    // Unraised, with one player left who can act: nobody could answer a raise of his, so he has
    // a decision only while somebody has put in more than he has (a short all-in blind he has
    // to call or fold). Antes are no part of a blind.
    const QVector<PokerPlayer *> &seats = hand()->seats();
    int lone = -1;
    qint64 largestOther = 0;
    for (int seat = 0; seat < seats.size(); ++seat) {
        if (!seats.at(seat))
            continue;
        if (seats.at(seat)->status() == PlayerStatus::Active)
            lone = seat;
        else
            largestOther = qMax(largestOther, t.contribution[seat]);
    }
    // If the lone player has 5 in against an all-in blind of 10, he still has to decide. Against
    // an all-in blind of 3 the betting is complete, and the payback step returns his extra 2.
    return lone < 0 || t.contribution[lone] >= largestOther;
}

// Every amount built on this, such as the call and the raise bounds, thereby credits the player
// with his blinds.
qint64 PreFlop::contributionOf(const PokerPlayer *player) const
{
    return PokerRound::contributionOf(player) + hand()->blindsOf(player);
}

qint64 PreFlop::openingRaiseTo() const
{
    return hand()->bigBlind();
}

// Before any raise the level to match comes from bigBlind(), not from the chips posted, so a short
// blind does not lower the price of a call.
qint64 PreFlop::currentBet() const
{
    const qint64 raisedTo = PokerRound::currentBet();
    return raisedTo != 0 ? raisedTo : hand()->bigBlind();
}

// The big blind already counts as the street's first bet, so even the first raise is worded as a
// raise.
QString PreFlop::moveText(const BettingAction *action, bool thirdPerson) const
{
    if (action->move() == MoveCode::Raise)
        return thirdPerson ? tr("raises") : tr("raise");
    return PokerRound::moveText(action, thirdPerson);
}

void PreFlop::deal()
{
    PokerHand *h = hand();
    const int count = h->countPlayers(StatusSet::inHand());
    PokerPlayer *player = h->nextPlayer(h->button(), StatusSet::inHand());
    if (!h->button()) { // no button: deal from the first seat
        for (PokerPlayer *seated : h->seats()) {
            if (!player && seated && StatusSet::inHand().contains(seated->status()))
                player = seated;
        }
    }
    // The count is fixed before dealing, which ends the walk after one round of the table. With
    // nobody in the hand no deal is added, and step() reports that nothing happened.
    for (int i = 0; i < count && player; ++i) {
        // Two separate statements fix the draw order, which C++ would leave open if both draws
        // were arguments of one call.
        Card *first = h->deck().draw();
        Card *second = h->deck().draw();
        appendDealAction(new HoleDealAction(player, first, second));
        player = h->nextPlayer(player, StatusSet::inHand());
    }
    emit dealHoleCards(h);
    emit h->dealHoleCards(h);
}

// The big blind acts last before the flop, so the first turn goes to the active player after him.
PokerPlayer *PreFlop::nextToAct() const
{
    return hand()->nextPlayer(lastActor(hand()->bigBlindPlayer()), StatusSet::active());
}

// Others owe at least the difference to the big blind, so a free look is his alone, and just until
// someone raises.
bool PreFlop::canCheck(const PokerPlayer *player) const
{
    return PokerRound::canCheck(player) && player && player == hand()->bigBlindPlayer();
}

bool PreFlop::canCall(const PokerPlayer *player) const
{
    return !canCheck(player);
}

// The blinds already opened the betting, so limits() treats the first voluntary bet as a raise.
// With a big blind of 10, the big blind player calls 0 and may raise to at least 20.
bool PreFlop::isBetSituation(const PokerPlayer *) const
{
    return false;
}

// --- flop, turn, river ----------------------------------------------------------------------

void Flop::deal()
{
    // The three draws stay separate statements because the evaluation order of call arguments is
    // unspecified, and the deck order must decide the board order.
    PokerDeck &deck = hand()->deck();
    Card *first = deck.draw();
    Card *second = deck.draw();
    Card *third = deck.draw();
    appendDealAction(new FlopCommunityAction(first, second, third));
    emit dealFlopCards(hand());
    emit hand()->dealFlopCards(hand());
}

// The card is added before the signals go out, so listeners can already read it from the street.
void Turn::deal()
{
    appendDealAction(new TurnCommunityAction(hand()->deck().draw()));
    emit dealTurnCards(hand());
    emit hand()->dealTurnCards(hand());
}

void River::deal()
{
    appendDealAction(new RiverCommunityAction(hand()->deck().draw()));
    emit dealRiverCards(hand());
    emit hand()->dealRiverCards(hand());
}
