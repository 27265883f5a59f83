#include "BatchService.h"

#include "ClientConnection.h"
#include "Envelope.h"
#include "OnlineErrors.h"
#include "net/LoginService.h"

#include "Poker/Batch/LoginBatch.pb.h"

#include <QDebug>
#include <QPointer>

BatchService::BatchService(LoginService &login, QObject *parent)
    : QObject(parent), m_login(login)
{
}

void BatchService::serve(ClientConnection *connection, const Brivel::Declaration &request)
{
    if (!Envelope::has(request, KVT::Poker::Batch::Login::Req)) {
        const int code = connection->isSignedIn() ? OnlineError::BadRequest : OnlineError::NotSignedIn;
        connection->answer(Envelope::onlineError(code, QStringLiteral("not served")));
        return;
    }
    const KVT::Poker::Batch::Login::Request &login = Envelope::get(request, KVT::Poker::Batch::Login::Req);
    QPointer<ClientConnection> client(connection);
    m_login.signIn(QString::fromStdString(login.username()), QByteArray::fromStdString(login.password()),
                   QString::fromStdString(login.sid()), connection, [client](const LoginService::Result &result) {
                       if (!client)
                           return;
                       if (result.error != 0) {
                           client->signOut(); // a refused login ends an earlier one
                           client->answer(Envelope::onlineError(result.error));
                           return;
                       }
                       client->setSignedIn(result.accountId, result.sid);
                       qInfo().noquote() << "account" << result.accountId << "signed in for imports from" << client->peer();
                       Brivel::Declaration answer;
                       Envelope::setMessage(answer, KVT::Poker::Batch::Login::Res)->set_sid(result.sid.toStdString());
                       client->answer(answer);
                   });
}
