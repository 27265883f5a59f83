#pragma once

#include <QObject>
#include <QString>

// Where the program keeps a secret of an account (the remembered password digest): never the
// settings file. Every operation answers later, by a signal.
class SecretStore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void read(const QString &account) = 0;
    virtual void write(const QString &account, const QString &secret) = 0;
    virtual void remove(const QString &account) = 0;

signals:
    // secret is empty when none is kept; available is false when there is no store at all.
    void secretRead(const QString &account, const QString &secret, bool available);
    void secretWritten(const QString &account, bool stored);
};

// The operating system's secret store (the desktop's keyring). Where there is none, nothing is
// kept: there is no fallback to a plain file.
class KeychainSecretStore : public SecretStore
{
    Q_OBJECT

public:
    explicit KeychainSecretStore(QObject *parent = nullptr);

    void read(const QString &account) override;
    void write(const QString &account, const QString &secret) override;
    void remove(const QString &account) override;
};
