// Loops shared between the caller and the helper thread: every index runs exactly once, and
// loops started from several threads at once all finish, whether or not they got the helper.
#include "ParallelFor.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using strategy::parallelFor;

class ParallelForTest : public QObject
{
    Q_OBJECT

private slots:
    void everyIndexRunsOnce_data();
    void everyIndexRunsOnce();
    void loopsFromSeveralThreadsAllFinish();
};

void ParallelForTest::everyIndexRunsOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("many") << 10000;
}

void ParallelForTest::everyIndexRunsOnce()
{
    QFETCH(int, count);
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
    for (std::atomic<int> &r : runs)
        r = 0;
    parallelFor(std::size_t(count), [&runs](std::size_t i) { ++runs[i]; });
    for (int i = 0; i < count; ++i)
        QCOMPARE(runs[std::size_t(i)].load(), 1);
}

void ParallelForTest::loopsFromSeveralThreadsAllFinish()
{
    // Four threads, each running loops back to back: the helper serves one loop at a time and
    // the others run on their own threads.
    constexpr int Threads = 4, Loops = 200, Count = 64;
    std::atomic<long> total{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&total] {
            for (int loop = 0; loop < Loops; ++loop)
                parallelFor(Count, [&total](std::size_t i) { total += long(i); });
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(total.load(), long(Threads) * Loops * (Count * (Count - 1) / 2));
}

QTEST_GUILESS_MAIN(ParallelForTest)
#include "tst_parallel_for.moc"
