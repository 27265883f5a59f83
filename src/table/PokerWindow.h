#pragma once

#include "Move.h"
#include "Position.h"
#include "TableView.h"

#include <QList>
#include <QPointer>

class AccountBox;
class AccountCoordinates;
class BettingAction;
class ChipStack;
class Coordinates;
class GraphicCard;
class MovablePixmapItem;
class Options;
class PokerButton;
class PokerButtons;
class PokerHand;
class PokerPlayer;
class PokerRound;
class PotChipsStack;
class QAbstractAnimation;
class QCheckBox;
class QGraphicsTextItem;
class QPushButton;
class ShowDown;
class TableScene;
class TableSounds;
class TipsWidget;
class Winners;

// One poker table: it draws a hand and animates it as the rules engine plays it (seats, cards,
// chips, pots, the dealer button, moves and sounds), hosts the bet controls and hands the
// user's moves on. The hand advances at the table's pace: after each animated step the table
// calls the hand's next().
class PokerWindow : public TableView
{
    Q_OBJECT

public:
    explicit PokerWindow(QWidget *parent = nullptr);
    ~PokerWindow() override;

    PokerHand *hand() const { return m_hand; }
    TableScene *tableScene() const { return m_scene; }
    PokerButtons *betControls() const { return m_buttons; }
    const QList<AccountBox *> &accountBoxes() const { return m_boxes; }
    GraphicCard *boardCard(int index) const { return m_board.value(index); }
    PotChipsStack *mainPotStack() const { return m_mainPot; }
    const QList<PotChipsStack *> &sidePotStacks() const { return m_sidePots; }
    QGraphicsTextItem *potAmountItem() const { return m_potAmount; }
    MovablePixmapItem *dealerButton() const { return m_dealer; }
    QPushButton *scenarioButton() const { return m_scenarioButton; }
    QCheckBox *autoStartBox() const { return m_autoStart; }
    // Shown between hands when the user deals them himself.
    PokerButton *dealButton() const { return m_dealButton; }
    TipsWidget *tips() const { return m_tips; }
    TableSounds *sounds() const { return m_sounds; }
    Options *options() const { return m_options; }
    // True while a step of the hand is still being animated.
    bool isAnimating() const;

    // Draws the hand as it stands at its view stage, at once.
    void showHandState(PokerHand *hand);

signals:
    void setFastFold();
    void newMove(Move move);
    void copyScenario(PokerHand *hand, Position position);

public slots:
    void newHand(PokerHand *hand, bool enableConnections, bool donext) override;
    // The steps of a hand being played: the hand plays on once they have been drawn.
    void dealHoleCards(PokerHand *hand) override;
    void dealFlopCards(PokerHand *hand) override;
    void dealTurnCards(PokerHand *hand) override;
    void dealRiverCards(PokerHand *hand) override;
    // With donext false the hand waits (a hand drawn as it stands).
    void dealHoleCards(PokerHand *hand, bool donext);
    void dealFlopCards(PokerHand *hand, bool donext);
    void dealTurnCards(PokerHand *hand, bool donext);
    void dealRiverCards(PokerHand *hand, bool donext);
    void movePlayed(PokerHand *hand, PokerRound *round, BettingAction *action) override;
    void showActivePlayer(PokerHand *hand, PokerPlayer *player) override;
    void finalShowDown(PokerHand *hand, ShowDown *showDown) override;
    void finalWinners(PokerHand *hand, Winners *winners) override;
    void showPlayerButtons(PokerHand *hand) override;
    void continueHand(int interval) override;
    void newMoveSlot(Move move);
    void init();
    void init(bool mainTable);
    void zipHand(PokerHand *hand) override;
    void darkModeOptionChanged(bool dark);
    void animationEnabledChanged(bool enabled);
    void soundsEnabledChanged(bool enabled);
    void showTip(int tipId) override;
    void showTip(int tipId, bool preFlop);
    void copyScenarioClick();
    void autoStartChecked(int newState);
    void offerDeal() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    virtual AccountBox *createAccountBox(const AccountCoordinates *place);
    // Whether a player's cards turn face up when they are dealt.
    virtual bool cardsVisible(const PokerPlayer *player) const;

private:
    // A duration of the table's animations: zero when they are switched off.
    int duration(int ms) const;
    QAbstractAnimation *moveTo(QObject *item, const QPointF &to, int ms, int easing);
    // Runs a step's animation; with donext the hand plays on when it has finished.
    void runStep(QAbstractAnimation *animation, bool donext);
    void playOn(PokerHand *hand);
    void stopSteps();
    void dealClicked();

    void drawAccountBoxes(PokerHand *hand);
    AccountBox *boxOf(const PokerPlayer *player) const;
    void placeDealerButton(PokerHand *hand, bool donext);
    void setPotText(qint64 amount, int currency);
    void applyViewStyle();
    void dealBoard(PokerHand *hand, int first, int count, bool donext);
    // Every bet goes to the pot (animated or at once), then the pots are shown.
    void collectBets(PokerHand *hand, bool animated, bool donext);
    // The main and side pots of what has been put in, without the bets of `leaveOut`.
    void showPots(PokerHand *hand, const PokerRound *leaveOut);
    void clearPots();
    bool autoStartCached() const;
    // The tips panel sits on the bottom edge at whatever height it has.
    void placeTips();

    PokerHand *m_hand = nullptr;
    bool m_zipped = false;
    QPushButton *m_scenarioButton = nullptr;
    TipsWidget *m_tips = nullptr;
    PokerButtons *m_buttons = nullptr;
    PotChipsStack *m_mainPot = nullptr;
    QList<PotChipsStack *> m_sidePots;
    QList<AccountBox *> m_boxes;
    Options *m_options = nullptr;
    TableScene *m_scene = nullptr;
    QList<GraphicCard *> m_board;
    Coordinates *m_coordinates = nullptr;
    QCheckBox *m_autoStart = nullptr;
    PokerButton *m_dealButton = nullptr;
    QGraphicsTextItem *m_potLabel = nullptr;
    QGraphicsTextItem *m_potAmount = nullptr;
    MovablePixmapItem *m_dealer = nullptr;
    TableSounds *m_sounds = nullptr;
    QList<QPointer<QAbstractAnimation>> m_steps;
};
