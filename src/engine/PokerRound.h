#pragma once

#include "Move.h"
#include "PokerActions.h"
#include "PokerPlayer.h"
#include "Position.h"

#include <QObject>
#include <QVector>

#include <array>

class PokerHand;
class PokerPlayer;
class QTextStream;

// One betting round: it deals its cards, knows whose turn it is, takes one move per next(),
// and answers what the bet controls need. Every quantity is recomputed from the recorded
// actions on each query; nothing is cached. Each announcement goes out through the street's
// own signal and the hand's signal of the same name, so listeners can follow a whole hand
// from one object.
class PokerRound : public QObject
{
    Q_OBJECT

public:
    enum Street { PreflopStreet = 0, FlopStreet = 1, TurnStreet = 2, RiverStreet = 3 };

    // Codes the bet controls show; the index into the button-label table.
    enum ButtonCode {
        NoButton = -1,
        FoldButton = 0,
        CheckButton = 1,
        CallButton = 2,
        BetButton = 3,
        RaiseButton = 4,
        FifthPotButton = 5,
        QuarterPotButton = 6,
        ThirdPotButton = 7,
        HalfPotButton = 8,
        TwoThirdsPotButton = 9,
        ThreeQuartersPotButton = 10,
        PotButton = 11,
        TwoPotButton = 12,
        AllInButton = 13
    };

    PokerRound(PokerHand *hand, Street street);
    ~PokerRound() override;

    PokerHand *hand() const { return m_hand; }
    Street street() const { return m_street; }
    const QVector<DealAction *> &dealActions() const { return m_deals; }
    const QVector<BettingAction *> &bettingActions() const { return m_actions; }
    // The actions that count at the hand's view stage (in a live hand: all of them); they are
    // always the first visibleCount() recorded actions.
    int visibleCount() const { return m_view.stage == Position::WholeHand ? m_actions.size() : visibleCountAtView(); }

    // For readers that rebuild a stored hand: appended as recorded, without any announcement.
    // The street takes ownership.
    void appendDealAction(DealAction *action) { m_deals.append(action); }
    void appendBettingAction(BettingAction *action) { m_actions.append(action); }

    bool isBettingComplete() const;
    virtual qint64 contributionOf(const PokerPlayer *player) const;
    // What the last raise added to the raise before it; with no raise, the opening level.
    qint64 lastRaiseIncrement() const;
    virtual qint64 currentBet() const;
    virtual QString moveText(const BettingAction *action, bool thirdPerson) const;
    virtual QString streetName() const;
    virtual void deal() = 0;
    virtual PokerPlayer *nextToAct() const;
    virtual bool canCheck(const PokerPlayer *player) const;
    virtual bool canCall(const PokerPlayer *player) const;
    virtual bool isBetSituation(const PokerPlayer *player) const;

    // What a player may do, worked out together: the chips a call adds, and the range of
    // raise-to totals (both 0 when he may neither bet nor raise).
    struct Limits
    {
        qint64 call = 0;
        qint64 minRaiseTo = 0;
        qint64 maxRaiseTo = 0;
        bool betSituation = false;
        bool mayRaise = false;
    };
    Limits limits(const PokerPlayer *player) const;
    // What a fold with nothing to call is taken for. The computer players' folds there are
    // checks (they never mean to give up a free look); a fold a player really made stands, for
    // rooms let him give up a pot he could check, and then he is out of it.
    enum class FreeFold { Checks, Stands };
    // A move for the player to act, fitted to what he may do: a fold with nothing to call is as
    // freeFold says, a call adds what the call costs, a raise is held to the raise bounds and
    // becomes a call where he may not raise.
    Move fitted(const Move &move, FreeFold freeFold = FreeFold::Checks) const;
    qint64 callAmount(const PokerPlayer *player) const;
    qint64 minRaiseTo(const PokerPlayer *player) const { return limits(player).minRaiseTo; }
    qint64 maxRaiseTo(const PokerPlayer *player) const { return limits(player).maxRaiseTo; }
    bool canRaise(const PokerPlayer *player) const { return limits(player).mayRaise; }
    PokerPlayer *lastAggressor() const;
    qint64 streetTotal() const;
    bool isFinished() const;

    void holeCardsOf(const PokerPlayer *player, QList<Card *> &out) const;
    void boardCardsInto(QList<Card *> &out) const;
    // The hole deal of a player on this street, or null.
    HoleDealAction *holeDealOf(const PokerPlayer *player) const;

    // Its betting actions as "Move:" lines of a text hand history.
    void writeTextMoves(QTextStream &out) const;

    // What the bet controls show for the player to act; each returns a ButtonCode.
    int foldButtonState(QString *label) const;
    int callButtonState(QString *label) const;
    int raiseButtonState(QString *label) const;
    static QString buttonLabel(int code);

public slots:
    void next();

signals:
    void movePlayed(PokerHand *hand, PokerRound *street, BettingAction *action);
    void activePlayer(PokerHand *hand, PokerPlayer *player);

protected:
    // What the visible actions add up to, gathered in one pass over them; the completion rules
    // read everything they need from it instead of walking the actions again and again.
    struct Tally
    {
        std::array<qint64, MaxSeats> contribution{}; // by seat
        int lastRaise = -1;                          // action index
        quint32 activeActors = 0;                    // seats of still-active players who acted
        quint32 activeActorsSinceRaise = 0;          // ... at or after the last raise
        bool onlyFolds = true;                       // also when nobody acted
        int activePlayers = 0;                       // seated players who can still act
    };
    Tally tally() const;
    // Chips a player put in before the street's first move (the preflop's blinds).
    virtual void addForcedBets(Tally &) const {}
    virtual bool isBettingComplete(const Tally &t) const;
    // Betting completion by the rule every street shares.
    bool generalBettingComplete(const Tally &t) const;

    // The owner of the largest contribution, and the largest and second-largest contributions,
    // walking from the seat after the button round to the button (a later equal value wins).
    struct Excess
    {
        PokerPlayer *holder = nullptr;
        qint64 highest = 0;
        qint64 secondHighest = 0;
    };
    Excess excess(const Tally &t) const;
    // Index of the last raise among the actions before `before`, or -1.
    int lastRaiseIndex(int before) const;
    // The raise-to total the street's first raise is measured from.
    virtual qint64 openingRaiseTo() const { return 0; }
    // What the raise at this index added to the raise-to total before it.
    qint64 raiseIncrement(int index) const;
    // Whose move the next turn follows: the last visible mover, else `beforeAnyMove`.
    const PokerPlayer *lastActor(const PokerPlayer *beforeAnyMove) const;

private:
    friend class PokerHand; // the hand steps its streets and needs to know what a step did
    enum class Step { Finished, Progressed, Stuck };
    // One step unless the street is finished; Stuck when nothing could be done (nobody to
    // deal to or to act).
    Step advance();
    bool step();
    bool step(const Tally &before);
    void record(BettingAction *action);
    void announceMove(BettingAction *action);
    void announceActive(PokerPlayer *player);
    bool lastRaiseIsIncompleteAllIn(int *previousRaise) const;
    qint64 callAmount(qint64 contribution, qint64 remaining) const;
    QString labelWithAmount(int code, qint64 amount) const;

    int visibleCountAtView() const;

    PokerHand *m_hand;
    const Position &m_view; // the hand's
    Street m_street;
    QVector<DealAction *> m_deals;
    QVector<BettingAction *> m_actions;
};

class PreFlop : public PokerRound
{
    Q_OBJECT
public:
    explicit PreFlop(PokerHand *hand)
        : PokerRound(hand, PreflopStreet)
    {
    }

    qint64 contributionOf(const PokerPlayer *player) const override;
    qint64 currentBet() const override;
    QString moveText(const BettingAction *action, bool thirdPerson) const override;
    void deal() override;
    PokerPlayer *nextToAct() const override;
    bool canCheck(const PokerPlayer *player) const override;
    bool canCall(const PokerPlayer *player) const override;
    bool isBetSituation(const PokerPlayer *player) const override;

signals:
    void dealHoleCards(PokerHand *hand);

protected:
    void addForcedBets(Tally &t) const override;
    bool isBettingComplete(const Tally &t) const override;
    // The big blind is the first bet of the street: a raise to 3 over it adds 2.
    qint64 openingRaiseTo() const override;
};

class Flop : public PokerRound
{
    Q_OBJECT
public:
    explicit Flop(PokerHand *hand)
        : PokerRound(hand, FlopStreet)
    {
    }
    void deal() override;
signals:
    void dealFlopCards(PokerHand *hand);
};

class Turn : public PokerRound
{
    Q_OBJECT
public:
    explicit Turn(PokerHand *hand)
        : PokerRound(hand, TurnStreet)
    {
    }
    void deal() override;
signals:
    void dealTurnCards(PokerHand *hand);
};

class River : public PokerRound
{
    Q_OBJECT
public:
    explicit River(PokerHand *hand)
        : PokerRound(hand, RiverStreet)
    {
    }
    void deal() override;
signals:
    void dealRiverCards(PokerHand *hand);
};

// The no-limit streets a no-limit hand creates; the betting rules above are already no-limit.
class PreFlopNL : public PreFlop
{
    Q_OBJECT
public:
    using PreFlop::PreFlop;
};

class FlopNL : public Flop
{
    Q_OBJECT
public:
    using Flop::Flop;
};

class TurnNL : public Turn
{
    Q_OBJECT
public:
    using Turn::Turn;
};

class RiverNL : public River
{
    Q_OBJECT
public:
    using River::River;
};
