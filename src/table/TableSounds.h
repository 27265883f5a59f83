#pragma once

#include <QObject>

#include <array>

class QSoundEffect;

// The five sounds of a table. A sound plays only while sounds are switched on, and only on a
// computer with a sound output.
class TableSounds : public QObject
{
    Q_OBJECT

public:
    enum Sound { DealCards = 0, Fold = 1, CallBetRaise = 2, Check = 3, UserToAct = 4 };

    explicit TableSounds(QObject *parent = nullptr);

    void play(Sound sound);

signals:
    // A sound was asked for while sounds are on (whether or not the computer can play it).
    void played(int sound);

private:
    std::array<QSoundEffect *, 5> m_effects{};
};
