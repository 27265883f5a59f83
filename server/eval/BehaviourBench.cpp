/*
 * Deals a fixed series of seeded hands on each table, has them played through, and folds the
 * serialized answers into one SHA-256 in the order they arrive. Both ways of playing feed the same
 * hash and spot counter, so reordering tables or hands changes the digest. The first error ends
 * the run.
 */
#include "BehaviourBench.h"

#include "TablePlay.h"

#include "Papi/ConsecutiveEvalResult.pb.h"
#include "Papi/EvalResult.pb.h"

#include <QCryptographicHash>
#include <QElapsedTimer>

#include <array>

namespace BehaviourBench {

namespace {

// Short stacks play push/fold, the middle depths the solved preflop with antes, deep stacks every
// street; heads-up and full tables seat the players differently.
const std::array<TablePlay::SeededTable, 5> Tables{{
    {2, 100, 0},
    {3, 25, 0.1},
    {6, 100, 0},
    {6, 12, 0},
    {9, 40, 0.125},
}};
// Hand ids step by 100 per table, so the two counts together must stay within 100 or tables would
// share ids and seeds.
constexpr int StrategyHands = 16;
constexpr int RandomHands = 4;

} // namespace

Result run()
{
    Result result;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto add = [&](const KVT::Papi::EvalResult &eval) {
        hash.addData(QByteArray::fromStdString(eval.SerializeAsString()));
        ++result.spots;
    };
    QElapsedTimer timer;
    timer.start();
    for (std::size_t t = 0; t < Tables.size() && result.error.isEmpty(); ++t) {
        for (int h = 0; h < StrategyHands + RandomHands && result.error.isEmpty(); ++h) {
            // The id doubles as the seed: table 2, hand 16 gives 7216, the first random hand
            // there.
            const qint64 handId = qint64(7000 + 100 * t + h);
            const KVT::Papi::PokerSituation2 situation = Tables[t].deal(quint32(handId));
            if (h < StrategyHands) {
                KVT::Papi::ConsecutiveEvalResult played;
                if (TablePlay::playByStrategy(situation, handId, played, result.error)) {
                    for (const KVT::Papi::EvalResult &eval : played.evals())
                        add(eval);
                }
            } else {
                TablePlay::playAtRandom(
                    situation, handId, quint32(handId),
                    [&](const strategy::Spot &, const KVT::Papi::EvalResult &eval, double) { add(eval); },
                    result.error);
            }
            // Naming the hand lets the failure be replayed; the non-empty error then stops both
            // loops.
            if (!result.error.isEmpty())
                result.error = QStringLiteral("hand %1: %2").arg(handId).arg(result.error);
        }
    }
    result.millis = timer.elapsed();
    // Sixteen hex digits keep the first 64 bits of the hash.
    if (result.error.isEmpty())
        result.digest = hash.result().toHex().left(16);
    return result;
}

} // namespace BehaviourBench
