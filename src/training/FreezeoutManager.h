#pragma once

#include "SessionManager.h"

// A freezeout: stacks are never refilled, the blinds rise every few hands, and the session
// ends (or starts over) once someone holds every chip. Its score is the user's chips won or lost.
class FreezeoutManager : public SessionManager
{
    Q_OBJECT

public:
    struct Level
    {
        qint64 smallBlind; // chips
        qint64 bigBlind;
        qint64 ante;
    };
    static constexpr int LevelCount = 19;
    static const Level Levels[LevelCount];
    // Hands per level at the speeds Turbo, Standard and Slow.
    static constexpr int HandsPerLevel[3] = {5, 10, 20};

    using SessionManager::SessionManager;

    // The level of the next hand: one up, to the last at most, after every step hands.
    static int levelFor(int level, int handsPlayed, int step);

    void updateTitle() override;
    int level() const { return m_level; }
    // A result in chips, signed: "+200 chips", "-200 chips".
    static QString chipsResultText(qint64 chips);

protected:
    void dealNewHand(const QString &handId, const PokerDeck &deck) override;
    bool closeHand() override;
    QString gameName() const override;
    bool showsScore() const override { return false; }

private:
    bool m_rematch = false;
    int m_level = 0;
    qint64 m_startingStack = 0;
};
