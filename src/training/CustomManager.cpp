/*
 * Sets up the hands of a custom session from the user's options. requestNextHand may first pick
 * two hole cards from the chosen range and ask for a hand that has them; dealNewHand then seats
 * the players with full stacks and places the button so that the user gets his position, and
 * prepareHand queues folds for those who act before him. All three steps derive the seat from
 * userPosition, so they agree on where he sits.
 */
#include "CustomManager.h"

#include "MoveManager.h"
#include "Options.h"
#include "PokerHand.h"
#include "PokerPlayer.h"
#include "SocketConnection.h"

QString CustomManager::gameName() const
{
    return QStringLiteral("Custom");
}

int CustomManager::userPosition() const
{
    // A fixed position of 0 means none is set: the player count is used instead, which puts the
    // user last. With 6 players that gives 5, the button itself.
    const int fixed = m_options->intValue(QStringLiteral("MyFixedPositionCustom"), true);
    return (fixed != 0 ? fixed : m_options->intValue(QStringLiteral("PlayersCustom"), true)) - 1;
}

QVector<CustomManager::Combination> CustomManager::combinationsOf(const QString &rangeText)
{
    const QStringList cells = rangeText.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (cells.isEmpty() || cells.size() == 169 || rangeText.startsWith(QLatin1String("-1")))
        return {};
    QVector<Combination> combinations;
    for (const QString &cell : cells) {
        bool ok = false;
        const int index = cell.trimmed().toInt(&ok);
        // Bad cells are skipped, not reported. If no cell is usable the result is empty, which
        // requestNextHand treats like the full range.
        if (!ok || index < 0 || index >= 169)
            continue;
        // The grid runs from ace (14) down to two in both directions. Index 1 is row 0, column 1,
        // so ranks 14 and 13; it lies above the diagonal and yields the four suited ace-kings.
        const int row = index / 13, column = index % 13;
        const int rank1 = 14 - row, rank2 = 14 - column;
        if (row < column) {
            for (int suit = 1; suit <= 4; ++suit)
                combinations.append({rank1, suit, rank2, suit});
        } else {
            for (int i = 1; i <= 4; ++i)
                for (int j = i + 1; j <= 4; ++j)
                    combinations.append({rank1, i, rank2, j});
        }
    }
    return combinations;
}

void CustomManager::requestNextHand()
{
    const QVector<Combination> combinations =
        combinationsOf(m_options->value(QStringLiteral("RangeCardsCustom"), true));
    if (combinations.isEmpty()) {
        SessionManager::requestNextHand();
        return;
    }
    // Each combination is equally likely, so a cell weighs as much as it has combinations: a pair
    // counts six times, a suited cell four.
    const Combination &pick = combinations.at(int(m_random.bounded(combinations.size())));
    const bool swapped = m_random.bounded(2) == 1;
    SocketConnection::instance()->requestTrainHandId(this, swapped ? pick.rank2 : pick.rank1,
                                                     swapped ? pick.suit2 : pick.suit1,
                                                     swapped ? pick.rank1 : pick.rank2,
                                                     swapped ? pick.suit1 : pick.suit2, userPosition());
}

void CustomManager::dealNewHand(const QString &handId, const PokerDeck &deck)
{
    const Game game = readGame(QStringLiteral("Custom"), QStringLiteral("NoRakeCustom"));
    const qint64 full = game.buyIn * game.stake.bigBlind;
    auto *hand = new PokerHandNL(this);
    // Every hand starts with full stacks.
    Table table = m_hand ? nextTable(hand, [full](qint64) { return full; }) : firstTable(hand, game.players, full);

    // The button goes where the user is the (position + 1)-th player dealt after it.
    QVector<PokerPlayer *> occupied;
    for (PokerPlayer *player : table.seats) {
        if (player)
            occupied.append(player);
    }
    int user = 0;
    while (user < occupied.size() && occupied.at(user)->playerType() != PokerPlayer::User)
        ++user;
    const int n = occupied.size();
    const int position = qBound(0, userPosition(), n - 1);
    // The second + n is needed because % keeps the sign of a negative number. With n = 6, user = 1
    // and position = 2: (1 - 3) % 6 = -2, plus 6 is 4, and the third player after index 4 is index
    // 1.
    table.button = occupied.at(((user - (position + 1)) % n + n) % n);

    startHand(hand, table, handId, game.stake.smallBlind, game.stake.bigBlind, game.ante, game.noRake, deck);
}

void CustomManager::prepareHand(PokerHand *hand)
{
    // Open-raise training: the computer players before the user fold, so he always opens.
    const int n = hand->countPlayers();
    if (!m_options->boolValue(QStringLiteral("OpenRaiseCustom"), true) || n <= 2)
        return;
    // Before the flop the third player dealt acts first and the blinds last.
    const int position = qBound(0, userPosition(), n - 1);
    // With 6 players the order is 2, 3, 4, 5, 0, 1: position 5 has 3 players before him, position
    // 0 has 4 and position 1 has 5.
    const int before = position >= 2 ? position - 2 : position == 0 ? n - 2 : n - 1;
    if (auto *moves = qobject_cast<MoveManager *>(hand->moveSource()))
        moves->queueFolds(before);
}

void CustomManager::updateTitle()
{
    emit updateSessionTitle(title(tr("CUSTOM"), readGame(QStringLiteral("Custom"), QStringLiteral("NoRakeCustom"))));
}
