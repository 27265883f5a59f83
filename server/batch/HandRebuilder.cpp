#include "HandRebuilder.h"

#include "Conversions.h"
#include "MoveSource.h"
#include "PokerDeck.h"
#include "ShowDown.h"
#include "Winners.h"

#include <QHash>

#include <algorithm>

namespace {

using Action = ImportedHand::Action;
using ForcedBet = ImportedHand::ForcedBet;

// Far more steps than any hand takes: a hand that needs more is stuck.
constexpr int MaxSteps = 2000;

QString money(qint64 amount)
{
    return Conversions::amountText(amount, true);
}

QString moveText(const Action &action)
{
    switch (action.type) {
    case Action::Fold: return QStringLiteral("fold");
    case Action::Check: return QStringLiteral("check");
    case Action::Call: return QStringLiteral("call of %1").arg(money(action.amount));
    case Action::Bet: return QStringLiteral("bet of %1").arg(money(action.amount));
    case Action::Raise: return QStringLiteral("raise to %1").arg(money(action.amount));
    }
    return QString();
}

// The rebuild of one hand, step by step.
class Rebuild
{
public:
    Rebuild(const ImportedHand &imported, RebuiltHand &out)
        : m_in(imported),
          m_out(out)
    {
    }

    bool run(QString &reason);

private:
    bool refuse(const QString &text)
    {
        m_reason = text;
        return false;
    }
    bool checkGame();
    bool seatPlayers();
    void dealDeck();
    bool checkForcedBets();
    bool playMoves();
    bool playMove(const Action &action);
    bool matchesTheMostIn(const PokerRound *street, const PokerPlayer *actor, const Move &move) const;
    void recordDecision(PokerRound *street, const Move &move);
    bool checkEnd();
    // A file that counts uncalled bets in its payouts counts them in its total too.
    void takeBackUncalled(QVector<ImportedHand::Collected> &collected);
    bool checkAmounts();
    int progressKey() const;
    PokerPlayer *playerNamed(const QString &name) const { return m_players.value(name); }

    const ImportedHand &m_in;
    RebuiltHand &m_out;
    PokerHandNL *m_hand = nullptr;
    QHash<QString, PokerPlayer *> m_players;
    qint64 m_uncalledCountedIn = 0; // in the file's payouts and total
    QString m_reason;
};

bool Rebuild::run(QString &reason)
{
    // 1. What the engine cannot deal or pay at all.
    // 2. The seats, the button and the deck the file deals.
    // 3. The forced bets the engine posts, against the file's.
    // 4. Every move, handed to the engine as the player it has to act.
    // 5. The end: the uncalled bets returned, the board, the showdown and the payouts.
    // 6. What was put in against what was paid out and raked.
    const bool ok = checkGame() && seatPlayers() && checkForcedBets() && playMoves() && checkEnd() && checkAmounts();
    if (!ok)
        reason = m_reason;
    return ok;
}

bool Rebuild::checkGame()
{
    if (m_in.game != ImportedHand::noLimitHoldem())
        return refuse(QStringLiteral("the game is %1, not No-Limit Hold'em").arg(m_in.game));
    if (m_in.boards > 1)
        return refuse(
            QStringLiteral("the board was run %1 times, which the rules engine does not deal").arg(m_in.boards));
    if (m_in.cashedOut)
        return refuse(QStringLiteral("a player cashed out the hand, so the pot was not paid by the cards"));
    if (m_in.hero.isEmpty() || !m_in.holeCards.contains(m_in.hero))
        return refuse(QStringLiteral("the file shows no cards of its own player"));
    if (m_in.bigBlind <= 0 || m_in.smallBlind < 0 || m_in.smallBlind > m_in.bigBlind)
        return refuse(
            QStringLiteral("the blinds %1/%2 are not possible").arg(money(m_in.smallBlind), money(m_in.bigBlind)));
    for (const ForcedBet &bet : m_in.forcedBets) {
        switch (bet.type) {
        case ForcedBet::DeadBlind:
            return refuse(
                QStringLiteral("%1 posts a dead blind, which the rules engine does not take").arg(bet.player));
        case ForcedBet::ExtraBlind:
            return refuse(
                QStringLiteral("%1 posts a blind out of turn, which the rules engine does not take").arg(bet.player));
        case ForcedBet::Straddle:
            return refuse(QStringLiteral("%1 posts a straddle, which the rules engine does not take").arg(bet.player));
        default: break;
        }
    }
    return true;
}

bool Rebuild::seatPlayers()
{
    int seatCount = qMax(m_in.tableSize, 2);
    for (const ImportedHand::Seat &seat : m_in.seats)
        seatCount = qMax(seatCount, seat.number - m_in.firstSeat + 1);
    if (seatCount > MaxSeats)
        return refuse(
            QStringLiteral("a table of %1 seats is larger than the rules engine's %2").arg(seatCount).arg(MaxSeats));
    m_out.hand = std::make_unique<PokerHandNL>();
    m_hand = m_out.hand.get();
    QVector<PokerPlayer *> seats(seatCount, nullptr);
    for (const ImportedHand::Seat &seat : m_in.seats) {
        const int index = seat.number - m_in.firstSeat;
        if (index < 0 || seats.at(index) || m_players.contains(seat.name))
            return refuse(
                QStringLiteral("seat %1 (%2) is given twice or does not exist").arg(seat.number).arg(seat.name));
        if (seat.sittingOut)
            continue; // not dealt in: his seat is empty for this hand
        if (seat.stack <= 0)
            return refuse(QStringLiteral("%1 sits in without chips").arg(seat.name));
        const bool hero = seat.name == m_in.hero;
        auto *player = new PokerPlayer(seat.name, hero ? PokerPlayer::User : PokerPlayer::Computer, seat.stack,
                                       PlayerStatus::Active, m_hand);
        seats[index] = player;
        m_players.insert(seat.name, player);
        if (hero)
            m_out.hero = player;
    }
    if (!m_out.hero)
        return refuse(QStringLiteral("the file's own player %1 is not dealt in").arg(m_in.hero));
    if (m_players.size() < 2)
        return refuse(QStringLiteral("fewer than two players are dealt in"));
    // A button on an empty seat (its player left) passes to the nearest seat before it, as the
    // session reader places it: the blinds then fall to the same players.
    int button = m_in.buttonSeat - m_in.firstSeat;
    if (button < 0 || button >= seatCount)
        return refuse(QStringLiteral("the button's seat %1 is not at the table").arg(m_in.buttonSeat));
    for (int step = 0; step < seatCount && !seats.at(button); ++step)
        button = (button + seatCount - 1) % seatCount;
    m_hand->startHand(seats, seats.at(button), m_in.number, m_in.smallBlind, m_in.bigBlind, m_in.ante, false);
    // Nobody watches a rebuilt hand: it plays on without pauses, so no street leaves a timer behind
    // to play on through an event loop the thread may not have.
    m_hand->moveSource()->setAutomatic(true);
    m_hand->setStartTime(m_in.startTime);
    m_out.room = m_in.room;
    m_out.currency = m_in.currency;
    m_out.tableSize = seatCount;
    m_out.startTime = m_in.startTime;
    for (auto it = m_in.holeCards.constBegin(); it != m_in.holeCards.constEnd(); ++it) {
        if (const PokerPlayer *player = playerNamed(it.key()))
            m_out.cardsKnown.insert(player);
    }
    dealDeck();
    return true;
}

// The deck the file deals: two cards each from the first seat after the button, then the
// board. Cards the file does not show are dealt as unknown cards, so that the engine never
// plays a showdown with cards nobody saw.
void Rebuild::dealDeck()
{
    QVector<PokerPlayer *> order;
    const QVector<PokerPlayer *> &seats = m_hand->seats();
    const int buttonSeat = m_hand->seatIndexOf(m_hand->button());
    for (int k = 1; k <= seats.size(); ++k) {
        if (PokerPlayer *player = seats.at((buttonSeat + k) % seats.size()))
            order.append(player);
    }
    QVector<CardCode> placed(PokerDeck::Size);
    QVector<bool> known(PokerDeck::Size, false);
    std::array<bool, CardCode::Count> used{};
    const auto place = [&](int position, CardCode card) {
        if (!card.isKnown() || used[std::size_t(card.index())])
            return;
        used[std::size_t(card.index())] = true;
        placed[position] = card;
        known[position] = true;
    };
    for (int b = 0; b < m_in.board.size() && b < 5; ++b)
        place(2 * order.size() + b, m_in.board.at(b));
    for (int k = 0; k < order.size(); ++k) {
        const auto cards = m_in.holeCards.constFind(order.at(k)->name());
        if (cards != m_in.holeCards.constEnd()) {
            place(2 * k, (*cards)[0]);
            place(2 * k + 1, (*cards)[1]);
        }
    }
    int next = 0;
    for (CardCode &slot : placed) {
        while (!slot.isKnown()) {
            const CardCode card = CardCode::fromIndex(next++);
            if (!used[std::size_t(card.index())]) {
                slot = card;
                used[std::size_t(card.index())] = true;
            }
        }
    }
    PokerDeck &deck = m_hand->deck();
    const QVector<Card *> pile = deck.drawPile();
    for (int i = 0; i < PokerDeck::Size; ++i) {
        deck.setCard(i, placed.at(i).wireRank(), placed.at(i).wireSuit());
        pile.at(i)->setKnown(known.at(i));
    }
}

bool Rebuild::checkForcedBets()
{
    m_hand->next(); // the first street, with the antes and blinds the engine posts
    if (!m_hand->preflop())
        return refuse(QStringLiteral("the rules engine does not start the hand"));
    // 1. Antes: what the engine posts for each player is what the file says he posted.
    QHash<QString, qint64> fileAntes;
    for (const ForcedBet &bet : m_in.forcedBets) {
        if (bet.type == ForcedBet::Ante)
            fileAntes[bet.player] += bet.amount;
    }
    for (const AnteAction *ante : m_hand->antes()) {
        const QString name = ante->player()->name();
        if (fileAntes.value(name, -1) != ante->amount())
            return refuse(
                fileAntes.contains(name)
                    ? QStringLiteral("%1 posts an ante of %2 where the rules engine takes %3")
                          .arg(name, money(fileAntes.value(name)), money(ante->amount()))
                    : QStringLiteral("%1 posts no ante, which the rules engine takes from every player").arg(name));
        fileAntes.remove(name);
    }
    if (!fileAntes.isEmpty())
        return refuse(
            QStringLiteral("%1 posts an ante the rules engine does not take").arg(fileAntes.constBegin().key()));
    // 2. Blinds: the small and the big blind, by the players the engine has post them.
    for (const int type : {int(BlindAction::Small), int(BlindAction::Big)}) {
        const ForcedBet::Type fileType = type == BlindAction::Small ? ForcedBet::SmallBlind : ForcedBet::BigBlind;
        const QString what = type == BlindAction::Small ? QStringLiteral("small") : QStringLiteral("big");
        const ForcedBet *posted = nullptr;
        for (const ForcedBet &bet : m_in.forcedBets)
            posted = !posted && bet.type == fileType ? &bet : posted;
        const BlindAction *engine = nullptr;
        for (const BlindAction *blind : m_hand->blinds())
            engine = !engine && blind->blindType() == type ? blind : engine;
        if (!posted && (!engine || (type == BlindAction::Small && m_in.smallBlind == 0)))
            continue;
        if (!posted)
            return refuse(QStringLiteral("nobody posts the %1 blind, which the rules engine has %2 post")
                              .arg(what, engine->player()->name()));
        if (!engine || engine->player()->name() != posted->player)
            return refuse(QStringLiteral("%1 posts the %2 blind, which the rules engine has %3 post")
                              .arg(posted->player, what, engine ? engine->player()->name() : QStringLiteral("nobody")));
        // A short stack posts what he has; the file may write the blind it stands for.
        if (engine->amount() != qMin(posted->amount, engine->player()->stake() - m_hand->anteOf(engine->player()))
            && engine->amount() != posted->amount)
            return refuse(QStringLiteral("%1 posts a %2 blind of %3 where the rules engine takes %4")
                              .arg(posted->player, what, money(posted->amount), money(engine->amount())));
    }
    return true;
}

int Rebuild::progressKey() const
{
    int key = m_hand->showDown() ? 1 : 0;
    key += m_hand->winners() ? 2 : 0;
    for (int s = 0; s < 4; ++s) {
        if (const PokerRound *street = m_hand->street(s))
            key += 4 * (1 + street->dealActions().size() + street->bettingActions().size());
    }
    return key;
}

bool Rebuild::playMoves()
{
    int next = 0;
    for (int step = 0; step < MaxSteps; ++step) {
        if (m_hand->winners())
            break;
        if (m_hand->moveSource()->hasPendingRequest()) {
            if (next >= m_in.actions.size()) {
                const PokerRound *street = m_hand->latestStreet();
                const PokerPlayer *actor = street ? street->nextToAct() : nullptr;
                return refuse(QStringLiteral("the file's moves end while %1 is still to act %2")
                                  .arg(actor ? actor->name() : QStringLiteral("a player"),
                                       ImportedHand::streetText(street ? street->street() : 0)));
            }
            if (!playMove(m_in.actions.at(next++)))
                return false;
            continue;
        }
        const int before = progressKey();
        m_hand->next();
        if (progressKey() == before && !m_hand->moveSource()->hasPendingRequest())
            break; // the engine waits for cards nobody showed: the showdown is the file's
    }
    if (next < m_in.actions.size()) {
        const Action &left = m_in.actions.at(next);
        return refuse(QStringLiteral("the betting is over by the rules before %1's %2 %3")
                          .arg(left.player, moveText(left), ImportedHand::streetText(left.street)));
    }
    return true;
}

bool Rebuild::playMove(const Action &action)
{
    PokerRound *street = m_hand->latestStreet();
    PokerPlayer *actor = street->nextToAct();
    if (int(street->street()) != action.street)
        return refuse(QStringLiteral("%1's %2 comes %3, where the rules engine is %4")
                          .arg(action.player, moveText(action), ImportedHand::streetText(action.street),
                               ImportedHand::streetText(street->street())));
    if (!actor || actor->name() != action.player)
        return refuse(QStringLiteral("%1 moves %2 out of turn: %3 is to act")
                          .arg(action.player, ImportedHand::streetText(action.street),
                               actor ? actor->name() : QStringLiteral("nobody")));
    // 1. The file's move as the engine takes moves: a call with the chips it adds, a bet or a
    //    raise with the street total it goes to.
    Move move;
    switch (action.type) {
    case Action::Fold: move = {MoveCode::Fold, 0}; break;
    case Action::Check: move = {MoveCode::Call, 0}; break;
    case Action::Call: move = {MoveCode::Call, action.amount}; break;
    case Action::Bet: move = {MoveCode::Raise, street->contributionOf(actor) + action.amount}; break;
    case Action::Raise:
        move = {MoveCode::Raise, m_in.raiseAmounts == ImportedHand::RaiseAmounts::RaiseTo
                                     ? action.amount
                                     : street->currentBet() + action.amount};
        break;
    }
    // 2. The engine's own fit of it must leave it as it is, but for a room's call of a short
    //    all-in blind. A fold where he could check is his own: he gave the pot up, and the
    //    chips only add up with him out of the hand.
    const Move fitted = street->fitted(move, PokerRound::FreeFold::Stands);
    if (!(fitted == move) && !matchesTheMostIn(street, actor, move)) {
        const PokerRound::Limits limits = street->limits(actor);
        QString allowed;
        if (move.move == MoveCode::Raise && (limits.mayRaise || limits.betSituation))
            allowed =
                QStringLiteral(" (the rules allow %1 to %2)").arg(money(limits.minRaiseTo), money(limits.maxRaiseTo));
        else if (move.move == MoveCode::Raise)
            allowed = QStringLiteral(" (he may not raise)");
        else // a call: a fold always fits
            allowed = limits.call > 0 ? QStringLiteral(" (the call is %1)").arg(money(limits.call))
                                      : QStringLiteral(" (there is nothing to call)");
        return refuse(QStringLiteral("%1's %2 %3 does not fit%4")
                          .arg(action.player, moveText(action), ImportedHand::streetText(action.street), allowed));
    }
    if (actor == m_out.hero)
        recordDecision(street, move);
    // 3. Played: the street recorded exactly it.
    const int before = street->bettingActions().size();
    m_hand->moveSource()->takeMove(move);
    m_hand->next();
    const QVector<BettingAction *> &actions = street->bettingActions();
    if (actions.size() <= before || actions.at(before)->move() != move.move
        || actions.at(before)->amount() != move.amount)
        return refuse(QStringLiteral("the rules engine does not take %1's %2 %3")
                          .arg(action.player, moveText(action), ImportedHand::streetText(action.street)));
    return true;
}

// Facing a big blind all-in for less than a full blind, the rooms ask only for the chips that
// match the most anyone in the hand has put in, where the engine asks for the rest of the full
// blind and gives back what nobody matched. Both leave the same chips in the pot; the file's
// smaller call stands, and then nothing is left uncalled.
bool Rebuild::matchesTheMostIn(const PokerRound *street, const PokerPlayer *actor, const Move &move) const
{
    if (move.move != MoveCode::Call || move.amount <= 0 || move.amount >= street->callAmount(actor))
        return false;
    qint64 most = 0;
    for (const PokerPlayer *player : m_hand->seats()) {
        if (player && StatusSet::inHand().contains(player->status()))
            most = qMax(most, street->contributionOf(player));
    }
    return street->contributionOf(actor) + move.amount == most;
}

void Rebuild::recordDecision(PokerRound *street, const Move &move)
{
    RebuiltHand::Decision decision;
    decision.street = int(street->street());
    decision.actionIndex = street->bettingActions().size();
    decision.situation = m_hand->analysisSituation();
    decision.move = move.move;
    // As the client sends a played move: a raise as the chips it adds on this street.
    decision.amount = move.move == MoveCode::Raise ? move.amount - street->contributionOf(m_out.hero) : move.amount;
    const PokerRound::Limits limits = street->limits(m_out.hero);
    decision.balanceType = limits.call <= 0 ? 0 : limits.mayRaise ? 2 : 1;
    decision.balanceCategory = m_hand->countPlayers(StatusSet::inHand()) > 2 ? 1 : 0;
    m_out.decisions.append(decision);
}

bool Rebuild::checkEnd()
{
    // 1. Uncalled bets: those the engine gives back are those the file returns. Old files of
    //    some formats write none at all: there the engine's stand, and the amounts decide.
    QHash<QString, qint64> returned;
    for (const ImportedHand::Returned &r : m_in.returned)
        returned[r.player] += r.amount;
    const QList<BettingAction *> paybacks = m_in.returned.isEmpty() ? QList<BettingAction *>()
                                                                    : m_hand->bettingActions({MoveCode::Payback}, true);
    for (const BettingAction *payback : paybacks) {
        const QString name = payback->player()->name();
        if (returned.value(name, -1) != payback->amount())
            return refuse(QStringLiteral("the rules engine returns %1 uncalled to %2, the file %3")
                              .arg(money(payback->amount()), name, money(qMax<qint64>(0, returned.value(name)))));
        returned.remove(name);
    }
    if (!returned.isEmpty())
        return refuse(QStringLiteral("the file returns %1 uncalled to %2, which the rules engine does not")
                          .arg(money(returned.constBegin().value()), returned.constBegin().key()));
    // 2. The board: as many cards as the engine dealt, all of them known.
    const QList<Card *> board = m_hand->boardCards();
    for (const Card *card : board) {
        if (!card || !card->isKnown())
            return refuse(QStringLiteral("the board has %1 cards where the hand deals %2")
                              .arg(m_in.board.size())
                              .arg(board.size()));
    }
    if (board.size() != m_in.board.size())
        return refuse(
            QStringLiteral("the board has %1 cards where the hand deals %2").arg(m_in.board.size()).arg(board.size()));
    // 3. The showdown of those who showed, when the engine could not play it with every card.
    const int inHand = m_hand->countPlayers(StatusSet::inHand());
    if (!m_hand->showDown() && inHand >= 2) {
        auto *showDown = new ShowDown(m_hand);
        for (const QString &name : m_in.showed) {
            PokerPlayer *player = playerNamed(name);
            if (player && StatusSet::inHand().contains(player->status()))
                showDown->addPlayer(player);
        }
        showDown->assignPlaces();
        m_hand->setShowDown(showDown);
    }
    // 4. The payouts: what the file says each collected (the engine knows no rake).
    QVector<ImportedHand::Collected> collected = m_in.collected;
    if (m_in.returned.isEmpty())
        takeBackUncalled(collected);
    auto *winners = new Winners(m_hand);
    for (const ImportedHand::Collected &entry : collected) {
        PokerPlayer *player = playerNamed(entry.player);
        if (!player)
            return refuse(
                QStringLiteral("%1 collects %2 without being dealt in").arg(entry.player, money(entry.amount)));
        winners->addPayout(player, entry.amount);
    }
    m_hand->setWinners(winners);
    return true;
}

// A file that writes no uncalled bets may count them in what their owner collects (a walk's
// big blind "collects" the whole pot): where the payouts exceed the pot by exactly the bets the
// engine gave back, and each owner collected at least his, that part was his own returned.
void Rebuild::takeBackUncalled(QVector<ImportedHand::Collected> &collected)
{
    const QList<BettingAction *> paybacks = m_hand->bettingActions({MoveCode::Payback}, true);
    qint64 paid = 0;
    for (const ImportedHand::Collected &entry : collected)
        paid += entry.amount;
    qint64 given = 0;
    for (const BettingAction *payback : paybacks)
        given += payback->amount();
    if (given == 0 || paid + qMax<qint64>(0, m_in.rake) != m_hand->potTotal() + given)
        return;
    QVector<ImportedHand::Collected> adjusted = collected;
    for (const BettingAction *payback : paybacks) {
        auto owner = std::find_if(adjusted.begin(), adjusted.end(), [&](const ImportedHand::Collected &entry) {
            return entry.player == payback->player()->name() && entry.amount >= payback->amount();
        });
        if (owner == adjusted.end())
            return;
        owner->amount -= payback->amount();
    }
    collected = adjusted;
    m_uncalledCountedIn = given;
}

bool Rebuild::checkAmounts()
{
    qint64 paid = 0;
    for (const Pot::Share &share : m_hand->winners()->mainPot().shares())
        paid += share.amount;
    const qint64 pot = m_hand->potTotal();
    const qint64 rake = qMax<qint64>(0, m_in.rake);
    if (paid + rake != pot)
        return refuse(
            QStringLiteral(
                "the amounts do not add up: the players put %1 into the pot, the file pays out %2 and rakes %3")
                .arg(money(pot), money(paid), money(rake)));
    if (m_in.totalPot >= 0 && m_in.totalPot != pot + m_uncalledCountedIn)
        return refuse(
            QStringLiteral("the amounts do not add up: the players put %1 into the pot, the file's total is %2")
                .arg(money(pot), money(m_in.totalPot)));
    return true;
}

} // namespace

namespace HandRebuilder {

bool rebuild(const ImportedHand &imported, RebuiltHand &out, QString &reason)
{
    out = RebuiltHand();
    return Rebuild(imported, out).run(reason);
}

} // namespace HandRebuilder
