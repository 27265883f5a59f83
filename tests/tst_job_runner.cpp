// The import jobs' runner: which job runs when, the share of the workers each one gets, the
// priority of its threads, cancelling, and what it reports; with a pipeline that holds every
// job until the test lets it go.
#include "CompressionUtils.h"
#include "JobRunner.h"
#include "ParallelFor.h"

#include <QDir>
#include <QMutex>
#include <QSignalSpy>
#include <QWaitCondition>
#include <QtTest>

#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Every job's upload names it; the pipeline holds the job until it is let go.
class HeldPipeline
{
public:
    // Runs on the job's own thread. It notes the start, waits, and notes the share again, so a job
    // that is let go has two entries in m_shares while a cancelled or throwing one has just the
    // first.
    ImportPipeline::Outcome run(const QByteArray &file, QThreadPool &workers,
                                const std::function<void(int, int)> &progress, const std::atomic_bool &cancelled)
    {
        // 1. What the job starts with: its share, and the priority of its thread and its pool's.
        int poolNice = 0;
        // On Linux the nice value belongs to a single thread, so the pool's thread has to ask for
        // its own from inside a task.
        workers.start([&poolNice] { poolNice = ::getpriority(PRIO_PROCESS, ::gettid()); });
        // poolNice is a local captured by reference: the task must have ended before it is read or
        // goes out of scope.
        workers.waitForDone();
        {
            // The inner scope gives the mutex back before the throw and before the second lock
            // below; QMutex is not recursive, so locking it twice on one thread would hang.
            QMutexLocker lock(&m_mutex);
            m_started << file;
            m_shares[file] << workers.maxThreadCount();
            // First the job's thread, then the thread of its pool.
            m_nice[file] = {::getpriority(PRIO_PROCESS, ::gettid()), poolNice};
            m_changed.wakeAll();
        }
        // Thrown after the start is noted and before the wait, so such a job needs no release().
        if (file.startsWith("throw"))
            throw std::runtime_error("out of luck");
        // 2. Held until let go or cancelled.
        QMutexLocker lock(&m_mutex);
        // release() wakes the wait at once, but whoever sets the cancelled flag does not signal
        // m_changed. The 5 ms limit lets the loop look at the flag again.
        while (!m_released.contains(file) && !cancelled)
            m_changed.wait(&m_mutex, 5);
        // A job both released and cancelled counts as cancelled, since this is asked first.
        if (cancelled) {
            m_cancelled << file;
            return ImportPipeline::Outcome();
        }
        // 3. A hand done: the job takes its share as it is now.
        lock.unlock();
        // Called with the mutex open, so that the callback does not run under a lock which the
        // test's thread needs for started() or shares().
        progress(1, 2);
        lock.relock();
        // The second entry, read after the progress report: a job that began with 5 workers and
        // now shares them with two others has {5, 2}.
        m_shares[file] << workers.maxThreadCount();
        ImportPipeline::Outcome outcome;
        outcome.sessionDocument = "<session>" + file + "</session>";
        outcome.errorDocument = "<errors/>";
        // The two counts differ, so a mix-up of found and imported would show in the test.
        outcome.handsFound = 2;
        outcome.handsImported = 1;
        return outcome;
    }

    void release(const QByteArray &file)
    {
        QMutexLocker lock(&m_mutex);
        // Names are never taken out again: a job released before it starts passes the wait without
        // stopping, and releasing it twice changes nothing.
        m_released << file;
        m_changed.wakeAll();
    }
    QList<QByteArray> started()
    {
        QMutexLocker lock(&m_mutex);
        return m_started;
    }
    QList<int> shares(const QByteArray &file)
    {
        QMutexLocker lock(&m_mutex);
        // A job that has not started gives an empty list, so comparing too early fails instead of
        // crashing.
        return m_shares.value(file);
    }
    QPair<int, int> nice(const QByteArray &file)
    {
        QMutexLocker lock(&m_mutex);
        return m_nice.value(file);
    }
    QList<QByteArray> cancelled()
    {
        QMutexLocker lock(&m_mutex);
        return m_cancelled;
    }

private:
    QMutex m_mutex;
    QWaitCondition m_changed;
    QSet<QByteArray> m_released;
    // The order in which the jobs' threads got here. Two jobs started close together may arrive
    // either way round, so the runner's order is checked with RunnerFixture::startOrder instead.
    QList<QByteArray> m_started;
    QList<QByteArray> m_cancelled;
    QHash<QByteArray, QList<int>> m_shares;
    QHash<QByteArray, QPair<int, int>> m_nice;
};

// A runner of `workers` whose job n has the upload "<name of job n>".
struct RunnerFixture
{
    // The callbacks hold `this`, so the fixture must stay where it was built.
    explicit RunnerFixture(int workers)
        : runner(
            workers,
            [this](const QByteArray &file, QThreadPool &pool, const std::function<void(int, int)> &progress,
                   const std::atomic_bool &cancelled) { return pipeline.run(file, pool, progress, cancelled); },
            [this](qint64 job) {
                // Neither startOrder nor names has a lock, so this callback must not overlap with
                // enqueue() or with the test reading them.
                startOrder << names.value(job); // read as the job starts, in the runner's order
                // The upload is handed over compressed, while run() compares plain names: the
                // runner inflates it in between.
                return CompressionUtils::compress(names.value(job), true);
            }),
          finished(&runner, &JobRunner::finished)
    {
    }
    // Job "A1", "B2", ...: account A or B, its id the number.
    void enqueue(const QByteArray &name)
    {
        // "B12" gives id 12, and the character 'B' itself serves as the account number.
        const qint64 id = name.mid(1).toLongLong();
        // Entered before the job is queued, because with a free worker the job may start at once
        // and look up its name.
        names[id] = name;
        runner.enqueue(name.at(0), id);
    }
    // The signal's first argument is the job's id; the second is the JobRunner::Finished value.
    QByteArray nameOf(int finishedIndex) const { return names.value(finished.at(finishedIndex).at(0).toLongLong()); }

    HeldPipeline pipeline;
    QHash<qint64, QByteArray> names;
    QList<QByteArray> startOrder;
    // Declared after the pipeline and the names its callbacks use: members are destroyed in
    // reverse order, so those outlive the runner.
    JobRunner runner;
    QSignalSpy finished;
};

QList<QByteArray> namesOf(const QString &text)
{
    QList<QByteArray> names;
    for (const QString &name : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        names << name.toLatin1();
    return names;
}

} // namespace

class JobRunnerTest : public QObject
{
    Q_OBJECT

private slots:
    void jobsTakeTurnsByAccount_data();
    void jobsTakeTurnsByAccount();
    void runningJobsShareTheWorkers();
    void jobThreadsRunAtTheBackgroundPriority();
    void threadsSharedWithTheEvaluationsKeepTheirPriority();
    void cancelledJobsAreNotReported();
    void failuresAreReported_data();
    void failuresAreReported();
    void remainingTime_data();
    void remainingTime();
};

void JobRunnerTest::jobsTakeTurnsByAccount_data()
{
    QTest::addColumn<int>("workers");
    QTest::addColumn<QString>("queued");   // in this order
    QTest::addColumn<QString>("released"); // one after the other, each once it has started
    QTest::addColumn<QString>("started");  // the order the jobs start in
    // B4 and C6 go before A2 though they were queued later; once C has nothing left, A and B
    // alternate.
    QTest::newRow("one worker: each account in turn") << 1 << "A1 A2 A3 B4 B5 C6"
                                                      << "A1 B4 C6 A2 B5 A3"
                                                      << "A1 B4 C6 A2 B5 A3";
    // A1 and A2 both start, as B4 is not queued yet. When A1 ends, A still has A2 running and B
    // has none, so B4 passes A3.
    QTest::newRow("a free place goes to the account with the fewest running") << 2 << "A1 A2 A3 B4"
                                                                              << "A1 B4 A2 A3"
                                                                              << "A1 A2 B4 A3";
    // After B1 ends, B has none running and gets B3. After A2 ends it is A that has none, so A5
    // starts before the older B4.
    QTest::newRow("each account's jobs in the order they came") << 2 << "B1 A2 B3 B4 A5"
                                                                << "B1 A2 B3 A5 B4"
                                                                << "B1 A2 B3 A5 B4";
}

void JobRunnerTest::jobsTakeTurnsByAccount()
{
    QFETCH(int, workers);
    QFETCH(QString, queued);
    QFETCH(QString, released);
    QFETCH(QString, started);
    RunnerFixture f(workers);
    for (const QByteArray &name : namesOf(queued))
        f.enqueue(name);
    const QList<QByteArray> toRelease = namesOf(released);
    for (int i = 0; i < toRelease.size(); ++i) {
        // Waits for the start first; releasing a name too early would let its job run through
        // without being held, and the count below would prove nothing.
        QTRY_VERIFY(f.pipeline.started().contains(toRelease.at(i)));
        // No more jobs run than there are workers.
        QVERIFY(f.pipeline.started().size() - i <= workers);
        f.pipeline.release(toRelease.at(i));
        // Waiting for each report before the next release fixes the order of the signals, so
        // report i belongs to release i.
        QTRY_COMPARE(f.finished.count(), i + 1);
        QCOMPARE(f.nameOf(i), toRelease.at(i));
    }
    QCOMPARE(f.startOrder, namesOf(started));
}

void JobRunnerTest::runningJobsShareTheWorkers()
{
    // Each job's share as it starts, and as it is between two hands after others came or went.
    RunnerFixture f(5);
    f.enqueue("A1");
    // A1 has to note its share while it is alone, or it would not be 5.
    QTRY_COMPARE(f.pipeline.started().size(), 1);
    f.enqueue("B2");
    f.enqueue("C3");
    QTRY_COMPARE(f.pipeline.started().size(), 3);
    // With three jobs 5 workers divide into 2, 2 and 1. B2 reads 2 whether or not C3 has come yet,
    // since 5 between two is 3 and 2.
    QCOMPARE(f.pipeline.shares("A1"), QList<int>{5});
    QCOMPARE(f.pipeline.shares("B2"), QList<int>{2}); // the odd worker to the oldest job
    QCOMPARE(f.pipeline.shares("C3"), QList<int>{1});
    f.pipeline.release("A1");
    QTRY_COMPARE(f.finished.count(), 1);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(f.pipeline.shares("A1"), (QList<int>{5, 2}));
    f.pipeline.release("C3");
    QTRY_COMPARE(f.finished.count(), 2);
    // B2 and C3 are left: the older B2 has 3 and C3 goes from 1 to 2.
    QCOMPARE(f.pipeline.shares("C3"), (QList<int>{1, 2}));
    f.pipeline.release("B2");
    QTRY_COMPARE(f.finished.count(), 3);
    QCOMPARE(f.pipeline.shares("B2"), (QList<int>{2, 5}));
}

void JobRunnerTest::jobThreadsRunAtTheBackgroundPriority()
{
    const int own = ::getpriority(PRIO_PROCESS, ::gettid());
    // A higher nice value means a lower priority, and an ordinary process may not lower its own.
    // If the tests already run at a nicer value than the background one, the jobs stay there.
    const int background = qMax(own, JobRunner::BackgroundNice);
    RunnerFixture f(2);
    f.enqueue("A1");
    QTRY_COMPARE(f.pipeline.started().size(), 1);
    QCOMPARE(f.pipeline.nice("A1"), qMakePair(background, background));
    // ... and the thread that starts the jobs keeps its own.
    QCOMPARE(::getpriority(PRIO_PROCESS, ::gettid()), own);
    f.pipeline.release("A1");
    QTRY_COMPARE(f.finished.count(), 1);
}

void JobRunnerTest::threadsSharedWithTheEvaluationsKeepTheirPriority()
{
    // The strategy's helper thread outlives the job that first used it.
    const int own = ::getpriority(PRIO_PROCESS, ::gettid());
    JobRunner runner(
        1,
        [](const QByteArray &, QThreadPool &, const std::function<void(int, int)> &, const std::atomic_bool &) {
            // A new thread on Linux inherits the nice value of the thread that creates it, so a
            // helper first started from a job could stay lowered for good. The empty body is
            // enough to bring the helpers into use.
            strategy::parallelFor(100, [](std::size_t) {});
            return ImportPipeline::Outcome();
        },
        [](qint64) { return CompressionUtils::compress("file", true); });
    QSignalSpy finished(&runner, &JobRunner::finished);
    runner.enqueue(1, 1);
    QTRY_COMPARE(finished.count(), 1);
    // Once the job is reported its own threads are gone: every thread left has the normal priority.
    QStringList lowered;
    // Linux lists each thread of the process here as a folder named by its thread id.
    const QStringList threads = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &thread : threads)
        if (::getpriority(PRIO_PROCESS, id_t(thread.toInt())) != own)
            lowered << thread;
    QVERIFY2(lowered.isEmpty(), qPrintable(lowered.join(QLatin1Char(' '))));
}

void JobRunnerTest::cancelledJobsAreNotReported()
{
    RunnerFixture f(1);
    f.enqueue("A1");
    f.enqueue("A2");
    f.enqueue("A3");
    QTRY_COMPARE(f.pipeline.started(), namesOf("A1"));
    // Before job 1 is cancelled: that frees the only worker, and job 2 could otherwise start in
    // the meantime.
    f.runner.cancel(2); // waiting: it never starts
    f.runner.cancel(1); // running: stopped
    QTRY_COMPARE(f.pipeline.cancelled(), namesOf("A1"));
    QTRY_COMPARE(f.pipeline.started(), namesOf("A1 A3"));
    QVERIFY(f.runner.progress(3).running);
    QVERIFY(!f.runner.progress(1).running);
    f.pipeline.release("A3");
    // One report for three jobs: A1's run did return an outcome, but it is dropped.
    QTRY_COMPARE(f.finished.count(), 1);
    QCOMPARE(f.nameOf(0), QByteArray("A3"));
    const auto done = f.finished.at(0).at(1).value<JobRunner::Finished>();
    QVERIFY(!done.failed);
    // The pipeline's documents are plain; the runner's result holds them compressed.
    QCOMPARE(CompressionUtils::decompress(done.result.history, 64), QByteArray("<session>A3</session>"));
    QCOMPARE(CompressionUtils::decompress(done.result.errors, 64), QByteArray("<errors/>"));
    QCOMPARE(done.result.handsFound, 2);
    QCOMPARE(done.result.handsImported, 1);
    QCOMPARE(f.pipeline.started(), namesOf("A1 A3"));
}

void JobRunnerTest::failuresAreReported_data()
{
    QTest::addColumn<QByteArray>("upload");
    QTest::addColumn<QString>("reason");
    // The upload inflates to "throw", which makes run() throw; the runner puts its own words
    // before the exception's text.
    QTest::newRow("the pipeline throws") << CompressionUtils::compress("throw", true)
                                         << "the import stopped: out of luck";
    QTest::newRow("an upload that does not inflate")
        << QByteArray("stored damaged") << "the upload is not a zlib or gzip stream";
}

void JobRunnerTest::failuresAreReported()
{
    QFETCH(QByteArray, upload);
    QFETCH(QString, reason);
    HeldPipeline pipeline;
    JobRunner runner(
        1,
        [&pipeline](const QByteArray &file, QThreadPool &pool, const std::function<void(int, int)> &progress,
                    const std::atomic_bool &cancelled) { return pipeline.run(file, pool, progress, cancelled); },
        [&upload](qint64) { return upload; });
    QSignalSpy finished(&runner, &JobRunner::finished);
    if (upload.startsWith("stored")) {
        // Each call covers one message, and an expected message that does not come fails the test.
        // Both jobs get the same damaged upload, hence two.
        for (int job = 0; job < 2; ++job)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Incorrect zlib compressed data"));
    }
    runner.enqueue(1, 7);
    QTRY_COMPARE(finished.count(), 1);
    const auto failed = finished.at(0).at(1).value<JobRunner::Finished>();
    QVERIFY(failed.failed);
    QCOMPARE(failed.reason, reason);
    // The next job runs.
    runner.enqueue(1, 8);
    // The second job fails as well, but that it is reported shows that the failure gave the worker
    // back.
    QTRY_COMPARE(finished.count(), 2);
}

void JobRunnerTest::remainingTime_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<qint64>("seconds"); // -1: none
    QTest::newRow("waiting") << false << 0 << 0 << qint64(0) << qint64(-1);
    // Without a finished hand there is no pace to reckon with.
    QTest::newRow("no hand done yet") << true << 0 << 500 << qint64(3000) << qint64(-1);
    // 250 hands took 10 s, so the other 750 take 30 s.
    QTest::newRow("a quarter in 10 s") << true << 250 << 1000 << qint64(10000) << qint64(30);
    // One hand at about 10 ms is left; it is rounded up, so that 0 is kept for a job with nothing
    // left.
    QTest::newRow("a part of a second is a second") << true << 999 << 1000 << qint64(10000) << qint64(1);
    QTest::newRow("every hand done") << true << 40 << 40 << qint64(8000) << qint64(0);
    QTest::newRow("a count that does not add up") << true << 50 << 40 << qint64(8000) << qint64(-1);
}

void JobRunnerTest::remainingTime()
{
    QFETCH(bool, running);
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(qint64, elapsedMs);
    QFETCH(qint64, seconds);
    const std::optional<qint64> remaining = JobRunner::Progress{running, done, total, elapsedMs}.remainingSeconds();
    // An empty value becomes -1, which keeps "unknown" apart from a true 0.
    QCOMPARE(remaining.value_or(-1), seconds);
}

// No display is needed, but the application object is: the QTRY_ macros run its event loop while
// they wait.
QTEST_GUILESS_MAIN(JobRunnerTest)
#include "tst_job_runner.moc"
