/*
 * Puts test doubles in place of the message boxes, the secret store and the browser. The recorder
 * and the URL catcher install themselves as static handlers when constructed and take them away
 * when destroyed, so they work just by being alive during a test.
 */
#include "ClientFixture.h"

#include "ConnectionPresenter.h"
#include "SocketConnection.h"
#include "SystemBrowser.h"

#include <QTimer>
#include <QUrl>

MessageRecorder::MessageRecorder()
{
    UserMessages::setAnswerer([this](const UserMessage &message) {
        // Recorded before the choice runs, so a choice function that looks at messages already
        // finds the current box there.
        messages.append(message);
        return m_choice ? m_choice(message) : 0;
    });
    UserMessages::setQuitHandler([this] { ++quitRequests; });
}

MessageRecorder::~MessageRecorder()
{
    // The handlers capture this, so they must not outlive the recorder.
    UserMessages::setAnswerer({});
    UserMessages::setQuitHandler({});
}

QStringList MessageRecorder::texts() const
{
    QStringList list;
    for (const UserMessage &message : messages)
        list.append(message.text);
    return list;
}

void MessageRecorder::clear()
{
    messages.clear();
    quitRequests = 0;
}

// Answers come later, as the system's store does.
void MemorySecretStore::read(const QString &account)
{
    // The secret and the available flag are read when the event loop runs this, not at the call,
    // so changes made in between show in the answer. An unknown account gives an empty secret.
    QTimer::singleShot(0, this, [this, account] { emit secretRead(account, secrets.value(account), available); });
}

void MemorySecretStore::write(const QString &account, const QString &secret)
{
    if (available)
        secrets.insert(account, secret);
    QTimer::singleShot(0, this, [this, account] { emit secretWritten(account, available); });
}

void MemorySecretStore::remove(const QString &account)
{
    secrets.remove(account);
}

void presentConnectionReports()
{
    // The connection lives as long as the program; so does the one presenter of it.
    static ConnectionPresenter *presenter = nullptr;
    if (!presenter)
        presenter = new ConnectionPresenter(SocketConnection::instance(), SocketConnection::instance());
}

OpenedUrls::OpenedUrls(QObject *parent)
    : QObject(parent)
{
    SystemBrowser::setOpener([this](const QUrl &url) {
        urls.append(url.toString());
        // Read at each call, so a test can change it between two addresses.
        return opens;
    });
}

OpenedUrls::~OpenedUrls()
{
    // This clears whichever opener is set, so two of these objects should not overlap.
    SystemBrowser::setOpener({});
}
