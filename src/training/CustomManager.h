#pragma once

#include "SessionManager.h"

// A custom game: every hand starts with full stacks, the user keeps the seat he picked, his
// cards can come from a range of starting hands, and the players before him may be made to
// fold so that he always opens.
class CustomManager : public SessionManager
{
    Q_OBJECT

public:
    using SessionManager::SessionManager;

    void requestNextHand() override;
    void updateTitle() override;

    // The two-card combinations of the range grid's cells ("12;13;..."); empty for the full
    // range ("-1", nothing, or all 169 cells). Cards as (rank value, suit value) pairs.
    struct Combination
    {
        int rank1, suit1, rank2, suit2;
    };
    static QVector<Combination> combinationsOf(const QString &rangeText);

protected:
    void dealNewHand(const QString &handId, const PokerDeck &deck) override;
    void prepareHand(PokerHand *hand) override;
    QString gameName() const override;

private:
    // The user is the (position + 1)-th player dealt, counted from the first seat after the button.
    int userPosition() const;
};
