// The rules of signing in that need no connection: description texts, the version check, the
// password digest, the user's folder and the computer identifier.
#include "ComputerIdentifier.h"
#include "LoggedUser.h"
#include "LoginWindow.h"
#include "ServerTrust.h"

#include <QDir>
#include <QRegularExpression>
#include <QSslSocket>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

// Checks sign-in rules by calling LoggedUser, LoginWindow, ServerTrust and computerIdentifier()
// directly and comparing their results with fixed values, mostly from data tables. LoggedUser is a
// single shared instance: the description texts loaded in initTestCase() serve the later tests,
// and what a test adds or sets there stays for those after it. The home folder is redirected to a
// temporary one before that instance is first asked for, so the folders made for a user land
// there.
class LoginRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void descriptionText_data();
    void descriptionText();
    void laterDescriptionsReplaceEarlier();
    void versionCheck_data();
    void versionCheck();
    void passwordDigest_data();
    void passwordDigest();
    void folderName_data();
    void folderName();
    void userFoldersAreMadeUnderHome();
    void computerIdentifierIsStableAndDerived();
    void trustAddsTheCertificateToTheSystemAuthorities();

private:
    QTemporaryDir m_home;
};

void LoginRulesTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Set ahead of the first LoggedUser::instance() call, so that a home path read at any later
    // moment is the temporary one.
    qputenv("HOME", m_home.path().toLocal8Bit());
    LoggedUser::instance()->addDescriptions({
        {3, QStringLiteral("Bet replaceMe1 / replaceMe2")},
        {5, QStringLiteral("A replaceMe1 and replaceMe2")},
        {7, QStringLiteral("plain")},
        {12, QStringLiteral("big")},
        {2000, QStringLiteral("first")},
        {2012, QStringLiteral("second")},
    });
}

// An id above 10000 carries two parts: id / 10000 picks the base text and the remainder picks what
// fills its slots. For 30012 these are 3 and 12. Texts 2000 and 2012 are in the table only for the
// form with two slots.
void LoginRulesTest::descriptionText_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain id") << 7 << true << QStringLiteral("plain");
    QTest::newRow("plain id, not single") << 7 << false << QStringLiteral("plain");
    QTest::newRow("10000 is still a plain id") << 10000 << true << QString();
    // 42 is not in the table; an unknown id gives an empty text and no placeholder.
    QTest::newRow("missing id reads empty") << 42 << true << QString();
    // 30012: text 3; single replaces every "replaceMe" (also inside "replaceMe1") by text 12.
    QTest::newRow("single slot") << 30012 << true << QStringLiteral("Bet big1 / big2");
    // Not single: (12 / 100) + 2000 = 2000 and 12 + 2000 = 2012.
    QTest::newRow("two slots") << 30012 << false << QStringLiteral("Bet first / second");
    // 50000 has base text 5 and remainder 0, so both slots come to 0 + 2000 = 2000, which reads
    // "first".
    QTest::newRow("two slots from the same phrase") << 50000 << false << QStringLiteral("A first and first");
    // The base would be text 1, which is not in the table. The result is empty even though text
    // 12, the filling, exists.
    QTest::newRow("missing base text") << 10012 << true << QString();
}

void LoginRulesTest::descriptionText()
{
    QFETCH(int, id);
    QFETCH(bool, single);
    QFETCH(QString, text);
    QCOMPARE(LoggedUser::instance()->descriptionText(id, single), text);
}

void LoginRulesTest::laterDescriptionsReplaceEarlier()
{
    LoggedUser *user = LoggedUser::instance();
    // Id 99 appears in no other test, so replacing it in the shared instance disturbs none of
    // them.
    user->addDescriptions({{99, QStringLiteral("old")}});
    user->addDescriptions({{99, QStringLiteral("new")}});
    QCOMPARE(user->descriptionText(99, true), QStringLiteral("new"));
    QCOMPARE(user->descriptionText(7, true), QStringLiteral("plain")); // untouched by the second table
}

// Each label is a list of key=version pairs split by semicolons, checked against program version
// 4.4.10. Only the qtwin01 entry counts, and the program is accepted unless that entry asks for a
// higher version.
void LoginRulesTest::versionCheck_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("same version") << QStringLiteral("qtwin01=4.4.10") << true;
    QTest::newRow("newer minor required") << QStringLiteral("qtwin01=4.5") << false;
    // The label has no third place, so 4.4 against 4.4 is already a match and the program's 10 is
    // not held against it.
    QTest::newRow("only two places compared") << QStringLiteral("qtwin01=4.4") << true;
    // 3 is below 4 at the second place, which settles it; the 99 after it must not be compared
    // with 10.
    QTest::newRow("decided at the second place") << QStringLiteral("qtwin01=4.3.99") << true;
    QTest::newRow("newer patch required") << QStringLiteral("qtwin01=4.4.11") << false;
    // As text "9" sorts after "10" and would refuse the program; as numbers 9 is below 10.
    QTest::newRow("numbers, not text") << QStringLiteral("qtwin01=4.4.9") << true;
    QTest::newRow("other keys skipped") << QStringLiteral("macos01=9.9;qtwin01=4.4.10;web=7") << true;
    QTest::newRow("other keys do not count") << QStringLiteral("macos01=9.9") << true;
    QTest::newRow("required further down the list") << QStringLiteral("a=1;qtwin01=5.0") << false;
    QTest::newRow("empty label") << QString() << true;
}

void LoginRulesTest::versionCheck()
{
    QFETCH(QString, label);
    QFETCH(bool, accepted);
    QCOMPARE(LoginWindow::versionAccepted(label, QStringLiteral("4.4.10")), accepted);
}

void LoginRulesTest::passwordDigest_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("digest");
    // Reference values from an independent MD5 implementation.
    QTest::newRow("ascii") << QStringLiteral("Rq7PmVuTdKbYw") << QStringLiteral("secret")
                           << QStringLiteral("ce9f62fe925d410bb44b159b35814ed3");
    QTest::newRow("utf-8") << QStringLiteral("Rq7PmVuTdKbYw") << QStringLiteral("pässwörd")
                           << QStringLiteral("90a99b318b3ddc9c2cc409045168bba5");
    QTest::newRow("prefix from the settings")
        << QStringLiteral("other") << QStringLiteral("secret") << QStringLiteral("08d31da503050499781e03558c5956c2");
}

void LoginRulesTest::passwordDigest()
{
    QFETCH(QString, prefix);
    QFETCH(QString, password);
    QFETCH(QString, digest);
    QCOMPARE(LoginWindow::passwordDigest(prefix, password), digest);
}

void LoginRulesTest::folderName_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("folder");
    QTest::newRow("an e-mail stays as it is")
        << QStringLiteral("ann.lee+poker@example.org") << QStringLiteral("ann.lee+poker@example.org");
    QTest::newRow("no climbing out") << QStringLiteral("../../etc") << QStringLiteral(".._.._etc");
    QTest::newRow("separators and reserved characters")
        << QStringLiteral("a/b\\c:d*e?f\"g<h>i|j") << QStringLiteral("a_b_c_d_e_f_g_h_i_j");
    QTest::newRow("control characters") << QStringLiteral("a\nb\tc") << QStringLiteral("a_b_c");
    QTest::newRow("parent folder") << QStringLiteral("..") << QStringLiteral("___");
    QTest::newRow("this folder") << QStringLiteral(".") << QStringLiteral("__");
    QTest::newRow("empty") << QString() << QStringLiteral("_");
}

void LoginRulesTest::folderName()
{
    QFETCH(QString, userName);
    QFETCH(QString, folder);
    QCOMPARE(LoggedUser::folderNameFor(userName), folder);
}

void LoginRulesTest::userFoldersAreMadeUnderHome()
{
    LoggedUser *user = LoggedUser::instance();
    user->setCredentials(QStringLiteral("../escape@example.org"), QString());
    const QString folder = m_home.path() + QStringLiteral("/PokerBrivel4/.._escape@example.org");
    QCOMPARE(user->userFolder(), folder);
    QVERIFY(user->createUserFolders());
    QVERIFY(QDir(folder + QStringLiteral("/liveHH")).exists());
    QVERIFY(QDir(folder + QStringLiteral("/readyHH")).exists());
    QVERIFY(!QDir(m_home.path() + QStringLiteral("/escape@example.org")).exists());
    // Made again without complaint.
    QVERIFY(user->createUserFolders());
}

void LoginRulesTest::computerIdentifierIsStableAndDerived()
{
    const QString id = computerIdentifier();
    QCOMPARE(computerIdentifier(), id);
    // Some systems offer no machine id, and then the identifier must be empty too. Returning here
    // also spares the last check, since contains() is true for an empty text.
    if (QSysInfo::machineUniqueId().isEmpty()) {
        QVERIFY(id.isEmpty());
        return;
    }
    // 32 lowercase hexadecimal digits, the length of a 128-bit digest.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch());
    // The machine's own id is not what leaves the computer.
    QVERIFY(!id.contains(QString::fromLatin1(QSysInfo::machineUniqueId()).left(16)));
}

void LoginRulesTest::trustAddsTheCertificateToTheSystemAuthorities()
{
    QTemporaryDir folder;
    QString problem;
    const QSslConfiguration missing =
        ServerTrust::clientConfiguration(folder.filePath(QStringLiteral("none.crt")), &problem);
    QVERIFY(problem.contains(QStringLiteral("does not exist")));
    // Without the file, the system's authorities alone; never an empty list that trusts nobody
    // a public server could show.
    QCOMPARE(missing.caCertificates().size(), QSslConfiguration::systemCaCertificates().size());
    QCOMPARE(missing.protocol(), QSsl::TlsV1_2OrLater);
    QCOMPARE(missing.peerVerifyMode(), QSslSocket::VerifyPeer);
    QCOMPARE(ServerTrust::certificateFile(QStringLiteral("/etc/brivel/server.pem")),
             QStringLiteral("/etc/brivel/server.pem"));
    QVERIFY(ServerTrust::certificateFile(QString()).endsWith(QStringLiteral("/brivel-server/server.crt")));
}

// Runs on a QCoreApplication, so no display is needed; the LoginWindow functions used here are
// static and no window is made.
QTEST_GUILESS_MAIN(LoginRulesTest)
#include "tst_login_rules.moc"
