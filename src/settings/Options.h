#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <array>

// Access to the user's preferences. Each owner (a table, a session, a dialog) has its own
// Options, which keeps a private copy of every value: a cache-only write changes a preference
// for that owner alone, without touching the settings store or anyone else.
class Options : public QObject
{
    Q_OBJECT

public:
    explicit Options(QObject *parent = nullptr);

    // From the store (refreshing this object's copy), or with fromCache from the copy alone.
    QString value(const QString &key, bool fromCache = false);
    // Whether the preference is switched on, as isOn reads its text.
    bool boolValue(const QString &key, bool fromCache = false);
    // The absolute value of the whole number; 0 when the text is not one.
    int intValue(const QString &key, bool fromCache = false);
    float floatValue(const QString &key, bool fromCache = false);
    // The four extra bet-size buttons; values are placed from the right, -1 where none is set.
    std::array<qint8, 4> extraButtons();

    void setValue(const QString &key, const QString &value, bool cacheOnly = false);

    // How every reader takes a switch's text: on for 1 or -1 as a whole number, and for "true"
    // in any case (what Qt writes for a boolean, and what a person editing the file may type);
    // off for anything else, "false" and "0" among it.
    static bool isOn(const QString &text);

signals:
    // A preference was set, in the store or in this copy: for owners that follow it as it changes.
    void valueSet(const QString &key);

private:
    QMap<QString, QString> m_cache;
};
