#pragma once

#include "Declaration.pb.h"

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
class EvaluationQueue : public QObject
{
    Q_OBJECT

public:
    // What a worker does: the answer to the request.
    using Work = std::function<Brivel::Declaration()>;

    EvaluationQueue(int workers, QObject *parent = nullptr);
    ~EvaluationQueue() override;

    int workers() const { return m_workers; }
    // Answers the connection's request with what `work` returns, once a worker has done it; a
    // connection gone by then gets nothing, and one gone before its turn costs no work.
    void submit(ClientConnection *connection, Work work);

    // The cores this process may run on, at least one.
    static int usableCores();

private:
    struct Job
    {
        QPointer<ClientConnection> connection;
        Work work;
    };

    // Hands waiting work to the free workers, one line after the other.
    void dispatch();
    void run(Job job);

    int m_workers;
    int m_running = 0;
    QHash<qint64, QQueue<Job>> m_waiting; // by account
    QList<qint64> m_turns;                // the accounts with work waiting, the next to be served first
    // Last, so that it is destroyed first: its destructor waits for the work that runs.
    QThreadPool m_pool;
};
