#pragma once

#include "Move.h"
#include "PokerActions.h"

#include "Declaration.pb.h"

#include <QFrame>
#include <QPointer>

class BetSizeTabs;
class CardsLabel;
class Options;
class PokerHand;
class PokerRound;
class Triplet;
class QLabel;
class QPushButton;
class QStackedLayout;

// Judges the user's decisions at a training table with the server's decision evaluation: the
// pages (waiting, advice, error, on demand), the signals to the table and the panels, and the
// requests with their answers. What is shown when depends on the live-advice settings; the
// table's window decides that (TripletEvaluationWindow).
class EvaluationWindow : public QFrame
{
    Q_OBJECT

public:
    enum Page { WaitingPage = 0, AdvicePage = 1, ErrorPage = 2, OnDemandPage = 3 };
    // The width of the table window's left column, which the pages are drawn for.
    static constexpr int PanelWidth = 300;
    // How often a decision request that got no usable answer is sent again before the table
    // goes on without it.
    static constexpr int MaxResends = 3;

    // The verdicts on the user's moves so far: moves judged, errors among them, and blunders
    // (errors of at least the blunder threshold) among those.
    struct Verdicts
    {
        int judged = 0;
        int errors = 0;
        int blunders = 0;
    };

    explicit EvaluationWindow(Options *options, QWidget *parent = nullptr);

    const EvalResult &evaluation() const { return m_evaluation; }
    const Verdicts &verdicts() const { return m_verdicts; }
    int currentPage() const;
    // Back to the waiting page; a move held on the error page is let go.
    void clear() { showPage(WaitingPage); }
    // The user has chosen a move, before it is played: whether the hand goes on with it at
    // once; false holds it until the verdict (continueHand lets it go).
    virtual bool updateEvaluation(PokerHand *hand, Move move) = 0;

signals:
    void continueHand(int);
    void newEvaluation(EvalResult eval);
    void clearEvaluation();
    void decisionProcessed(PokerHand *hand);
    void showTip(int description);

public slots:
    // The user is to move (the move manager's moveRequest).
    virtual void updateEvaluation(PokerHand *hand) = 0;
    virtual void getDecisionProto(const Brivel::Declaration &dec);

protected:
    // What the advice and the error page show of an evaluation: the acting player's cards, a
    // tab per possible bet size and the figures of one of them.
    struct Figures
    {
        CardsLabel *cards;
        BetSizeTabs *tabs;
        Triplet *triplet;
    };

    virtual void showPage(int page);
    virtual void showEvaluation() = 0;
    virtual void resendDecision();
    virtual bool isError() const;

    // Whether the position can be judged: the acting player's cards and the dealt board known,
    // and the last move not a bet given back.
    static bool canEvaluate(const PokerHand *hand);
    // Asks about a new decision and remembers it for a resend; move -1 asks for advice only.
    void requestDecision(PokerHand *hand, int move, qint64 amount);
    // Fills a page's figures from the evaluation, at the bet size of `level`.
    void showFigures(const Figures &page, int level);
    void setErrorSummary(const QString &text);
    // The waiting page asks the user to move only while it is his turn; otherwise it is blank.
    void setUserToMove(bool toMove);
    // Hands the bet controls to the user (decisionProcessed), once a decision: advice asked for
    // again while he decides must not offer them anew.
    void offerMoves();
    void showAdvice();

    Options *m_options;
    EvalResult m_evaluation;
    QPointer<PokerHand> m_hand;
    int m_playedMove = -1;
    qint64 m_playedAmount = -1;
    float m_threshold = 0;
    QStackedLayout *m_pages;
    QLabel *m_waitingText;
    QLabel *m_errorTitle;
    QLabel *m_errorSummary;
    QPushButton *m_continueButton;
    QPushButton *m_evaluateButton;
    Figures m_advice;
    Figures m_error;
    bool m_userToMove = false;
    bool m_movesOffered = false;

private:
    QWidget *buildWaitingPage();
    QWidget *buildAdvicePage();
    QWidget *buildErrorPage();
    QWidget *buildOnDemandPage();
    static Figures newFigures(QWidget *page);
    // Whether a move's error counts at the threshold; a threshold of 0 counts any error.
    static bool exceeds(float error, float threshold);
    void countVerdict();

    int m_failures = 0;
    Verdicts m_verdicts;
};
