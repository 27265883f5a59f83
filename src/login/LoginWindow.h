#pragma once

#include "Declaration.pb.h"

#include <QFrame>
#include <QString>

class Options;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SecretStore;

// The sign-in form shown before anything else. The password never leaves the program: it is
// replaced by a digest, and "Remember me" keeps that digest in the system's secret store.
class LoginWindow : public QFrame
{
    Q_OBJECT

public:
    // Without a store of its own the window uses the system's secret store.
    explicit LoginWindow(SecretStore *secrets = nullptr, QWidget *parent = nullptr);

    // 32 lower-case hex digits: MD5 of the prefix followed by the password in UTF-8.
    static QString passwordDigest(const QString &prefix, const QString &password);
    // Whether a client of ownVersion may go on, given the service's queued_label.
    static bool versionAccepted(const QString &queuedLabel, const QString &ownVersion);

signals:
    void loggedIn();

public slots:
    void loginDone(const Brivel::Declaration &dec);
    void loginClicked();
    void forgotPasswordClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildForm();
    void showLogo(bool dark);
    void rememberedSecretRead(const QString &account, const QString &secret, bool available);
    void secretWritten(const QString &account, bool stored);
    void rememberToggled(bool remember);
    void showStoreUnavailable();
    static QString storeUnavailableText();
    void acceptLogin(const Brivel::Declaration &dec);
    // Stops the client when it is older than the service accepts; false when it did.
    bool checkVersion(const QString &queuedLabel);

    Options *m_options;
    SecretStore *m_secrets;
    QString m_rememberedDigest;
    // Found when the store was asked; the form says so only once the user asks to be remembered.
    bool m_storeMissing = false;
    QLabel *m_logo = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_remember = nullptr;
    QPushButton *m_login = nullptr;
    QLabel *m_storeNote = nullptr;
    const int m_serviceCode = 5001;
};
