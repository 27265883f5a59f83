#pragma once

#include "Move.h"

#include <QObject>
#include <QVector>

class PokerHand;

// Where a hand's moves come from. The street asks for a move when a player is to act and plays
// the next ready move at its following step. This base serves hands played without a server
// (tests, simulations, headless play): whoever drives the hand answers the request signals with
// takeMove or takeComputerMove. The training layer derives its own source that asks the
// evaluation server for the computer players' moves.
class MoveSource : public QObject
{
    Q_OBJECT

public:
    explicit MoveSource(PokerHand *hand);

    PokerHand *hand() const { return m_hand; }

    bool isFastFold() const { return m_fastFold; }
    bool hasReadyMove() const { return !m_ready.isEmpty(); }
    Move takeReadyMove();

    // A computer seat is to act and no move is ready.
    virtual void nextComputerMove();
    // The user's seat is to act and no move is ready.
    virtual void requestUserMove(PokerHand *hand);
    // True while a move was asked for and has not arrived: the hand must not run on meanwhile.
    virtual bool hasPendingRequest() const { return m_awaiting; }

    // In automatic mode the hand plays on without pauses (when the user allows it), so a source
    // that answers at once plays a whole hand from one call of next().
    bool isAutomatic() const { return m_automatic; }
    void setAutomatic(bool automatic) { m_automatic = automatic; }

signals:
    void moveRequest(PokerHand *hand);
    void computerMoveRequest(PokerHand *hand);

public slots:
    void takeMove(Move move);
    void takeComputerMove(Move move);
    void setFastFold();

protected:
    void appendReadyMove(const Move &move);
    void setAwaiting(bool awaiting) { m_awaiting = awaiting; }

private:
    PokerHand *m_hand;
    QVector<Move> m_ready;
    bool m_fastFold = false;
    bool m_automatic = false;
    bool m_awaiting = false;
};
