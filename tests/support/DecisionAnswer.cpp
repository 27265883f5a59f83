/*
 * Turns the figures a test sets into a decision answer message, writing through eval into the
 * answer that is returned and giving constants to the fields a test cannot vary.
 */
#include "DecisionAnswer.h"

#include "Envelope.h"

#include "Papi/Evaluate/Decision.pb.h"

Brivel::Declaration DecisionAnswer::message() const
{
    Brivel::Declaration answer;
    auto *eval = Envelope::setMessage(answer, KVT::Papi::Evaluate::Decision::Res)->mutable_evaluation();
    // Probability and value share one flat index: the raise at level 3 is entry 3 * 3 + 2 = 11.
    for (std::size_t i = 0; i < probabilities.size(); ++i) {
        auto *value = eval->add_value();
        value->set_prob(probabilities[i]);
        value->set_equity(values[i]);
        value->set_pwin(0);
    }
    const float fractions[] = {0.33f, 0.5f, 0.75f, 1.0f, 12.5f};
    for (int i = 0; i < 5; ++i) {
        auto *raise = eval->mutable_level()->add_raise();
        raise->set_potpct(fractions[i]);
        raise->set_to(0);
        // value(i) gives 0 past the end, so a list shorter than five marks the remaining levels 0.
        raise->set_possible(possible.value(i));
    }
    eval->mutable_level()->set_inbb(0);
    eval->mutable_level()->mutable_index()->set_best(best);
    eval->mutable_level()->mutable_index()->set_player(player);
    eval->mutable_level()->mutable_error()->set_action(error);
    eval->mutable_level()->mutable_error()->set_rate(0);
    eval->mutable_situation()->set_t1(1);
    eval->mutable_strength()->set_hand(1.2f);
    for (float strength : calldown)
        eval->mutable_strength()->add_calldown(strength);
    eval->mutable_random()->set_move(1);
    eval->mutable_random()->set_amount(0);
    eval->mutable_random()->set_delay(0);
    eval->set_description(3);
    eval->set_rpos(0);
    return answer;
}
