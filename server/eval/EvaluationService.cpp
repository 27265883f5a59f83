/*
 * Answers the requests of client connections: login, hand numbers with shuffled decks, usage
 * counts and position evaluations. serve() is the way in: it lets a login through at any time,
 * holds back everything else until the connection has signed in, then hands the request to the
 * handler of its kind. The handlers for hands and usage counts answer before they return, while an
 * evaluation goes to the queue and is answered later, from work done on a worker thread. The
 * evaluation helpers return whether the request was of their kind, so that they can be tried one
 * after the other until one takes it.
 */
#include "EvaluationService.h"

#include "ClientConnection.h"
#include "Descriptions.h"
#include "Envelope.h"
#include "EvaluationErrors.h"
#include "EvaluationQueue.h"
#include "OnlineErrors.h"
#include "StrategyAnswers.h"
#include "WireCard.h"
#include "net/AccountStore.h"
#include "net/HandDealer.h"
#include "net/LoginService.h"

#include "Papi/Evaluate/Consecutive.pb.h"
#include "Papi/Evaluate/Decision.pb.h"
#include "Papi/Evaluate/HandRangeComplete.pb.h"
#include "Papi/Evaluate/HandRangeEvals.pb.h"
#include "Papi/Evaluate/PreflopTableNew.pb.h"
#include "Papi/Evaluate/SmartAdvice.pb.h"
#include "Poker/Hand/Ids.pb.h"
#include "Poker/Hand/TrainIds.pb.h"
#include "Poker/ServiceMessage.pb.h"
#include "Poker/Trans/Login.pb.h"

#include <QDebug>

#include <algorithm>
#include <iterator>

namespace {

// The lowest client version this server accepts, as the client reads it from the login.
const char *const AcceptedClient = "qtwin01=4.4.10";

// The usage codes the client sends: automated clicking noticed, signed in, the scenario screen
// opened, a game started in each of the three modes. Other codes are answered alike but not
// counted: a row for every number anyone sends would fill the store.
bool isClientUsageCode(quint32 code)
{
    static constexpr quint32 Codes[] = {1502, 5001, 5201, 5220, 5221, 5222};
    return std::find(std::begin(Codes), std::end(Codes), code) != std::end(Codes);
}

// The cards are appended in deck order, so their place in the message is their place in the deal.
void fillHandId(Brivel::Poker::Hand::Id *id, qint64 serial, const HandDealer::Deck &deck)
{
    id->set_serial(serial);
    Brivel::Poker::Deck *cards = id->mutable_deck();
    for (const CardCode card : deck)
        setWireCard(cards->add_card(), card);
}

// An answer to an evaluation request of kind (Req, Res) that carries an error in its response.
template <typename ResponseExtension>
Brivel::Declaration errorAnswer(const ResponseExtension &extension, int code, const QString &message)
{
    Brivel::Declaration answer;
    // The error sits inside the response extension of the request's own kind, unlike
    // Envelope::onlineError, which is given no kind.
    auto *error = Envelope::setMessage(answer, extension)->mutable_error();
    error->set_code(code);
    error->set_message(message.toStdString());
    return answer;
}

// Returns false, with nothing sent, where the request is of another kind; true means the answer
// has gone out and no other handler may answer.
template <typename RequestExtension, typename ResponseExtension>
bool answerUnavailable(ClientConnection *connection, const Brivel::Declaration &request,
                       const RequestExtension &requestExtension, const ResponseExtension &responseExtension)
{
    if (!Envelope::has(request, requestExtension))
        return false;
    connection->answer(
        errorAnswer(responseExtension, EvaluationError::Unavailable, QStringLiteral("evaluation is not available")));
    return true;
}

// Used on both sides of the queue: built ahead for a request that is turned away, and on the
// worker for one that ran out of time.
template <typename ResponseExtension>
Brivel::Declaration busyAnswer(const ResponseExtension &extension)
{
    return errorAnswer(extension, EvaluationError::Busy, QStringLiteral("the server is busy"));
}

// Where the request is of kind (Req, Res), works it out on a worker with `strategy` (one of
// StrategyAnswers): its answer; or, where it gave up at the deadline, the busy answer; or its
// reason for refusing the position.
template <typename RequestExtension, typename ResponseExtension, typename Strategy>
bool evaluateLater(EvaluationQueue &queue, ClientConnection *connection, const Brivel::Declaration &request,
                   const RequestExtension &requestExtension, const ResponseExtension &responseExtension,
                   Strategy strategy)
{
    if (!Envelope::has(request, requestExtension))
        return false;
    // A pointer, so that the lambda below can copy it: the work may run after this call has
    // returned, when the reference parameter is gone.
    const ResponseExtension *response = &responseExtension; // a global of the generated code
    // The work keeps its own copy of the request message and does not touch the connection, which
    // belongs to the event loop; the queue delivers what it returns.
    queue.submit(
        connection,
        [asked = Envelope::get(request, requestExtension), response, strategy](const QDeadlineTimer &deadline) {
            Brivel::Declaration answer;
            QString reason;
            // The strategy writes straight into the answer. When it returns false, whatever it had
            // written is dropped with that answer and an error answer is built afresh.
            if (strategy(asked, *Envelope::setMessage(answer, *response)->mutable_evaluation(), reason, deadline))
                return answer;
            // False from the strategy means either out of time or refused, and the deadline tells
            // them apart. It has to be looked at first: otherwise an evaluation cut short would be
            // reported as a position that cannot be played.
            if (deadline.hasExpired())
                return busyAnswer(*response);
            qInfo().noquote() << "evaluation refused:" << reason;
            return errorAnswer(*response, EvaluationError::PositionNotPlayable, reason);
        },
        busyAnswer(responseExtension));
    // True says the queue has taken the request over, not that it has been answered: it may be
    // running, waiting or already turned away.
    return true;
}

} // namespace

// The queue is a child of the service and is deleted with it. It gets one worker for each core the
// process may use.
EvaluationService::EvaluationService(AccountStore &store, HandDealer &dealer, LoginService &login, qint64 maxFrameBytes,
                                     QObject *parent)
    : QObject(parent),
      m_store(store),
      m_dealer(dealer),
      m_login(login),
      m_maxFrameBytes(maxFrameBytes),
      m_queue(new EvaluationQueue(EvaluationQueue::usableCores(), this))
{
    qInfo() << "evaluations worked out by" << m_queue->workers() << "workers";
}

void EvaluationService::serve(ClientConnection *connection, const Brivel::Declaration &request)
{
    // Tested before the sign-in check, since a connection that has not signed in must still be
    // able to send it.
    if (Envelope::has(request, KVT::Poker::Trans::Login::Req)) {
        login(connection, request);
        return;
    }
    if (!connection->isSignedIn()) {
        connection->answer(Envelope::onlineError(OnlineError::NotSignedIn, QStringLiteral("sign in first")));
        return;
    }
    // Exactly one branch takes the request. The last one answers only when no evaluation kind
    // matched, so a request already queued does not get a second answer.
    if (Envelope::has(request, Brivel::Poker::Hand::Ids::Req))
        handIds(connection, request);
    else if (Envelope::has(request, Brivel::Poker::Hand::TrainIds::Req))
        trainIds(connection, request);
    else if (Envelope::has(request, KVT::Poker::ServiceMessage::Req))
        serviceMessage(connection, request);
    else if (!answerEvaluation(connection, request))
        connection->answer(Envelope::onlineError(OnlineError::BadRequest, QStringLiteral("unknown request")));
}

void EvaluationService::login(ClientConnection *connection, const Brivel::Declaration &request)
{
    const KVT::Poker::Trans::Login::Request &login = Envelope::get(request, KVT::Poker::Trans::Login::Req);
    // The callback captures only the service, not the request or its strings, so it does not
    // depend on the request still being there when the answer is built.
    m_login.signIn(connection, QString::fromStdString(login.username()), QByteArray::fromStdString(login.password()),
                   QString::fromStdString(login.sid()), [this](const LoginService::Result &result) {
                       Brivel::Declaration answer;
                       KVT::Poker::Trans::Login::Response *response =
                           Envelope::setMessage(answer, KVT::Poker::Trans::Login::Res);
                       response->set_sid(result.sid.toStdString());
                       response->set_gid(int(result.accountId));
                       response->set_max_message_size(int(m_maxFrameBytes));
                       // The accepted version travels in the queued_label field, whatever that
                       // name suggests.
                       response->set_queued_label(AcceptedClient);
                       Brivel::Poker::DescriptionTable *table = response->mutable_table()->mutable_description();
                       for (const Description &description : descriptions()) {
                           Brivel::Poker::Description *entry = table->add_description();
                           entry->set_id(description.id);
                           entry->set_value(description.text.toStdString());
                       }
                       return answer;
                   });
}

// All or nothing: the client gets every number it asked for or an error. A size of 0 gives an
// empty response, 100 is still served and 101 is refused.
void EvaluationService::handIds(ClientConnection *connection, const Brivel::Declaration &request)
{
    const quint32 size = Envelope::get(request, Brivel::Poker::Hand::Ids::Req).size();
    // Checked before the loop, so that an oversized request draws no serials.
    if (size > MaxIdsPerRequest) {
        connection->answer(Envelope::onlineError(OnlineError::BadRequest, QStringLiteral("too many hand numbers")));
        return;
    }
    Brivel::Declaration answer;
    Brivel::Poker::Hand::Ids::Response *response = Envelope::setMessage(answer, Brivel::Poker::Hand::Ids::Res);
    for (quint32 i = 0; i < size; ++i) {
        const qint64 serial = m_dealer.nextSerial();
        // A negative serial means none could be had. If that happens on the second of three, the
        // first is dropped with the unfinished answer and the client gets only the error.
        if (serial < 0) {
            qWarning().noquote() << "hand numbers unavailable:" << m_store.errorText();
            connection->answer(Envelope::onlineError(OnlineError::ServiceFailure));
            return;
        }
        fillHandId(response->add_id(), serial, HandDealer::shuffledDeck());
    }
    connection->answer(answer);
}

void EvaluationService::trainIds(ClientConnection *connection, const Brivel::Declaration &request)
{
    const Brivel::Poker::Hand::TrainIds::Request &train = Envelope::get(request, Brivel::Poker::Hand::TrainIds::Req);
    HandDealer::Deck deck = HandDealer::shuffledDeck();
    // Cards or a position that cannot be placed do not fail the request: the hand is still dealt,
    // and only the log tells of it.
    if (!HandDealer::placeHoleCards(deck, cardOfWire(train.card1()), cardOfWire(train.card2()), int(train.position())))
        qInfo() << "training hand for position" << train.position() << "with impossible cards: dealt at random";
    const qint64 serial = m_dealer.nextSerial();
    if (serial < 0) {
        connection->answer(Envelope::onlineError(OnlineError::ServiceFailure));
        return;
    }
    Brivel::Declaration answer;
    fillHandId(Envelope::setMessage(answer, Brivel::Poker::Hand::TrainIds::Res)->mutable_id(), serial, deck);
    connection->answer(answer);
}

void EvaluationService::serviceMessage(ClientConnection *connection, const Brivel::Declaration &request)
{
    const quint32 code = Envelope::get(request, KVT::Poker::ServiceMessage::Req).code();
    // The && keeps codes not on the list away from the store, and they count as success. So 5201
    // gives result 0 when stored and 1 when the store fails, while 7 gives 0 without being stored.
    const bool failed = isClientUsageCode(code) && !m_store.countServiceMessage(connection->accountId(), code);
    Brivel::Declaration answer;
    Envelope::setMessage(answer, KVT::Poker::ServiceMessage::Res)->set_result(failed ? 1 : 0);
    connection->answer(answer);
}

// The || chain stops at the first kind that matches, so one request gets one answer even if it
// carried two kinds. The first two kinds are worked out through the queue; the other four are
// answered at once as unavailable. False means that none matched and nothing was sent.
bool EvaluationService::answerEvaluation(ClientConnection *connection, const Brivel::Declaration &request)
{
    using namespace KVT::Papi::Evaluate;
    return evaluateLater(*m_queue, connection, request, Consecutive::Req, Consecutive::Res,
                         &StrategyAnswers::consecutive)
           || evaluateLater(*m_queue, connection, request, Decision::Req, Decision::Res, &StrategyAnswers::decision)
           || answerUnavailable(connection, request, PreflopTableNew::Req, PreflopTableNew::Res)
           || answerUnavailable(connection, request, SmartAdvice::Req, SmartAdvice::Res)
           || answerUnavailable(connection, request, HandRangeEvals::Req, HandRangeEvals::Res)
           || answerUnavailable(connection, request, HandRangeComplete::Req, HandRangeComplete::Res);
}
