#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

// Fixed choices of the game selector, the sessions and the scenarios, and the texts built from
// them. Amounts are in thousandths of the currency unit; texts carry the currency symbol of
// the code they are given (the main currency of the settings).
namespace PokerUtils {

struct Stake
{
    qint64 smallBlind;
    qint64 bigBlind;
};

constexpr int StakeCount = 13;
extern const std::array<Stake, StakeCount> StakeTable;
extern const std::array<std::array<qint64, 3>, StakeCount> AnteTable;
extern const std::array<int, 10> BuyInList; // stacks in big blinds

// An index outside the table reads as its first entry, as a damaged setting does.
Stake stakeAt(int index);
QStringList stakeTexts(int currencyCode);
// "no ante", then the three antes of that stake.
QStringList anteTexts(int stakeIndex, int currencyCode);
// 0 for choice 0; otherwise the stake's ante choice - 1.
qint64 anteAt(int stakeIndex, int choice);
QStringList buyInTexts();

// The starting-hand grid label of row and column 0..12 (A, K, Q, ..., 2): "AA", "AKs", "AKo".
QString gridLabel(int row, int column);
// The resource of a small card picture: ":/images/cards/small/As.png"; four-colour diamonds
// and clubs have their own pictures ("Ad4").
QString smallCardImage(const QString &cardText, bool fourColor);
// Blinds change speed of a freezeout: "Turbo", "Standard", "Slow".
QString speedName(int speed);

} // namespace PokerUtils
