#include "EvaluationWindow.h"

#include "EvaluationRecord.h"
#include "Envelope.h"
#include "Options.h"
#include "PokerHand.h"
#include "PokerPlayer.h"
#include "PokerRound.h"
#include "SocketConnection.h"

#include "Papi/Evaluate/Decision.pb.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

QWidget *page(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return page;
}

} // namespace

EvaluationWindow::EvaluationWindow(Options *options, QWidget *parent)
    : QFrame(parent),
      m_options(options),
      m_pages(new QStackedLayout(this)),
      m_waitingText(new QLabel(tr("Waiting for you to move..."), this)),
      m_adviceText(new QLabel(this)),
      m_errorTitle(new QLabel(this)),
      m_errorSummary(new QLabel(this))
{
    setObjectName(QStringLiteral("evaluationWindow"));
    m_adviceText->setWordWrap(true);
    m_errorSummary->setWordWrap(true);
    m_errorSummary->setTextFormat(Qt::RichText);
    m_adviceText->setTextFormat(Qt::RichText);
    m_continueButton = new QPushButton(tr("CONTINUE"), this);
    m_evaluateButton = new QPushButton(tr("EVALUATE"), this);
    m_pages->addWidget(page(this, {m_waitingText}));
    m_pages->addWidget(page(this, {m_adviceText}));
    m_pages->addWidget(page(this, {m_errorTitle, m_errorSummary, m_continueButton}));
    m_pages->addWidget(page(this, {m_evaluateButton}));
    connect(SocketConnection::instance(), &SocketConnection::responseReceived, this,
            &EvaluationWindow::getDecisionProto);
}

int EvaluationWindow::currentPage() const
{
    return m_pages->currentIndex();
}

void EvaluationWindow::showPage(int page)
{
    if (m_pages->currentIndex() == ErrorPage) {
        // Leaving the error page lets the held move be played.
        m_pages->setCurrentIndex(WaitingPage);
        emit clearEvaluation();
        emit continueHand(1);
        return;
    }
    m_pages->setCurrentIndex(page);
}

bool EvaluationWindow::canEvaluate(const PokerHand *hand)
{
    const PokerRound *street = hand->latestStreet();
    if (!street)
        return false;
    const QList<BettingAction *> actions = hand->bettingActions(
        {MoveCode::Fold, MoveCode::Call, MoveCode::Raise, MoveCode::NoMove, MoveCode::Payback}, true);
    if (!actions.isEmpty() && actions.last()->move() == MoveCode::Payback)
        return false;
    const PokerPlayer *actor = street->nextToAct();
    if (!actor)
        return false;
    QList<Card *> cards = hand->holeCards(actor);
    if (cards.size() < 2)
        return false;
    cards += hand->boardCards();
    for (const Card *card : cards) {
        if (card->rankValue() == 0)
            return false;
    }
    return true;
}

void EvaluationWindow::requestDecision(PokerHand *hand, int move, qint64 amount)
{
    m_hand = hand;
    m_playedMove = move;
    m_playedAmount = amount;
    m_failures = 0;
    m_waitingText->setText(tr("Waiting for you to move..."));
    resendDecision();
}

void EvaluationWindow::resendDecision()
{
    // A fresh snapshot: the position is the same, the hand object may have been rebuilt.
    if (m_hand)
        SocketConnection::instance()->requestDecision(this, m_hand->handId(), m_hand->situation(), m_playedMove,
                                                      m_playedAmount, false);
}

bool EvaluationWindow::isError() const
{
    const float error = m_evaluation.real(EvalSlot::Error);
    return error > 0 && (m_threshold <= 0 || error >= m_threshold);
}

void EvaluationWindow::getDecisionProto(QObject *obj, Brivel::Declaration dec)
{
    if (obj != this)
        return;
    using namespace KVT::Papi::Evaluate;
    // A refusal carries an error and no evaluation: read as a verdict it would pass any move.
    if (Envelope::has(dec, Decision::Res) && !Envelope::get(dec, Decision::Res).has_error()) {
        m_failures = 0;
        fillEvaluationRecord(m_evaluation, Envelope::get(dec, Decision::Res).evaluation());
        emit newEvaluation(m_evaluation);
        showEvaluation();
        return;
    }
    if (++m_failures <= MaxResends) {
        resendDecision();
        return;
    }
    // Give up on this decision: the table goes on without a verdict rather than wait forever.
    qWarning().noquote() << "no evaluation for this decision after" << MaxResends << "attempts";
    m_failures = 0;
    m_waitingText->setText(tr("No evaluation available for this decision."));
    m_pages->setCurrentIndex(WaitingPage);
    if (m_playedMove >= 0)
        emit continueHand(1);
    else if (m_hand)
        emit decisionProcessed(m_hand);
}
