/*
 * Runs the evaluation panel: it asks the server about a decision, receives the answer and shows it
 * on one of four stacked pages. requestDecision() stores the hand, move and amount and sends them;
 * the answer comes to getDecisionProto(), which fills m_evaluation, counts the verdict, announces
 * the record and shows it, or sends the request again. A move of 0 or more is one to be judged, a
 * negative one means there is no played move. The pages draw from the shared m_evaluation and
 * m_hand, so both must be current before showFigures() runs.
 */
#include "EvaluationWindow.h"

#include "BetSizeTabs.h"
#include "CardsLabel.h"
#include "Envelope.h"
#include "EvaluationRecord.h"
#include "GuiUtils.h"
#include "Options.h"
#include "PokerHand.h"
#include "PokerPlayer.h"
#include "PokerRound.h"
#include "SocketConnection.h"
#include "Triplet.h"

#include "Papi/Evaluate/Decision.pb.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int Margin = 15;

// A new page of the stack: the vertical layout its builder fills (its parent is the page).
QBoxLayout *newPageLayout(QWidget *parent)
{
    // The layout is returned rather than the page because the builders mostly need the layout;
    // they get the page back through parentWidget().
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("evalMainWdg"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(10);
    return layout;
}

// The page's title on the left, the cards on the right.
QBoxLayout *titleRow(QLabel *title, QWidget *cards)
{
    QBoxLayout *row = GuiUtils::horizontalLayout();
    row->addSpacing(Margin);
    row->addWidget(title);
    row->addStretch();
    row->addWidget(cards);
    row->addSpacing(Margin);
    return row;
}

QPushButton *bigButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("btncontinue"));
    button->setFixedSize(210, 46);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

EvaluationWindow::EvaluationWindow(Options *options, QWidget *parent)
    : QFrame(parent),
      m_options(options),
      m_pages(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("evaluationWindow"));
    setFixedWidth(PanelWidth);
    // In page order: the stack's indices are the Page values.
    m_pages->addWidget(buildWaitingPage());
    m_pages->addWidget(buildAdvicePage());
    m_pages->addWidget(buildErrorPage());
    m_pages->addWidget(buildOnDemandPage());
    SocketConnection::instance()->deliverAnswersTo(this, &EvaluationWindow::getDecisionProto);
}

EvaluationWindow::Figures EvaluationWindow::newFigures(QWidget *page)
{
    // The advice and the error page each get a set of their own, since a widget can sit in only
    // one page. The builder still has to place the three in its layout.
    return {new CardsLabel(page), new BetSizeTabs(page), new Triplet(page)};
}

QWidget *EvaluationWindow::buildWaitingPage()
{
    QBoxLayout *layout = newPageLayout(this);
    QWidget *page = layout->parentWidget();
    m_waitingText = new QLabel(page);
    m_waitingText->setObjectName(QStringLiteral("waitingLbl"));
    m_waitingText->setAlignment(Qt::AlignCenter);
    m_waitingText->setWordWrap(true);
    layout->addWidget(m_waitingText);
    return page;
}

QWidget *EvaluationWindow::buildAdvicePage()
{
    QBoxLayout *layout = newPageLayout(this);
    QWidget *page = layout->parentWidget();
    auto *title = new QLabel(tr("PokerBrivel's advice"), page);
    title->setObjectName(QStringLiteral("preEvalTitle"));
    m_advice = newFigures(page);
    layout->addLayout(titleRow(title, m_advice.cards));
    layout->addWidget(m_advice.tabs, 0, Qt::AlignHCenter);
    layout->addWidget(m_advice.triplet);
    layout->addStretch();
    return page;
}

QWidget *EvaluationWindow::buildErrorPage()
{
    QBoxLayout *layout = newPageLayout(this);
    QWidget *page = layout->parentWidget();
    m_errorTitle = new QLabel(page);
    m_errorTitle->setObjectName(QStringLiteral("errDetected"));
    m_errorSummary = new QLabel(page);
    m_errorSummary->setObjectName(QStringLiteral("preEvalTitle"));
    m_errorSummary->setFixedWidth(265);
    m_errorSummary->setWordWrap(true);
    m_errorSummary->setTextFormat(Qt::RichText);
    m_error = newFigures(page);
    m_continueButton = bigButton(tr("CONTINUE"), page);
    layout->addLayout(titleRow(m_errorTitle, m_error.cards));
    layout->addWidget(m_errorSummary, 0, Qt::AlignHCenter);
    layout->addWidget(m_error.tabs, 0, Qt::AlignHCenter);
    layout->addWidget(m_error.triplet);
    layout->addWidget(m_continueButton, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

QWidget *EvaluationWindow::buildOnDemandPage()
{
    QBoxLayout *layout = newPageLayout(this);
    QWidget *page = layout->parentWidget();
    m_evaluateButton = bigButton(tr("EVALUATE"), page);
    layout->addStretch();
    layout->addWidget(m_evaluateButton, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

int EvaluationWindow::currentPage() const
{
    return m_pages->currentIndex();
}

void EvaluationWindow::showPage(int page)
{
    // Whatever page was asked for, the error page gives way to the waiting page. The switch comes
    // before the signals, so a slot that calls showPage() in turn no longer finds the error page
    // and gets the page it wants.
    if (m_pages->currentIndex() == ErrorPage) {
        // Leaving the error page lets the held move be played.
        m_pages->setCurrentIndex(WaitingPage);
        emit clearEvaluation();
        emit continueHand(1);
        return;
    }
    m_pages->setCurrentIndex(page);
}

// Tells whether the hand stands at a decision that can be sent: there is a street, a player is
// next to act, and each card involved is known. The checks run in this order because the later
// ones use the street and the player found by the earlier ones.
bool EvaluationWindow::canEvaluate(const PokerHand *hand)
{
    const PokerRound *street = hand->latestStreet();
    if (!street)
        return false;
    const QList<BettingAction *> actions = hand->bettingActions(
        {MoveCode::Fold, MoveCode::Call, MoveCode::Raise, MoveCode::NoMove, MoveCode::Payback}, true);
    // When the latest of these actions is a payback, there is no decision left to evaluate.
    if (!actions.isEmpty() && actions.last()->move() == MoveCode::Payback)
        return false;
    const PokerPlayer *actor = street->nextToAct();
    if (!actor)
        return false;
    QList<Card *> cards = hand->holeCards(actor);
    if (cards.size() < 2)
        return false;
    // The board joins the hole cards, so the loop below checks both; a single card of rank value 0
    // rules the hand out. Before the flop the board adds nothing.
    cards += hand->boardCards();
    for (const Card *card : cards) {
        if (card->rankValue() == 0)
            return false;
    }
    return true;
}

void EvaluationWindow::requestDecision(PokerHand *hand, int move, qint64 amount)
{
    // The whole request is kept in members, so that resendDecision() can repeat it without the
    // caller.
    m_hand = hand;
    m_playedMove = move;
    m_playedAmount = amount;
    m_failures = 0;
    resendDecision();
}

void EvaluationWindow::showFigures(const Figures &page, int level)
{
    // The level picks the checked tab and the figures of the triplet together, so the two agree.
    page.cards->showCardsOf(m_hand);
    page.tabs->showLevels(m_evaluation, level);
    page.triplet->fill(m_evaluation, m_hand, level);
}

void EvaluationWindow::setErrorSummary(const QString &text)
{
    m_errorSummary->setText(text);
    // The stack of pages does not hand a word-wrapped label its width, so the label would keep
    // the height of a guess: give it the height of its lines at its width.
    m_errorSummary->ensurePolished();
    // setFixedWidth() made the minimum width 265, and the height is measured at that width. The
    // text and the style's font must be in place first, as both decide where the lines break.
    m_errorSummary->setFixedHeight(m_errorSummary->heightForWidth(m_errorSummary->minimumWidth()));
}

void EvaluationWindow::setUserToMove(bool toMove)
{
    m_userToMove = toMove;
    m_waitingText->setText(toMove ? tr("Waiting for you to move...") : QString());
}

void EvaluationWindow::offerMoves()
{
    // The flag lets decisionProcessed() go out once, even if several paths lead here for the same
    // decision.
    if (m_movesOffered || !m_hand)
        return;
    m_movesOffered = true;
    emit decisionProcessed(m_hand);
}

void EvaluationWindow::showAdvice()
{
    // raiseLevel() keeps the best level within the valid ones, so it can index the level slots
    // even if the record holds something else.
    showFigures(m_advice, raiseLevel(m_evaluation, EvalSlot::BestLevel));
    showPage(AdvicePage);
}

void EvaluationWindow::resendDecision()
{
    // A fresh snapshot: the position is the same, the hand object may have been rebuilt.
    if (m_hand)
        SocketConnection::instance()->requestDecision(this, m_hand->handId(), m_hand->situation(), m_playedMove,
                                                      m_playedAmount, false);
}

bool EvaluationWindow::exceeds(float error, float threshold)
{
    // An error of 0 or less does not count, whatever the threshold. A threshold of 0 or less lets
    // every positive error count; otherwise reaching the threshold is enough: with 0.5, an error
    // of 0.5 counts and 0.4 does not.
    return error > 0 && (threshold <= 0 || error >= threshold);
}

bool EvaluationWindow::isError() const
{
    // Uses the panel's own threshold, while countVerdict() counts with 0 and the blunder setting;
    // a move may thus be counted as an error without being treated as one here.
    return exceeds(m_evaluation.real(EvalSlot::Error), m_threshold);
}

void EvaluationWindow::countVerdict()
{
    const float error = m_evaluation.real(EvalSlot::Error);
    ++m_verdicts.judged;
    if (exceeds(error, 0))
        ++m_verdicts.errors;
    // The setting is read anew for each verdict, so a change applies from the next move on. Every
    // blunder is also counted as an error, since both need an error above 0.
    if (exceeds(error, m_options->floatValue(QStringLiteral("BlunderThreshold"), true)))
        ++m_verdicts.blunders;
}

void EvaluationWindow::getDecisionProto(const Brivel::Declaration &dec)
{
    using namespace KVT::Papi::Evaluate;
    // A refusal carries an error and no evaluation: read as a verdict it would pass any move.
    if (Envelope::has(dec, Decision::Res) && !Envelope::get(dec, Decision::Res).has_error()) {
        m_failures = 0;
        fillEvaluationRecord(m_evaluation, Envelope::get(dec, Decision::Res).evaluation());
        // Without a played move there is nothing to judge, and counting such an answer would
        // distort the totals.
        if (m_playedMove >= 0)
            countVerdict();
        emit newEvaluation(m_evaluation);
        showEvaluation();
        return;
    }
    // The counter goes up before the comparison: if MaxResends were 2, the first and second
    // failures would resend and the third would give up.
    if (++m_failures <= MaxResends) {
        resendDecision();
        return;
    }
    // Give up on this decision: the table goes on without a verdict rather than wait forever.
    qWarning().noquote() << "no evaluation for this decision after" << MaxResends << "attempts";
    m_failures = 0;
    m_waitingText->setText(tr("No evaluation available for this decision."));
    // Set directly, not through showPage(): from the error page that would emit continueHand()
    // itself, and the hand would be continued a second time below.
    m_pages->setCurrentIndex(WaitingPage);
    // A played move is held until its verdict, so it is released; without one, the moves are
    // offered even though there is no advice.
    if (m_playedMove >= 0)
        emit continueHand(1);
    else
        offerMoves();
}
