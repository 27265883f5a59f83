/*
 * Keeps one process-wide map from preference key to default text, built the first time it is asked
 * for. Lookups and key listings reach it through table() and hold its mutex while they work,
 * because a lookup can also add a row. Options::value hands the result of defaultOf to QSettings
 * as the fallback, and the Options constructor walks keys() to load its copy. The settings store
 * itself is neither read nor written here.
 */
#include "SettingDefaults.h"

#include <QMutex>
#include <QStringList>

namespace SettingDefaults {

namespace {

// The mutex sits beside the rows it guards; code that touches the rows takes it first.
struct Table
{
    QMutex mutex;
    // Defaults are text whatever their type, since the readers in Options convert them. The map
    // sorts by key, so the order written here doesn't matter, but the spelling does: a key that
    // differs by one letter is another key, with an empty default.
    QMap<QString, QString> rows{
        {QStringLiteral("WindowSize"), QStringLiteral("0")},
        {QStringLiteral("ExtraButtons"), QStringLiteral("3,5,8,10")},
        {QStringLiteral("ThreShold"), QStringLiteral("3")},
        {QStringLiteral("StakeRing"), QStringLiteral("0")},
        {QStringLiteral("StakeCustom"), QStringLiteral("0")},
        {QStringLiteral("PlayersRing"), QStringLiteral("1")},
        {QStringLiteral("PlayersFreezeout"), QStringLiteral("1")},
        {QStringLiteral("PlayersCustom"), QStringLiteral("1")},
        {QStringLiteral("AnteRing"), QStringLiteral("0")},
        {QStringLiteral("AnteFreezout"), QStringLiteral("0")},
        {QStringLiteral("AnteCustom"), QStringLiteral("0")},
        {QStringLiteral("StartingAmountFreezeout"), QStringLiteral("6")},
        {QStringLiteral("StartingAmountRing"), QStringLiteral("6")},
        {QStringLiteral("StartingAmountCustom"), QStringLiteral("6")},
        {QStringLiteral("CapSetting"), QStringLiteral("0")},
        {QStringLiteral("RealTimeEvalFreezeout"), QStringLiteral("0")},
        {QStringLiteral("RealTimeEvalRing"), QStringLiteral("0")},
        {QStringLiteral("RealTimeEvalCustom"), QStringLiteral("0")},
        {QStringLiteral("FreezoutSpeed"), QStringLiteral("1")},
        {QStringLiteral("RealTimeOnlyBlunderFreezeout"), QStringLiteral("0")},
        {QStringLiteral("RealTimeOnlyBlunderCash"), QStringLiteral("0")},
        {QStringLiteral("RealTimeOnlyBlunderCustom"), QStringLiteral("0")},
        {QStringLiteral("MyFixedPositionCustom"), QStringLiteral("0")},
        {QStringLiteral("OpenRaiseCustom"), QStringLiteral("0")},
        {QStringLiteral("BlunderThreshold"), QStringLiteral("2.0")},
        {QStringLiteral("AnimationEnabled"), QStringLiteral("1")},
        {QStringLiteral("AutoStartNextHand"), QStringLiteral("1")},
        {QStringLiteral("NoRakeCustom"), QStringLiteral("0")},
        {QStringLiteral("PlayersScenario"), QStringLiteral("2")},
        {QStringLiteral("StakeScenario"), QStringLiteral("0")},
        {QStringLiteral("AnteScenario"), QStringLiteral("0")},
        {QStringLiteral("LiveAdvice"), QStringLiteral("0")},
        {QStringLiteral("LiveAdviceLevel"), QStringLiteral("0")},
        {QStringLiteral("Language"), QStringLiteral("1")},
        {QStringLiteral("NoRakeCash"), QStringLiteral("0")},
        {QStringLiteral("UseDarkMode"), QStringLiteral("0")},
        {QStringLiteral("FourColorDeck"), QStringLiteral("0")},
        {QStringLiteral("ShowTipAutomatically"), QStringLiteral("1")},
        {QStringLiteral("RangeCardsCustom"), QStringLiteral("-1")},
        {QStringLiteral("SoundsEnabled"), QStringLiteral("1")},
        // Where the servers are and what the client trusts. An empty certificate means the
        // local server's own certificate.
        {QStringLiteral("EvalServerHost"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("EvalServerPort"), QStringLiteral("14430")},
        {QStringLiteral("BatchServerHost"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("BatchServerPort"), QStringLiteral("14431")},
        {QStringLiteral("ServerCertificate"), QString()},
        // Put in front of the password before it is digested; the servers expect this value.
        {QStringLiteral("PasswordDigestPrefix"), QStringLiteral("Rq7PmVuTdKbYw")},
    };
};

// Built on the first call, so it is ready even for callers that run during static initialisation.
// If several threads arrive at once, one constructs it and the others wait.
Table &table()
{
    static Table t;
    return t;
}

} // namespace

QString defaultOf(const QString &key)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    auto row = t.rows.find(key);
    // From here on keys() lists the new key too, and an Options built later loads it like the
    // rest.
    if (row == t.rows.end())
        row = t.rows.insert(key, QString());
    return row.value();
}

QStringList keys()
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    // The list is a snapshot and the lock is released on return. A caller can therefore call
    // defaultOf while looping over it, as the Options constructor does through value(), without
    // blocking on this mutex.
    return t.rows.keys();
}

} // namespace SettingDefaults
