/*
 * Prepares a test's client settings and collects what the shared connection delivers.
 * useHomeFolder() redirects where QSettings keeps its values, so it has to run before
 * useEvaluationService() writes there; a Requester registers itself with the connection when
 * built.
 */
#include "ConnectionFixture.h"

#include "SocketConnection.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTest>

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
    // qWaitFor() runs the event loop between checks, so answers can come in meanwhile; those kept
    // from earlier waits count too.
    return QTest::qWaitFor([this, count] { return answers.size() >= count; }, timeoutMs);
}
