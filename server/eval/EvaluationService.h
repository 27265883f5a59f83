#pragma once

#include "Declaration.pb.h"

#include <QObject>

class AccountStore;
class ClientConnection;
class EvaluationQueue;
class HandDealer;
class LoginService;

// What the evaluation listener serves: the login, hand numbers with their decks, usage counts
// and (from the strategy engine) evaluations.
class EvaluationService : public QObject
{
    Q_OBJECT

public:
    EvaluationService(AccountStore &store, HandDealer &dealer, LoginService &login, qint64 maxFrameBytes,
                      QObject *parent = nullptr);

    void serve(ClientConnection *connection, const Brivel::Declaration &request);

    // The most hand numbers one request may ask for (the client asks for one at a time).
    static constexpr quint32 MaxIdsPerRequest = 100;

private:
    void login(ClientConnection *connection, const Brivel::Declaration &request);
    void handIds(ClientConnection *connection, const Brivel::Declaration &request);
    void trainIds(ClientConnection *connection, const Brivel::Declaration &request);
    void serviceMessage(ClientConnection *connection, const Brivel::Declaration &request);
    bool answerEvaluation(ClientConnection *connection, const Brivel::Declaration &request);

    AccountStore &m_store;
    HandDealer &m_dealer;
    LoginService &m_login;
    qint64 m_maxFrameBytes;
    EvaluationQueue *m_queue;
};
