// Stake and ante tables, grid labels, card picture names and the debug log.
#include "DebugLog.h"
#include "PokerUtils.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

using namespace PokerUtils;

// Checks the lookup functions of PokerUtils against fixed values, then the debug log by writing to
// files in temporary folders and reading them back. The lookups are plain calls without shared
// state. The log is global to the program: a test opens it on its own path, writes through
// debugLog() or Qt's message functions, and closes it before it reads the file or ends, so that
// the next test can open another.
class PokerUtilsTest : public QObject
{
    Q_OBJECT

private slots:
    void stakesAndAntes();
    void outOfRangeStakeReadsAsTheFirst();
    void gridLabels_data();
    void gridLabels();
    void smallCardImages_data();
    void smallCardImages();
    void speedNames();
    void logFileTakesLinesAndQtMessages();
    void logFileIsRotated();
    void lostLogFolderDoesNotStopTheProgram();
    void secretsAreHiddenInTheLog_data();
    void secretsAreHiddenInTheLog();
};

void PokerUtilsTest::stakesAndAntes()
{
    // Amounts are in thousandths of the currency unit: 500 here is the $0.5 in the text of the
    // same stake below. The texts take a currency number, 1 for dollars and 2 for euros.
    QCOMPARE(stakeAt(2).smallBlind, qint64(500));
    QCOMPARE(stakeAt(12).bigBlind, qint64(200000));
    const QStringList stakes = stakeTexts(1);
    QCOMPARE(stakes.size(), 13);
    QCOMPARE(stakes.at(2), QStringLiteral("$0.5/$1"));
    QCOMPARE(stakeTexts(2).at(12), QStringLiteral("€100/€200"));
    // Entry 0 means no ante, so the amounts start at entry 1 and entry 2 is 1250, shown as $1.25.
    // Index 4 is past the four entries and reads as 0.
    QCOMPARE(anteTexts(5, 1), (QStringList{"no ante", "$0.6", "$1.25", "$2.5"}));
    QCOMPARE(anteAt(5, 0), qint64(0));
    QCOMPARE(anteAt(5, 2), qint64(1250));
    QCOMPARE(anteAt(5, 4), qint64(0));
    QCOMPARE(buyInTexts().first(), QStringLiteral("10 BB"));
    QCOMPARE(buyInTexts().last(), QStringLiteral("200 BB"));
}

void PokerUtilsTest::outOfRangeStakeReadsAsTheFirst()
{
    // Has to be set before the call that logs. It also makes the message a requirement, as Qt Test
    // fails a test whose expected message never comes.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("stake index 40 is outside the table"));
    QCOMPARE(stakeAt(40).bigBlind, qint64(200));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("stake index -1 is outside the table"));
    QCOMPARE(anteAt(-1, 1), qint64(20));
}

// Rows and columns run from ace at 0 down to two at 12. Right of the diagonal is suited, left of
// it offsuit, and the higher card is named first: row 4, column 5 is T9s, while row 12, column 7
// is 72o.
void PokerUtilsTest::gridLabels_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("label");
    QTest::newRow("aces") << 0 << 0 << "AA";
    QTest::newRow("suited") << 0 << 1 << "AKs";
    QTest::newRow("offsuit") << 1 << 0 << "AKo";
    QTest::newRow("twos") << 12 << 12 << "22";
    QTest::newRow("ten-nine suited") << 4 << 5 << "T9s";
    QTest::newRow("seven-two offsuit") << 12 << 7 << "72o";
    QTest::newRow("outside") << 13 << 0 << "";
}

void PokerUtilsTest::gridLabels()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QTEST(gridLabel(row, column), "label");
}

// The rank is turned to upper case and the suit to lower case, so "td" and "AC" both find their
// file. Four colours add a 4 for diamonds and clubs, but hearts keep their one picture.
void PokerUtilsTest::smallCardImages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fourColor");
    QTest::addColumn<QString>("image");
    QTest::newRow("four-colour diamond") << "td" << true << ":/images/cards/small/Td4.png";
    QTest::newRow("heart has one picture") << "Th" << true << ":/images/cards/small/Th.png";
    QTest::newRow("two colours") << "AC" << false << ":/images/cards/small/Ac.png";
    QTest::newRow("four-colour club") << "2c" << true << ":/images/cards/small/2c4.png";
    QTest::newRow("not a card") << "A" << false << "";
}

void PokerUtilsTest::smallCardImages()
{
    QFETCH(QString, text);
    QFETCH(bool, fourColor);
    QTEST(smallCardImage(text, fourColor), "image");
}

void PokerUtilsTest::speedNames()
{
    QCOMPARE(speedName(0), QStringLiteral("Turbo"));
    QCOMPARE(speedName(1), QStringLiteral("Standard"));
    // A number well past the first two still gets a name, not an empty text.
    QCOMPARE(speedName(7), QStringLiteral("Slow"));
}

void PokerUtilsTest::logFileTakesLinesAndQtMessages()
{
    QTemporaryDir folder;
    // The logs folder does not exist yet, so open() has to create it.
    const QString path = folder.path() + QStringLiteral("/logs/pokerbrivel.log");
    QVERIFY(DebugLog::open(path));
    QCOMPARE(DebugLog::filePath(), path);
    debugLog(QStringLiteral("a line of our own"));
    qCDebug(QLoggingCategory("brivel.engine")) << "deck empty";
    qWarning("a warning");
    DebugLog::close();
    QVERIFY(DebugLog::filePath().isEmpty());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Three lines, one for each writer. The first is matched whole, with its time down to the
    // milliseconds; the others by their ends, where a category name or "warning" stands before the
    // text.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} a line of our own$")
                .match(lines[0])
                .hasMatch());
    QVERIFY(lines[1].endsWith(QStringLiteral("brivel.engine: deck empty")));
    QVERIFY(lines[2].endsWith(QStringLiteral("warning: a warning")));
}

void PokerUtilsTest::logFileIsRotated()
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/pokerbrivel.log");
    // A limit of 1000 bytes and two earlier files. The 200 lines of about 50 bytes each make some
    // 10000 bytes, enough to rotate many times and to show a third file if one were kept.
    QVERIFY(DebugLog::open(path, 1000, 2));
    for (int i = 0; i < 200; ++i)
        debugLog(QStringLiteral("line %1 of a long session").arg(i));
    DebugLog::close();
    // The margin of 100 leaves room for a last line, about 50 bytes long, that crosses the limit.
    QVERIFY(QFileInfo(path).size() <= 1100);
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".1")));
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".2")));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".3"))); // only two earlier files are kept
    QFile last(path);
    QVERIFY(last.open(QIODevice::ReadOnly));
    QVERIFY(last.readAll().contains("line 199 of a long session"));
}

// The one line of 200 characters already exceeds the limit of 100, so rotation is involved as well
// as the missing folder. Nothing is compared afterwards: the test passes if the calls return.
void PokerUtilsTest::lostLogFolderDoesNotStopTheProgram()
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/logs/pokerbrivel.log");
    QVERIFY(DebugLog::open(path, 100, 2));
    debugLog(QString(200, QLatin1Char('x')));
    QVERIFY(QDir(folder.path() + QStringLiteral("/logs")).removeRecursively());
    debugLog(QStringLiteral("after the folder went away")); // must come back, on stderr
    qWarning("and a warning");
    DebugLog::close();
}

void PokerUtilsTest::secretsAreHiddenInTheLog_data()
{
    // Which way the text goes into the log: 0 is debugLog(), 1 qWarning() and 2 a debug message
    // with a category.
    QTest::addColumn<int>("writer");
    QTest::newRow("a line of our own") << 0;
    QTest::newRow("a Qt warning") << 1;
    QTest::newRow("a categorised debug message") << 2;
}

void PokerUtilsTest::secretsAreHiddenInTheLog()
{
    QFETCH(int, writer);
    const QString token = QStringLiteral("9d2b7c4e1a6f8e3d5c0b2a4f6e8d1c3b");
    const QString digest = QStringLiteral("e10adc3949ba59abbe56e057f20f883e");
    DebugLog::hideSecret(token);
    DebugLog::hideSecret(digest);
    DebugLog::hideSecret(QString()); // no secret: the lines stay as they are
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/pokerbrivel.log");
    QVERIFY(DebugLog::open(path));
    // The token appears twice and the digest once, so replacing just the first match would fail.
    // Below, the Qt messages use noquote(), since added quotation marks would break the comparison
    // of the line's end.
    const QString text = QStringLiteral("page?t=%1&d=%2, again %1").arg(token, digest);
    if (writer == 0)
        debugLog(text);
    else if (writer == 1)
        qWarning().noquote() << text;
    else
        qCDebug(QLoggingCategory("brivel.socket")).noquote() << text;
    DebugLog::close();

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString hidden = DebugLog::HiddenText;
    QVERIFY(
        QString::fromUtf8(file.readAll()).trimmed().endsWith(QStringLiteral("page?t=%1&d=%1, again %1").arg(hidden)));
}

// Nothing here needs a window, so the test runs with a QCoreApplication and no display.
QTEST_GUILESS_MAIN(PokerUtilsTest)
#include "tst_poker_utils.moc"
