#pragma once

#include "HandRebuilder.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The documents an import job returns, written from the rebuilt hands only: the session
// document the client's session reader rebuilds every hand from (seats, forced bets, cards,
// moves with their judgements, showdown, payouts), and the error document that lists each hand
// left out with its reason.
namespace SessionWriter {

// One <hand> element. Hands are written apart (each on the worker that judged it) and put
// together in file order by sessionDocument().
QByteArray handElement(const RebuiltHand &hand);
QByteArray sessionDocument(const QVector<QByteArray> &handElements);

struct Error
{
    QString hand;    // the hand's number; empty for a message about the whole file
    QString message; // one line
};
QByteArray errorDocument(const QVector<Error> &errors);

} // namespace SessionWriter
