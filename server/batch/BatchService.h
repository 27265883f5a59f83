#pragma once

#include "Declaration.pb.h"

#include <QObject>

class ClientConnection;
class LoginService;

// What the batch listener serves: the login (sharing the evaluation service's sessions); the
// import jobs come later.
class BatchService : public QObject
{
    Q_OBJECT

public:
    BatchService(LoginService &login, QObject *parent = nullptr);
    void serve(ClientConnection *connection, const Brivel::Declaration &request);

private:
    LoginService &m_login;
};
