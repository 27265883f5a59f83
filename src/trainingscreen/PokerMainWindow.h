#pragma once

#include "Position.h"
#include "SessionView.h"

#include <QPointer>

class Options;
class PokerHand;
class PokerWindow;
class QButtonGroup;
class QLabel;
class QPushButton;
class SessionManager;
class TripletEvaluationWindow;

// The screen of one running training session: the session column (title, "END SESSION", score,
// hands played, "Last Hand", the live-advice switch and level, the live-advice panel) beside
// the table. Its session deals the hands.
class PokerMainWindow : public SessionView
{
    Q_OBJECT

public:
    enum GameMode { Freezeout = 0, Cash = 1, Custom = 2 };

    // Builds the window, its table and advice panel, and starts the session of the mode (none
    // for an unknown mode).
    explicit PokerMainWindow(int gameMode, QWidget *parent = nullptr);

    int gameMode() const { return m_gameMode; }
    PokerWindow *table() const { return m_table; }
    TripletEvaluationWindow *advicePanel() const { return m_panel; }
    SessionManager *session() const { return m_session; }
    QPushButton *lastHandButton() const { return m_lastHandButton; }
    QPushButton *liveAdviceToggle() const { return m_liveAdvice; }
    QButtonGroup *adviceLevels() const { return m_levels; }
    QLabel *scoreLabel() const { return m_score; }
    QLabel *handsLabel() const { return m_hands; }
    QLabel *titleLabel() const { return m_title; }

    // Asks whether to end the session; when the user agrees the session ends, after a summary
    // of it when withSummary.
    bool askEndSession(bool withSummary = false);
    // Hands played, the result, and the verdicts on the user's moves.
    QString sessionSummary() const;

signals:
    void onHide();
    void copyScenario(PokerHand *hand, Position position);

public slots:
    void confirmClose(bool checked = false);
    void updateSessionTitle(const QString &text);
    void darkModeChanged(bool dark);
    void displayMoneyScore(qint64 amount) override;
    void displayHandsPlayed(int hands) override;
    void newHand(PokerHand *hand, bool enableConnections, bool donext) override;
    void liveadvicetoggleclick(bool checked);
    void liveadviceLevelClick(int id);
    void viewLastHand();
    void forceClose();
    void keepLastHand(const QString &text, PokerHand *hand);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildColumn();
    // The session's score as the column shows it: money, or n/a in a freezeout.
    QString scoreText(qint64 amount) const;
    void updateTipsVisibility();

    Options *m_options;
    QString m_lastHandText;
    QPointer<PokerHand> m_lastHand;
    int m_gameMode;
    QLabel *m_score = nullptr;
    QLabel *m_hands = nullptr;
    QPushButton *m_lastHandButton = nullptr;
    QPushButton *m_liveAdvice = nullptr;
    QButtonGroup *m_levels = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_topStrip = nullptr;
    TripletEvaluationWindow *m_panel = nullptr;
    PokerWindow *m_table = nullptr;
    SessionManager *m_session = nullptr;
};
