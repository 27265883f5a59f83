#pragma once

#include "Move.h"
#include "PokerActions.h"
#include "PokerDeck.h"
#include "PokerPlayer.h"
#include "PokerRound.h"
#include "Situation.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <array>
#include <memory>
#include <vector>

class MoveSource;
class ShowDown;
class Winners;
class QTextStream;
class QTimer;

// One hand of Texas Hold'em from the seating to the payout. It is driven one step at a time by
// next(): each call lets the street in progress deal or take one move, or closes the hand, and
// every change is announced by a signal. The recorded actions are the only state: stacks, pots
// and whose turn it is are recomputed from them on every query.
class PokerHand : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxSeats = ::MaxSeats;

    explicit PokerHand(QObject *parent = nullptr);
    ~PokerHand() override;

    // Seats: one entry per seat of the table, null for an empty seat. Stakes, blinds and ante
    // are amounts (thousandths of a unit).
    virtual void startHand(const QVector<PokerPlayer *> &seats, PokerPlayer *button, const QString &handId,
                           qint64 smallStake, qint64 bigStake, qint64 ante, bool rake);
    virtual QString gameName() const;
    virtual PokerHand *createEmpty(QObject *parent = nullptr) const = 0;
    // Whether the hand plays on by itself, without pauses and without waiting for the table.
    virtual bool autoContinues() const;
    // Opens the next street when the latest one is finished and inHandCount players remain;
    // with force, regardless (readers of stored hands).
    virtual void createNextStreet(int inHandCount, bool force);

    // Plays on after delayMs (at once when 0 or when the hand plays on by itself).
    void scheduleNext(int delayMs);

    // Seat queries.
    int countPlayers(StatusSet statuses = StatusSet::any()) const;
    PokerPlayer *nextPlayer(const PokerPlayer *player, StatusSet statuses = StatusSet::any()) const;
    // -1 when absent (and for null, which would otherwise match an empty seat).
    int seatIndexOf(const PokerPlayer *player) const
    {
        if (!player)
            return -1;
        const int count = m_seats.size();
        PokerPlayer *const *seats = m_seats.constData();
        for (int i = 0; i < count; ++i) {
            if (seats[i] == player)
                return i;
        }
        return -1;
    }
    PokerPlayer *heroPlayer() const;
    PokerPlayer *smallBlindPlayer() const;
    PokerPlayer *bigBlindPlayer() const;
    PokerPlayer *currentPlayer() const;
    // Position slot of a seated player in the ten-handed frame (button 9, or 1 heads-up); -1 if absent.
    int positionSlot(const PokerPlayer *player) const;

    qint64 remainingStack(const PokerPlayer *player) const;
    qint64 totalInvested(const PokerPlayer *player) const;
    qint64 potTotal() const;
    qint64 anteOf(const PokerPlayer *player) const;
    // His blinds posted as of the view stage.
    qint64 blindsOf(const PokerPlayer *player) const;
    // How many of the blinds are posted as of the view stage (the first ones of the list).
    int postedBlindCount() const;
    // His two hole cards (an empty slot reads as null); empty before the deal.
    QList<Card *> holeCards(const PokerPlayer *player) const;
    // The dealt board: flop, turn, river (the empty slots of an incomplete flop as null).
    QList<Card *> boardCards() const;
    // Betting actions whose move is in the set, in street order: those visible at the view
    // stage, or with allStreets every one.
    QList<BettingAction *> bettingActions(MoveSet moves, bool allStreets = false) const;

    // Viewing the hand as of an earlier moment; every query then answers as of that moment.
    void setViewStage(const Position &position);
    const Position &viewStage() const { return m_view; }
    // With inclusive, the view street counts as visible at stage 2 too.
    bool isStreetVisible(const PokerRound *street, bool inclusive = false) const;
    // The move that follows the view point (normalized move code and amount), -1 and -1 if none.
    Move nextPlayedAction() const;

    QString handId() const { return m_handId; }
    void setHandId(const QString &id) { m_handId = id; }
    QDateTime startTime() const { return m_startTime; }
    void setStartTime(const QDateTime &time) { m_startTime = time; }
    int currency() const { return m_currency; }
    void setCurrency(int code) { m_currency = code; }
    QString gamePrefix() const { return m_gamePrefix; }
    void setGamePrefix(const QString &prefix) { m_gamePrefix = prefix; }
    QString limitName() const { return m_limitName; }
    int databaseId() const { return m_databaseId; }
    void setDatabaseId(int id) { m_databaseId = id; }
    bool rake() const { return m_rake; }
    bool inverseBlinds() const { return m_inverseBlinds; }
    qint64 smallStake() const { return m_smallStake; }
    qint64 bigStake() const { return m_bigStake; }
    qint64 smallBlind() const { return m_smallBlind; }
    qint64 bigBlind() const { return m_bigBlind; }
    qint64 ante() const { return m_ante; }
    PokerPlayer *button() const { return m_button; }
    const QVector<PokerPlayer *> &seats() const { return m_seats; }
    const QVector<AnteAction *> &antes() const { return m_antes; }
    const QVector<BlindAction *> &blinds() const { return m_blinds; }
    PokerRound *preflop() const { return m_streets[PokerRound::PreflopStreet]; }
    PokerRound *flop() const { return m_streets[PokerRound::FlopStreet]; }
    PokerRound *turn() const { return m_streets[PokerRound::TurnStreet]; }
    PokerRound *river() const { return m_streets[PokerRound::RiverStreet]; }
    PokerRound *street(int street) const { return street >= 0 && street < 4 ? m_streets[street] : nullptr; }
    // The street in play (or the last one played); null before the first deal is set up.
    PokerRound *latestStreet() const;
    ShowDown *showDown() const { return m_showDown; }
    Winners *winners() const { return m_winners; }

    // For readers that rebuild a stored hand action by action: the hand takes ownership.
    void appendAnte(AnteAction *ante);
    void appendBlind(BlindAction *blind);
    void setShowDown(ShowDown *showDown);
    void setWinners(Winners *winners);
    PokerDeck &deck() { return m_deck; }
    const PokerDeck &deck() const { return m_deck; }

    MoveSource *moveSource() const { return m_moveSource; }
    // Replaces the move source made at set-up (the training layer's source asks the server);
    // every set-up makes a fresh default source, so call it after startHand.
    void setMoveSource(MoveSource *source);

    // The snapshot of the position for an evaluation request; heroSlot receives the user's
    // slot (-1 when no seat is the user's).
    Situation situation(int *heroSlot = nullptr) const;
    // As situation(), but only the player to act shows his cards and the board is what is dealt.
    Situation analysisSituation() const;

    // Status after a forced bet or a move: a fold folds; anyone left with nothing is all-in.
    void updateStatusAfter(PokerPlayer *player, int move);
    // Derives every seated player's status from what he put in (for rebuilt or edited hands).
    void recomputeStatuses();

    // The hand as a text hand history record.
    void writeTextHistory(QTextStream &out) const;

public slots:
    virtual void next();

signals:
    void newHandSignal(PokerHand *hand, bool enableConnections, bool doNext);
    void dealHoleCards(PokerHand *hand);
    void dealFlopCards(PokerHand *hand);
    void dealTurnCards(PokerHand *hand);
    void dealRiverCards(PokerHand *hand);
    void movePlayed(PokerHand *hand, PokerRound *street, BettingAction *action);
    void activePlayer(PokerHand *hand, PokerPlayer *player);
    void finalShowDown(PokerHand *hand, ShowDown *showDown);
    void finalWinners(PokerHand *hand, Winners *winners);
    void handTerminated();
    void zipHand(PokerHand *hand);

protected:
    void setStreet(PokerRound *street);
    void postForcedBets();
    PokerRound *firstUnfinishedStreet() const;
    bool cardsOfShowdownKnown() const;
    void computeShowDown();
    void computeWinners();
    void setBlinds(qint64 smallBlind, qint64 bigBlind);
    void setLimitName(const QString &name) { m_limitName = name; }

private:
    void stopComputerMoveTimer();
    // Seat order clockwise from the button (the button first); empty seats left out.
    QVector<PokerPlayer *> playersFromButton() const;
    Situation snapshot(bool allHoleCards, bool completeBoard) const;

    PokerDeck m_deck;
    bool m_rake = false;
    QVector<AnteAction *> m_antes;
    QVector<BlindAction *> m_blinds;
    // Owns every forced bet ever posted by this object, so pointers handed out stay valid even
    // when the hand is set up again.
    std::vector<std::unique_ptr<PokerAction>> m_forcedBets;
    std::array<PokerRound *, 4> m_streets{};
    ShowDown *m_showDown = nullptr;
    Winners *m_winners = nullptr;
    MoveSource *m_moveSource = nullptr;
    int m_currency = 1;
    QDateTime m_startTime;
    QString m_gamePrefix;
    QString m_limitName;
    PokerPlayer *m_button = nullptr;
    QVector<PokerPlayer *> m_seats;
    qint64 m_smallStake = 0;
    qint64 m_bigStake = 0;
    qint64 m_smallBlind = 0;
    qint64 m_bigBlind = 0;
    qint64 m_ante = 0;
    bool m_inverseBlinds = false;
    QString m_handId;
    int m_databaseId = 0;
    Position m_view;
    QTimer *m_computerMoveTimer = nullptr;
};

class PokerHandNL : public PokerHand
{
    Q_OBJECT

public:
    explicit PokerHandNL(QObject *parent = nullptr);

    void startHand(const QVector<PokerPlayer *> &seats, PokerPlayer *button, const QString &handId, qint64 smallStake,
                   qint64 bigStake, qint64 ante, bool rake) override;
    QString gameName() const override;
    PokerHand *createEmpty(QObject *parent = nullptr) const override;
    void createNextStreet(int inHandCount, bool force) override;
};

Q_DECLARE_METATYPE(BettingAction *)
