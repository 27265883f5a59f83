// The program's start: one copy only (also after a crash), the update tool's three answers and
// its absence, and the translation chosen by the Language setting.
#include "ClientFixture.h"
#include "ClientStartup.h"
#include "DebugLog.h"
#include "SingleInstance.h"
#include "UpdateCheck.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

// Runs the program's start-up parts against a temporary home folder, a test log and message boxes
// recorded instead of answered by a person. The home folder is set once, while the recorder and
// log are reset before every test and every data row, so a check sees only what its own run
// produced. Update checks run a real shell script written into that folder, which notes its
// arguments in a file that is read back afterwards. The single-copy tests work with keys built
// from the process id and let object lifetime, or a crashing helper process, end the earlier copy.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void oneCopyPerUser();
    void crashedCopyDoesNotBlock();
    void secondCopyStopsBeforeAnyWindowOrConnection();
    void updateTool_data();
    void updateTool();
    void translationForLanguage_data();
    void translationForLanguage();

private:
    QString readFile(const QString &name) const;
    // A fake update tool: a shell script with this body; it notes how it was called.
    QString writeTool(const QString &body);

    QTemporaryDir m_home;
    MessageRecorder m_person;
};

void StartupTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useHomeFolder(m_home.path());
}

void StartupTest::init()
{
    m_person.clear();
    // The start-up opens the program's own log; each test reads a fresh one of its own.
    QFile::remove(m_home.filePath(QStringLiteral("test.log")));
    QVERIFY(DebugLog::open(m_home.filePath(QStringLiteral("test.log"))));
}

// A file that cannot be opened reads as empty text, so a tool that was never called gives an empty
// list of calls rather than an error.
QString StartupTest::readFile(const QString &name) const
{
    QFile file(m_home.filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString StartupTest::writeTool(const QString &body)
{
    const QString path = m_home.filePath(QStringLiteral("maintenancetool"));
    QFile tool(path);
    if (!tool.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    // Appending keeps both calls when the tool runs twice, one line per call with its arguments
    // joined by spaces. The note comes before the body, so a body that exits or kills the shell
    // has already left its line. Both texts go in through one arg() call, so a %1 inside the body
    // would stay as it is.
    tool.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> \"%1\"\n%2\n")
                   .arg(m_home.filePath(QStringLiteral("calls")), body)
                   .toUtf8());
    // A newly written file is not executable, and the start would fail without this. The QFile
    // closes on return, so the script is complete before anyone runs it.
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::remove(m_home.filePath(QStringLiteral("calls")));
    return path;
}

void StartupTest::oneCopyPerUser()
{
    // The process id keeps two test runs at the same time from blocking each other.
    const QString key = QStringLiteral("brivel-test-%1").arg(QCoreApplication::applicationPid());
    {
        // The inner block matters: its end destroys the holders, which is what frees the key for
        // the next copy.
        SingleInstance first(key);
        QVERIFY(first.acquire());
        SingleInstance second(key);
        QVERIFY(!second.acquire());
        SingleInstance otherUser(key + QStringLiteral("-other"));
        QVERIFY(otherUser.acquire());
    }
    // The first copy has ended: the next one may run.
    SingleInstance next(key);
    QVERIFY(next.acquire());
}

void StartupTest::crashedCopyDoesNotBlock()
{
    const QString key = QStringLiteral("brivel-test-crash-%1").arg(QCoreApplication::applicationPid());
    QProcess crashing;
    crashing.start(QStringLiteral(INSTANCE_HOLDER), {key});
    QVERIFY(crashing.waitForFinished(10000));
    QCOMPARE(crashing.exitStatus(), QProcess::CrashExit);
    // The helper must have held the key before it died; otherwise the next copy's success would
    // prove nothing.
    QCOMPARE(crashing.readAllStandardOutput().trimmed(), QByteArray("held"));
    SingleInstance next(key);
    QVERIFY(next.acquire());
}

void StartupTest::secondCopyStopsBeforeAnyWindowOrConnection()
{
    QTcpServer service;
    // Without a port given, the system picks a free one, which is then passed on as the service's
    // address.
    QVERIFY(service.listen(QHostAddress::LocalHost));
    useEvaluationService(service.serverPort(), QString());
    const QString key = QStringLiteral("brivel-test-second-%1").arg(QCoreApplication::applicationPid());
    SingleInstance running(key);
    QVERIFY(running.acquire());

    ClientStartup startup(
        {m_home.filePath(QStringLiteral("no-tool")), m_home.filePath(QStringLiteral("no-server")), key});
    QCOMPARE(startup.run(), -1);
    QCOMPARE(m_person.texts(), QStringList{QStringLiteral("Software is already running.")});
    QCOMPARE(m_person.messages.first().icon, QMessageBox::Information);
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeWindow());
    // Hidden top-level widgets are allowed; only a visible one fails, and its class name is
    // reported.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->metaObject()->className()));
    // Nobody came to the service either.
    QVERIFY(!service.waitForNewConnection(1000));
}

void StartupTest::updateTool_data()
{
    QTest::addColumn<QString>("body"); // empty: no tool at all
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("calls");
    // This row stays first: it skips writeTool, which removes the old calls file, so after another
    // row it would read that row's calls.
    QTest::newRow("no tool") << QString() << int(UpdateCheck::Outcome::Continue)
                             << QStringLiteral("Error checking for updates") << QStringList() << QStringList();
    QTest::newRow("nothing new") << QStringLiteral("exit 0") << int(UpdateCheck::Outcome::Continue)
                                 << QStringLiteral("No updates available") << QStringList()
                                 << QStringList{QStringLiteral("--checkupdates")};
    // The shell sends the signal to itself, so the tool ends by a crash and not by an exit code.
    QTest::newRow("tool crashes") << QStringLiteral("kill -SEGV $$") << int(UpdateCheck::Outcome::Continue)
                                  << QStringLiteral("Error checking for updates") << QStringList()
                                  << QStringList{QStringLiteral("--checkupdates")};
    QTest::newRow("other output") << QStringLiteral("echo 'server unreachable'") << int(UpdateCheck::Outcome::Continue)
                                  << QStringLiteral("server unreachable") << QStringList()
                                  << QStringList{QStringLiteral("--checkupdates")};
    // The tool runs twice here. Only the check prints an update; on the second call the test fails
    // and prints nothing, and the closing exit 0 still ends it with success.
    QTest::newRow("update found")
        << QStringLiteral("[ \"$1\" = --checkupdates ] && echo '<updates><update name=\"x\"/></updates>'; exit 0")
        << int(UpdateCheck::Outcome::UpdaterStarted) << QString()
        << QStringList{QStringLiteral("A new version of the software is available and it will be installed now.")}
        << QStringList{QStringLiteral("--checkupdates"), QStringLiteral("--updater --script=script.qs")};
}

void StartupTest::updateTool()
{
    QFETCH(QString, body);
    QFETCH(int, outcome);
    QFETCH(QString, logged);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, calls);
    const QString tool = body.isEmpty() ? m_home.filePath(QStringLiteral("absent-tool")) : writeTool(body);
    QCOMPARE(int(UpdateCheck::run(tool)), outcome);
    QVERIFY2(readFile(QStringLiteral("test.log")).contains(logged), qPrintable(readFile(QStringLiteral("test.log"))));
    QCOMPARE(m_person.texts(), messages);
    // The detached updater writes its call a moment later.
    QTRY_COMPARE(readFile(QStringLiteral("calls")).split(QLatin1Char('\n'), Qt::SkipEmptyParts), calls);
}

void StartupTest::translationForLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");
    // An empty file name means no translation is loaded, which covers English, an unset language
    // and a number outside the known ones.
    QTest::newRow("english") << 1 << QString();
    QTest::newRow("unset") << 0 << QString();
    QTest::newRow("russian") << 2 << QStringLiteral(":/tr_ru.qm");
    QTest::newRow("chinese") << 3 << QStringLiteral(":/tr_ch.qm");
    QTest::newRow("japanese") << 4 << QStringLiteral(":/tr_jp.qm");
    QTest::newRow("portuguese") << 5 << QStringLiteral(":/tr_pt.qm");
    QTest::newRow("unknown") << 6 << QString();
}

void StartupTest::translationForLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, file);
    QCOMPARE(ClientStartup::translationFile(language), file);
    if (!file.isEmpty()) {
        QTranslator translator;
        QVERIFY2(translator.load(file), qPrintable(file)); // compiled into the program
    }
}

// A full QApplication is needed, since the tests look at widgets and message boxes.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
