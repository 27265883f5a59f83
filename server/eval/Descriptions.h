#pragma once

#include <QString>
#include <QVector>

// The advice texts the client shows next to a verdict, by id; sent with every login.
struct Description
{
    int id;
    QString text;
};

// Why the advised move (the kind of move the policy plays most) is played; the strategy answers
// name one of these with every verdict.
namespace DescriptionId {
enum : int {
    Fold = 1,
    Check = 2,
    PotOddsCall = 3,
    ValueBet = 4,
    Bluff = 5,
    ValueRaise = 6,
    SemiBluff = 7,
    ShortStackAllIn = 8,
    Trap = 9,
};
}

const QVector<Description> &descriptions();
