#pragma once

#include "Declaration.pb.h"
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

// Keeps the test's settings, user folders and server data in `home`, away from the real ones.
void useHomeFolder(const QString &home);
// Points the client's settings at a service on this machine.
void useEvaluationService(quint16 port, const QString &certificateFile);
// Shows what the connection reports as the program does, from now on to the end of the test
// program; its boxes go to the MessageRecorder. Makes the connection when none exists yet.
void presentConnectionReports();

// An object that asks the connection and keeps the answers addressed to itself.
class Requester : public QObject
{
    Q_OBJECT

public:
    explicit Requester(QObject *parent = nullptr);

    QVector<Brivel::Declaration> answers;
    // Waits until `count` answers have come; false on a time-out.
    bool waitForAnswers(int count, int timeoutMs = 15000);

signals:
    void answered();

private:
    void take(const Brivel::Declaration &answer);
};

// Catches the pages the program would open in the browser.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    // Stands in for the browser for web addresses while it lives.
    explicit OpenedUrls(QObject *parent = nullptr);
    ~OpenedUrls() override;

    QStringList urls;

public slots:
    void open(const QUrl &url);
};
