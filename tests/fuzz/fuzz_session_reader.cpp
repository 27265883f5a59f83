// Feeds arbitrary bytes to the session document reader, and works every hand it accepts as the
// screens would: text history, snapshots, view stages. Nothing may crash or hang.
#include "LiveHandHistory.h"
#include "SessionReader.h"

#include <QtGlobal>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const SessionDocument session = readSession(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    for (const SessionHand &stored : session.hands) {
        PokerHand *hand = stored.hand.get();
        LiveHandHistory::render(*hand);
        for (int stage = Position::BeforeForcedBets; stage <= Position::WholeHand; ++stage) {
            for (int s = PokerRound::PreflopStreet; s <= PokerRound::RiverStreet; ++s) {
                hand->setViewStage(Position{stage, 1, hand->street(s)});
                hand->situation();
                hand->analysisSituation();
                hand->potTotal();
                hand->nextPlayedAction();
                if (PokerRound *street = hand->street(s)) {
                    QString label;
                    street->callButtonState(&label);
                    street->raiseButtonState(&label);
                    street->isFinished();
                }
            }
        }
        hand->setViewStage(Position{});
        hand->recomputeStatuses();
    }
    return 0;
}
