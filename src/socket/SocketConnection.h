#pragma once

#include "AnswerRoutes.h"
#include "Frame.h"
#include "Refusal.h"

#include "Declaration.pb.h"
#include "Poker/Card.pb.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <memory>

class Options;
struct Situation;
class QSslSocket;

Q_DECLARE_METATYPE(Brivel::Declaration)

// The client's one connection to the evaluation service. It stays open for the whole run and
// reconnects by itself. Requests wait in one queue and go out strictly one at a time: the next
// is written only when the answer to the one before has arrived. Each answer is broadcast with
// the object that asked, then goes straight to that object (see deliverAnswersTo). What the user
// must hear of (a refusal, repeated failures, an untrusted server) is reported, never shown here.
class SocketConnection : public QObject
{
    Q_OBJECT

public:
    // The process-wide connection, made on the first call.
    static SocketConnection *instance();

    // Each request operation returns whether the connection is ready (the request waits
    // otherwise). A sign-in goes before every other waiting request.
    bool login(const QString &userName, const QString &passwordDigest, QObject *requester);
    bool requestHandId(QObject *requester);
    // The evaluations of a position, from its snapshot. stop: the user's slot, -1 for none.
    bool requestConsecutive(QObject *requester, const QString &handId, const Situation &situation, int stop);
    // move -1 with amount -1 asks for advice only; a scenario hand is sent as such.
    bool requestDecision(QObject *requester, const QString &handId, const Situation &situation, int move, qint64 amount,
                         bool scenario);
    bool requestHandRangeEvals(QObject *requester, const QString &handId, const Situation &situation,
                               bool ignoreHandRange);
    bool requestHandRangeComplete(QObject *requester, const QString &handId, const Situation &situation, int position);
    bool requestPreflopTable(QObject *requester, const QString &handId, const Situation &situation);
    bool requestSmartAdvice(QObject *requester, const QString &handId, const Situation &situation);
    bool requestTrainHandId(QObject *requester, int rank1, int suit1, int rank2, int suit2, int position);
    // A usage notification; nobody reads its answer.
    bool sendServiceMessage(int code);

    // Without a requester: whether any request waits; otherwise whether one of its requests does.
    bool hasPendingRequests(QObject *requester = nullptr) const;

    // The answers to the requests of receiver go to its slot, in the order they come; none come
    // once receiver is destroyed.
    template <typename Receiver, typename Owner>
    void deliverAnswersTo(Receiver *receiver, void (Owner::*slot)(const Brivel::Declaration &))
    {
        m_routes->add(receiver, slot);
    }

signals:
    // Every answer with the object that asked, for whoever follows them all.
    void responseReceived(QObject *obj, Brivel::Declaration dec);
    // The service refused a request with this online error code. The user's state is settled
    // first; the connection keeps still while the signal is handled, then gives a refused sign-in
    // to its requester and drops any other refused request.
    void refused(Refusal refusal, int code);
    // Failures in a row: the connection keeps still until retryConnection() or stopRetrying().
    void failingRepeatedly();
    // The server could not prove its identity by the certificates of certificateFile. Reported
    // once until a handshake succeeds again; the connection goes on trying meanwhile.
    void certificateRejected(const QStringList &errors, const QString &certificateFile);
    // On while the connection is made again, off once the service is there or answers.
    void busy(bool on);

public slots:
    // The decisions after failingRepeatedly(): try again with a fresh count, or stay closed
    // (nothing is tried again until the next failure).
    void retryConnection();
    void stopRetrying();
    void readResponse();
    void sslErrorOccured(const QList<QSslError> &error);
    void encrypted();
    // A time-out or a lost connection: counts a failure and reconnects.
    void pendingRequestTimerRaised();
    void socketDisconnected();
    void connectToAIServer();
    // A rank outside 2..14 or a suit outside 1..4 stays unset.
    Brivel::Poker::Card getBrivelPokerCard(int rank, int suit);

private:
    struct QueuedRequest
    {
        Brivel::Declaration declaration;
        QPointer<QObject> requester;
    };

    SocketConnection();
    bool enqueue(const Brivel::Declaration &request, QObject *requester);
    // Frames the request when it is the head of the queue; others wait their turn.
    void transmit(const QueuedRequest *request);
    void flush();
    void handleAnswer(const QByteArray &payload);
    // What an online error does; true when the answer still goes to its requester.
    bool actOnOnlineError(int code);
    void deliver(const Brivel::Declaration &answer);
    void dropHead();
    // While the user decides, no time-out, reconnection or answer may act.
    void holdStill();
    // Drops the connection and makes it again shortly.
    void startOver();

    QSslSocket *m_socket;
    Options *m_options;
    AnswerRoutes *m_routes;
    std::deque<std::unique_ptr<QueuedRequest>> m_queue;
    QList<QByteArray> m_frames;
    FrameReader m_reader;
    QTimer m_pendingTimer;
    QTimer m_reconnectTimer;
    bool m_ready = false;
    // The head of the queue has been written on the current connection.
    bool m_headSent = false;
    int m_failures = 0;
    // While the user decides, failures, time-outs and answers wait.
    bool m_holdingStill = false;
    // A certificate problem is reported once until a handshake succeeds again.
    bool m_certificateProblemReported = false;
    QString m_certificateFile;
};
