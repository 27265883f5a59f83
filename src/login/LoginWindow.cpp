/*
 * Builds the sign-in form and carries a sign-in from the click to the loggedIn signal.
 * loginClicked() turns a typed password into a digest and sends it over SocketConnection; the
 * answer arrives in loginDone(), and acceptLogin() stores what is to be remembered, fills
 * LoggedUser and checks the program's version. The secret store answers by signals of its own.
 * m_rememberedDigest ties the two paths together: it marks a password field filled from the store
 * and is the value written back there.
 */
#include "LoginWindow.h"

#include "ClientVersion.h"
#include "DebugLog.h"
#include "Envelope.h"
#include "GuiUtils.h"
#include "LocalServices.h"
#include "LoggedUser.h"
#include "Options.h"
#include "SecretStore.h"
#include "SingletonOptions.h"
#include "SocketConnection.h"
#include "UserMessage.h"
#include "WebBrivel.h"

#include "Poker/Trans/Login.pb.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LoginWindow::LoginWindow(SecretStore *secrets, QWidget *parent)
    : QFrame(parent),
      m_options(new Options(this)),
      m_secrets(secrets ? secrets : new KeychainSecretStore(this))
{
    setObjectName(QStringLiteral("loginwindow"));
    GuiUtils::useGlobalStyleSheet(this);
    buildForm();

    SocketConnection::instance()->deliverAnswersTo(this, &LoginWindow::loginDone);
    // Connected before read() below, so that even an answer given at once is received.
    connect(m_secrets, &SecretStore::secretRead, this, &LoginWindow::rememberedSecretRead);
    connect(m_secrets, &SecretStore::secretWritten, this, &LoginWindow::secretWritten);

    // The remembered digest comes from the secret store, which answers later; the settings keep
    // only the e-mail.
    m_email->setText(m_options->value(QStringLiteral("username")));
    if (!m_email->text().isEmpty())
        m_secrets->read(m_email->text());
    (m_email->text().isEmpty() ? m_email : m_password)->setFocus();
}

void LoginWindow::buildForm()
{
    m_logo = new QLabel(this);
    m_logo->setFixedSize(212, 64);
    showLogo(SingletonOptions::instance()->isDarkMode());
    connect(SingletonOptions::instance(), &SingletonOptions::useDarkModeChanged, this, &LoginWindow::showLogo);
    auto *tagline = new QLabel(tr("Artificial Intelligence Poker Training Tool"), this);
    tagline->setObjectName(QStringLiteral("toplbl"));
    tagline->setAlignment(Qt::AlignCenter);

    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("formWdg"));
    form->setAttribute(Qt::WA_StyledBackground);
    form->setFixedSize(352, 347);
    auto *fields = new QVBoxLayout(form);
    // The side margins leave 352 - 2 * 36 = 280 pixels, the width of the line edits.
    fields->setContentsMargins(36, 24, 36, 24);
    fields->setSpacing(0);

    auto *title = new QLabel(tr("Sign In"), form);
    title->setObjectName(QStringLiteral("loginTitle"));
    const auto fieldLabel = [form](const QString &text) {
        auto *label = new QLabel(text, form);
        label->setObjectName(QStringLiteral("loginlbl"));
        return label;
    };
    const auto lineEdit = [form]() {
        auto *edit = new QLineEdit(form);
        edit->setObjectName(QStringLiteral("loginEdt"));
        edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        edit->setFixedSize(280, 30);
        return edit;
    };
    m_email = lineEdit();
    m_password = lineEdit();
    m_password->setEchoMode(QLineEdit::Password);

    m_remember = new QCheckBox(tr("Remember me"), form);
    m_remember->setObjectName(QStringLiteral("rememberMe"));
    // rememberToggled() uses m_storeNote, which is made further down: the box must not be checked
    // before that.
    connect(m_remember, &QCheckBox::toggled, this, &LoginWindow::rememberToggled);
    auto *forgot = new QPushButton(tr("Forgot password?"), form);
    forgot->setObjectName(QStringLiteral("Forgotpwd"));
    forgot->setFlat(true);
    forgot->setCursor(Qt::PointingHandCursor);
    connect(forgot, &QPushButton::clicked, this, &LoginWindow::forgotPasswordClicked);
    auto *rememberRow = new QHBoxLayout;
    rememberRow->setContentsMargins(0, 0, 0, 0);
    rememberRow->addWidget(m_remember);
    rememberRow->addStretch();
    rememberRow->addWidget(forgot);

    // Fills the gap above the button: why the form cannot remember a password, or what is missing.
    m_storeNote = new QLabel(form);
    m_storeNote->setObjectName(QStringLiteral("rememberNote"));
    m_storeNote->setFixedHeight(38);
    m_storeNote->setWordWrap(true);
    m_storeNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_login = new QPushButton(tr("LOGIN"), form);
    m_login->setObjectName(QStringLiteral("login"));
    m_login->setFixedHeight(46);
    m_login->setCursor(Qt::PointingHandCursor);
    connect(m_login, &QPushButton::clicked, this, &LoginWindow::loginClicked);

    fields->addWidget(title);
    fields->addSpacing(20);
    fields->addWidget(fieldLabel(tr("Email")));
    fields->addSpacing(3);
    fields->addWidget(m_email);
    fields->addSpacing(15);
    fields->addWidget(fieldLabel(tr("Password")));
    fields->addSpacing(3);
    fields->addWidget(m_password);
    fields->addSpacing(15);
    fields->addLayout(rememberRow);
    fields->addWidget(m_storeNote);
    fields->addWidget(m_login);
    fields->addStretch();

    auto *page = new QVBoxLayout(this);
    page->addStretch();
    page->addWidget(m_logo, 0, Qt::AlignHCenter);
    page->addSpacing(12);
    page->addWidget(tagline, 0, Qt::AlignHCenter);
    page->addSpacing(24);
    page->addWidget(form, 0, Qt::AlignHCenter);
    page->addStretch();
}

void LoginWindow::showLogo(bool dark)
{
    // The dark page needs the wordmark in a light colour.
    m_logo->setStyleSheet(
        QStringLiteral("border-image: url('%1') 0 0 0 0 stretch stretch;")
            .arg(dark ? QStringLiteral("://images/logo-dark.png") : QStringLiteral("://images/logo.png")));
}

// The UTF-8 bytes of prefix and password together, hashed with MD5 and written as 32 hex digits.
// Remembered digests are sent as they are, so a change here would leave those in the store in the
// old form.
QString LoginWindow::passwordDigest(const QString &prefix, const QString &password)
{
    return QString::fromLatin1(QCryptographicHash::hash((prefix + password).toUtf8(), QCryptographicHash::Md5).toHex());
}

// The label is a list such as "qtwin01=4.9;other=1.0", of which the qtwin01 entry counts, the last
// one if there are several. Pieces are compared as numbers from the left and the first difference
// decides: an own 4.10 passes a wanted 4.9, since 10 > 9, though as text it would sort lower.
bool LoginWindow::versionAccepted(const QString &queuedLabel, const QString &ownVersion)
{
    // Without a qtwin01 entry the program is compared with itself and accepted.
    QString required = ownVersion;
    for (const QString &entry : queuedLabel.split(QLatin1Char(';'))) {
        const QStringList pieces = entry.split(QLatin1Char('='));
        if (pieces.first() == QLatin1String("qtwin01"))
            required = pieces.last();
    }
    const QStringList need = required.split(QLatin1Char('.'));
    const QStringList have = ownVersion.split(QLatin1Char('.'));
    // Pieces beyond the shorter number are not compared: 4.2 passes a wanted 4.2.1.
    for (int i = 0; i < qMin(need.size(), have.size()); ++i) {
        const int own = have.at(i).toInt();
        const int wanted = need.at(i).toInt();
        if (own != wanted)
            return own > wanted;
    }
    return true;
}

// The test of the button keeps Return from sending a second login while an answer is awaited.
void LoginWindow::keyPressEvent(QKeyEvent *event)
{
    // On the press, not the release: the release of the key that closed a message box must
    // not sign in again.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_login->isEnabled()) {
        loginClicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

void LoginWindow::loginClicked()
{
    const QString email = m_email->text().trimmed();
    // Not trimmed, unlike the email: spaces can be part of a password.
    QString password = m_password->text();
    if (email.isEmpty() || password.isEmpty()) {
        m_storeNote->setText(tr("Please enter your email and password."));
        (email.isEmpty() ? m_email : m_password)->setFocus();
        return;
    }
    // From here until loginDone() the form counts as busy. The SigningIn state is also what lets
    // loginDone() repeat a login that brought nothing back.
    GuiUtils::setBusy(true);
    LoggedUser::instance()->setState(LoggedUser::SigningIn);
    m_login->setEnabled(false);
    m_storeNote->clear();

    // A field filled from the secret store holds the digest itself; anything typed is digested.
    if (password != m_rememberedDigest) {
        password = passwordDigest(m_options->value(QStringLiteral("PasswordDigestPrefix")), password);
        // Kept for acceptLogin(), which writes it to the secret store when the box is checked.
        m_rememberedDigest = password;
    }
    // Set before sending, because loginDone() takes the name and digest from here if it has to ask
    // again.
    LoggedUser::instance()->setCredentials(email, password);
    SocketConnection::instance()->login(email, password, this);
}

void LoginWindow::forgotPasswordClicked()
{
    // The server on this machine keeps its own accounts: the web site knows nothing of them.
    if (!LocalServices::isThisMachine(m_options->value(QStringLiteral("EvalServerHost")))) {
        WebBrivel::instance()->open(WebBrivel::ForgotPassword);
        return;
    }
    const QString email = m_email->text().trimmed();
    // As typed in a terminal: a folder with spaces in its name needs quotes.
    QString server = LocalServices::serverExecutable();
    if (server.contains(QLatin1Char(' ')))
        server = QStringLiteral("\"%1\"").arg(server);
    UserMessage message;
    message.title = tr("Forgot password?");
    message.icon = QMessageBox::Information;
    message.copyable = true;
    // The message is rich text by default, so path and email are escaped. Both go in with one
    // arg() call, so that a %2 inside the path is not taken for a place to fill.
    message.text =
        tr("Your account is kept by the PokerBrivel server on this computer, not on the web site. To give it a new "
           "password, run this command in a terminal and type the new password twice:")
        + QStringLiteral("<br><br><b>%1 adduser %2</b><br><br>")
              .arg(server.toHtmlEscaped(), email.isEmpty() ? tr("YOUR-EMAIL") : email.toHtmlEscaped())
        + tr("Then sign in with the new password. If you run brivel-server yourself with --data, give "
             "the command the same --data option.");
    UserMessages::ask(message);
}

// Ends the wait. A login response is accepted; an answer without a poker message while still
// signing in sends the same credentials again and leaves the button disabled; anything else only
// gives the button back for another try.
void LoginWindow::loginDone(const Brivel::Declaration &dec)
{
    GuiUtils::setBusy(false);
    if (Envelope::has(dec, KVT::Poker::Trans::Login::Res)) {
        acceptLogin(dec);
    } else if (!dec.HasExtension(Brivel::Poker::Msg) && LoggedUser::instance()->state() == LoggedUser::SigningIn) {
        // Nothing readable came back and no refusal was reported: ask again.
        LoggedUser *user = LoggedUser::instance();
        SocketConnection::instance()->login(user->userName(), user->passwordDigest(), this);
        return;
    }
    m_login->setEnabled(true);
}

// The choice to remember is carried out first, so it holds even when the version check then ends
// the program.
void LoginWindow::acceptLogin(const Brivel::Declaration &dec)
{
    const KVT::Poker::Trans::Login::Response &response = Envelope::get(dec, KVT::Poker::Trans::Login::Res);
    const QString email = m_email->text().trimmed();
    // Read before the next line overwrites it, or a change of account could not be noticed below.
    const QString previousEmail = m_options->value(QStringLiteral("username"));
    m_options->setValue(QStringLiteral("username"), email);
    // The digest is a password equivalent: it goes to the secret store, never to the settings.
    m_options->setValue(QStringLiteral("password"), QString());
    if (m_remember->isChecked()) {
        m_secrets->write(email, m_rememberedDigest);
    } else {
        m_rememberedDigest.clear();
        m_secrets->remove(email);
    }
    // One account is remembered at a time: signing in as b after a removes a's digest, whether or
    // not b's is kept.
    if (!previousEmail.isEmpty() && previousEmail != email)
        m_secrets->remove(previousEmail);

    LoggedUser *user = LoggedUser::instance();
    user->setSid(QString::fromStdString(response.sid()));
    user->setGid(response.gid());
    QHash<int, QString> descriptions;
    for (const Brivel::Poker::Description &entry : response.table().description().description())
        descriptions.insert(entry.id(), QString::fromStdString(entry.value()));
    user->addDescriptions(descriptions);
    // Not fatal: the user is warned and the sign-in goes on.
    if (!user->createUserFolders()) {
        debugLog(QStringLiteral("user folder %1 cannot be created").arg(user->userFolder()));
        UserMessage message;
        message.text = tr("The folder %1 cannot be created, so your hand histories cannot be saved. Check that "
                          "your home folder can be written.")
                           .arg(user->userFolder().toHtmlEscaped());
        UserMessages::ask(message);
    }
    // A refusal has already arranged the quit, so the state stays short of SignedIn and loggedIn
    // is not emitted.
    if (!checkVersion(QString::fromStdString(response.queued_label())))
        return;

    user->setState(LoggedUser::SignedIn);
    SocketConnection::instance()->sendServiceMessage(m_serviceCode);
    emit loggedIn();
}

bool LoginWindow::checkVersion(const QString &queuedLabel)
{
    if (versionAccepted(queuedLabel, QLatin1String(ClientVersion)))
        return true;
    UserMessage message;
    message.title = tr("Software update required");
    message.text = tr("You are running an old version of PokerBrivel, you need to update it to get back in business.");
    message.buttons = {{tr("UPDATE"), QMessageBox::ActionRole}, {tr("CANCEL"), QMessageBox::NoRole}};
    // 0 is the index of UPDATE; CANCEL gives 1 and a dismissed box -1, and neither opens the
    // download page.
    if (UserMessages::ask(message) == 0)
        WebBrivel::instance()->open(WebBrivel::Download);
    // Takes effect once the event loop runs again, so the callers still finish normally with the
    // false below.
    UserMessages::quitApplication();
    return false;
}

void LoginWindow::rememberedSecretRead(const QString &account, const QString &secret, bool available)
{
    if (!available) {
        m_storeMissing = true;
        // With the box unchecked nothing is said yet: rememberToggled() shows the note if it is
        // checked later.
        if (m_remember->isChecked())
            showStoreUnavailable();
        return;
    }
    // The user may have begun typing meanwhile: what he typed wins.
    if (secret.isEmpty() || account != m_email->text().trimmed() || !m_password->text().isEmpty())
        return;
    // Must equal the text put in the field: loginClicked() compares the two and would otherwise
    // digest the digest.
    m_rememberedDigest = secret;
    m_password->setText(secret);
    // Left unchecked, the next sign-in would remove the secret just read.
    m_remember->setChecked(true);
}

void LoginWindow::secretWritten(const QString &, bool stored)
{
    if (!stored) {
        m_storeMissing = true;
        showStoreUnavailable();
    }
}

// The text is compared before clearing, so that a request for a missing email or password is not
// wiped along with the store note.
void LoginWindow::rememberToggled(bool remember)
{
    if (remember && m_storeMissing)
        showStoreUnavailable();
    else if (!remember && m_storeNote->text() == storeUnavailableText())
        m_storeNote->clear(); // nothing is to be remembered any more
}

void LoginWindow::showStoreUnavailable()
{
    m_storeNote->setText(storeUnavailableText());
}

// One source for the text, since rememberToggled() recognises the note by comparing with it.
QString LoginWindow::storeUnavailableText()
{
    return tr("This computer has no secret store: only your email is remembered.");
}
