#pragma once

#include "Declaration.pb.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QThreadPool>

#include <functional>

class ClientConnection;

// The evaluations waiting for a worker, and the workers: a fixed number of threads. Each
// account waits in a line of its own and a free worker takes the next line in turn, so that an
// account with many connections gets no more of the workers than any other while others wait.
// (A connection has one request served at a time, so the lines hold at most one evaluation per
// connection.)
//
// The client takes an answer that has not begun within 3 s for a lost connection, so an
// evaluation is only worked out while it can be answered in time. One whose expected wait (the
// work ahead of it in the turns, at the recent time an evaluation takes) and expected work (at
// the recent time of its account's) leave no time for it gets its busy answer at once; so does
// one whose turn comes too late; and the work stops at the deadline.
class EvaluationQueue : public QObject
{
    Q_OBJECT

public:
    // What a worker does: the answer to the request, given when the client stops waiting.
    using Work = std::function<Brivel::Declaration(const QDeadlineTimer &deadline)>;

    // From a request to the end of its work, under the client's 3 s: the rest is for the last
    // step of the work, which does not look at the time, and the way back.
    static constexpr int AnswerBudgetMs = 2000;

    EvaluationQueue(int workers, QObject *parent = nullptr);
    ~EvaluationQueue() override;

    int workers() const { return m_workers; }
    // Answers the connection's request with what `work` returns, or with `busy` when there is
    // no time for it. A connection gone before its turn costs no work, and one gone before its
    // answer gets none.
    void submit(ClientConnection *connection, Work work, const Brivel::Declaration &busy);

    // The cores this process may run on, at least one.
    static int usableCores();

private:
    struct Job
    {
        qint64 account;
        QPointer<ClientConnection> connection;
        Work work;
        Brivel::Declaration busy;
        QDeadlineTimer deadline;
    };
    // An account's evaluations, while it has some waiting or at work.
    struct Line
    {
        QQueue<Job> waiting;
        int running = 0;
        double meanMs; // what its evaluations have taken lately
    };

    Line &lineOf(qint64 account);
    // When an evaluation of the account asked for now, with every worker busy, would be done,
    // in milliseconds from now.
    double expectedDoneMs(qint64 account) const;
    // Hands waiting work to the free workers, one line after the other.
    void dispatch();
    void run(Job job);
    void finished(qint64 account, const QPointer<ClientConnection> &connection, const Brivel::Declaration &answer,
                  qint64 millis);
    void turnAway(const Job &job);
    // Counts one of the evaluations the log reports on together.
    void count(int &counter);
    void dropIfIdle(qint64 account);

    int m_workers;
    int m_running = 0;
    QHash<qint64, Line> m_lines;
    QList<qint64> m_turns; // the accounts with work waiting, the next to be served first
    double m_meanMs;       // what an evaluation of any account has taken lately
    int m_turnedAway = 0;  // since the last report of them
    int m_outOfTime = 0;   // ... and of those stopped at their deadline
    // Last, so that it is destroyed first: its destructor waits for the work that runs.
    QThreadPool m_pool;
};
