#include "MoveSource.h"

#include "PokerActions.h"
#include "PokerHand.h"

// The pause before a computer move is played, so the user can follow the table.
static constexpr int ComputerMoveDelayMs = 400;

MoveSource::MoveSource(PokerHand *hand)
    : QObject(hand),
      m_hand(hand)
{
}

Move MoveSource::takeReadyMove()
{
    return m_ready.takeFirst();
}

void MoveSource::nextComputerMove()
{
    m_awaiting = true;
    emit computerMoveRequest(m_hand);
}

void MoveSource::requestUserMove(PokerHand *hand)
{
    if (m_fastFold) {
        // Nobody is asked, so nobody else would play the fold on.
        appendReadyMove(Move{MoveCode::Fold, 0});
        m_hand->scheduleNext(ComputerMoveDelayMs);
        return;
    }
    m_awaiting = true;
    emit moveRequest(hand);
}

void MoveSource::takeMove(Move move)
{
    appendReadyMove(move);
}

void MoveSource::takeComputerMove(Move move)
{
    appendReadyMove(move);
    m_hand->scheduleNext(ComputerMoveDelayMs);
}

void MoveSource::setFastFold()
{
    m_fastFold = true;
}

void MoveSource::appendReadyMove(const Move &move)
{
    m_awaiting = false;
    m_ready.append(move);
}
