/*
 * Holds state shared by the whole process: a currency table with ratios, and the last seen values
 * of a few display and sound preferences. Options passes the texts it reads from or writes to the
 * store to observe(), which compares them with what it saw before and signals a change. Cache-only
 * writes skip observe(), so they raise no signal here.
 */
#include "SingletonOptions.h"

#include "Options.h"

#include <QSettings>

SingletonOptions *SingletonOptions::instance()
{
    static SingletonOptions *const options = new SingletonOptions; // lives until the process ends
    return options;
}

SingletonOptions::SingletonOptions()
{
    QSettings settings;
    m_mainCurrencyId = settings.value(QStringLiteral("MainCurrency"), QStringLiteral("1")).toInt();
    const QVector<Currency> table = {
        {1, QStringLiteral("USD"), QStringLiteral("United States dollar"), QStringLiteral("$"), 1.0},
        {2, QStringLiteral("EUR"), QStringLiteral("Euro"), QStringLiteral("€"), 0.85},
        {3, QStringLiteral("GBP"), QStringLiteral("British pound"), QStringLiteral("£"), 0.72},
        {4, QStringLiteral("SEK"), QStringLiteral("Swedish krona"), QStringLiteral("kr"), 8.67},
        {5, QStringLiteral("CAD"), QStringLiteral("Canadian dollar"), QStringLiteral("CAD"), 1.26},
        {6, QStringLiteral("INR"), QStringLiteral("Indian Rupee"), QStringLiteral("Rs."), 74.17},
        {7, QStringLiteral("TC"), QStringLiteral("Tournament chips"), QString(), 1.0},
    };
    for (Currency currency : table) {
        // A stored ratio replaces the built-in one, for example EURRatio over 0.85.
        // setCurrencyRatio builds the same key, so the two must change together.
        currency.ratio = settings.value(currency.code + QStringLiteral("Ratio"), currency.ratio).toDouble();
        m_currencies.append(currency);
    }
}

// The caller gets a copy, which later ratio changes don't reach.
QVector<Currency> SingletonOptions::currencies() const
{
    QMutexLocker lock(&m_currencyMutex);
    return m_currencies;
}

int SingletonOptions::currencyIdByCode(const QString &code) const
{
    QMutexLocker lock(&m_currencyMutex);
    for (const Currency &currency : m_currencies) {
        if (currency.code == code)
            return currency.id;
    }
    // An unknown code counts as the main currency, so callers can't tell the two cases apart.
    return m_mainCurrencyId;
}

double SingletonOptions::currencyRatio(int id) const
{
    QMutexLocker lock(&m_currencyMutex);
    for (const Currency &currency : m_currencies) {
        if (currency.id == id)
            return currency.ratio;
    }
    return 1.0;
}

void SingletonOptions::setCurrencyRatio(const QString &code, double ratio)
{
    // Zero and negative ratios are ignored before the store or the table is touched; a code
    // missing from the table changes nothing either.
    if (ratio <= 0)
        return;
    QMutexLocker lock(&m_currencyMutex);
    for (Currency &currency : m_currencies) {
        if (currency.code == code) {
            QSettings().setValue(code + QStringLiteral("Ratio"), QStringLiteral("%1").arg(ratio, 0, 'g'));
            currency.ratio = ratio;
            return;
        }
    }
}

void SingletonOptions::setMainCurrency(int id)
{
    QSettings().setValue(QStringLiteral("MainCurrency"), QString::number(id));
}

void SingletonOptions::observe(const QString &key, const QString &text)
{
    // Dark mode, the deck and the extra buttons are taken silently the first time they are
    // seen; animations and sounds start on, so a stored "off" is announced the first time.
    if (key == QLatin1String("UseDarkMode") || key == QLatin1String("FourColorDeck")) {
        const bool dark = key == QLatin1String("UseDarkMode");
        int &seen = dark ? m_darkMode : m_fourColorDeck;
        // Reduced to 0 or 1 so that it can't be mistaken for -1, which marks a preference not seen
        // yet.
        const int n = Options::isOn(text) ? 1 : 0;
        if (seen == -1) {
            seen = n;
        } else if (n != seen) {
            // Stored before the signal goes out, so a directly connected slot that reads the
            // preference again finds no change and doesn't set off a second signal.
            seen = n;
            if (dark)
                emit useDarkModeChanged(n == 1);
            else
                emit fourColorDeckChanged(n == 1);
        }
    } else if (key == QLatin1String("AnimationEnabled") || key == QLatin1String("SoundsEnabled")) {
        const bool animation = key == QLatin1String("AnimationEnabled");
        bool &seen = animation ? m_animation : m_sounds;
        const bool on = Options::isOn(text);
        // The meaning is compared, not the text: going from "1" to "true" signals nothing.
        if (on != seen) {
            seen = on;
            if (animation)
                emit enableAnimationChanged(on);
            else
                emit enableSoundsChanged(on);
        }
    } else if (key == QLatin1String("ExtraButtons")) {
        // Here the raw text counts, so "3,5" becoming "3, 5" is announced although the buttons
        // stay the same. An empty remembered text is treated as not seen yet.
        if (m_extraButtons.isEmpty()) {
            m_extraButtons = text;
        } else if (text != m_extraButtons) {
            m_extraButtons = text;
            emit extraButtonChanged();
        }
    }
}
