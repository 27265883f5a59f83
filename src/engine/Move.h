#pragma once

#include <QMetaType>
#include <QtGlobal>

// A move handed to a hand: a move code (fold, call or check, raise) and an amount; for a raise
// the amount is the total the player raises to on the street.
struct Move
{
    // The amount that stands for "no move" (-1.0 currency units): such a move is dropped.
    static constexpr qint64 NoMoveAmount = -1000;

    int move = -1;
    qint64 amount = NoMoveAmount;

    bool operator==(const Move &other) const { return move == other.move && amount == other.amount; }
};
Q_DECLARE_METATYPE(Move)
