#include "BatchService.h"

#include "ClientConnection.h"
#include "Envelope.h"
#include "OnlineErrors.h"
#include "net/LoginService.h"

#include "Poker/Batch/LoginBatch.pb.h"

#include <QDebug>

BatchService::BatchService(LoginService &login, QObject *parent)
    : QObject(parent),
      m_login(login)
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
    m_login.signIn(connection, QString::fromStdString(login.username()), QByteArray::fromStdString(login.password()),
                   QString::fromStdString(login.sid()), [](const LoginService::Result &result) {
                       Brivel::Declaration answer;
                       Envelope::setMessage(answer, KVT::Poker::Batch::Login::Res)->set_sid(result.sid.toStdString());
                       return answer;
                   });
}
