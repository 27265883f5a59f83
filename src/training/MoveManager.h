#pragma once

#include "MoveSource.h"

#include "Declaration.pb.h"

#include <QVector>

// The move source of a training hand. Computer seats ask the evaluation server: one
// consecutive evaluation plays them all up to the user's next turn (across streets, since the
// server knows the coming board), and its moves are played one by one, each fitted to what is
// legal when its turn comes. The user's moves arrive from the bet controls through takeMove.
class MoveManager : public MoveSource
{
    Q_OBJECT

public:
    explicit MoveManager(PokerHand *hand);

    void nextComputerMove() override;
    void requestUserMove(PokerHand *hand) override;

    // A server move made legal for the player to act now: a fold with nothing to call checks,
    // a call adds what the call costs, a raise is clamped to the raise range (a call when the
    // player may not raise).
    static Move fitted(const PokerHand *hand, const Move &move);
    // Folds for the next computer players, played before anything is asked of the server.
    void queueFolds(int count);

public slots:
    void getConsecutiveProto(const Brivel::Declaration &dec);

private:
    QVector<Move> m_consecutive;
};
