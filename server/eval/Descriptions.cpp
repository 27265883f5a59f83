/*
 * Builds the table of advice texts on the first call and hands out the same one afterwards,
 * pairing each id the strategy answers may name with its sentence.
 */
#include "Descriptions.h"

const QVector<Description> &descriptions()
{
    // A function-local static is initialised once, even when threads race to the first call, and
    // lives until the program exits, so the returned reference stays valid after the call.
    static const QVector<Description> table = {
        {DescriptionId::Fold, QStringLiteral("Folding is best: the hand is too weak to continue against this bet.")},
        {DescriptionId::Check, QStringLiteral("Checking is best: betting would only be called by better hands.")},
        {DescriptionId::PotOddsCall, QStringLiteral("Calling is best: the pot odds pay for the chance to win.")},
        {DescriptionId::ValueBet, QStringLiteral("A value bet: worse hands will call.")},
        {DescriptionId::Bluff, QStringLiteral("A bluff: better hands are likely to fold.")},
        {DescriptionId::ValueRaise, QStringLiteral("A raise for value: the hand is ahead of the hands that continue.")},
        {DescriptionId::SemiBluff, QStringLiteral("A semi-bluff: the hand can win now or improve on the next cards.")},
        {DescriptionId::ShortStackAllIn,
         QStringLiteral("Going all-in is best: the stack is short compared with the pot.")},
        {DescriptionId::Trap, QStringLiteral("Checking is best: the hand wins more by letting the others bet.")},
    };
    return table;
}
