// Amounts to and from numbers and texts.
#include "Conversions.h"

#include <QtTest>

using namespace Conversions;

// Pins the exact results of turning floats and texts into amounts, and amounts into texts. An
// amount is a whole number of thousandths, so 2500 is 2.5 units; floats are rounded to hundredths,
// which leaves a multiple of 10. The _data methods fill tables for the tests they are named after,
// while the last two slots need none. The one thing changed outside a slot is the default locale,
// which textsIgnoreTheUserLocale puts back.
class ConversionsTest : public QObject
{
    Q_OBJECT

private slots:
    void fromFloat_data();
    void fromFloat();
    void fromText_data();
    void fromText();
    void amountTexts_data();
    void amountTexts();
    void moneyTexts_data();
    void moneyTexts();
    void otherNumberTexts();
    void textsIgnoreTheUserLocale();
};

void ConversionsTest::fromFloat_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<qint64>("amount");
    QTest::newRow("quarter") << 0.25f << qint64(250);
    QTest::newRow("rounded to hundredths") << 1.999f << qint64(2000);
    // 0.125 is exact in binary: 12.5 hundredths go up to 13, which is 130 thousandths.
    QTest::newRow("half a cent rounds up") << 0.125f << qint64(130);
    // The nearest float to 0.145 lies slightly below it, as does the one for 2.675. Rounding the
    // raw binary value would give 140 and 2670, so the short decimal form has to decide.
    QTest::newRow("half a cent as the wire reads it") << 0.145f << qint64(150);
    QTest::newRow("half a cent above one") << 2.675f << qint64(2680);
    QTest::newRow("no move") << -1.0f << qint64(-1000);
    // Halves go towards positive infinity, not away from zero: -12.5 hundredths become -12, hence
    // -120.
    QTest::newRow("negative rounds half up") << -0.125f << qint64(-120);
    QTest::newRow("negative below half") << -2.344f << qint64(-2340);
    QTest::newRow("zero") << 0.0f << qint64(0);
    // Converting NaN or infinity to an integer is undefined in C++, so both have to be caught
    // before the cast.
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << qint64(0);
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << qint64(0);
}

void ConversionsTest::fromFloat()
{
    QFETCH(float, value);
    QTEST(amountFromFloat(value), "amount");
}

void ConversionsTest::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("amount");
    QTest::newRow("whole") << "12" << qint64(12000);
    QTest::newRow("tenth") << "0.1" << qint64(100);
    QTest::newRow("grouped") << "1,234.5" << qint64(1234500);
    QTest::newRow("spaces") << " 2.5 " << qint64(2500);
    QTest::newRow("not a number") << "abc" << qint64(0);
    // One unreadable character voids the whole text; neither 2 nor 25 is salvaged from it.
    QTest::newRow("comma as decimal point") << "2,5x" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    // The cap of 9e15 thousandths fits qint64 and stays below 2^53, so a double still holds it
    // exactly.
    QTest::newRow("absurdly large stays finite") << "1e300" << qint64(9000000000000000);
}

void ConversionsTest::fromText()
{
    QFETCH(QString, text);
    QTEST(amountFromText(text), "amount");
}

void ConversionsTest::amountTexts_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<bool>("noGrouping");
    QTest::addColumn<QString>("text");
    QTest::newRow("half") << qint64(1500) << false << "1.5";
    QTest::newRow("whole") << qint64(2000) << false << "2";
    QTest::newRow("cents") << qint64(12340) << false << "12.34";
    QTest::newRow("one cent") << qint64(10) << false << "0.01";
    QTest::newRow("zero") << qint64(0) << false << "0";
    QTest::newRow("hundred") << qint64(100000) << false << "100";
    QTest::newRow("grouped") << qint64(1234567890) << false << "1,234,567.89";
    QTest::newRow("not grouped") << qint64(1234567890) << true << "1234567.89";
    // Trailing zeros may be trimmed only after the decimal point, or 1,000 would shrink to 1.
    QTest::newRow("thousand keeps its zeros") << qint64(1000000) << false << "1,000";
    QTest::newRow("negative") << qint64(-1500) << false << "-1.5";
}

void ConversionsTest::amountTexts()
{
    QFETCH(qint64, amount);
    QFETCH(bool, noGrouping);
    QTEST(amountText(amount, noGrouping), "text");
}

void ConversionsTest::moneyTexts_data()
{
    QTest::addColumn<int>("currency");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("loss"); // of 19 units: the sign comes before the symbol
    QTest::newRow("dollar") << 1 << "$2.5"
                            << "$"
                            << "-$19";
    QTest::newRow("euro") << 2 << "€2.5"
                          << "€"
                          << "-€19";
    QTest::newRow("pound") << 3 << "£2.5"
                           << "£"
                           << "-£19";
    QTest::newRow("krona") << 4 << "kr2.5"
                           << "kr"
                           << "-kr19";
    QTest::newRow("canadian") << 5 << "CAD2.5"
                              << "CAD"
                              << "-CAD19";
    QTest::newRow("rupee") << 6 << "Rs.2.5"
                           << "Rs."
                           << "-Rs.19";
    QTest::newRow("no symbol") << 7 << "2.5"
                               << ""
                               << "-19";
    // Code 7 is a currency without a symbol, whereas 0 and 9 fall back to the dollar.
    QTest::newRow("code 0 is a dollar") << 0 << "$2.5"
                                        << "$"
                                        << "-$19";
    QTest::newRow("code 9 is a dollar") << 9 << "$2.5"
                                        << "$"
                                        << "-$19";
}

void ConversionsTest::moneyTexts()
{
    QFETCH(int, currency);
    QTEST(moneyText(2500, currency), "text");
    QTEST(currencySymbol(currency), "symbol");
    QTEST(moneyText(-19000, currency), "loss");
}

void ConversionsTest::otherNumberTexts()
{
    QCOMPARE(percentText(0.25), QStringLiteral("25%"));
    // 0.005 is half a percent, and the half rounds up.
    QCOMPARE(percentText(0.005), QStringLiteral("1%"));
    QCOMPARE(integerText(1234567), QStringLiteral("1,234,567"));
    // The last argument keeps trailing zeros; without it 2.50 becomes 2.5, and 3.0 loses its point
    // too.
    QCOMPARE(decimalText(2.5, 2, true), QStringLiteral("2.50"));
    QCOMPARE(decimalText(2.5, 2, false), QStringLiteral("2.5"));
    QCOMPARE(decimalText(3.0, 1, false), QStringLiteral("3"));
    QCOMPARE(amountToDouble(2500), 2.5);
    QCOMPARE(moneyText(1234567000, 1), QStringLiteral("$1,234,567"));
    QCOMPARE(moneyText(-1234567500, 2), QStringLiteral("-€1,234,567.5"));
    // The sign has to follow the rounded value, or this would read "-$0".
    QCOMPARE(moneyText(-4, 1), QStringLiteral("$0")); // rounds to nothing lost
}

void ConversionsTest::textsIgnoreTheUserLocale()
{
    // This copies the current default, so it has to be taken before setDefault.
    const QLocale saved;
    // German swaps the two separators: formatting by the default locale would give "1.234,5"
    // below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(amountText(1234500), QStringLiteral("1,234.5"));
    QCOMPARE(amountFromText(QStringLiteral("2.5")), qint64(2500));
    QLocale::setDefault(saved);
}

QTEST_GUILESS_MAIN(ConversionsTest)
#include "tst_conversions.moc"
