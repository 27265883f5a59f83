// The import jobs' store: what each account finds in it, what a store opened again holds, and
// ids that are never given twice.
#include "JobStore.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr qint64 Ann = 1;
constexpr qint64 Bob = 2;

} // namespace

class JobStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void eachAccountFindsOnlyItsOwnJobs();
    void aJobGoesThroughItsStates();
    void anOpenedStoreHoldsWhatWasWritten();

private:
    std::unique_ptr<JobStore> reopened();

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<JobStore> m_store;
};

void JobStoreTest::init()
{
    m_store.reset();
    m_folder = std::make_unique<QTemporaryDir>();
    m_store = reopened();
    QVERIFY(m_store);
}

std::unique_ptr<JobStore> JobStoreTest::reopened()
{
    m_store.reset();
    auto store = std::make_unique<JobStore>();
    if (!store->open(m_folder->filePath(QStringLiteral("jobs.sqlite"))))
        return nullptr;
    return store;
}

void JobStoreTest::eachAccountFindsOnlyItsOwnJobs()
{
    const qint64 annsJob = m_store->create(Ann, "<import>a</import>");
    QVERIFY(annsJob > 0);
    QVERIFY(m_store->storeUpload(annsJob, "bytes"));
    QVERIFY(m_store->storeResult(annsJob, JobStore::Result{"history", "errors", 3, 2}));
    QVERIFY(m_store->job(Ann, annsJob));
    QVERIFY(m_store->result(Ann, annsJob));
    QVERIFY(!m_store->job(Bob, annsJob));
    QVERIFY(!m_store->result(Bob, annsJob));
    QVERIFY(m_store->jobsOf(Bob).isEmpty());
    QCOMPARE(m_store->countOf(Bob), 0);
    QCOMPARE(m_store->countOf(Ann), 1);
    // The same document waiting for its upload is the account's own job only.
    const qint64 waiting = m_store->create(Ann, "<import>b</import>");
    QCOMPARE(m_store->awaitingUpload(Ann, "<import>b</import>"), waiting);
    QCOMPARE(m_store->awaitingUpload(Bob, "<import>b</import>"), qint64(-1));
    QCOMPARE(m_store->awaitingUpload(Ann, "<import>a</import>"), qint64(-1)); // it has its upload
}

void JobStoreTest::aJobGoesThroughItsStates()
{
    const qint64 id = m_store->create(Ann, "<import>c</import>");
    QCOMPARE(int(m_store->job(Ann, id)->state), int(JobStore::State::AwaitingUpload));
    QVERIFY(!m_store->job(Ann, id)->completed.isValid());
    QVERIFY(m_store->storeUpload(id, "compressed"));
    QCOMPARE(int(m_store->job(Ann, id)->state), int(JobStore::State::Queued));
    QCOMPARE(m_store->job(Ann, id)->uploadHash, JobStore::hashOf("compressed"));
    QCOMPARE(m_store->upload(id), QByteArray("compressed"));
    QVERIFY(!m_store->result(Ann, id)); // none before it is done
    QVERIFY(m_store->storeResult(id, JobStore::Result{QByteArray(), "errors", 7, 0}));
    const JobStore::Job done = *m_store->job(Ann, id);
    QCOMPARE(int(done.state), int(JobStore::State::Done));
    QVERIFY(done.completed.isValid() && done.completed >= done.created);
    QCOMPARE(done.uploadHash, JobStore::hashOf("compressed")); // an upload sent again is still known
    QVERIFY(m_store->upload(id).isEmpty());                    // ... though its bytes are no longer kept
    const JobStore::Result result = *m_store->result(Ann, id);
    QVERIFY(result.history.isEmpty());
    QCOMPARE(result.errors, QByteArray("errors"));
    QCOMPARE(result.handsFound, 7);
    QCOMPARE(result.handsImported, 0);

    const qint64 refused = m_store->create(Ann, "<import>d</import>");
    QVERIFY(m_store->finish(refused, JobStore::State::Refused, QStringLiteral("too large")));
    QCOMPARE(m_store->job(Ann, refused)->reason, QStringLiteral("too large"));
    QVERIFY(m_store->job(Ann, refused)->completed.isValid());
    QVERIFY(!m_store->result(Ann, refused));
    QVERIFY(m_store->remove(refused));
    QVERIFY(!m_store->job(Ann, refused));
    // A job that is gone takes nothing more (a run that ends after its job was cancelled).
    QVERIFY(!m_store->storeResult(refused, JobStore::Result{"h", "e", 1, 1}));
    QVERIFY(!m_store->storeUpload(refused, "again"));
    QVERIFY(!m_store->job(Ann, refused));
}

void JobStoreTest::anOpenedStoreHoldsWhatWasWritten()
{
    const qint64 waiting = m_store->create(Ann, "<import>1</import>");
    const qint64 queued = m_store->create(Bob, "<import>2</import>");
    const qint64 done = m_store->create(Ann, "<import>3</import>");
    const qint64 queuedLater = m_store->create(Ann, "<import>4</import>");
    QVERIFY(m_store->storeUpload(queued, "q") && m_store->storeUpload(done, "d")
            && m_store->storeUpload(queuedLater, "l"));
    QVERIFY(m_store->storeResult(done, JobStore::Result{"h", "e", 1, 1}));
    const qint64 last = m_store->create(Bob, "<import>5</import>");
    QVERIFY(m_store->remove(last));
    m_store = reopened();
    QVERIFY(m_store);
    // What a starting server has to run: every account's uploaded jobs without a result, oldest first.
    const QList<JobStore::Job> toRun = m_store->queued();
    QCOMPARE(toRun.size(), 2);
    QCOMPARE(toRun.at(0).id, queued);
    QCOMPARE(toRun.at(0).account, Bob);
    QCOMPARE(toRun.at(1).id, queuedLater);
    QCOMPARE(m_store->upload(queuedLater), QByteArray("l"));
    QCOMPARE(m_store->job(Ann, waiting)->document, QByteArray("<import>1</import>"));
    QCOMPARE(m_store->result(Ann, done)->history, QByteArray("h"));
    // Not even the id of a job removed last is given again.
    QVERIFY(m_store->create(Ann, "<import>6</import>") > last);
}

QTEST_GUILESS_MAIN(JobStoreTest)
#include "tst_job_store.moc"
