#include "EvaluationQueue.h"

#include "ClientConnection.h"

#include <QThread>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

EvaluationQueue::EvaluationQueue(int workers, QObject *parent)
    : QObject(parent),
      m_workers(qMax(1, workers))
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

void EvaluationQueue::submit(ClientConnection *connection, Work work)
{
    const qint64 account = connection->accountId();
    QQueue<Job> &line = m_waiting[account];
    if (line.isEmpty())
        m_turns.append(account);
    line.enqueue(Job{connection, std::move(work)});
    dispatch();
}

void EvaluationQueue::dispatch()
{
    while (m_running < m_workers && !m_turns.isEmpty()) {
        const qint64 account = m_turns.takeFirst();
        QQueue<Job> &line = m_waiting[account];
        Job job = line.dequeue();
        if (line.isEmpty())
            m_waiting.remove(account);
        else
            m_turns.append(account); // its next one after every other account's
        if (job.connection)
            run(std::move(job));
    }
}

void EvaluationQueue::run(Job job)
{
    ++m_running;
    m_pool.start([this, job] {
        const Brivel::Declaration answer = job.work();
        // Back on the event loop, which owns the connections.
        QMetaObject::invokeMethod(
            this,
            [this, connection = job.connection, answer] {
                --m_running;
                if (connection)
                    connection->answer(answer);
                dispatch();
            },
            Qt::QueuedConnection);
    });
}
