#pragma once

#include "Declaration.pb.h"

#include <QVector>

#include <array>

// The evaluation service's answer to a decision request, as the tests script it: every field
// filled, the figures given per raise level (index level * 3 + move: fold, call, raise).
struct DecisionAnswer
{
    std::array<float, 15> probabilities{};
    std::array<float, 15> values{};
    QVector<int> possible{1, 1, 1, 1, 2}; // by raise level
    int best = 2;
    int player = 2;
    float error = 0;
    QVector<float> calldown; // by raise level; none when empty

    Brivel::Declaration message() const;
};
