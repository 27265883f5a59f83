/*
 * Drives a training session as a loop of hands. requestNextHand asks the server for a hand id and
 * deck, getHandIdProto turns the answer into a deal, and dealNewHand chooses stakes and seats
 * before startHand wires up the hand and sets it going. When the winners are known, the result is
 * held for a while, closeHand scores and stores the hand, and the loop asks for the next one or
 * offers the deal button. m_hand is the current or last hand and the source of the next table;
 * m_previous keeps the one before it alive.
 */
#include "SessionManager.h"

#include "Conversions.h"
#include "Envelope.h"
#include "EvaluationWindow.h"
#include "LiveHandHistory.h"
#include "LoggedUser.h"
#include "MoveManager.h"
#include "Options.h"
#include "PokerHand.h"
#include "PokerPlayer.h"
#include "PokerUtils.h"
#include "SessionView.h"
#include "SocketConnection.h"
#include "TableView.h"
#include "Winners.h"

#include "Poker/Hand/Ids.pb.h"
#include "Poker/Hand/TrainIds.pb.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QTimer>

// Makes the connections that last for the whole session; those to a single hand are made anew in
// connectHand. Table, evaluation window and main window may each be null, and their connections
// are then left out.
SessionManager::SessionManager(TableView *tableWindow, EvaluationWindow *evaluationWindow, Options *options,
                               SessionView *mainWindow, QObject *parent)
    : QObject(parent),
      m_table(tableWindow),
      m_evaluation(evaluationWindow),
      m_options(options),
      m_main(mainWindow),
      m_random(quint32(QDateTime::currentMSecsSinceEpoch())),
      m_resultHold(new QTimer(this)),
      m_liveFolder(LoggedUser::instance()->userFolder() + QStringLiteral("/liveHH"))
{
    m_resultHold->setObjectName(QStringLiteral("resultHold"));
    m_resultHold->setSingleShot(true);
    m_resultHold->setInterval(ResultHoldMs);
    m_resultHold->setTimerType(Qt::PreciseTimer); // a coarse timer may end a hold early
    connect(m_resultHold, &QTimer::timeout, this, &SessionManager::handTerminated);
    if (m_main) {
        connect(m_main, &SessionView::exitGame, this, &SessionManager::onExitGame);
        // The window may go without announcing an exit, so its destruction ends the session as
        // well. onExitGame copes with being called twice.
        connect(m_main, &QObject::destroyed, this, &SessionManager::onExitGame);
    }
    if (m_table) {
        connect(m_table, &TableView::setAutoStart, this, &SessionManager::setAutoStart);
        connect(m_table, &TableView::dealRequested, this, &SessionManager::dealNextHand);
    }
    if (m_table && m_evaluation) {
        m_table->setEvaluationWindow(m_evaluation);
        connect(m_evaluation, &EvaluationWindow::continueHand, m_table, &TableView::continueHand);
        connect(m_evaluation, &EvaluationWindow::showTip, m_table, &TableView::showTip);
        connect(m_evaluation, &EvaluationWindow::decisionProcessed, m_table, &TableView::showPlayerButtons);
    }
    SocketConnection::instance()->deliverAnswersTo(this, &SessionManager::getHandIdProto);
}

SessionManager::~SessionManager() = default;

QString SessionManager::gameName() const
{
    return QStringLiteral("Cash");
}

// Call it once, after construction: gameName and showsScore are overridden by other managers, and
// a call from this constructor would not reach the overrides. A second call would connect the
// displays twice. Until it has run there is no history, and storeHand does nothing.
void SessionManager::startSession()
{
    const QString name = QStringLiteral("%1_%2").arg(
        gameName(), QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
    m_history = std::make_unique<LiveHandHistory>(m_liveFolder, name);
    if (m_main) {
        connect(this, &SessionManager::updateHandsPlayed, m_main, &SessionView::displayHandsPlayed);
        if (showsScore())
            connect(this, &SessionManager::updateMoneyScore, m_main, &SessionView::displayMoneyScore);
    }
}

QStringList SessionManager::sessionFiles() const
{
    return m_history ? m_history->files() : QStringList();
}

void SessionManager::requestNextHand()
{
    SocketConnection::instance()->requestHandId(this);
}

// A hand counts as in progress until its result has been held long enough, not just until the
// winners are known. This is what stops a new deal from replacing a result that is still on show.
bool SessionManager::handInProgress() const
{
    return m_hand && (!m_hand->winners() || m_resultHold->isActive());
}

// A finished hand reaches handTerminated in one of two ways: by its own signal if it continues by
// itself, or by the timer started here. Starting the timer for both would close the hand twice.
void SessionManager::closeAfterPayout()
{
    if (m_hand->autoContinues())
        return; // the hand announces its end itself
    // Without auto-start the user may deal while the result is still up.
    if (!autoStart())
        offerDeal();
    m_resultHold->start();
}

void SessionManager::offerDeal()
{
    if (m_table)
        m_table->offerDeal();
}

bool SessionManager::autoStart() const
{
    return m_options->boolValue(QStringLiteral("AutoStartNextHand"), true);
}

// Changes no option itself; it asks for a hand if none is in progress, and otherwise leaves the
// next step to the end of the current hand.
void SessionManager::setAutoStart()
{
    if (!handInProgress())
        requestNextHand();
}

void SessionManager::dealNextHand()
{
    if (m_resultHold->isActive()) {
        // The timer has to stop before the hand is closed here. Otherwise its timeout would close
        // the same hand again, adding its result to the score and storing it a second time.
        m_resultHold->stop();
        // False means that the session does not simply go on, as at the end of a freezeout;
        // closeHand has then dealt with what follows.
        if (!closeHand())
            return;
    }
    setAutoStart();
}

void SessionManager::getHandIdProto(const Brivel::Declaration &dec)
{
    // Two requests can be under way, for instance after two clicks on deal. The first answer
    // starts a hand, and the second is dropped here.
    if (handInProgress())
        return;
    // A training deal answers with one id, a plain request with a list of one.
    const Brivel::Poker::Hand::Id *id = nullptr;
    if (Envelope::has(dec, Brivel::Poker::Hand::TrainIds::Res))
        id = &Envelope::get(dec, Brivel::Poker::Hand::TrainIds::Res).id();
    else if (Envelope::has(dec, Brivel::Poker::Hand::Ids::Res)
             && Envelope::get(dec, Brivel::Poker::Hand::Ids::Res).id_size() > 0)
        id = &Envelope::get(dec, Brivel::Poker::Hand::Ids::Res).id(0);
    if (!id) {
        // Ask again; after a few failures in a row, not faster than every two seconds.
        if (++m_handIdFailures <= MaxQuickRetries)
            requestNextHand();
        else
            QTimer::singleShot(RetryDelayMs, this, [this] {
                // Checked again because another answer may have started a hand during the delay.
                if (!handInProgress())
                    requestNextHand();
            });
        return;
    }
    m_handIdFailures = 0;
    // The server fixes the whole dealing order.
    PokerDeck deck;
    // Cards beyond the deck's size are ignored; if the answer has fewer, the remaining places stay
    // as the deck was constructed.
    for (int i = 0; i < id->deck().card_size() && i < PokerDeck::Size; ++i)
        deck.setCard(i, int(id->deck().card(i).rank()), int(id->deck().card(i).suit()));
    dealNewHand(QString::number(id->serial()), deck);
}

// What the player has left plus what he won: 900 left and 200 won make 1100. Before the winners
// are known, only the remaining stack counts.
qint64 SessionManager::finalStack(const PokerHand *hand, const PokerPlayer *player)
{
    return hand->remainingStack(player) + (hand->winners() ? hand->winners()->winningsOf(player) : 0);
}

// Seats a table of 2, 6 or 10 places, the smallest that holds the players, with the user at place
// 0, 2 or 4. The player count is held between 2 and 10.
SessionManager::Table SessionManager::firstTable(PokerHand *hand, int players, qint64 stack)
{
    players = qBound(2, players, 10);
    const int seatCount = players == 2 ? 2 : players <= 6 ? 6 : 10;
    const int userSeat = players == 2 ? 0 : players <= 6 ? 2 : 4;
    Table table;
    table.seats.fill(nullptr, seatCount);
    table.seats[userSeat] = new PokerPlayer(tr("hero"), PokerPlayer::User, stack, PlayerStatus::Active, hand);
    int computersLeft = players - 1;
    int emptyLeft = seatCount - players;
    int named = 0;
    // Computer players and empty places left always add up to the places still to be decided. With
    // 4 players at 6 places, that is 3 and 2, so the first place is taken with a chance of 3 in 5.
    // Once no empty places are left, each remaining one is taken, so no computer player is left
    // over.
    for (int seat = 0; seat < seatCount; ++seat) {
        if (seat == userSeat || computersLeft == 0)
            continue;
        // Spread at random: a seat is taken with the share of computer players among what is left.
        const bool take = emptyLeft == 0 || int(m_random.bounded(computersLeft + emptyLeft)) < computersLeft;
        if (!take) {
            --emptyLeft;
            continue;
        }
        table.seats[seat] =
            new PokerPlayer(tr("brivel%1").arg(++named), PokerPlayer::Computer, stack, PlayerStatus::Active, hand);
        --computersLeft;
    }
    QVector<PokerPlayer *> occupied;
    for (PokerPlayer *player : table.seats) {
        if (player)
            occupied.append(player);
    }
    table.button = occupied.at(int(m_random.bounded(occupied.size())));
    return table;
}

// Builds new players from the seats of m_hand, which must exist and still be the finished hand, so
// this has to run before startHand replaces it. The rule turns a final stack into the next
// starting stack; a result of 0 or less leaves the place empty, and the others keep their places.
SessionManager::Table SessionManager::nextTable(PokerHand *hand, const std::function<qint64(qint64)> &stackRule)
{
    const PokerHand *previous = m_hand;
    Table table;
    for (const PokerPlayer *player : previous->seats()) {
        PokerPlayer *seated = nullptr;
        if (player) {
            const qint64 stack = stackRule(finalStack(previous, player));
            if (stack > 0)
                seated = new PokerPlayer(player->name(), player->playerType(), stack, PlayerStatus::Active, hand);
        }
        table.seats.append(seated);
    }
    // The button moves on: to the first occupied seat at or after the seat of the player who
    // followed the previous button.
    const PokerPlayer *follower = previous->nextPlayer(previous->button());
    // If the follower sat at place 1 and has gone, with place 2 empty and place 3 taken, the
    // search runs 1, 2, 3 and the button goes to 3. The remainder lets it wrap around the table.
    const int start = qMax(0, previous->seats().indexOf(const_cast<PokerPlayer *>(follower)));
    for (int k = 0; k < table.seats.size() && !table.button; ++k)
        table.button = table.seats.at((start + k) % table.seats.size());
    return table;
}

// The order matters: the move source must exist before connectHand asks the hand for it, and the
// old hand must move to m_previous before m_hand is overwritten.
void SessionManager::startHand(PokerHand *hand, const Table &table, const QString &handId, qint64 smallBlind,
                               qint64 bigBlind, qint64 ante, bool rake, const PokerDeck &deck)
{
    if (m_hand)
        m_hand->disconnect(this);
    hand->startHand(table.seats, table.button, handId, smallBlind, bigBlind, ante, rake);
    deck.copyOrderInto(hand->deck());
    hand->setMoveSource(new MoveManager(hand));
    prepareHand(hand);
    // The finished hand stays while the training window may show it; the one before goes.
    if (m_hand) {
        if (m_previous)
            m_previous->deleteLater();
        m_previous = m_hand;
    }
    m_hand = hand;
    connectHand();
    // Queued so that closing the hand, which may open a dialog or lead to a new deal, runs from
    // the event loop and not inside the hand's own code as it emits the signal.
    connect(hand, &PokerHand::handTerminated, this, &SessionManager::handTerminated, Qt::QueuedConnection);
    connect(hand, &PokerHand::finalWinners, this, &SessionManager::closeAfterPayout);
    emit updateMoneyScore(m_score);
    emit updateHandsPlayed(++m_handsPlayed);
    // Comes last because play begins here: the first signals of the hand must find the table, the
    // windows and this manager connected.
    hand->next();
}

// Does nothing here. startHand calls it when the deck and the move source are in place but nothing
// is connected yet, and m_hand is still the hand before.
void SessionManager::prepareHand(PokerHand *)
{
}

void SessionManager::connectHand()
{
    PokerHand *hand = m_hand;
    // The training window hears of a new hand before the table draws it.
    if (m_main)
        connect(hand, &PokerHand::newHandSignal, m_main, &SessionView::newHand);
    if (m_table)
        m_table->follow(hand);
    MoveSource *moves = hand->moveSource();
    if (m_evaluation) {
        // The evaluation window's decisionProcessed reaches the table through the connection
        // made once at construction.
        connect(moves, &MoveSource::moveRequest, m_evaluation.data(),
                qOverload<PokerHand *>(&EvaluationWindow::updateEvaluation));
    } else if (m_table) {
        // Without an evaluation window nothing has to come before the user's decision, so the
        // request brings up the buttons directly.
        connect(moves, &MoveSource::moveRequest, m_table, &TableView::showPlayerButtons);
    }
}

// The kind is the ending of the option names: "Ring" reads StakeRing, StartingAmountRing, AnteRing
// and PlayersRing. The rake option does not follow that pattern, so its whole name is passed in.
// The ante depends on the stake as well as on its own option.
SessionManager::Game SessionManager::readGame(const QString &kind, const QString &noRakeKey) const
{
    Game game;
    const int stakeIndex = m_options->intValue(QStringLiteral("Stake") + kind, true);
    game.stake = PokerUtils::stakeAt(stakeIndex);
    const int buyInIndex = m_options->intValue(QStringLiteral("StartingAmount") + kind, true);
    game.buyIn = PokerUtils::BuyInList[std::size_t(qBound(0, buyInIndex, int(PokerUtils::BuyInList.size()) - 1))];
    game.ante = PokerUtils::anteAt(stakeIndex, m_options->intValue(QStringLiteral("Ante") + kind, true));
    game.noRake = m_options->boolValue(noRakeKey, true);
    game.players = m_options->intValue(QStringLiteral("Players") + kind, true);
    return game;
}

// The options are read again for each deal, so changed stakes and buy-ins apply from the next
// hand. The number of players counts only for the first table, as later ones take over the seats.
void SessionManager::dealNewHand(const QString &handId, const PokerDeck &deck)
{
    const Game game = readGame(QStringLiteral("Ring"), QStringLiteral("NoRakeCash"));
    const int threshold = RebuyThresholds[qBound(0, m_options->intValue(QStringLiteral("ThreShold"), true), 7)];
    const bool cap = m_options->boolValue(QStringLiteral("CapSetting"), true);
    const qint64 full = game.buyIn * game.stake.bigBlind;

    auto *hand = new PokerHandNL(this);
    // With a threshold of 50 and a full stack of 20000, a stack of 10000 is filled up and 10001 is
    // kept. An empty stack passes for any threshold from 0 up, so a player who has lost everything
    // buys in again and keeps his seat.
    const Table table = m_hand ? nextTable(hand,
                                           [&](qint64 stack) {
                                               // Rebuy to the maximum at or below the threshold; cap above it.
                                               if (stack * 100 <= threshold * full)
                                                   stack = full;
                                               return cap ? qMin(stack, full) : stack;
                                           })
                               : firstTable(hand, game.players, full);
    startHand(hand, table, handId, game.stake.smallBlind, game.stake.bigBlind, game.ante, game.noRake, deck);
}

void SessionManager::handTerminated()
{
    if (!m_hand || !closeHand())
        return;
    if (autoStart())
        requestNextHand();
    else
        offerDeal();
}

// Adds this hand's result to the running score, so it must run once per hand. A final stack of
// 23500 against a stake of 20000 adds 3500. A cash game has no end of its own, hence the fixed
// true.
bool SessionManager::closeHand()
{
    if (const PokerPlayer *hero = m_hand->heroPlayer()) {
        m_score += finalStack(m_hand, hero) - hero->stake();
        emit updateMoneyScore(m_score);
    }
    storeHand();
    return true;
}

void SessionManager::storeHand()
{
    if (!m_hand || !m_history)
        return;
    const QString record = LiveHandHistory::render(*m_hand);
    if (m_history->append(record)) {
        QFile::setPermissions(m_history->currentFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                            | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                            | QFileDevice::ReadOther | QFileDevice::WriteOther);
    } else {
        qWarning().noquote() << "hand" << m_hand->handId() << "not stored:" << m_history->errorText();
    }
    // Sent even when the file could not be written, so listeners get the record in either case.
    emit lastHandKept(record, m_hand);
}

// Hands over the session's files once. Dropping the history makes a second call return at the top,
// and hands closed after that are no longer stored. Files that have since disappeared are left out
// of the list.
void SessionManager::onExitGame()
{
    if (!m_history)
        return;
    QStringList paths;
    for (const QString &file : m_history->files()) {
        if (QFile::exists(file))
            paths << file;
    }
    m_history.reset(); // once, whether the window exits or goes
    emit sessionFilesReady(paths);
}

QString SessionManager::title(const QString &name, const Game &game) const
{
    // The colour is the title label's, which follows the colour scheme.
    QString text = QStringLiteral("<span style=\"font-family:Montserrat; font-size:10.5pt; font-weight:bold;\">"
                                  "%1</span><br>")
                       .arg(name);
    text += tr("<b>Blinds</b> %1/%2")
                .arg(Conversions::amountText(game.stake.smallBlind), Conversions::amountText(game.stake.bigBlind));
    text += tr("<br><b>Buy-in</b> %1 BB").arg(game.buyIn);
    if (game.ante > 0)
        text += tr("<br><b>Ante</b> %1").arg(Conversions::amountText(game.ante));
    return text;
}

// Shows the options as they stand now, which the next deal will use; the hand on the table may
// still be played at the earlier stakes.
void SessionManager::updateTitle()
{
    const Game game = readGame(QStringLiteral("Ring"), QStringLiteral("NoRakeCash"));
    emit updateSessionTitle(title(tr("CASH GAME"), game));
}
