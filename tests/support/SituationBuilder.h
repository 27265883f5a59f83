#pragma once

#include "Situation.h"
#include "WireCard.h"

#include "Papi/PokerSituation2.pb.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Evaluation positions written as a table: seats in dealing order (the first seat after the
// button first, the button last), cards as "Ah Kd", moves as the client records them (a raise
// carries the chips it adds).
struct TableSketch
{
    QVector<double> stacks;
    QStringList holes; // per seat, "" when not known
    QString board;     // the dealt and the coming cards
    QVector<QPair<int, double>> moves;
    double smallBlind = 0.5;
    double bigBlind = 1;
    double ante = 0;
};

inline void setSketchCard(KVT::Papi::DLLCard *card, const QString &text)
{
    setWireCard(card, CardCode::fromText(text.toStdString()));
}

// The slot of each seat in dealing order, as the client numbers them.
inline QVector<int> sketchSlots(int players)
{
    QVector<int> order;
    for (int place = 0; place < players; ++place)
        order.append(Situation::slotOfPlace(place, players));
    return order;
}

inline KVT::Papi::PokerSituation2 situationOf(const TableSketch &table)
{
    KVT::Papi::PokerSituation2 situation;
    const int n = table.stacks.size();
    situation.set_players(n);
    situation.set_headsup(n == 2 ? 1 : 0);
    situation.mutable_blind()->set_small(float(table.smallBlind));
    situation.mutable_blind()->set_large(float(table.bigBlind));
    situation.set_rakeinfo(1);
    situation.set_ante(float(table.ante));
    const QVector<int> slotOrder = sketchSlots(n);
    for (int slot = 0; slot < 10; ++slot) {
        auto *player = situation.add_player();
        const int seat = slotOrder.indexOf(slot);
        player->set_stack(seat >= 0 ? float(table.stacks.at(seat)) : 0.0f);
        player->set_extrablind(0);
        const QStringList cards = seat >= 0 ? table.holes.value(seat).split(' ', Qt::SkipEmptyParts) : QStringList();
        for (int c = 0; c < 4; ++c)
            setSketchCard(player->mutable_card()->add_card(), cards.value(c));
    }
    const QStringList board = table.board.split(' ', Qt::SkipEmptyParts);
    for (int c = 0; c < 5; ++c)
        setSketchCard(situation.add_board(), board.value(c));
    for (const auto &move : table.moves) {
        auto *action = situation.add_action();
        action->set_move(move.first);
        action->set_amount(float(move.second));
    }
    return situation;
}

// A random deal for `players` seats and the board, each seat's stack from `stack`.
inline TableSketch randomSketch(int players, QRandomGenerator &random, const std::function<double()> &stack)
{
    QStringList deck;
    for (int i = 0; i < CardCode::Count; ++i)
        deck << QString::fromStdString(CardCode::fromIndex(i).lowerText());
    for (int i = deck.size() - 1; i > 0; --i)
        deck.swapItemsAt(i, int(random.bounded(i + 1)));
    TableSketch table;
    for (int p = 0; p < players; ++p) {
        table.stacks << stack();
        table.holes << deck.at(2 * p) + ' ' + deck.at(2 * p + 1);
    }
    table.board = QStringList(deck.mid(2 * players, 5)).join(' ');
    return table;
}
