#pragma once

#include <QGraphicsView>
#include <QPointer>

class BettingAction;
class EvaluationWindow;
class PokerHand;
class PokerPlayer;
class PokerRound;
class ShowDown;
class Winners;

// The table a session plays its hands on, as the session knows it (the table itself lives in a
// library above the sessions): it shows each step of a hand, offers the user his moves, has
// them judged by the evaluation window, and asks for the next hand when auto-start is turned on
// or, without auto-start, when the user deals it.
class TableView : public QGraphicsView
{
    Q_OBJECT

public:
    using QGraphicsView::QGraphicsView;

    // Shows the hand's steps as they are played. Only the hand's own signals: who offers the
    // user his moves (the table or the evaluation window) is the caller's choice.
    void follow(PokerHand *hand);

    // The window that judges the user's moves before they are played; without one every move
    // is played at once.
    void setEvaluationWindow(EvaluationWindow *window);
    EvaluationWindow *evaluationWindow() const;

signals:
    void setAutoStart();
    // The user deals the next hand himself (auto-start is off).
    void dealRequested();

public slots:
    virtual void newHand(PokerHand *hand, bool enableConnections, bool donext) = 0;
    virtual void dealHoleCards(PokerHand *hand) = 0;
    virtual void dealFlopCards(PokerHand *hand) = 0;
    virtual void dealTurnCards(PokerHand *hand) = 0;
    virtual void dealRiverCards(PokerHand *hand) = 0;
    virtual void movePlayed(PokerHand *hand, PokerRound *round, BettingAction *action) = 0;
    virtual void showActivePlayer(PokerHand *hand, PokerPlayer *player) = 0;
    virtual void finalShowDown(PokerHand *hand, ShowDown *showDown) = 0;
    virtual void finalWinners(PokerHand *hand, Winners *winners) = 0;
    virtual void zipHand(PokerHand *hand) = 0;
    virtual void showPlayerButtons(PokerHand *hand) = 0;
    // The hand plays on after interval milliseconds.
    virtual void continueHand(int interval) = 0;
    virtual void showTip(int tipId) = 0;
    // Between hands without auto-start: the user is offered the next hand.
    virtual void offerDeal() = 0;

private:
    QPointer<EvaluationWindow> m_evaluation;
};
