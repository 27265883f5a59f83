// Preferences: defaults, per-owner caches, change announcements and currencies.
#include "Options.h"
#include "SettingDefaults.h"
#include "SingletonOptions.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Checks preferences end to end: what a fresh store reads as, what an owner's cache hides, when a
// change is announced, and how currency settings behave. Qt Test runs the slots in declaration
// order in one process, so they share the settings store in the temporary folder and the one
// SingletonOptions instance. The first-read test therefore has to come before any other test that
// makes an Options. The tests that write switches or extra buttons to the store put the defaults
// back, or off for the animation, while the currency test leaves its values behind and runs last.
class SettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstReadAnnouncesOnlyAStoredOff();
    void laterReadsAnnounceNothing();
    void cacheOnlyWriteStaysWithItsOwner();
    void storedWriteReachesEveryone();
    void extraButtons_data();
    void extraButtons();
    void numberReadings_data();
    void numberReadings();
    void switchTexts_data();
    void switchTexts();
    void unknownKeyReadsEmpty();
    void currencies();

private:
    // Lives as long as the test object, so the store survives from one test to the next and the
    // folder is removed at the end.
    QTemporaryDir m_store;
};

void SettingsTest::initTestCase()
{
    QVERIFY(m_store.isValid());
    QCoreApplication::setOrganizationName(QStringLiteral("PokerBrivelTest"));
    QCoreApplication::setApplicationName(QStringLiteral("PokerBrivel4"));
    // Paths apply only to QSettings objects made afterwards, so this comes before the first one.
    // Both formats are redirected, to keep the test out of the user's own preferences.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_store.path());
    // Stored before any Options exists, so that the very first read finds one switch off against
    // its default.
    QSettings().setValue(QStringLiteral("AnimationEnabled"), QStringLiteral("0"));
}

void SettingsTest::firstReadAnnouncesOnlyAStoredOff()
{
    SingletonOptions *singleton = SingletonOptions::instance();
    // The spies must be attached before the Options below is made, because constructing it is what
    // triggers the announcement.
    QSignalSpy dark(singleton, &SingletonOptions::useDarkModeChanged);
    QSignalSpy animation(singleton, &SingletonOptions::enableAnimationChanged);
    QSignalSpy extra(singleton, &SingletonOptions::extraButtonChanged);
    QSignalSpy deck(singleton, &SingletonOptions::fourColorDeckChanged);
    QSignalSpy sounds(singleton, &SingletonOptions::enableSoundsChanged);

    Options options;
    QCOMPARE(animation.count(), 1);
    QCOMPARE(animation.first().first().toBool(), false);
    // Counts can't be negative, so a sum of 0 shows that none of the four signals was sent.
    QCOMPARE(dark.count() + extra.count() + deck.count() + sounds.count(), 0);
    QVERIFY(!singleton->isDarkMode());
    QVERIFY(singleton->soundsEnabled());

    // Every other key reads as its default.
    QCOMPARE(options.value(QStringLiteral("ExtraButtons"), true), QStringLiteral("3,5,8,10"));
    QCOMPARE(options.value(QStringLiteral("BlunderThreshold"), true), QStringLiteral("2.0"));
    QCOMPARE(options.value(QStringLiteral("EvalServerPort"), true), QStringLiteral("14430"));
    QCOMPARE(options.value(QStringLiteral("PasswordDigestPrefix"), true), QStringLiteral("Rq7PmVuTdKbYw"));
    QCOMPARE(options.floatValue(QStringLiteral("BlunderThreshold")), 2.0f);
    // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the type and the braces.
    QCOMPARE(options.extraButtons(), (std::array<qint8, 4>{3, 5, 8, 10}));
    // Adding or removing a default means changing this number too.
    QCOMPARE(SettingDefaults::keys().size(), 46);
}

// The store still holds the animation's "0" here, yet neither new owner announces it: the first
// read of the process has already done so.
void SettingsTest::laterReadsAnnounceNothing()
{
    QSignalSpy animation(SingletonOptions::instance(), &SingletonOptions::enableAnimationChanged);
    Options options;
    Options another;
    QCOMPARE(animation.count(), 0);
}

void SettingsTest::cacheOnlyWriteStaysWithItsOwner()
{
    QSignalSpy sounds(SingletonOptions::instance(), &SingletonOptions::enableSoundsChanged);
    Options replay;
    // The last argument, true, keeps the value in this owner's cache: the store is not written and
    // no signal goes out.
    replay.setValue(QStringLiteral("SoundsEnabled"), QStringLiteral("0"), true);
    QCOMPARE(replay.value(QStringLiteral("SoundsEnabled"), true), QStringLiteral("0"));
    Options table;
    QCOMPARE(table.value(QStringLiteral("SoundsEnabled")), QStringLiteral("1"));
    QCOMPARE(sounds.count(), 0);
    // Reading from the store again replaces the owner's own value.
    QCOMPARE(replay.value(QStringLiteral("SoundsEnabled")), QStringLiteral("1"));
}

void SettingsTest::storedWriteReachesEveryone()
{
    QSignalSpy dark(SingletonOptions::instance(), &SingletonOptions::useDarkModeChanged);
    Options dialog;
    Options table;
    dialog.setValue(QStringLiteral("UseDarkMode"), QStringLiteral("1"));
    QCOMPARE(dark.count(), 1);
    QCOMPARE(dark.first().first().toBool(), true);
    QVERIFY(SingletonOptions::instance()->isDarkMode());
    // This owner was made before the write; reading without the cache flag still finds the new
    // value.
    QVERIFY(table.boolValue(QStringLiteral("UseDarkMode")));
    dialog.setValue(QStringLiteral("UseDarkMode"), QStringLiteral("1"));
    QCOMPARE(dark.count(), 1); // no change, no announcement
    dialog.setValue(QStringLiteral("UseDarkMode"), QStringLiteral("0"));
    QCOMPARE(dark.count(), 2);
}

void SettingsTest::extraButtons_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVector<int>>("buttons");
    // Unused places are filled with -1 from the left, so "5,8" gives -1, -1, 5, 8.
    QTest::newRow("two values go to the right") << "5,8" << QVector<int>{-1, -1, 5, 8};
    QTest::newRow("four values") << "2,4,6,10" << QVector<int>{2, 4, 6, 10};
    // Only the last four values count: the leading 2 is dropped.
    QTest::newRow("too many keep their end") << "2,3,4,5,6" << QVector<int>{3, 4, 5, 6};
}

void SettingsTest::extraButtons()
{
    QFETCH(QString, stored);
    QFETCH(QVector<int>, buttons);
    QSignalSpy changed(SingletonOptions::instance(), &SingletonOptions::extraButtonChanged);
    Options options;
    options.setValue(QStringLiteral("ExtraButtons"), stored);
    // Holds because each row differs from the default list, which is what the store contains when
    // a row starts.
    QCOMPARE(changed.count(), 1);
    const std::array<qint8, 4> read = options.extraButtons();
    QCOMPARE((QVector<int>{read[0], read[1], read[2], read[3]}), buttons);
    // Without this the next row would start from this row's buttons.
    options.setValue(QStringLiteral("ExtraButtons"), QStringLiteral("3,5,8,10"));
}

void SettingsTest::numberReadings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asBool");
    QTest::addColumn<int>("asInt");
    QTest::newRow("one") << "1" << true << 1;
    QTest::newRow("minus one (the full range)") << "-1" << true << 1;
    // Being on is not the same as being non-zero: 2 keeps its number but reads as off.
    QTest::newRow("two") << "2" << false << 2;
    QTest::newRow("damaged") << "x" << false << 0;
}

void SettingsTest::numberReadings()
{
    QFETCH(QString, text);
    Options options;
    options.setValue(QStringLiteral("RangeCardsCustom"), text, true);
    QTEST(options.boolValue(QStringLiteral("RangeCardsCustom"), true), "asBool");
    QTEST(options.intValue(QStringLiteral("RangeCardsCustom"), true), "asInt");
    // Has to stay last, since a read from the store replaces the cached text that the two checks
    // above need.
    QCOMPARE(options.value(QStringLiteral("RangeCardsCustom")), QStringLiteral("-1")); // the store's value
}

void SettingsTest::switchTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("on");
    QTest::newRow("one") << "1" << true;
    QTest::newRow("minus one") << "-1" << true;
    QTest::newRow("true, as Qt writes a boolean") << "true" << true;
    QTest::newRow("true, capitalised") << "True" << true;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("false, as Qt writes a boolean") << "false" << false;
    QTest::newRow("two") << "2" << false;
    QTest::newRow("damaged") << "x" << false;
    QTest::newRow("empty") << "" << false;
}

// Every reader of a switch takes the same texts as on: the owner's options and the announcements
// every window follows.
void SettingsTest::switchTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, on);
    const QStringList keys{"UseDarkMode", "FourColorDeck", "SoundsEnabled", "AnimationEnabled"};
    Options options;
    // Each switch first gets the opposite of the expected state, so the write under test is a real
    // change. For "true" the start is "0", for "x" it is "1".
    for (const QString &key : keys)
        options.setValue(key, on ? QStringLiteral("0") : QStringLiteral("1"));
    SingletonOptions *singleton = SingletonOptions::instance();
    // Attached only after the preparing writes, whose announcements would otherwise be counted.
    QSignalSpy dark(singleton, &SingletonOptions::useDarkModeChanged);
    QSignalSpy deck(singleton, &SingletonOptions::fourColorDeckChanged);
    QSignalSpy sounds(singleton, &SingletonOptions::enableSoundsChanged);
    QSignalSpy animation(singleton, &SingletonOptions::enableAnimationChanged);
    for (const QString &key : keys)
        options.setValue(key, text);

    for (QSignalSpy *announced : {&dark, &deck, &sounds, &animation}) {
        QCOMPARE(announced->count(), 1);
        QCOMPARE(announced->first().first().toBool(), on);
    }
    QCOMPARE(singleton->isDarkMode(), on);
    QCOMPARE(singleton->isFourColorDeck(), on);
    QCOMPARE(singleton->soundsEnabled(), on);
    Options reader;
    for (const QString &key : keys)
        QCOMPARE(reader.boolValue(key), on);

    // Sounds are on by default, so they are put back separately below.
    for (const char *key : {"UseDarkMode", "FourColorDeck", "AnimationEnabled"})
        options.setValue(QLatin1String(key), QStringLiteral("0"));
    options.setValue(QStringLiteral("SoundsEnabled"), QStringLiteral("1"));
}

void SettingsTest::unknownKeyReadsEmpty()
{
    Options options;
    QVERIFY(options.value(QStringLiteral("NoSuchKey")).isEmpty());
    // A key not read before, so the cached path meets an unknown name of its own.
    QVERIFY(options.value(QStringLiteral("AnotherKey"), true).isEmpty());
    QCOMPARE(options.intValue(QStringLiteral("NoSuchKey")), 0);
}

void SettingsTest::currencies()
{
    SingletonOptions *singleton = SingletonOptions::instance();
    QCOMPARE(singleton->mainCurrencyId(), 1);
    QCOMPARE(singleton->currencyIdByCode(QStringLiteral("GBP")), 3);
    // An unknown code falls back to the main currency, and an unknown id below to a ratio of 1.
    QCOMPARE(singleton->currencyIdByCode(QStringLiteral("XYZ")), singleton->mainCurrencyId());
    QCOMPARE(singleton->currencyRatio(6), 74.17);
    QCOMPARE(singleton->currencyRatio(99), 1.0);
    QCOMPARE(singleton->currencies().size(), 7);

    // A ratio of 0 is turned down and leaves no entry in the store.
    singleton->setCurrencyRatio(QStringLiteral("EUR"), 0);
    QVERIFY(!QSettings().contains(QStringLiteral("EURRatio")));
    singleton->setCurrencyRatio(QStringLiteral("EUR"), 0.9);
    QCOMPARE(QSettings().value(QStringLiteral("EURRatio")).toString(), QStringLiteral("0.9"));
    // Unlike the main currency below, a new ratio takes effect at once.
    QCOMPARE(singleton->currencyRatio(2), 0.9);

    singleton->setMainCurrency(2);
    QCOMPARE(QSettings().value(QStringLiteral("MainCurrency")).toString(), QStringLiteral("2"));
    QCOMPARE(singleton->mainCurrencyId(), 1); // from the next start on
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
