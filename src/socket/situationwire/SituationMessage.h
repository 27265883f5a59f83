#pragma once

#include "Situation.h"

#include "Papi/PokerSituation2.pb.h"

#include <QString>

// The wire form of a position snapshot: always ten players (four cards each, unused ones 0)
// and five board cards, whatever the snapshot holds.
KVT::Papi::PokerSituation2 situationMessage(const Situation &situation);

// A hand id text as the requests carry it: the decimal number, or 0 for any other text.
qint64 wireHandId(const QString &handId);
