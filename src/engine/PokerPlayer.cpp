/*
 * Stores a player's starting values as given; a non-null parent deletes him.
 */
#include "PokerPlayer.h"

PokerPlayer::PokerPlayer(const QString &name, int type, qint64 stake, int status, QObject *parent)
    : QObject(parent),
      m_name(name),
      m_type(type),
      m_stake(stake),
      m_status(status)
{
}
