/*
 * Looks preferences up by text key and turns the text into switches, numbers or button sizes.
 * Building an object reads each known key once, which fills its copy and shows the stored values
 * to SingletonOptions. Later reads go to the store unless the caller asks for the copy.
 */
#include "Options.h"

#include "SettingDefaults.h"
#include "SingletonOptions.h"

#include <QSettings>

#include <cstdlib>

Options::Options(QObject *parent)
    : QObject(parent)
{
    for (const QString &key : SettingDefaults::keys())
        value(key);
}

QString Options::value(const QString &key, bool fromCache)
{
    if (fromCache) {
        auto cached = m_cache.find(key);
        if (cached == m_cache.end())
            cached = m_cache.insert(key, QString());
        return cached.value();
    }
    const QString text = QSettings().value(key, SettingDefaults::defaultOf(key)).toString();
    // A read from the store overwrites the copy, so it also ends the effect of an earlier
    // cache-only write to this key.
    m_cache.insert(key, text);
    SingletonOptions::instance()->observe(key, text);
    return text;
}

bool Options::boolValue(const QString &key, bool fromCache)
{
    return isOn(value(key, fromCache));
}

bool Options::isOn(const QString &text)
{
    return std::abs(text.toInt()) == 1 || text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

int Options::intValue(const QString &key, bool fromCache)
{
    // The sign is dropped, so the default "-1" of RangeCardsCustom reads as 1; "2.0" is no whole
    // number and gives 0.
    return std::abs(value(key, fromCache).toInt());
}

float Options::floatValue(const QString &key, bool fromCache)
{
    return value(key, fromCache).toFloat();
}

std::array<qint8, 4> Options::extraButtons()
{
    // "5,8" ends as {-1, -1, 5, 8}, and "1,2,3,4,5" as {2, 3, 4, 5}.
    std::array<qint8, 4> buttons{-1, -1, -1, -1};
    const QStringList values = value(QStringLiteral("ExtraButtons")).split(QLatin1Char(','));
    // The last value goes into the fourth place; a damaged list longer than four keeps its end.
    for (int i = 0; i < 4 && i < values.size(); ++i)
        buttons[3 - i] = static_cast<qint8>(values.at(values.size() - 1 - i).trimmed().toInt());
    return buttons;
}

void Options::setValue(const QString &key, const QString &value, bool cacheOnly)
{
    m_cache.insert(key, value);
    if (!cacheOnly) {
        QSettings().setValue(key, value);
        SingletonOptions::instance()->observe(key, value);
    }
    emit valueSet(key);
}
