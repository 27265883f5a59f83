#include "Descriptions.h"

const QVector<Description> &descriptions()
{
    static const QVector<Description> table = {
        {1, QStringLiteral("Folding is best: the hand is too weak to continue against this bet.")},
        {2, QStringLiteral("Checking is best: betting would only be called by better hands.")},
        {3, QStringLiteral("Calling is best: the pot odds pay for the chance to win.")},
        {4, QStringLiteral("A value bet: worse hands will call.")},
        {5, QStringLiteral("A bluff: better hands are likely to fold.")},
        {6, QStringLiteral("A raise for value: the hand is ahead of the hands that continue.")},
        {7, QStringLiteral("A semi-bluff: the hand can win now or improve on the next cards.")},
        {8, QStringLiteral("Going all-in is best: the stack is short compared with the pot.")},
    };
    return table;
}
