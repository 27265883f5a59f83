/*
 * Passes the steps of a hand from PokerHand's signals to the table's slots, which are pure
 * virtual, so the derived table does the drawing.
 */
#include "TableView.h"

#include "EvaluationWindow.h"
#include "PokerHand.h"
#include "ShowDown.h"
#include "Winners.h"

// Call it once for each hand: a second call would connect the signals again, and each step would
// be shown twice.
void TableView::follow(PokerHand *hand)
{
    connect(hand, &PokerHand::newHandSignal, this, &TableView::newHand);
    connect(hand, &PokerHand::dealHoleCards, this, &TableView::dealHoleCards);
    connect(hand, &PokerHand::dealFlopCards, this, &TableView::dealFlopCards);
    connect(hand, &PokerHand::dealTurnCards, this, &TableView::dealTurnCards);
    connect(hand, &PokerHand::dealRiverCards, this, &TableView::dealRiverCards);
    connect(hand, &PokerHand::movePlayed, this, &TableView::movePlayed);
    connect(hand, &PokerHand::finalShowDown, this, &TableView::finalShowDown);
    connect(hand, &PokerHand::finalWinners, this, &TableView::finalWinners);
    connect(hand, &PokerHand::zipHand, this, &TableView::zipHand);
    connect(hand, &PokerHand::activePlayer, this, &TableView::showActivePlayer);
}

void TableView::setEvaluationWindow(EvaluationWindow *window)
{
    m_evaluation = window;
}

// Null when no window was set, or once the window has been destroyed, as the QPointer then clears
// itself.
EvaluationWindow *TableView::evaluationWindow() const
{
    return m_evaluation;
}
