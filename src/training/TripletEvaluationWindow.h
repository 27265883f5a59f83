#pragma once

#include "EvaluationWindow.h"

// The evaluation window of a training table. Levels "Always on" and "On demand" ask for advice
// before the user moves; levels "Errors" and "Blunders only" hold his move until the verdict,
// and stop the hand on the error page only when the move was an error (or a blunder).
class TripletEvaluationWindow : public EvaluationWindow
{
    Q_OBJECT

public:
    enum Level { AlwaysOn = 0, OnDemand = 1, Errors = 2, BlundersOnly = 3 };

    explicit TripletEvaluationWindow(Options *options, QWidget *parent = nullptr);

    // The verdict line of the error page for a move of code playedMove on this street.
    static QString errorSummary(const PokerRound *street, const EvalResult &evaluation, int playedMove);
    // Appends the recommended moves at the best size: "<b>CALL (70%)</b> or <b>RAISE 0.75 POT (30%)</b>".
    static QString bestMoves(QString text, const PokerRound *street, const EvalResult &evaluation);
    // How much the played move gave away against the best one: "Error: 2.3 BB".
    static QString errorSize(const EvalResult &evaluation);

    bool updateEvaluation(PokerHand *hand, Move move) override;

public slots:
    void updateEvaluation(PokerHand *hand) override;
    void showEvalOnDemand();
    // Shows the level of bet-size tab `index` on the page the level uses: the error page when
    // moves are held, the advice page otherwise.
    void buttonClicked(int index);
    void btnContinueClicked();
    void help_clicked();

protected:
    void showEvaluation() override;

private:
    enum AdviceState { AdviceNotAsked, AdviceAsked, AdviceIn }; // for the decision at hand

    // Live advice switched on, or its level changed, while the user decides: the advice for this
    // decision is asked for (or shown) at once.
    void followAdviceSetting(const QString &key);
    void askAdvice();
    bool liveAdvice() const;
    int level() const;
    // Levels "Errors" and "Blunders only": the user's moves wait for their verdict.
    bool holdsMoves() const;

    AdviceState m_adviceState = AdviceNotAsked;
};
