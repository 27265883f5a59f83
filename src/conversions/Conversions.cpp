#include "Conversions.h"

#include <cmath>
#include <limits>

namespace Conversions {

namespace {

// Amounts beyond this would overflow when multiplied up; no real stake comes near it.
constexpr double MaxUnits = 9.0e12;

QString currencyTemplate(int currencyCode)
{
    switch (currencyCode) {
    case 2: return QStringLiteral("€%1");
    case 3: return QStringLiteral("£%1");
    case 4: return QStringLiteral("kr%1");
    case 5: return QStringLiteral("CAD%1");
    case 6: return QStringLiteral("Rs.%1");
    case TournamentChips: return QStringLiteral("%1");
    default: return QStringLiteral("$%1");
    }
}

// "1.50" -> "1.5", "2.00" -> "2": drop trailing zeros after the point, then a bare point.
QString trimDecimals(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    int end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char('0'))
        --end;
    if (end > 0 && text.at(end - 1) == QLatin1Char('.'))
        --end;
    text.truncate(end);
    return text;
}

// Rounds half up to whole hundredths: amounts from numbers are always multiples of 10.
Amount amountFromHundredths(double hundredths)
{
    if (!std::isfinite(hundredths))
        return 0;
    hundredths = qBound(-MaxUnits * 100, hundredths, MaxUnits * 100);
    qint64 cents;
    if (hundredths >= 0) {
        cents = static_cast<qint64>(hundredths + 0.5);
    } else {
        cents = static_cast<qint64>(hundredths - 1);
        cents += static_cast<qint64>(hundredths - cents + 0.5);
    }
    return cents * 10;
}

} // namespace

Amount amountFromDouble(double units)
{
    return amountFromHundredths(units * 100.0);
}

// A float from the wire is scaled in float arithmetic, so that a value such as 0.145f, which
// stands for 14.5 hundredths, rounds as its decimal reading does.
Amount amountFromFloat(float units)
{
    return amountFromHundredths(static_cast<double>(units * 100.0f));
}

Amount amountFromText(const QString &text)
{
    bool ok = false;
    const double value = numberLocale().toDouble(text.trimmed(), &ok);
    return ok ? amountFromDouble(value) : 0;
}

double amountToDouble(Amount amount)
{
    return static_cast<double>(amount) / 1000.0;
}

QString amountText(Amount amount, bool noGrouping)
{
    return trimDecimals(numberLocale(noGrouping).toString(amountToDouble(amount), 'f', 2));
}

QString moneyText(Amount amount, int currencyCode)
{
    const QString digits = amountText(qAbs(amount));
    const QString text = currencyTemplate(currencyCode).arg(digits);
    // A loss too small to show reads as nothing lost, not as "-$0".
    return amount < 0 && digits != QLatin1String("0") ? QLatin1Char('-') + text : text;
}

QString currencySymbol(int currencyCode)
{
    return currencyTemplate(currencyCode).arg(QString());
}

QString decimalText(double value, int decimals, bool keepZeros)
{
    const QString text = numberLocale(true).toString(value, 'f', decimals);
    return keepZeros ? text : trimDecimals(text);
}

QString percentText(double fraction)
{
    return QStringLiteral("%1%").arg(numberLocale(true).toString(fraction * 100.0, 'f', 0));
}

QString integerText(qint64 value)
{
    return numberLocale().toString(value);
}

QLocale numberLocale(bool noGrouping)
{
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    if (noGrouping)
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace Conversions
