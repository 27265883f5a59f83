/*
 * Holds the tables of stakes, antes and buy-ins and turns their entries, grid cells, cards and
 * speeds into texts or resource names. Stakes and antes are chosen by the same stake index, which
 * passes through checkedStakeIndex before it touches a table. The functions keep no state; the
 * texts that need translating are looked up at each call, so they follow the language in use at
 * that moment.
 */
#include "PokerUtils.h"

#include "Conversions.h"
#include "DebugLog.h"

#include <QCoreApplication>

namespace PokerUtils {

// In thousandths, so the first row is 0.10/0.20. The row order is the stake index that callers
// pass, and it must stay in step with AnteTable.
const std::array<Stake, StakeCount> StakeTable = {{
    {100, 200},
    {250, 500},
    {500, 1000},
    {1000, 2000},
    {2000, 4000},
    {2500, 5000},
    {3000, 6000},
    {5000, 10000},
    {10000, 20000},
    {20000, 40000},
    {25000, 50000},
    {50000, 100000},
    {100000, 200000},
}};

// Row i belongs to StakeTable[i], smallest ante first; the third ante equals the small blind of
// that stake.
const std::array<std::array<qint64, 3>, StakeCount> AnteTable = {{
    {20, 50, 100},
    {50, 150, 250},
    {100, 250, 500},
    {250, 500, 1000},
    {500, 1000, 2000},
    {600, 1250, 2500},
    {750, 1500, 3000},
    {1250, 2500, 5000},
    {2500, 5000, 10000},
    {5000, 10000, 20000},
    {6000, 12500, 25000},
    {12500, 25000, 50000},
    {25000, 50000, 100000},
}};

const std::array<int, 10> BuyInList = {10, 15, 20, 25, 30, 40, 50, 70, 100, 200};

namespace {

int checkedStakeIndex(int index)
{
    if (index >= 0 && index < StakeCount)
        return index;
    debugLog(QStringLiteral("stake index %1 is outside the table; using the first stake").arg(index));
    return 0;
}

QString tr(const char *text)
{
    // The context must be the same text as in the QT_TRANSLATE_NOOP marks below, or the lookup
    // finds no translation.
    return QCoreApplication::translate("PokerUtils", text);
}

} // namespace

Stake stakeAt(int index)
{
    return StakeTable[checkedStakeIndex(index)];
}

QStringList stakeTexts(int currencyCode)
{
    QStringList texts;
    for (const Stake &stake : StakeTable) {
        texts << QStringLiteral("%1/%2").arg(Conversions::moneyText(stake.smallBlind, currencyCode),
                                             Conversions::moneyText(stake.bigBlind, currencyCode));
    }
    return texts;
}

QStringList anteTexts(int stakeIndex, int currencyCode)
{
    QStringList texts{tr("no ante")};
    for (qint64 ante : AnteTable[checkedStakeIndex(stakeIndex)])
        texts << Conversions::moneyText(ante, currencyCode);
    return texts;
}

qint64 anteAt(int stakeIndex, int choice)
{
    // Choices count the entries of anteTexts, where 0 is "no ante", so the column is one less:
    // stake 0 with choice 2 gives 50.
    if (choice <= 0 || choice > 3)
        return 0;
    return AnteTable[checkedStakeIndex(stakeIndex)][choice - 1];
}

QStringList buyInTexts()
{
    QStringList texts;
    for (int bigBlinds : BuyInList)
        texts << QStringLiteral("%1 BB").arg(bigBlinds);
    return texts;
}

QString gridLabel(int row, int column)
{
    static const char *const letters[13] = {QT_TRANSLATE_NOOP("PokerUtils", "A"),
                                            QT_TRANSLATE_NOOP("PokerUtils", "K"),
                                            QT_TRANSLATE_NOOP("PokerUtils", "Q"),
                                            QT_TRANSLATE_NOOP("PokerUtils", "J"),
                                            QT_TRANSLATE_NOOP("PokerUtils", "T"),
                                            "9",
                                            "8",
                                            "7",
                                            "6",
                                            "5",
                                            "4",
                                            "3",
                                            "2"};
    if (row < 0 || row > 12 || column < 0 || column > 12)
        return QString();
    // Only the first five letters are marked for translation; the digits are used as they are.
    const auto letter = [](int i) { return i < 5 ? tr(letters[i]) : QString::fromLatin1(letters[i]); };
    // The smaller index is the higher card and comes first on both sides of the diagonal: row 0,
    // column 1 gives "AKs" and row 1, column 0 gives "AKo".
    const QString cards = letter(qMin(row, column)) + letter(qMax(row, column));
    if (row == column)
        return cards;
    return (row < column ? tr("%1s") : tr("%1o")).arg(cards);
}

QString smallCardImage(const QString &cardText, bool fourColor)
{
    if (cardText.size() < 2)
        return QString();
    // Letter case is made uniform because resource names are case-sensitive: "aD" with four
    // colours gives Ad4.png.
    const QChar suit = cardText.at(1).toLower();
    QString name = cardText.at(0).toUpper() + suit;
    if (fourColor && (suit == QLatin1Char('d') || suit == QLatin1Char('c')))
        name += QLatin1Char('4');
    return QStringLiteral(":/images/cards/small/%1.png").arg(name);
}

QString speedName(int speed)
{
    switch (speed) {
    case 0: return tr("Turbo");
    case 1: return tr("Standard");
    default: return tr("Slow");
    }
}

} // namespace PokerUtils
