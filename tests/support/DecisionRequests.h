#pragma once

#include "Envelope.h"
#include "SituationBuilder.h"

#include "Papi/Evaluate/Decision.pb.h"

// Decision requests as a training table sends them, for the tests and the benchmarks that load
// the server.

// Advice for the player to act in a hand, asked before he moves.
inline Brivel::Declaration decisionRequest(const KVT::Papi::PokerSituation2 &situation, qint64 handId)
{
    Brivel::Declaration request;
    auto *decision = Envelope::setMessage(request, KVT::Papi::Evaluate::Decision::Req);
    *decision->mutable_situation() = situation;
    decision->mutable_played()->set_move(-1);
    decision->mutable_played()->set_amount(-0.001f);
    decision->set_category(Brivel::Poker::Hand::Session);
    decision->mutable_hand()->set_id(handId);
    return request;
}

inline Brivel::Declaration decisionRequest(const TableSketch &table, qint64 handId)
{
    return decisionRequest(situationOf(table), handId);
}

// A hand of `players` seats with stacks no raise comes near, every seat's cards known, whose
// history is `raises` raises in a row from the first seat to act; each raise adds one big
// blind, which the rules take as the smallest raise there is. Replaying it costs the most per
// move a history can.
inline TableSketch raisingHand(int players, int raises)
{
    static const QStringList holes{QStringLiteral("Ah Kd"), QStringLiteral("7c 2d"), QStringLiteral("Ts Tc"),
                                   QStringLiteral("9d 8d"), QStringLiteral("As Qh"), QStringLiteral("3c 3h"),
                                   QStringLiteral("Jd Jh"), QStringLiteral("6s 5s"), QStringLiteral("Kc Qc"),
                                   QStringLiteral("4d 4h")};
    TableSketch table;
    for (int seat = 0; seat < players; ++seat) {
        table.stacks.append(1e6);
        table.holes.append(holes.at(seat));
    }
    table.board = QStringLiteral("Qs 9h 4c 3d 2s");
    for (int r = 0; r < raises; ++r)
        table.moves.append({2, table.bigBlind});
    return table;
}
