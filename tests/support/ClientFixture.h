#pragma once

#include "ConnectionFixture.h"
#include "SecretStore.h"
#include "UserMessage.h"

#include <QHash>
#include <QStringList>
#include <QVector>

#include <functional>

// Stands in for the person in front of the program: records every message box and answers it
// with the button the test chose, and records quitting instead of quitting.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();

    // The button index chosen for the next boxes (0 = OK or the first button).
    void setChoice(std::function<int(const UserMessage &)> choice) { m_choice = std::move(choice); }
    QVector<UserMessage> messages;
    int quitRequests = 0;

    // The texts of the boxes so far, in order.
    QStringList texts() const;
    void clear();

private:
    std::function<int(const UserMessage &)> m_choice;
};

// A secret store in memory; `available` false plays a computer without one.
class MemorySecretStore : public SecretStore
{
    Q_OBJECT

public:
    using SecretStore::SecretStore;

    void read(const QString &account) override;
    void write(const QString &account, const QString &secret) override;
    void remove(const QString &account) override;

    bool available = true;
    QHash<QString, QString> secrets;
};

// Shows what the connection reports as the program does, from now on to the end of the test
// program; its boxes go to the MessageRecorder. Makes the connection when none exists yet.
void presentConnectionReports();

// Catches the pages the program would open in the browser.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    // Stands in for the browser for every address while it lives.
    explicit OpenedUrls(QObject *parent = nullptr);
    ~OpenedUrls() override;

    // Every address given to the browser, whether it opened or not.
    QStringList urls;
    // False plays a computer where no browser opens.
    bool opens = true;
};
