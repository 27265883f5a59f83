#pragma once

#include "Spot.h"

#include <vector>

namespace strategy {

// Whether `other` acts after `seat` on the streets to come (1) or not (0).
int actsAfter(int seat, int other);
// How many of a seat's opponents act after him on the streets to come; `other` (-1: none) is
// one more opponent.
int actingAfter(int seat, const std::vector<int> &opponents, int other);
// Every seat but the actor's, in the order they act after him on this street.
std::vector<int> actingOrderAfterActor(const Spot &spot);
// Whether nobody has raised yet (before the flop: beyond the big blind) and the seat has still
// to act for the first time, so that he may raise what the actor only checks or calls: before
// the flop the big blind, after it everybody after the actor.
bool holdsOption(const Spot &spot, int seat);
// How much of its showdown share a player who is not all-in realises on `street` against this
// many opponents, of whom this many act after him on later streets, with `behind` chips left
// to bet (the most he and they can still bet each other) in a pot of `pot`: all of it with
// nothing behind; after the flop it goes by street alone, before it by position, less of it
// the fewer pots are behind.
double realisation(int street, int opponents, int later, double behind, double pot);

} // namespace strategy
