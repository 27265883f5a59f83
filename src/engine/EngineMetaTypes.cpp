/*
 * Enters engine pointers and the values Move and EvalResult in Qt's run-time type system, which
 * queued calls need to copy their arguments.
 */
#include "EngineMetaTypes.h"

#include "MoveSource.h"
#include "PokerHand.h"
#include "ShowDown.h"
#include "Winners.h"

void registerEngineMetaTypes()
{
    qRegisterMetaType<PokerHand *>();
    qRegisterMetaType<PokerRound *>();
    qRegisterMetaType<PokerPlayer *>();
    qRegisterMetaType<BettingAction *>();
    qRegisterMetaType<ShowDown *>();
    qRegisterMetaType<Winners *>();
    qRegisterMetaType<Move>();
    qRegisterMetaType<EvalResult>();
}
