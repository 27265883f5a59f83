// The sign-in form against the real brivel-server: accepted and refused logins, the remembered
// digest in the secret store, the version check, the form's own refusals, and what "Forgot
// password?" offers with the server on this machine and with one elsewhere.
#include "ClientFixture.h"
#include "Envelope.h"
#include "LoggedUser.h"
#include "LoginWindow.h"
#include "ServerFixture.h"
#include "SocketConnection.h"
#include "eval/Descriptions.h"

#include "Poker/Trans/Login.pb.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QtTest>

namespace {

// Signs a form in against one server process that serves the whole run, then checks what lands in
// LoggedUser, QSettings, the secret store and the recorded messages and addresses. The tests
// depend on their order: the first login makes the account and leaves a digest in m_secrets, later
// tests read it, and the unticked-remember test removes it. logIn() is the usual way through the
// form, while two tests hand loginDone() an answer of their own to reach cases a normal login does
// not give.
const QString Email = QStringLiteral("carol@example.org");
// The expected digests are built with this prefix, so the comparisons hold only while the form
// digests typed passwords with the same one.
const QString Prefix = QStringLiteral("Rq7PmVuTdKbYw");

// The form's parts, found as a user (or a style sheet) finds them: by object name.
struct Form
{
    // Both line edits carry the same object name, so only their order tells them apart: e-mail
    // first, password second. value() yields a null pointer for a missing entry instead of
    // asserting, which leaves complete() to report it.
    explicit Form(LoginWindow &window)
    {
        const QList<QLineEdit *> edits = window.findChildren<QLineEdit *>(QStringLiteral("loginEdt"));
        email = edits.value(0);
        password = edits.value(1);
        remember = window.findChild<QCheckBox *>(QStringLiteral("rememberMe"));
        login = window.findChild<QPushButton *>(QStringLiteral("login"));
        forgot = window.findChild<QPushButton *>(QStringLiteral("Forgotpwd"));
        note = window.findChild<QLabel *>(QStringLiteral("rememberNote"));
    }
    bool complete() const { return email && password && remember && login && forgot && note; }

    // The window owns these widgets, so a Form must not be used after its window is gone.
    QLineEdit *email = nullptr;
    QLineEdit *password = nullptr;
    QCheckBox *remember = nullptr;
    QPushButton *login = nullptr;
    QPushButton *forgot = nullptr;
    QLabel *note = nullptr;
};

// setMessage() returns the login response inside the answer, so what is set through the pointer
// travels with the returned declaration.
Brivel::Declaration loginAnswer(const QString &queuedLabel)
{
    Brivel::Declaration answer;
    KVT::Poker::Trans::Login::Response *login = Envelope::setMessage(answer, KVT::Poker::Trans::Login::Res);
    login->set_sid("crafted-sid");
    login->set_queued_label(queuedLabel.toStdString());
    return answer;
}

} // namespace

class LoginWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void firstLoginSignsInAndRemembers();
    void rememberedDigestIsSentUnchanged();
    void typedPasswordIsDigested_data();
    void typedPasswordIsDigested();
    void untickedRememberForgetsTheDigest();
    void withoutSecretStoreOnlyTheEmailIsKept();
    void storeNoteOnlyWhenAskedToRemember_data();
    void storeNoteOnlyWhenAskedToRemember();
    void returnKeyLogsIn();
    void emptyFieldsAreNotSent();
    void outdatedClientIsStopped_data();
    void outdatedClientIsStopped();
    void unreadableAnswerAsksAgain();
    void forgotPassword_data();
    void forgotPassword();

private:
    // Types into the form (a null password leaves the field as it is) and clicks LOGIN; true when
    // the server accepted.
    bool logIn(LoginWindow &window, const QString &password, bool remember);

    // Declared first and so destroyed last: the folder outlives the server and the recorders.
    QTemporaryDir m_home;
    ServerProcess m_server;
    MessageRecorder m_person;
    OpenedUrls m_browser;
    MemorySecretStore m_secrets;
};

void LoginWindowTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useHomeFolder(m_home.path());
    QVERIFY2(m_server.start(), qPrintable(m_server.log()));
    useEvaluationService(m_server.evaluationPort(), m_server.certificateFile());
    presentConnectionReports();
}

// Runs before each test and each data row. It undoes what a test may have changed, such as the
// store's availability, but leaves the stored secrets alone because later tests build on them.
void LoginWindowTest::init()
{
    m_person.clear();
    m_person.setChoice({});
    m_browser.urls.clear();
    m_secrets.available = true;
    // The connection is shared by the whole run. A request left over from the test before would
    // upset the checks that nothing is pending.
    QTRY_VERIFY_WITH_TIMEOUT(!SocketConnection::instance()->hasPendingRequests(), 10000);
}

// True needs three things in turn: the click disabled the button at once, the button came back
// within 15 seconds, and loggedIn was emitted exactly once. A click the form turns down leaves the
// button enabled and gives false without waiting.
bool LoginWindowTest::logIn(LoginWindow &window, const QString &password, bool remember)
{
    Form form(window);
    form.email->setText(Email);
    // Null and empty differ here: QString() keeps the digest the store put in the field, so the
    // click sends that.
    if (!password.isNull()) {
        form.password->clear();
        // Key events count as the user's own editing; setText() would not emit textEdited.
        QTest::keyClicks(form.password, password);
    }
    form.remember->setChecked(remember);
    // The spy must exist before the click, or an early signal would be missed.
    QSignalSpy loggedIn(&window, &LoginWindow::loggedIn);
    QTest::mouseClick(form.login, Qt::LeftButton);
    // The button comes back once the answer, whichever it is, has been dealt with.
    return !form.login->isEnabled() && QTest::qWaitFor([&form] { return form.login->isEnabled(); }, 15000)
           && loggedIn.size() == 1;
}

void LoginWindowTest::firstLoginSignsInAndRemembers()
{
    LoginWindow window(&m_secrets);
    Form form(window);
    QVERIFY(form.complete());
    QVERIFY(form.login->isEnabled());
    // Sign-up is open on this machine: the first login makes the account.
    QVERIFY(logIn(window, QStringLiteral("pw"), true));

    LoggedUser *user = LoggedUser::instance();
    QCOMPARE(user->state(), LoggedUser::SignedIn);
    QCOMPARE(user->userName(), Email);
    QCOMPARE(user->sid().size(), 32);
    const Description &first = descriptions().first();
    QCOMPARE(user->descriptionText(first.id, true), first.text);
    QCOMPARE(QSettings().value(QStringLiteral("username")).toString(), Email);
    // A missing key and an empty one both pass, since a null and an empty QString compare equal.
    // The digest may be in the secret store only.
    QCOMPARE(QSettings().value(QStringLiteral("password")).toString(), QString());
    QCOMPARE(m_secrets.secrets.value(Email), LoginWindow::passwordDigest(Prefix, QStringLiteral("pw")));
    const QString folder = m_home.path() + QStringLiteral("/PokerBrivel4/") + Email;
    QVERIFY(QDir(folder + QStringLiteral("/liveHH")).exists());
    QVERIFY(QDir(folder + QStringLiteral("/readyHH")).exists());
    QVERIFY(m_person.messages.isEmpty());
    QVERIFY(form.note->text().isEmpty());
}

void LoginWindowTest::rememberedDigestIsSentUnchanged()
{
    LoginWindow window(&m_secrets);
    Form form(window);
    // The e-mail is compared at once, without a retry, because it has to be there as soon as the
    // form is built.
    QCOMPARE(form.email->text(), Email);
    // The store answers a moment later; the form fills itself then.
    QTRY_COMPARE(form.password->text(), m_secrets.secrets.value(Email));
    QVERIFY(form.remember->isChecked());
    QVERIFY(logIn(window, QString(), true));
    // Had the form digested the field's content again, this would be the digest of a digest and
    // differ from that of "pw".
    QCOMPARE(LoggedUser::instance()->passwordDigest(), LoginWindow::passwordDigest(Prefix, QStringLiteral("pw")));
}

void LoginWindowTest::typedPasswordIsDigested_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // The account was made with "pw" by the first test, so this row is accepted and "pw2" is
    // refused.
    QTest::newRow("the password again") << QStringLiteral("pw") << true;
    QTest::newRow("another password") << QStringLiteral("pw2") << false;
}

void LoginWindowTest::typedPasswordIsDigested()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    LoginWindow window(&m_secrets);
    Form form(window);
    // Lets the store fill the field first, so that the typed text has a remembered digest to
    // replace.
    QTRY_VERIFY(!form.password->text().isEmpty());
    QCOMPARE(logIn(window, typed, true), accepted);
    // Holds for the refused row too: the user object keeps the digest of "pw2" although the state
    // goes back to signed out.
    QCOMPARE(LoggedUser::instance()->passwordDigest(), LoginWindow::passwordDigest(Prefix, typed));
    if (accepted) {
        QCOMPARE(LoggedUser::instance()->state(), LoggedUser::SignedIn);
        return;
    }
    QCOMPARE(m_person.texts(),
             QStringList{QStringLiteral("Login attempt failed. Please check your email/password and try again.")});
    QCOMPARE(LoggedUser::instance()->state(), LoggedUser::SignedOut);
    // The form stays, ready for another try, and the remembered digest is untouched.
    QVERIFY(form.login->isEnabled());
    QCOMPARE(m_secrets.secrets.value(Email), LoginWindow::passwordDigest(Prefix, QStringLiteral("pw")));
}

void LoginWindowTest::untickedRememberForgetsTheDigest()
{
    LoginWindow window(&m_secrets);
    Form form(window);
    QTRY_VERIFY(form.remember->isChecked());
    QVERIFY(logIn(window, QString(), false));
    QVERIFY(!m_secrets.secrets.contains(Email));
    QCOMPARE(QSettings().value(QStringLiteral("username")).toString(), Email);
    QCOMPARE(QSettings().value(QStringLiteral("password")).toString(), QString());

    // The next form knows the e-mail only.
    LoginWindow next(&m_secrets);
    Form nextForm(next);
    // That nothing arrives cannot be awaited as a condition, so this gives a late answer from the
    // store time to show up.
    QTest::qWait(50);
    QCOMPARE(nextForm.email->text(), Email);
    QVERIFY(nextForm.password->text().isEmpty());
    QVERIFY(!nextForm.remember->isChecked());
}

void LoginWindowTest::withoutSecretStoreOnlyTheEmailIsKept()
{
    m_secrets.available = false;
    LoginWindow window(&m_secrets);
    Form form(window);
    form.remember->setChecked(true);
    QTRY_VERIFY(!form.note->text().isEmpty()); // the store said so when the form asked it
    QVERIFY(logIn(window, QStringLiteral("pw"), true));
    QTRY_VERIFY(form.note->text().contains(QStringLiteral("only your email is remembered")));
    QVERIFY(m_secrets.secrets.isEmpty());
    QCOMPARE(QSettings().value(QStringLiteral("username")).toString(), Email);
    QCOMPARE(QSettings().value(QStringLiteral("password")).toString(), QString());
}

void LoginWindowTest::storeNoteOnlyWhenAskedToRemember_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<bool>("note");
    QTest::newRow("no store, not ticked") << false << false << false;
    QTest::newRow("no store, ticked") << false << true << true;
    QTest::newRow("a store, not ticked") << true << false << false;
    QTest::newRow("a store, ticked") << true << true << false;
}

// The next start of a user who never ticked "Remember me": the form asks the store for his
// digest all the same, and whether there is a store is his concern only once he ticks it.
void LoginWindowTest::storeNoteOnlyWhenAskedToRemember()
{
    QFETCH(bool, available);
    QFETCH(bool, remember);
    QFETCH(bool, note);
    m_secrets.available = available;
    m_secrets.secrets.clear();
    QSettings().setValue(QStringLiteral("username"), Email);
    QSignalSpy asked(&m_secrets, &SecretStore::secretRead);
    LoginWindow window(&m_secrets);
    Form form(window);
    QVERIFY(asked.wait());
    QVERIFY(form.note->text().isEmpty());
    form.remember->setChecked(remember);
    QCOMPARE(form.note->text().contains(QStringLiteral("no secret store")), note);
    form.remember->setChecked(false);
    QVERIFY(form.note->text().isEmpty());
}

void LoginWindowTest::returnKeyLogsIn()
{
    LoginWindow window(&m_secrets);
    Form form(window);
    form.email->setText(Email);
    // No digest is remembered by now, so the field starts empty and needs no clearing.
    QTest::keyClicks(form.password, QStringLiteral("pw"));
    QSignalSpy loggedIn(&window, &LoginWindow::loggedIn);
    QTest::keyPress(form.password, Qt::Key_Return);
    QVERIFY(loggedIn.wait(15000));
}

void LoginWindowTest::emptyFieldsAreNotSent()
{
    LoginWindow window(&m_secrets);
    Form form(window);
    form.email->setText(Email);
    form.password->clear();
    QTest::mouseClick(form.login, Qt::LeftButton);
    // Checked straight after the click and for all requesters; init() has made sure that nothing
    // older is pending.
    QVERIFY(!SocketConnection::instance()->hasPendingRequests());
    QVERIFY(form.login->isEnabled());
    QCOMPARE(form.note->text(), QStringLiteral("Please enter your email and password."));
}

void LoginWindowTest::outdatedClientIsStopped_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("opened");
    // The number is the index of the button chosen in the box: 0 is UPDATE and opens the download
    // page, 1 is CANCEL and opens nothing.
    QTest::newRow("update") << 0 << QStringList{QStringLiteral("https://www.pokerbrivel.app/download/index.html")};
    QTest::newRow("cancel") << 1 << QStringList();
}

void LoginWindowTest::outdatedClientIsStopped()
{
    QFETCH(int, choice);
    QFETCH(QStringList, opened);
    m_person.setChoice([choice](const UserMessage &) { return choice; });
    LoginWindow window(&m_secrets);
    QSignalSpy loggedIn(&window, &LoginWindow::loggedIn);
    LoggedUser::instance()->setState(LoggedUser::SigningIn);
    window.loginDone(loginAnswer(QStringLiteral("qtwin01=4.5")));

    QCOMPARE(m_person.messages.size(), 1);
    const UserMessage &box = m_person.messages.first();
    QCOMPARE(box.title, QStringLiteral("Software update required"));
    QCOMPARE(box.text,
             QStringLiteral("You are running an old version of PokerBrivel, you need to update it to get back "
                            "in business."));
    QCOMPARE(box.buttons.size(), 2);
    QCOMPARE(box.buttons.at(0).text, QStringLiteral("UPDATE"));
    QCOMPARE(box.buttons.at(1).text, QStringLiteral("CANCEL"));
    QCOMPARE(m_browser.urls, opened);
    QCOMPARE(m_person.quitRequests, 1);
    QVERIFY(loggedIn.isEmpty());
    QVERIFY(LoggedUser::instance()->state() != LoggedUser::SignedIn);
}

void LoginWindowTest::unreadableAnswerAsksAgain()
{
    LoginWindow window(&m_secrets);
    Form form(window);
    form.email->setText(Email);
    QTest::keyClicks(form.password, QStringLiteral("pw"));
    QSignalSpy loggedIn(&window, &LoginWindow::loggedIn);
    LoggedUser::instance()->setState(LoggedUser::SigningIn);
    LoggedUser::instance()->setCredentials(Email, LoginWindow::passwordDigest(Prefix, QStringLiteral("pw")));
    // An answer addressed to someone else is not the form's business.
    Requester stranger;
    emit SocketConnection::instance()->responseReceived(&stranger, Brivel::Declaration());
    QVERIFY(!SocketConnection::instance()->hasPendingRequests());
    // Its own answer without anything readable while still signing in: it asks again.
    window.loginDone(Brivel::Declaration());
    QVERIFY(SocketConnection::instance()->hasPendingRequests(&window));
    QVERIFY(loggedIn.wait(15000));
}

void LoginWindowTest::forgotPassword_data()
{
    QTest::addColumn<QString>("host");  // of the evaluation service
    QTest::addColumn<QString>("email"); // typed in the form
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QString>("command"); // in the explanation; empty for none
    const QString server = QCoreApplication::applicationDirPath() + QStringLiteral("/brivel-server");
    QTest::newRow("this machine") << QStringLiteral("127.0.0.1") << Email << QStringList()
                                  << server + QStringLiteral(" adduser ") + Email;
    QTest::newRow("localhost, no e-mail typed")
        << QStringLiteral("localhost") << QString() << QStringList() << server + QStringLiteral(" adduser YOUR-EMAIL");
    // Only the setting changes, for the click: nothing is sent there.
    QTest::newRow("another machine") << QStringLiteral("192.0.2.10") << Email
                                     << QStringList{QStringLiteral("https://www.pokerbrivel.app/forgot-password.html")}
                                     << QString();
}

void LoginWindowTest::forgotPassword()
{
    QFETCH(QString, host);
    QFETCH(QString, email);
    QFETCH(QStringList, urls);
    QFETCH(QString, command);
    LoginWindow window(&m_secrets);
    Form form(window);
    form.email->setText(email);
    const QString serverHost = QSettings().value(QStringLiteral("EvalServerHost")).toString();
    QSettings().setValue(QStringLiteral("EvalServerHost"), host);
    QTest::mouseClick(form.forgot, Qt::LeftButton);
    QSettings().setValue(QStringLiteral("EvalServerHost"), serverHost);
    QCOMPARE(m_browser.urls, urls);
    if (command.isEmpty()) {
        QVERIFY(m_person.messages.isEmpty());
        return;
    }
    QCOMPARE(m_person.messages.size(), 1);
    const UserMessage &box = m_person.messages.first();
    QVERIFY(box.copyable);
    QVERIFY2(QTextDocumentFragment::fromHtml(box.text).toPlainText().contains(command), qPrintable(box.text));
}

// Widgets need a QApplication, which this main creates; the moc include below is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(LoginWindowTest)
#include "tst_login_window.moc"
