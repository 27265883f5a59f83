#include "EvaluationQueue.h"

#include "ClientConnection.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace {

// What an evaluation is taken to cost before any has been timed: one in play takes tens of
// milliseconds.
constexpr double FirstMeanMs = 100;
// How far each new time moves a mean: it follows a change of load within some ten evaluations.
constexpr double MeanWeight = 0.1;
// Evaluations turned away or stopped at their deadline are logged together, once in this time.
constexpr int ReportEveryMs = 10000;

void addToMean(double &meanMs, qint64 millis)
{
    meanMs += MeanWeight * (double(millis) - meanMs);
}

} // namespace

EvaluationQueue::EvaluationQueue(int workers, QObject *parent)
    : QObject(parent),
      m_workers(qMax(1, workers)),
      m_meanMs(FirstMeanMs)
{
    m_pool.setMaxThreadCount(m_workers);
}

EvaluationQueue::~EvaluationQueue() = default;

int EvaluationQueue::usableCores()
{
#ifdef Q_OS_LINUX
    // The process may be held to some of the machine's cores (taskset, a container's CPU set):
    // workers beyond those would only take turns on them.
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return qMax(1, CPU_COUNT(&cores));
#endif
    return qMax(1, QThread::idealThreadCount());
}

void EvaluationQueue::submit(ClientConnection *connection, Work work, const Brivel::Declaration &busy)
{
    const qint64 account = connection->accountId();
    Job job{account, connection, std::move(work), busy, QDeadlineTimer(AnswerBudgetMs)};
    // With a worker free nothing waits, and an evaluation with its whole budget always gets its
    // chance: however long they have taken lately, the server goes on trying.
    if (m_running < m_workers) {
        run(std::move(job));
        return;
    }
    if (expectedDoneMs(account) > AnswerBudgetMs) {
        turnAway(job);
        return;
    }
    Line &line = lineOf(account);
    if (line.waiting.isEmpty())
        m_turns.append(account);
    line.waiting.enqueue(std::move(job));
}

EvaluationQueue::Line &EvaluationQueue::lineOf(qint64 account)
{
    auto line = m_lines.find(account);
    if (line == m_lines.end())
        line = m_lines.insert(account, Line{{}, 0, FirstMeanMs});
    return *line;
}

double EvaluationQueue::expectedDoneMs(qint64 account) const
{
    // In the turns, every other account with work waiting is served as often as this one
    // before the new evaluation comes up; a busy worker comes free every mean / workers.
    const auto own = m_lines.constFind(account);
    const int queued = own == m_lines.cend() ? 0 : own->waiting.size();
    int ahead = queued;
    for (auto line = m_lines.cbegin(); line != m_lines.cend(); ++line) {
        if (line.key() != account)
            ahead += qMin(line->waiting.size(), queued + 1);
    }
    return (ahead + 1) * m_meanMs / m_workers + (own == m_lines.cend() ? FirstMeanMs : own->meanMs);
}

void EvaluationQueue::dispatch()
{
    while (m_running < m_workers && !m_turns.isEmpty()) {
        const qint64 account = m_turns.takeFirst();
        Line &line = m_lines[account];
        Job job = line.waiting.dequeue();
        if (!line.waiting.isEmpty())
            m_turns.append(account); // its next one after every other account's
        if (!job.connection)
            dropIfIdle(account);
        else if (job.deadline.remainingTime() < line.meanMs)
            turnAway(job);
        else
            run(std::move(job));
    }
}

void EvaluationQueue::run(Job job)
{
    ++m_running;
    ++lineOf(job.account).running;
    m_pool.start([this, job] {
        QElapsedTimer timer;
        timer.start();
        const Brivel::Declaration answer = job.work(job.deadline);
        const qint64 millis = timer.elapsed();
        const bool late = job.deadline.hasExpired();
        // Back on the event loop, which owns the connections.
        QMetaObject::invokeMethod(
            this,
            [this, account = job.account, connection = job.connection, answer, millis, late] {
                if (late)
                    count(m_outOfTime);
                finished(account, connection, answer, millis);
            },
            Qt::QueuedConnection);
    });
}

void EvaluationQueue::finished(qint64 account, const QPointer<ClientConnection> &connection,
                               const Brivel::Declaration &answer, qint64 millis)
{
    --m_running;
    Line &line = m_lines[account];
    --line.running;
    addToMean(line.meanMs, millis);
    addToMean(m_meanMs, millis);
    dropIfIdle(account);
    if (connection)
        connection->answer(answer);
    dispatch();
}

void EvaluationQueue::turnAway(const Job &job)
{
    dropIfIdle(job.account);
    if (job.connection)
        job.connection->answer(job.busy);
    count(m_turnedAway);
}

void EvaluationQueue::count(int &counter)
{
    if (m_turnedAway + m_outOfTime == 0) {
        QTimer::singleShot(ReportEveryMs, this, [this] {
            qInfo() << "busy:" << m_turnedAway << "evaluations turned away and" << m_outOfTime
                    << "stopped at their deadline in the last" << ReportEveryMs / 1000 << "s";
            m_turnedAway = m_outOfTime = 0;
        });
    }
    ++counter;
}

void EvaluationQueue::dropIfIdle(qint64 account)
{
    const auto line = m_lines.find(account);
    if (line != m_lines.end() && line->waiting.isEmpty() && line->running == 0)
        m_lines.erase(line);
}
