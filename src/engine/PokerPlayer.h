#pragma once

#include <QObject>
#include <QString>

#include <initializer_list>

// The largest table the engine knows (and the evaluation frame of ten position slots).
constexpr int MaxSeats = 10;

// Player status codes (stored and sent as these integers).
namespace PlayerStatus {
constexpr int Active = 0;
constexpr int AllIn = 1;
constexpr int Folded = 2;
} // namespace PlayerStatus

// A set of player statuses, one bit per status code.
class StatusSet
{
public:
    constexpr StatusSet(std::initializer_list<int> statuses)
    {
        for (int status : statuses)
            m_bits |= 1u << status;
    }
    constexpr bool contains(int status) const { return status >= 0 && status < 3 && (m_bits >> status) & 1u; }

    static constexpr StatusSet any() { return {PlayerStatus::Active, PlayerStatus::AllIn, PlayerStatus::Folded}; }
    // Still holding cards: active or all-in.
    static constexpr StatusSet inHand() { return {PlayerStatus::Active, PlayerStatus::AllIn}; }
    static constexpr StatusSet active() { return {PlayerStatus::Active}; }

private:
    unsigned m_bits = 0;
};

// A seat's occupant. The stake is what he has when the hand starts; during the hand only his
// status changes, and what he has left is always derived from the hand's actions.
class PokerPlayer : public QObject
{
    Q_OBJECT

public:
    enum Type { User = 0, Computer = 1 };

    PokerPlayer(const QString &name, int type, qint64 stake, int status = PlayerStatus::Active,
                QObject *parent = nullptr);

    QString name() const { return m_name; }
    int playerType() const { return m_type; }
    qint64 stake() const { return m_stake; }
    int status() const { return m_status; }

    void setStake(qint64 stake) { m_stake = stake; }
    void setStatus(int status) { m_status = status; }

private:
    QString m_name;
    int m_type;
    qint64 m_stake;
    int m_status;
};
