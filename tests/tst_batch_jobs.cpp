// The import jobs of brivel-server's batch role over real TLS on loopback, as the client drives
// them: a job for an import, its upload, the job states until it is done, its result, and its
// end once taken or cancelled; what is refused and why; what survives a hard kill.
#include "CompressionUtils.h"
#include "Envelope.h"
#include "OnlineErrors.h"
#include "ServerFixture.h"
#include "SessionReader.h"

#include "Poker/Batch/Cancel.pb.h"
#include "Poker/Batch/Downloaded.pb.h"
#include "Poker/Batch/IdBatch.pb.h"
#include "Poker/Batch/Job.pb.h"
#include "Poker/Batch/LoginBatch.pb.h"
#include "Poker/Batch/Result.pb.h"
#include "Poker/Batch/States.pb.h"
#include "Poker/Import.pb.h"
#include "Poker/Import/ImportResult.pb.h"

#include <QFile>
#include <QRandomGenerator>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

using JobState = Brivel::Poker::Batch::Job::State;

const QString Password = QStringLiteral("secret");
// The bounds the client keeps to: files of at most 9 MiB, compressed forms below that.
constexpr int MaxFileBytes = 9 * 1024 * 1024;
constexpr int MaxJobs = 4;

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/hands/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray zlib(const QByteArray &file)
{
    return CompressionUtils::compress(file, true);
}

QByteArray noise(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// The job of that id in a States answer.
std::optional<Brivel::Poker::Batch::Job> jobIn(const Brivel::Declaration &answer, qint64 id)
{
    if (!Envelope::has(answer, Brivel::Poker::Batch::States::Res))
        return std::nullopt;
    for (const auto &job : Envelope::get(answer, Brivel::Poker::Batch::States::Res).job())
        if (job.id() == id)
            return job;
    return std::nullopt;
}

bool isEnded(int state)
{
    return state == JobState::Executed || state == JobState::Failed || state == JobState::Canceled;
}

} // namespace

Q_DECLARE_METATYPE(Brivel::Declaration)

class BatchJobsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aJobGoesFromRequestToResult_data();
    void aJobGoesFromRequestToResult();
    void requestsSentAgainAreTakenOnce();
    void uploadsOutOfBoundsAreRefused_data();
    void uploadsOutOfBoundsAreRefused();
    void anotherAccountsJobIsUnknown();
    void jobsPerAccountAreLimited();
    void cancelledJobsAreGone_data();
    void cancelledJobsAreGone();
    void requestsNeedASignedInJob_data();
    void requestsNeedASignedInJob();
    void acknowledgedJobsSurviveAHardKill();

private:
    std::unique_ptr<TestClient> signedIn(const QString &email);
    // The answer to `request`; an empty declaration when none came.
    static Brivel::Declaration ask(TestClient &client, const Brivel::Declaration &request);
    // A new job for import `importId`: its id, -1 when it was refused.
    static qint64 newJob(TestClient &client, int importId);
    // Polls the job states as the client does until the job has ended; its last report.
    static std::optional<Brivel::Poker::Batch::Job> whenEnded(TestClient &client, qint64 job);

    ServerProcess m_server;
    QByteArray m_file;
};

void BatchJobsTest::initTestCase()
{
    // Two hands of a room's cash game: a file the pipeline imports whole.
    m_file = fixture(QStringLiteral("pokerstars/cash.txt"));
    QVERIFY(!m_file.isEmpty());
    QVERIFY2(m_server.start({QStringLiteral("--signup-limit"), QStringLiteral("1000"), QStringLiteral("--max-jobs"),
                             QString::number(MaxJobs), QStringLiteral("--workers"), QStringLiteral("2")}),
             qPrintable(m_server.log()));
}

std::unique_ptr<TestClient> BatchJobsTest::signedIn(const QString &email)
{
    auto client = std::make_unique<TestClient>(m_server.certificateFile());
    if (!client->connectTo(m_server.batchPort()))
        return nullptr;
    const Brivel::Declaration answer = ask(*client, Requests::batchLogin(email, Requests::digest(Password)));
    if (!Envelope::has(answer, KVT::Poker::Batch::Login::Res))
        return nullptr;
    return client;
}

Brivel::Declaration BatchJobsTest::ask(TestClient &client, const Brivel::Declaration &request)
{
    Brivel::Declaration answer;
    if (!client.roundTrip(request, &answer))
        return Brivel::Declaration();
    return answer;
}

qint64 BatchJobsTest::newJob(TestClient &client, int importId)
{
    const Brivel::Declaration answer =
        ask(client,
            Requests::jobId(Requests::importDocument(importId, QStringLiteral("/home/u/hands/f%1.txt").arg(importId))));
    if (!Envelope::has(answer, Brivel::Poker::Batch::IdBatch::Res))
        return -1;
    return Envelope::get(answer, Brivel::Poker::Batch::IdBatch::Res).id();
}

std::optional<Brivel::Poker::Batch::Job> BatchJobsTest::whenEnded(TestClient &client, qint64 job)
{
    QDeadlineTimer patience(120000);
    while (!patience.hasExpired()) {
        const std::optional<Brivel::Poker::Batch::Job> reported = jobIn(ask(client, Requests::jobStates()), job);
        if (!reported || isEnded(reported->state().value()))
            return reported;
        QTest::qWait(20);
    }
    return std::nullopt;
}

void BatchJobsTest::aJobGoesFromRequestToResult_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("hands");
    QTest::addColumn<QString>("player"); // the file's own player, whose decisions are judged
    QTest::newRow("a room's cash game") << "ann@example.org"
                                        << "pokerstars/cash.txt" << 2 << "Hero";
    QTest::newRow("our own export") << "amy@example.org"
                                    << "pokerbrivel/training.txt" << 2 << "You";
}

void BatchJobsTest::aJobGoesFromRequestToResult()
{
    QFETCH(QString, account);
    QFETCH(QString, file);
    QFETCH(int, hands);
    QFETCH(QString, player);
    const QByteArray upload = fixture(file);
    QVERIFY(!upload.isEmpty());
    auto client = signedIn(account);
    QVERIFY(client);
    // 1. A job for the import; until its upload it waits for it.
    const QByteArray document = Requests::importDocument(17, QStringLiteral("/home/ann/hands/Table 1.txt"));
    Brivel::Declaration answer = ask(*client, Requests::jobId(document));
    QVERIFY(Envelope::has(answer, Brivel::Poker::Batch::IdBatch::Res));
    const qint64 job = Envelope::get(answer, Brivel::Poker::Batch::IdBatch::Res).id();
    QVERIFY(job > 0);
    QVERIFY(Envelope::get(answer, Brivel::Poker::Batch::IdBatch::Res).has_creation());
    std::optional<Brivel::Poker::Batch::Job> reported = jobIn(ask(*client, Requests::jobStates()), job);
    QVERIFY(reported);
    QCOMPARE(int(reported->state().value()), int(JobState::Dating));
    // 2. The upload, acknowledged under the job's id.
    answer = ask(*client, Requests::upload(job, zlib(upload)));
    QVERIFY(Envelope::has(answer, Brivel::Poker::Import::Res));
    QCOMPARE(Envelope::get(answer, Brivel::Poker::Import::Res).id(), job);
    // 3. Its states until it is done, each carrying the import document unchanged.
    reported = whenEnded(*client, job);
    QVERIFY(reported);
    QCOMPARE(int(reported->state().value()), int(JobState::Executed));
    QCOMPARE(QByteArray::fromStdString(reported->data()), document);
    QCOMPARE(int(reported->category()), int(Brivel::Poker::Batch::Import));
    QVERIFY(reported->has_completion());
    QVERIFY(reported->has_remaining());
    QCOMPARE(reported->remaining().value(), qint64(0));
    // 4. Its result: an error document that lists no error, and the session document the client
    //    reads, every hand imported and every decision of the file's own player judged.
    answer = ask(*client, Requests::jobResult(job));
    QVERIFY(Envelope::has(answer, Brivel::Poker::Batch::Result::Res));
    const auto &result = Envelope::get(answer, Brivel::Poker::Batch::Result::Res);
    QCOMPARE(result.id(), job);
    QVERIFY(result.data().HasExtension(Brivel::Poker::ImportResult::Ult));
    const auto &documents = result.data().GetExtension(Brivel::Poker::ImportResult::Ult);
    QXmlStreamReader errors(CompressionUtils::decompress(QByteArray::fromStdString(documents.error()), 1024));
    QVERIFY(errors.readNextStartElement());
    QCOMPARE(errors.name().toString(), QStringLiteral("errors"));
    QVERIFY(!errors.readNextStartElement());
    QVERIFY(documents.has_history());
    const QByteArray session = CompressionUtils::decompress(QByteArray::fromStdString(documents.history()), 1024);
    QVERIFY(!session.isEmpty());
    const SessionDocument read = readSession(session);
    QVERIFY2(read.isValid(), qPrintable(read.error));
    QCOMPARE(int(read.hands.size()), hands);
    for (const SessionHand &entry : read.hands) {
        int judged = 0;
        for (const BettingAction *action :
             entry.hand->bettingActions({MoveCode::Fold, MoveCode::Call, MoveCode::Raise}, true)) {
            EvalResult record;
            const bool his = action->player()->name() == player;
            QCOMPARE(action->evaluation(record), his);
            judged += his ? 1 : 0;
        }
        QVERIFY2(judged > 0, qPrintable(entry.hand->handId()));
    }
    // 5. Taken: the job and its result are gone.
    answer = ask(*client, Requests::jobDownloaded(job));
    QVERIFY(Envelope::has(answer, Brivel::Poker::Batch::Downloaded::Res));
    QVERIFY(!jobIn(ask(*client, Requests::jobStates()), job));
    QCOMPARE(Envelope::onlineErrorCode(ask(*client, Requests::jobResult(job))), OnlineError::UnknownJob);
    // 6. Ids are never given twice.
    QVERIFY(newJob(*client, 18) > job);
}

void BatchJobsTest::requestsSentAgainAreTakenOnce()
{
    // A client whose answer was lost sends its request again after it reconnects.
    auto client = signedIn(QStringLiteral("bob@example.org"));
    QVERIFY(client);
    const qint64 job = newJob(*client, 3);
    QVERIFY(job > 0);
    QCOMPARE(newJob(*client, 3), job);
    const QByteArray compressed = zlib(m_file);
    QVERIFY(Envelope::has(ask(*client, Requests::upload(job, compressed)), Brivel::Poker::Import::Res));
    QVERIFY(Envelope::has(ask(*client, Requests::upload(job, compressed)), Brivel::Poker::Import::Res));
    // ... but a job has one file.
    QCOMPARE(Envelope::onlineErrorCode(ask(*client, Requests::upload(job, zlib(m_file + "more")))),
             OnlineError::AlreadyUploaded);
    // Once the job has its file, the same import asks for a new job.
    const qint64 next = newJob(*client, 3);
    QVERIFY(next > job);
    const Brivel::Declaration states = ask(*client, Requests::jobStates());
    QCOMPARE(Envelope::get(states, Brivel::Poker::Batch::States::Res).job_size(), 2);
    const std::optional<Brivel::Poker::Batch::Job> ended = whenEnded(*client, job);
    QVERIFY(ended);
    QCOMPARE(int(ended->state().value()), int(JobState::Executed));
}

void BatchJobsTest::uploadsOutOfBoundsAreRefused_data()
{
    QTest::addColumn<Brivel::Declaration>("request"); // the upload, its job id to be set
    QTest::addColumn<int>("refusal");                 // 0: accepted
    const QByteArray text = QByteArray("Seat 1 A 100\n").repeated(MaxFileBytes / 13 + 1);
    // Zeros inflate a thousand times over: this stream would fill 64 MiB.
    const QByteArray bomb = zlib(QByteArray(64 * 1024 * 1024, '\0'));
    const QByteArray good = zlib(m_file);
    Brivel::Declaration misSized = Requests::upload(0, good);
    Envelope::setMessage(misSized, Brivel::Poker::Import::Req)->mutable_source()->set_esize(quint32(good.size() + 1));
    Brivel::Declaration noFile = Requests::upload(0, good);
    Envelope::setMessage(noFile, Brivel::Poker::Import::Req)->clear_source();
    Brivel::Declaration twoFiles = Requests::upload(0, good);
    *Envelope::setMessage(twoFiles, Brivel::Poker::Import::Req)->add_data() =
        Envelope::get(twoFiles, Brivel::Poker::Import::Req).source();

    QTest::newRow("a file of the largest size") << Requests::upload(0, zlib(text.left(MaxFileBytes))) << 0;
    QTest::newRow("gzip") << Requests::upload(0, CompressionUtils::compress(m_file, false)) << 0;
    QTest::newRow("one byte larger") << Requests::upload(0, zlib(text.left(MaxFileBytes + 1)))
                                     << OnlineError::InflatesTooLarge;
    QTest::newRow("a bomb") << Requests::upload(0, bomb) << OnlineError::InflatesTooLarge;
    QTest::newRow("an upload larger than the client sends")
        << Requests::upload(0, noise(MaxFileBytes)) << OnlineError::UploadTooLarge;
    QTest::newRow("garbage") << Requests::upload(0, noise(5000)) << OnlineError::NotCompressed;
    QTest::newRow("cut short") << Requests::upload(0, good.left(good.size() - 8)) << OnlineError::NotCompressed;
    QTest::newRow("not compressed") << Requests::upload(0, m_file) << OnlineError::NotCompressed;
    QTest::newRow("a size that disagrees") << misSized << OnlineError::BadUpload;
    QTest::newRow("no file") << noFile << OnlineError::BadUpload;
    QTest::newRow("two files") << twoFiles << OnlineError::BadUpload;
}

void BatchJobsTest::uploadsOutOfBoundsAreRefused()
{
    QFETCH(Brivel::Declaration, request);
    QFETCH(int, refusal);
    auto client = signedIn(QStringLiteral("cat@example.org"));
    QVERIFY(client);
    const qint64 job = newJob(*client, 1);
    QVERIFY(job > 0);
    Envelope::setMessage(request, Brivel::Poker::Import::Req)->set_id(job);
    const Brivel::Declaration answer = ask(*client, request);
    QCOMPARE(Envelope::onlineErrorCode(answer), refusal == 0 ? -1 : refusal);
    // A refused upload ends its job as cancelled: that is what the client reads.
    const std::optional<Brivel::Poker::Batch::Job> ended = whenEnded(*client, job);
    QVERIFY(ended);
    QCOMPARE(int(ended->state().value()), int(refusal == 0 ? JobState::Executed : JobState::Canceled));
    // The client then cancels it (the server goes on serving after each refusal).
    QVERIFY(Envelope::has(ask(*client, Requests::jobCancel(job)), Brivel::Poker::Batch::Cancel::Res));
}

void BatchJobsTest::anotherAccountsJobIsUnknown()
{
    auto owner = signedIn(QStringLiteral("dan@example.org"));
    auto other = signedIn(QStringLiteral("eve@example.org"));
    QVERIFY(owner && other);
    const qint64 job = newJob(*owner, 5);
    QVERIFY(job > 0);
    const QList<Brivel::Declaration> requests = {Requests::upload(job, zlib(m_file)), Requests::jobResult(job),
                                                 Requests::jobDownloaded(job), Requests::jobCancel(job)};
    QList<QByteArray> toTheOther;
    for (const Brivel::Declaration &request : requests)
        toTheOther << Envelope::serialized(ask(*other, request));
    QVERIFY(!jobIn(ask(*other, Requests::jobStates()), job));
    // The owner's job is untouched: it takes its upload and runs.
    QVERIFY(Envelope::has(ask(*owner, Requests::upload(job, zlib(m_file))), Brivel::Poker::Import::Res));
    const std::optional<Brivel::Poker::Batch::Job> ended = whenEnded(*owner, job);
    QVERIFY(ended);
    QCOMPARE(int(ended->state().value()), int(JobState::Executed));
    // Once it is gone, the other account hears exactly what it heard before.
    QVERIFY(Envelope::has(ask(*owner, Requests::jobDownloaded(job)), Brivel::Poker::Batch::Downloaded::Res));
    for (int i = 0; i < requests.size(); ++i) {
        const Brivel::Declaration answer = ask(*other, requests.at(i));
        QCOMPARE(Envelope::onlineErrorCode(answer), OnlineError::UnknownJob);
        QCOMPARE(Envelope::serialized(answer), toTheOther.at(i));
    }
}

void BatchJobsTest::jobsPerAccountAreLimited()
{
    auto client = signedIn(QStringLiteral("fay@example.org"));
    auto neighbour = signedIn(QStringLiteral("gil@example.org"));
    QVERIFY(client && neighbour);
    QList<qint64> jobs;
    for (int i = 0; i < MaxJobs; ++i) {
        jobs << newJob(*client, 100 + i);
        QVERIFY(jobs.last() > 0);
    }
    // Jobs done but not taken count too.
    QVERIFY(Envelope::has(ask(*client, Requests::upload(jobs.first(), zlib(m_file))), Brivel::Poker::Import::Res));
    QVERIFY(whenEnded(*client, jobs.first()));
    const Brivel::Declaration refused =
        ask(*client, Requests::jobId(Requests::importDocument(200, QStringLiteral("/f.txt"))));
    QCOMPARE(Envelope::onlineErrorCode(refused), OnlineError::TooManyJobs);
    // An import asked for again still gets its job; another account is not held back.
    QCOMPARE(newJob(*client, 101), jobs.at(1));
    QVERIFY(newJob(*neighbour, 200) > 0);
    // Taking a result makes room.
    QVERIFY(Envelope::has(ask(*client, Requests::jobDownloaded(jobs.first())), Brivel::Poker::Batch::Downloaded::Res));
    QVERIFY(newJob(*client, 200) > 0);
    QCOMPARE(Envelope::onlineErrorCode(
                 ask(*client, Requests::jobId(Requests::importDocument(201, QStringLiteral("/g.txt"))))),
             OnlineError::TooManyJobs);
}

void BatchJobsTest::cancelledJobsAreGone_data()
{
    QTest::addColumn<bool>("uploaded");
    QTest::addColumn<bool>("ended"); // cancelled once it is done
    QTest::newRow("waiting for its upload") << false << false;
    QTest::newRow("uploaded") << true << false;
    QTest::newRow("done") << true << true;
}

void BatchJobsTest::cancelledJobsAreGone()
{
    QFETCH(bool, uploaded);
    QFETCH(bool, ended);
    auto client = signedIn(QStringLiteral("hal@example.org"));
    QVERIFY(client);
    const qint64 job = newJob(*client, 9);
    QVERIFY(job > 0);
    if (uploaded)
        QVERIFY(Envelope::has(ask(*client, Requests::upload(job, zlib(m_file))), Brivel::Poker::Import::Res));
    if (ended)
        QVERIFY(whenEnded(*client, job));
    const Brivel::Declaration answer = ask(*client, Requests::jobCancel(job));
    QVERIFY(Envelope::has(answer, Brivel::Poker::Batch::Cancel::Res));
    const auto &cancelled = Envelope::get(answer, Brivel::Poker::Batch::Cancel::Res);
    QCOMPARE(cancelled.id(), job);
    QCOMPARE(int(cancelled.state().value()), int(JobState::Canceled));
    // Not reported again, not even once a run that was under way has ended.
    QVERIFY(!jobIn(ask(*client, Requests::jobStates()), job));
    for (const Brivel::Declaration &request :
         {Requests::jobResult(job), Requests::jobCancel(job), Requests::upload(job, zlib(m_file))})
        QCOMPARE(Envelope::onlineErrorCode(ask(*client, request)), OnlineError::UnknownJob);
    const qint64 later = newJob(*client, 10);
    QVERIFY(Envelope::has(ask(*client, Requests::upload(later, zlib(m_file))), Brivel::Poker::Import::Res));
    QVERIFY(whenEnded(*client, later));
    QVERIFY(!jobIn(ask(*client, Requests::jobStates()), job));
    QVERIFY(Envelope::has(ask(*client, Requests::jobDownloaded(later)), Brivel::Poker::Batch::Downloaded::Res));
}

void BatchJobsTest::requestsNeedASignedInJob_data()
{
    QTest::addColumn<Brivel::Declaration>("request");
    QTest::addColumn<bool>("signIn");
    QTest::addColumn<int>("refusal");
    QTest::newRow("states before the login") << Requests::jobStates() << false << OnlineError::NotSignedIn;
    QTest::newRow("a job before the login")
        << Requests::jobId(Requests::importDocument(1, QStringLiteral("/a.txt"))) << false << OnlineError::NotSignedIn;
    QTest::newRow("a job without its import") << Requests::jobId(QByteArray()) << true << OnlineError::BadRequest;
    QTest::newRow("an import document too long to be one")
        << Requests::jobId(QByteArray(100 * 1024, 'x')) << true << OnlineError::BadRequest;
    QTest::newRow("an unknown job's result") << Requests::jobResult(987654321) << true << OnlineError::UnknownJob;
    QTest::newRow("an unknown job taken") << Requests::jobDownloaded(987654321) << true << OnlineError::UnknownJob;
    QTest::newRow("an evaluation login") << Requests::login(QStringLiteral("ivy@example.org"),
                                                            Requests::digest(Password))
                                         << true << OnlineError::BadRequest;
}

void BatchJobsTest::requestsNeedASignedInJob()
{
    QFETCH(Brivel::Declaration, request);
    QFETCH(bool, signIn);
    QFETCH(int, refusal);
    std::unique_ptr<TestClient> client;
    if (signIn) {
        client = signedIn(QStringLiteral("ivy@example.org"));
    } else {
        client = std::make_unique<TestClient>(m_server.certificateFile());
        QVERIFY(client->connectTo(m_server.batchPort()));
    }
    QVERIFY(client);
    QCOMPARE(Envelope::onlineErrorCode(ask(*client, request)), refusal);
    // A job not yet done has no result to give or take.
    if (signIn) {
        const qint64 job = newJob(*client, 1);
        QVERIFY(job > 0);
        QCOMPARE(Envelope::onlineErrorCode(ask(*client, Requests::jobResult(job))), OnlineError::JobNotFinished);
        QCOMPARE(Envelope::onlineErrorCode(ask(*client, Requests::jobDownloaded(job))), OnlineError::JobNotFinished);
        QVERIFY(Envelope::has(ask(*client, Requests::jobCancel(job)), Brivel::Poker::Batch::Cancel::Res));
    }
}

void BatchJobsTest::acknowledgedJobsSurviveAHardKill()
{
    ServerProcess server;
    const QStringList options = {QStringLiteral("--signup-limit"), QStringLiteral("1000"), QStringLiteral("--workers"),
                                 QStringLiteral("1")};
    QVERIFY2(server.start(options), qPrintable(server.log()));
    auto client = std::make_unique<TestClient>(server.certificateFile());
    QVERIFY(client->connectTo(server.batchPort()));
    const auto login = Requests::batchLogin(QStringLiteral("joe@example.org"), Requests::digest(Password));
    QVERIFY(Envelope::has(ask(*client, login), KVT::Poker::Batch::Login::Res));
    // 1. Jobs in every state the client may leave them in: waiting for their upload, and
    // uploaded (done or at work or queued, whichever the kill finds them in).
    const qint64 waiting = newJob(*client, 1);
    QList<qint64> uploaded;
    for (int i = 0; i < 3; ++i) {
        uploaded << newJob(*client, 2 + i);
        QVERIFY(
            Envelope::has(ask(*client, Requests::upload(uploaded.last(), zlib(m_file))), Brivel::Poker::Import::Res));
    }
    // 2. Killed at once after the last acknowledgement, then started again on its data.
    server.kill();
    client.reset();
    QVERIFY2(server.start(options), qPrintable(server.log()));
    client = std::make_unique<TestClient>(server.certificateFile());
    QVERIFY(client->connectTo(server.batchPort()));
    QVERIFY(Envelope::has(ask(*client, login), KVT::Poker::Batch::Login::Res));
    // 3. Every job is there; the uploaded ones run to their end.
    const std::optional<Brivel::Poker::Batch::Job> stillWaiting = jobIn(ask(*client, Requests::jobStates()), waiting);
    QVERIFY(stillWaiting);
    QCOMPARE(int(stillWaiting->state().value()), int(JobState::Dating));
    for (const qint64 job : uploaded) {
        const std::optional<Brivel::Poker::Batch::Job> ended = whenEnded(*client, job);
        QVERIFY(ended);
        QCOMPARE(int(ended->state().value()), int(JobState::Executed));
        QVERIFY(Envelope::has(ask(*client, Requests::jobResult(job)), Brivel::Poker::Batch::Result::Res));
    }
    QVERIFY(Envelope::has(ask(*client, Requests::upload(waiting, zlib(m_file))), Brivel::Poker::Import::Res));
    QVERIFY(whenEnded(*client, waiting));
}

QTEST_GUILESS_MAIN(BatchJobsTest)
#include "tst_batch_jobs.moc"
