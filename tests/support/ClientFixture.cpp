#include "ClientFixture.h"

#include "ConnectionPresenter.h"
#include "SocketConnection.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QSettings>
#include <QTest>
#include <QTimer>

MessageRecorder::MessageRecorder()
{
    UserMessages::setAnswerer([this](const UserMessage &message) {
        messages.append(message);
        return m_choice ? m_choice(message) : 0;
    });
    UserMessages::setQuitHandler([this] { ++quitRequests; });
}

MessageRecorder::~MessageRecorder()
{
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

void useHomeFolder(const QString &home)
{
    qputenv("HOME", home.toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home);
    QCoreApplication::setOrganizationName(QStringLiteral("PokerBrivelTest"));
}

void useEvaluationService(quint16 port, const QString &certificateFile)
{
    QSettings settings;
    settings.setValue(QStringLiteral("EvalServerHost"), QStringLiteral("127.0.0.1"));
    settings.setValue(QStringLiteral("EvalServerPort"), QString::number(port));
    settings.setValue(QStringLiteral("ServerCertificate"), certificateFile);
}

void presentConnectionReports()
{
    // The connection lives as long as the program; so does the one presenter of it.
    static ConnectionPresenter *presenter = nullptr;
    if (!presenter)
        presenter = new ConnectionPresenter(SocketConnection::instance(), SocketConnection::instance());
}

Requester::Requester(QObject *parent)
    : QObject(parent)
{
    SocketConnection::instance()->deliverAnswersTo(this, &Requester::take);
}

void Requester::take(const Brivel::Declaration &answer)
{
    answers.append(answer);
    emit answered();
}

bool Requester::waitForAnswers(int count, int timeoutMs)
{
    return QTest::qWaitFor([this, count] { return answers.size() >= count; }, timeoutMs);
}

OpenedUrls::OpenedUrls(QObject *parent)
    : QObject(parent)
{
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
}

OpenedUrls::~OpenedUrls()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

void OpenedUrls::open(const QUrl &url)
{
    urls.append(url.toString());
}
