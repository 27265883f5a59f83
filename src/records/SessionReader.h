#pragma once

#include "PokerHand.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

// What a stored hand carries besides the hand itself.
struct HandExtraInfo
{
    int tableSize = 0;
    QString currency;
    QString origin; // the poker room's name
    QDateTime dateTime;
    int importId = -1; // set by the ingestion
};

struct SessionHand
{
    std::unique_ptr<PokerHandNL> hand;
    HandExtraInfo info;
};

// The evaluated hands of an imported file, or the reason the document was refused. A refused
// document yields no hands at all.
struct SessionDocument
{
    std::vector<SessionHand> hands;
    QString error;

    bool isValid() const { return error.isEmpty(); }
};

// Reads a session document (the XML the batch server returns): every hand rebuilt action by
// action, with the server's judgement of each decision attached to its move.
SessionDocument readSession(const QByteArray &document);
