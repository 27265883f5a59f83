#pragma once

#include <QVector>

#include <array>

// The record every evaluation request is built from: the position of a hand with the seats
// numbered by their place relative to the button in a ten-handed frame. Amounts are in
// currency units; cards in their wire values (0 and 0 for no card).
struct Situation
{
    static constexpr int Slots = 10;

    struct CardValue
    {
        int rank = 0;
        int suit = 0;
        bool operator==(const CardValue &other) const { return rank == other.rank && suit == other.suit; }
    };
    struct Action
    {
        int move = 0;
        float amount = 0;
    };

    int players = 0;
    QVector<Action> actions;
    int headsUp = 0;
    float smallBlind = 0;
    float bigBlind = 0;
    std::array<float, Slots> stacks{};
    std::array<std::array<CardValue, 2>, Slots> holeCards{};
    std::array<CardValue, 5> board{};
    int rakeInfo = 0;
    float ante = 0;
};
