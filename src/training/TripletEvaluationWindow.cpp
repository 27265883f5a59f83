/*
 * Runs live advice around each of the user's decisions. When his turn comes, the one-argument
 * updateEvaluation() either offers the moves at once or first asks for advice; when he has chosen,
 * the two-argument one either lets the move through or holds it and asks for a judgement. Both
 * kinds of answer are handled by showEvaluation(), which tells them apart by m_playedMove and
 * picks the page by the level set at that moment. A change of the settings during the user's turn
 * can still ask for advice or show it anew.
 */
#include "TripletEvaluationWindow.h"

#include "BetSizeTabs.h"
#include "Conversions.h"
#include "EvaluationRecord.h"
#include "HelpWindow.h"
#include "Options.h"
#include "PokerHand.h"
#include "PokerRound.h"
#include "Triplet.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The name of a move on the error page, in capitals: what the bet controls call it now.
QString moveName(const PokerRound *street, int move, int possible)
{
    QString label;
    int code = PokerRound::NoButton;
    if (move == MoveCode::Fold)
        code = street->foldButtonState(&label);
    else if (move == MoveCode::Call)
        code = street->callButtonState(&label);
    else
        code = street->raiseButtonState(&label);
    // The controls may offer no raise now although the evaluation has one; its name then comes
    // from the size, 2 being all-in.
    if (code == PokerRound::NoButton && move == MoveCode::Raise)
        code = possible == 2 ? PokerRound::AllInButton : PokerRound::RaiseButton;
    return PokerRound::buttonLabel(code).toUpper();
}

// A raise with its size: "RAISE 0.75 POT", or "RAISE ALL-IN" for the all-in size.
QString raiseText(const QString &name, const EvalResult &evaluation, int level)
{
    if (evaluation.integer(EvalSlot::Possible + level) == 2)
        return QObject::tr("%1 ALL-IN").arg(name);
    return QObject::tr("%1 %2 POT")
        .arg(name, Conversions::decimalText(evaluation.real(EvalSlot::PotFraction + level), 2));
}

} // namespace

TripletEvaluationWindow::TripletEvaluationWindow(Options *options, QWidget *parent)
    : EvaluationWindow(options, parent)
{
    connect(m_continueButton, &QPushButton::clicked, this, &TripletEvaluationWindow::btnContinueClicked);
    connect(m_evaluateButton, &QPushButton::clicked, this, &TripletEvaluationWindow::showEvalOnDemand);
    // The tabs of both pages share one slot, which finds the page in use by the level.
    for (const Figures *page : {&m_advice, &m_error})
        connect(page->tabs, &BetSizeTabs::tabClicked, this, &TripletEvaluationWindow::buttonClicked);
    connect(m_options, &Options::valueSet, this, &TripletEvaluationWindow::followAdviceSetting);
}

// Lets a change of the advice settings take effect while the user is still thinking, not only at
// his next turn.
void TripletEvaluationWindow::followAdviceSetting(const QString &key)
{
    if (key != QLatin1String("LiveAdvice") && key != QLatin1String("LiveAdviceLevel"))
        return;
    // A level that holds moves needs nothing here: the move is judged once it is made.
    if (!m_userToMove || !m_hand || !liveAdvice() || holdsMoves())
        return;
    // In the third state, AdviceAsked, there is nothing to do: the answer is on its way and will
    // be shown by the new level.
    if (m_adviceState == AdviceNotAsked)
        askAdvice();
    else if (m_adviceState == AdviceIn)
        showEvaluation(); // as the new level shows it
}

void TripletEvaluationWindow::askAdvice()
{
    // Set before the request, so that an answer arriving during the call would not have its
    // AdviceIn overwritten. The two -1 stand for no move and no amount.
    m_adviceState = AdviceAsked;
    requestDecision(m_hand, -1, -1);
}

bool TripletEvaluationWindow::liveAdvice() const
{
    return m_options->boolValue(QStringLiteral("LiveAdvice"), true);
}

// Read from the options at each call, so an answer is shown by the level in force when it arrives,
// not by the one in force when it was asked for.
int TripletEvaluationWindow::level() const
{
    return m_options->intValue(QStringLiteral("LiveAdviceLevel"), true);
}

// At these levels the user moves first and is judged afterwards. Whether live advice is on at all
// is not tested here; the callers that ask for or hold something test both.
bool TripletEvaluationWindow::holdsMoves() const
{
    return level() == Errors || level() == BlundersOnly;
}

// Needs the street as it was before the move is played, since the moves are named by what the
// controls offer at that point.
QString TripletEvaluationWindow::errorSummary(const PokerRound *street, const EvalResult &evaluation, int playedMove)
{
    const int playedLevel = raiseLevel(evaluation, EvalSlot::PlayerLevel);
    QString played = moveName(street, playedMove, evaluation.integer(EvalSlot::Possible + playedLevel));
    if (playedMove == MoveCode::Raise)
        played = raiseText(played, evaluation, playedLevel);
    QString text = tr("<p style=\"line-height:1.20\">Your move <b>%1</b> was ").arg(played);
    text = (evaluation.real(EvalSlot::Error) > 0 ? tr("%1wrong") : tr("%1ok")).arg(text);
    text = tr("%1, best is to ").arg(text);
    return QStringLiteral("%1</p>").arg(bestMoves(text, street, evaluation));
}

// Appends the moves the server plays at its best raise level, joined by "or". With fold 0, call
// 0.25 and raise 0.75, the fold is left out, the call is followed by (25%) and the raise, with its
// size, by (75%).
QString TripletEvaluationWindow::bestMoves(QString text, const PokerRound *street, const EvalResult &evaluation)
{
    const int best = raiseLevel(evaluation, EvalSlot::BestLevel);
    bool first = true;
    for (int move = MoveCode::Fold; move <= MoveCode::Raise; ++move) {
        const double probability = evaluation.real(EvalSlot::Probability + 3 * best + move);
        // Written as a negation so that a NaN is skipped too.
        if (!(probability > 0))
            continue;
        if (!first)
            text = tr("%1 or ").arg(text);
        first = false;
        QString name = moveName(street, move, evaluation.integer(EvalSlot::Possible + best));
        if (move == MoveCode::Raise)
            name = raiseText(name, evaluation, best);
        text = QStringLiteral("%1<b>%2").arg(text, name);
        // A move that is played every time gets no percentage; the tolerance absorbs rounding in
        // the figure.
        if (qAbs(probability - 1) > 1e-12)
            text += QStringLiteral(" (%1%)").arg(QString::number(probability * 100, 'g', 6));
        text = QStringLiteral("%1</b>").arg(text);
    }
    return text;
}

QString TripletEvaluationWindow::errorSize(const EvalResult &evaluation)
{
    return tr("Error: %1 BB").arg(Conversions::decimalText(evaluation.real(EvalSlot::Error), 2));
}

void TripletEvaluationWindow::updateEvaluation(PokerHand *hand)
{
    showPage(WaitingPage);
    // The turn, the hand and the advice state are set before askAdvice(), which uses m_hand and
    // moves the state on.
    setUserToMove(true);
    m_hand = hand;
    m_movesOffered = false;
    m_adviceState = AdviceNotAsked;
    // Here the user can move at once. Otherwise the moves are offered in showEvaluation(),
    // together with the advice.
    if (!liveAdvice() || holdsMoves()) {
        offerMoves();
        return;
    }
    askAdvice();
}

// Returns true when the move can be played at once, and false when it is held until
// showEvaluation() has its judgement.
bool TripletEvaluationWindow::updateEvaluation(PokerHand *hand, Move move)
{
    showPage(WaitingPage);
    // From here on, advice that was asked for earlier and arrives late is dropped by
    // showEvaluation().
    setUserToMove(false);
    emit clearEvaluation();
    if (!canEvaluate(hand) || !liveAdvice() || !holdsMoves())
        return true;
    if (level() == Errors) {
        m_errorTitle->setText(tr("ERROR DETECTED"));
        m_threshold = 0;
    } else {
        m_errorTitle->setText(tr("BLUNDER DETECTED"));
        m_threshold = m_options->floatValue(QStringLiteral("BlunderThreshold"), true);
    }
    const PokerRound *street = hand->latestStreet();
    // A raise comes as the player's total for the street: a raise to 300 with 100 already in is
    // judged as 200. The move has not been played yet, so nextToAct() is still the player making
    // it.
    qint64 amount = move.amount;
    // A raise is judged by the chips it adds on this street.
    if (move.move == MoveCode::Raise)
        amount -= street->contributionOf(street->nextToAct());
    requestDecision(hand, move.move, amount);
    return false;
}

void TripletEvaluationWindow::showEvaluation()
{
    // A negative move marks advice asked for before the user acted, not the judgement of a move.
    if (m_playedMove < 0) {
        if (!m_userToMove)
            return; // asked for as the level changed, and he moved before it came
        m_adviceState = AdviceIn;
    }
    switch (level()) {
    case AlwaysOn:
        showEvalOnDemand();
        offerMoves();
        break;
    case Errors:
    case BlundersOnly:
        if (m_playedMove < 0) {
            // Advice asked for before the level changed to one that judges the move instead.
            offerMoves();
            break;
        }
        // The move was good enough, so the hand goes on after a millisecond without showing a
        // page.
        if (!isError()) {
            emit continueHand(1);
            break;
        }
        emit showTip(m_evaluation.integer(EvalSlot::Description));
        // The summary needs the hand for the names of the moves; the figures below come from the
        // evaluation alone.
        if (m_hand)
            setErrorSummary(
                QStringLiteral("%1<p>%2</p>")
                    .arg(errorSummary(m_hand->latestStreet(), m_evaluation, m_playedMove), errorSize(m_evaluation)));
        // The figures of the move made: a raise at its own size, not at the best one.
        showFigures(m_error, raiseLevel(m_evaluation,
                                        m_playedMove == MoveCode::Raise ? EvalSlot::PlayerLevel : EvalSlot::BestLevel));
        showPage(ErrorPage);
        break;
    default:
        // The advice is in but stays hidden until the user presses the evaluate button; he can
        // move without looking at it.
        showPage(OnDemandPage);
        offerMoves();
        break;
    }
}

// Serves both the evaluate button and the level that shows the advice unasked.
void TripletEvaluationWindow::showEvalOnDemand()
{
    showAdvice();
}

void TripletEvaluationWindow::buttonClicked(int index)
{
    const Figures &page = holdsMoves() ? m_error : m_advice;
    // A negative result means there is no level to switch to, and the figures stay as they are.
    const int shown = page.tabs->select(index);
    if (shown >= 0)
        page.triplet->showLevel(shown);
}

void TripletEvaluationWindow::btnContinueClicked()
{
    showPage(WaitingPage); // leaving the error page releases the held move
}

void TripletEvaluationWindow::help_clicked()
{
    HelpWindow::showPage(HelpWindow::LiveAdvice, this);
}
