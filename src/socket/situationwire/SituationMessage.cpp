/*
 * Copies a position snapshot into its protobuf message and turns hand id texts into numbers.
 * Slots, cards and actions are appended in the snapshot's order, so a player's index in the
 * message is his slot number.
 */
#include "SituationMessage.h"

#include "WireCard.h"

KVT::Papi::PokerSituation2 situationMessage(const Situation &situation)
{
    KVT::Papi::PokerSituation2 message;
    message.set_players(situation.players);
    message.set_headsup(situation.headsUp);
    message.mutable_blind()->set_small(situation.smallBlind);
    message.mutable_blind()->set_large(situation.bigBlind);
    message.set_rakeinfo(situation.rakeInfo);
    message.set_ante(situation.ante);
    for (int slot = 0; slot < Situation::Slots; ++slot) {
        KVT::Papi::PokerSituation2::Player *player = message.add_player();
        player->set_stack(situation.stacks[std::size_t(slot)]);
        player->set_extrablind(0);
        // The snapshot supplies cards 0 and 1; cards 2 and 3 are filled with a default CardCode to
        // make up the four the message carries.
        for (int c = 0; c < 4; ++c)
            setWireCard(player->mutable_card()->add_card(),
                        c < 2 ? situation.holeCards[std::size_t(slot)][std::size_t(c)] : CardCode());
    }
    for (const CardCode card : situation.board)
        setWireCard(message.add_board(), card);
    for (const Situation::Action &action : situation.actions) {
        KVT::Papi::PokerSituation2::Action *wire = message.add_action();
        wire->set_move(action.move);
        wire->set_amount(action.amount);
    }
    return message;
}

qint64 wireHandId(const QString &handId)
{
    bool ok = false;
    const qint64 id = handId.toLongLong(&ok);
    // "123" gives 123; an empty text, "12x" or a number too large for 64 bits gives 0.
    return ok ? id : 0;
}
