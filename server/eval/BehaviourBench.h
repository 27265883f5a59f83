#pragma once

#include <QByteArray>
#include <QString>

// The strategy's behaviour signature: fixed hands at fixed seeds on tables of two to nine seats
// and several stack depths, played through by the strategy's own answers and by random moves
// the strategy judges, with a digest of every answer (each policy, value and verdict). Two
// builds that print the same digest answer all of these spots exactly alike.
namespace BehaviourBench {

struct Result
{
    int spots = 0;     // answers digested
    qint64 millis = 0; // time spent answering
    QByteArray digest; // hexadecimal
    QString error;     // a refused request; then the digest is empty
};

Result run();

} // namespace BehaviourBench
