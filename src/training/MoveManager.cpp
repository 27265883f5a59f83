#include "MoveManager.h"

#include "Conversions.h"
#include "Envelope.h"
#include "PokerActions.h"
#include "PokerHand.h"
#include "PokerRound.h"
#include "SocketConnection.h"

#include "Papi/Evaluate/Consecutive.pb.h"

MoveManager::MoveManager(PokerHand *hand)
    : MoveSource(hand)
{
    SocketConnection::instance()->deliverAnswersTo(this, &MoveManager::getConsecutiveProto);
}

Move MoveManager::fitted(const PokerHand *hand, const Move &move)
{
    const PokerRound *street = hand->latestStreet();
    return street ? street->fitted(move) : move;
}

void MoveManager::queueFolds(int count)
{
    for (int i = 0; i < count; ++i)
        m_consecutive.append(Move{MoveCode::Fold, 0});
}

void MoveManager::nextComputerMove()
{
    if (m_consecutive.isEmpty()) {
        if (hasPendingRequest())
            return; // asked already: the answer plays on
        int heroSlot = -1;
        const Situation situation = hand()->situation(&heroSlot);
        setAwaiting(true);
        SocketConnection::instance()->requestConsecutive(this, hand()->handId(), situation, heroSlot);
        return;
    }
    // Played after the usual pause, so the user can follow the table.
    takeComputerMove(fitted(hand(), m_consecutive.takeFirst()));
}

void MoveManager::requestUserMove(PokerHand *hand)
{
    // The server's moves up to the user's turn have all been played; any left over no longer apply.
    m_consecutive.clear();
    MoveSource::requestUserMove(hand);
}

void MoveManager::getConsecutiveProto(const Brivel::Declaration &dec)
{
    using namespace KVT::Papi::Evaluate;
    if (Envelope::has(dec, Consecutive::Res) && Envelope::get(dec, Consecutive::Res).evaluation().evals_size() > 0) {
        for (const KVT::Papi::EvalResult &eval : Envelope::get(dec, Consecutive::Res).evaluation().evals())
            m_consecutive.append(
                Move{normalizeMove(eval.random().move()), Conversions::amountFromFloat(eval.random().amount())});
    } else {
        // No moves, a refusal or an answer that did not parse: the computer player folds
        // (or checks, once fitted).
        m_consecutive.append(Move{MoveCode::Fold, 0});
    }
    nextComputerMove();
}
