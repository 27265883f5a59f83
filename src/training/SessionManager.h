#pragma once

#include "PokerHand.h"
#include "PokerUtils.h"

#include "Declaration.pb.h"

#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>
#include <memory>

class EvaluationWindow;
class LiveHandHistory;
class MoveManager;
class Options;
class SessionView;
class TableView;

// A cash-game training session, and the base of the freezeout and the custom game: an endless
// series of hands against computer players. It asks the server for each hand's number and
// deck, seats the players, starts the hand, wires it to the table, and when it ends stores it,
// scores it and asks for the next one: by itself with auto-start, else when the user deals.
class SessionManager : public QObject
{
    Q_OBJECT

public:
    // The table and the training window may be null (headless play); so may the evaluation
    // window, when live advice has none.
    SessionManager(TableView *tableWindow, EvaluationWindow *evaluationWindow, Options *options,
                   SessionView *mainWindow, QObject *parent = nullptr);
    ~SessionManager() override;

    virtual void startSession();
    virtual void requestNextHand();
    virtual void updateTitle();

    PokerHand *currentHand() const { return m_hand; }
    // The user's result over the finished hands: money in a cash or custom game, chips in a freezeout.
    qint64 score() const { return m_score; }
    int handsPlayed() const { return m_handsPlayed; }
    // The base names of the session's hand-history files, oldest first.
    QStringList sessionFiles() const;
    // The session's hand-history files go here; by default the signed-in user's "liveHH" folder.
    void setLiveFolder(const QString &folder) { m_liveFolder = folder; }

    // The rebuy thresholds of the cash game, in percent of the buy-in.
    static constexpr int RebuyThresholds[8] = {100, 90, 80, 70, 60, 50, 25, 0};

    // How long the result of a hand the user watched to its end stays on the table before the
    // next hand, when hands follow by themselves: the table's half-second payout, then time to
    // read it.
    static constexpr int ResultHoldMs = 3000;

signals:
    void updateMoneyScore(qint64 amount);
    void updateHandsPlayed(int hands);
    void updateSessionTitle(QString value);
    // A finished hand with its text record, for the training window's "Last Hand".
    void lastHandKept(QString text, PokerHand *hand);
    // The session's hand-history files, when the session ends: for the import pipeline.
    void sessionFilesReady(QStringList paths);

public slots:
    // The current hand is over: it is closed and, with auto-start, the next one is asked for.
    void handTerminated();
    virtual void getHandIdProto(const Brivel::Declaration &dec);
    void onExitGame();
    void setAutoStart();
    // The user deals the next hand: at once, even while the last result is still held.
    void dealNextHand();

protected:
    // A cash or custom game's settings: "Ring" or "Custom" keys.
    struct Game
    {
        PokerUtils::Stake stake{};
        int buyIn = 0; // big blinds
        qint64 ante = 0;
        bool noRake = false;
        int players = 2;
    };
    Game readGame(const QString &kind, const QString &noRakeKey) const;

    struct Table
    {
        QVector<PokerPlayer *> seats; // null for an empty seat
        PokerPlayer *button = nullptr;
    };

    virtual void connectHand();
    // Called once the hand is set up, before its first step.
    virtual void prepareHand(PokerHand *hand);
    virtual void dealNewHand(const QString &handId, const PokerDeck &deck);
    // The game's name in the session files: "Cash", "Freezeout", "Custom".
    virtual QString gameName() const;
    // Scores and stores the finished hand; false when the session has ended with it.
    virtual bool closeHand();

    bool handInProgress() const;
    bool autoStart() const;
    // The first hand's seats: the user and players - 1 computer players spread at random.
    Table firstTable(PokerHand *hand, int players, qint64 stack);
    // The previous hand's players with what they have now; a stack of 0 leaves the seat empty.
    Table nextTable(PokerHand *hand, const std::function<qint64(qint64)> &stackRule);
    // Makes the hand current, starts it and counts it.
    void startHand(PokerHand *hand, const Table &table, const QString &handId, qint64 smallBlind, qint64 bigBlind,
                   qint64 ante, bool rake, const PokerDeck &deck);
    // What the player has once the hand is over.
    static qint64 finalStack(const PokerHand *hand, const PokerPlayer *player);
    void storeHand();
    // The session's rich-text title with its blinds, buy-in and ante.
    QString title(const QString &name, const Game &game) const;
    // Whether the training window shows the session's score (not in a freezeout).
    virtual bool showsScore() const { return true; }

    TableView *m_table;
    QPointer<EvaluationWindow> m_evaluation;
    Options *m_options;
    SessionView *m_main;
    QPointer<PokerHand> m_hand;
    // The finished hand before the current one, kept while the training window may show it.
    QPointer<PokerHand> m_previous;
    int m_handsPlayed = 0;
    qint64 m_score = 0;
    QRandomGenerator m_random;

private:
    static constexpr int MaxQuickRetries = 3;
    static constexpr int RetryDelayMs = 2000;

    // A hand that does not play on by itself to its end announces no end of its own: the
    // session closes it once its result has been held for the user to read.
    void closeAfterPayout();
    void offerDeal();
    // Runs while a finished hand's result is held; named for tests.
    QTimer *m_resultHold;

    int m_handIdFailures = 0;
    QString m_liveFolder;
    std::unique_ptr<LiveHandHistory> m_history;
};
