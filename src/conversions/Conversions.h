#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

// Amounts are signed 64-bit counts of thousandths of a currency unit (1000 = one unit).
// Every conversion between amounts, numbers and texts goes through here, so that rounding
// and formatting are the same everywhere. Texts always use the English/United States
// number format, whatever the user's locale.
namespace Conversions {

using Amount = qint64;

// The currency code of a tournament's chips, which have no symbol.
constexpr int TournamentChips = 7;

Amount amountFromFloat(float units);
Amount amountFromDouble(double units);
// Unparsable text gives 0.
Amount amountFromText(const QString &text);
double amountToDouble(Amount amount);

// Two decimals with trailing zeros (and a trailing point) removed: 1500 -> "1.5".
QString amountText(Amount amount, bool noGrouping = false);
// amountText with group separators inside the currency's template: 2500, code 2 -> "€2.5";
// a negative amount has its sign before the symbol: -19000, code 1 -> "-$19".
QString moneyText(Amount amount, int currencyCode);
QString currencySymbol(int currencyCode);

// Fixed format without group separators.
QString decimalText(double value, int decimals, bool keepZeros = false);
// 0.25 -> "25%".
QString percentText(double fraction);
QString integerText(qint64 value);
QLocale numberLocale(bool noGrouping = false);

} // namespace Conversions
