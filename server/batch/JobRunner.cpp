#include "JobRunner.h"

#include "CompressionUtils.h"
#include "ParallelFor.h"
#include "Upload.h"

#include <QDebug>
#include <QThread>

#include <cmath>
#include <exception>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

void lowerThisThread()
{
#ifdef Q_OS_LINUX
    // Linux keeps a nice value per thread; the threads this one starts begin with it. One
    // already lower stays (an unprivileged process cannot raise it again anyway).
    const pid_t thread = ::gettid();
    if (::getpriority(PRIO_PROCESS, thread) < JobRunner::BackgroundNice)
        ::setpriority(PRIO_PROCESS, thread, JobRunner::BackgroundNice);
#else
    QThread::currentThread()->setPriority(QThread::LowPriority);
#endif
}

} // namespace

std::optional<qint64> JobRunner::Progress::remainingSeconds() const
{
    if (!running || done <= 0 || total < done)
        return std::nullopt;
    return qint64(std::ceil(double(elapsedMs) * (total - done) / done / 1000));
}

JobRunner::JobRunner(int workers, Pipeline pipeline, Uploads uploads, QObject *parent)
    : QObject(parent),
      m_workers(qMax(1, workers)),
      m_pipeline(std::move(pipeline)),
      m_uploads(std::move(uploads))
{
    qRegisterMetaType<JobRunner::Finished>();
    // The strategy's helper thread is made by its first user and inherits its priority: made
    // here, it keeps the normal one even when an import is the first to evaluate.
    strategy::parallelFor(2, [](std::size_t) {});
}

JobRunner::~JobRunner()
{
    for (auto &entry : m_running)
        entry.second->cancelled = true;
    for (auto &entry : m_running) {
        entry.second->thread->wait();
        delete entry.second->thread;
    }
}

void JobRunner::enqueue(qint64 account, qint64 job)
{
    QQueue<qint64> &waiting = m_waiting[account];
    if (waiting.isEmpty())
        m_turns.append(account);
    waiting.enqueue(job);
    dispatch();
}

void JobRunner::cancel(qint64 job)
{
    const auto running = m_running.find(job);
    if (running != m_running.end()) {
        running->second->cancelled = true;
        return;
    }
    for (auto waiting = m_waiting.begin(); waiting != m_waiting.end(); ++waiting) {
        if (waiting->removeOne(job)) {
            if (waiting->isEmpty()) {
                m_turns.removeOne(waiting.key());
                m_waiting.erase(waiting);
            }
            return;
        }
    }
}

JobRunner::Progress JobRunner::progress(qint64 job) const
{
    const auto running = m_running.find(job);
    if (running == m_running.end())
        return Progress();
    const Running &r = *running->second;
    return Progress{true, r.done, r.total, r.clock.elapsed()};
}

int JobRunner::runningOf(qint64 account) const
{
    int count = 0;
    for (const auto &entry : m_running)
        count += entry.second->account == account ? 1 : 0;
    return count;
}

void JobRunner::dispatch()
{
    while (int(m_running.size()) < m_workers && !m_turns.isEmpty()) {
        // Among the accounts with the fewest jobs running, the one that started a job least lately.
        const auto before = [this](qint64 a, qint64 b) {
            const int runningA = runningOf(a);
            const int runningB = runningOf(b);
            return runningA != runningB ? runningA < runningB : m_lastStart.value(a) < m_lastStart.value(b);
        };
        int chosen = 0;
        for (int i = 1; i < m_turns.size(); ++i)
            if (before(m_turns.at(i), m_turns.at(chosen)))
                chosen = i;
        const qint64 account = m_turns.takeAt(chosen);
        QQueue<qint64> &waiting = m_waiting[account];
        const qint64 job = waiting.dequeue();
        if (waiting.isEmpty())
            m_waiting.remove(account);
        else
            m_turns.append(account);
        start(account, job);
    }
}

void JobRunner::rebalance()
{
    // The workers split evenly; the oldest jobs (the lowest ids) get the odd ones.
    const int jobs = int(m_running.size());
    if (jobs == 0)
        return;
    int index = 0;
    for (auto &entry : m_running) {
        entry.second->share = m_workers / jobs + (index < m_workers % jobs ? 1 : 0);
        ++index;
    }
}

void JobRunner::start(qint64 account, qint64 job)
{
    auto running = std::make_unique<Running>();
    running->job = job;
    running->account = account;
    running->clock.start();
    Running *r = running.get();
    const QByteArray upload = m_uploads(job);
    r->thread = QThread::create([this, r, upload] {
        const Finished outcome = work(*r, upload);
        QMetaObject::invokeMethod(
            this, [this, job = r->job, outcome] { ended(job, outcome); }, Qt::QueuedConnection);
    });
    m_running.emplace(job, std::move(running));
    m_lastStart[account] = ++m_starts;
    // Its share is known before it starts.
    rebalance();
    r->thread->start();
}

void JobRunner::takeShare(Running &running)
{
    // Only ever on a thread of the job: a pool that grows starts its threads from the thread
    // that asks, and these have the job's priority.
    const int share = running.share;
    if (running.applied.exchange(share) != share)
        running.pool.setMaxThreadCount(share);
}

JobRunner::Finished JobRunner::work(Running &running, const QByteArray &upload)
{
    // 1. This thread, and every thread of the job's pool, at the background priority.
    lowerThisThread();
    takeShare(running);
    // 2. The file, as the upload was checked when it came.
    Finished finished;
    int refusal = 0;
    const QByteArray file = Upload::inflate(upload, &finished.reason, &refusal);
    if (refusal != 0) {
        finished.failed = true;
        return finished;
    }
    // 3. Its hands, taking the job's share of the workers between two hands.
    ImportPipeline::Outcome outcome;
    const auto progress = [&running](int done, int total) {
        running.done = done;
        running.total = total;
        takeShare(running);
    };
    try {
        outcome = m_pipeline(file, running.pool, progress, running.cancelled);
    } catch (const std::exception &error) {
        finished.failed = true;
        finished.reason = QStringLiteral("the import stopped: %1").arg(QString::fromLocal8Bit(error.what()));
    }
    running.pool.waitForDone();
    if (finished.failed)
        return finished;
    // 4. The documents, compressed here rather than on the event loop.
    finished.reason = outcome.refusal;
    if (!outcome.sessionDocument.isEmpty())
        finished.result.history = CompressionUtils::compress(outcome.sessionDocument, true);
    finished.result.errors = CompressionUtils::compress(outcome.errorDocument, true);
    finished.result.handsFound = outcome.handsFound;
    finished.result.handsImported = outcome.handsImported;
    return finished;
}

void JobRunner::ended(qint64 job, const Finished &outcome)
{
    const auto entry = m_running.find(job);
    if (entry == m_running.end())
        return;
    std::unique_ptr<Running> running = std::move(entry->second);
    m_running.erase(entry);
    running->thread->wait();
    delete running->thread;
    if (!m_waiting.contains(running->account) && runningOf(running->account) == 0)
        m_lastStart.remove(running->account);
    if (!running->cancelled)
        emit finished(job, outcome);
    rebalance();
    dispatch();
}
