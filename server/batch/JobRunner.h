#pragma once

#include "ImportPipeline.h"
#include "JobStore.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QThread;

// Runs the import jobs on `workers` threads, shared fairly: at most as many jobs run as there
// are workers, a free place goes to the account with the fewest jobs running (among equals,
// the one that started a job least lately; each account's jobs in the order they came), and
// the running jobs split the workers evenly (the odd ones to the oldest jobs), each
// evaluating its hands on a pool of its share of threads. Shares follow as jobs
// start and end (a job takes its new share between two hands), so the threads at work never
// outnumber the workers by more than the hands being finished.
//
// The job threads and their pools run at a lower priority (a nice value of BackgroundNice):
// the evaluation service's live decisions have threads of their own, and these take what
// they leave. (Qt's thread priorities change nothing under Linux's normal scheduling; the
// nice value of a thread does, and the threads it starts inherit it.)
class JobRunner : public QObject
{
    Q_OBJECT

public:
    using Pipeline = std::function<ImportPipeline::Outcome(const QByteArray &file, QThreadPool &workers,
                                                           const std::function<void(int done, int total)> &progress,
                                                           const std::atomic_bool &cancelled)>;
    // The compressed upload of a job that is about to start (read from the store only then).
    using Uploads = std::function<QByteArray(qint64 job)>;

    static constexpr int BackgroundNice = 10;

    // What a job came to, its documents compressed as the client takes them.
    struct Finished
    {
        bool failed = false;
        QString reason; // why it failed, or the pipeline's refusal of the whole file
        JobStore::Result result;
    };

    struct Progress
    {
        bool running = false;
        int done = 0;
        int total = 0;
        qint64 elapsedMs = 0;
        // Seconds still to go at the pace so far; none before the first hand is done.
        std::optional<qint64> remainingSeconds() const;
    };

    JobRunner(int workers, Pipeline pipeline, Uploads uploads, QObject *parent = nullptr);
    // Stops the running jobs and waits for them.
    ~JobRunner() override;

    int workers() const { return m_workers; }
    void enqueue(qint64 account, qint64 job);
    // A waiting job is dropped, a running one stopped between two hands; neither is reported.
    void cancel(qint64 job);
    Progress progress(qint64 job) const;

signals:
    void finished(qint64 job, const JobRunner::Finished &finished);

private:
    struct Running
    {
        qint64 job = -1;
        qint64 account = -1;
        std::atomic_bool cancelled{false};
        std::atomic_int done{0};
        std::atomic_int total{0};
        std::atomic_int share{1};   // threads it may use, set by the event loop
        std::atomic_int applied{0}; // ... and as its pool last took them
        QElapsedTimer clock;
        QThreadPool pool;
        QThread *thread = nullptr;
    };

    void dispatch();
    void start(qint64 account, qint64 job);
    void rebalance();
    void ended(qint64 job, const Finished &outcome);
    int runningOf(qint64 account) const;
    // On the job's own thread.
    Finished work(Running &running, const QByteArray &upload);
    static void takeShare(Running &running);

    int m_workers;
    Pipeline m_pipeline;
    Uploads m_uploads;
    QHash<qint64, QQueue<qint64>> m_waiting; // by account
    QList<qint64> m_turns;                   // the accounts with jobs waiting, in the order they came
    QHash<qint64, qint64> m_lastStart;       // by account with jobs waiting or running: when it last started one
    qint64 m_starts = 0;
    std::map<qint64, std::unique_ptr<Running>> m_running;
};

Q_DECLARE_METATYPE(JobRunner::Finished)
