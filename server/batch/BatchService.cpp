/*
 * Takes poker hand imports as jobs, one set per account, and answers the requests that move a job
 * along. A client signs in, asks for a job with its import document, uploads the file, asks for
 * the states, fetches the result and then confirms it, which removes the job; cancelling removes
 * it too. Two members share the work: the store holds the jobs and their files, the runner works
 * through the queued ones and reports each end back, which is then written to the store. The store
 * has to be opened before requests are served.
 */
#include "BatchService.h"

#include "ClientConnection.h"
#include "Envelope.h"
#include "EvaluationQueue.h"
#include "OnlineErrors.h"
#include "Upload.h"
#include "net/LoginService.h"
#include "net/ServerConfig.h"

#include "Poker/Batch/Cancel.pb.h"
#include "Poker/Batch/Downloaded.pb.h"
#include "Poker/Batch/IdBatch.pb.h"
#include "Poker/Batch/Job.pb.h"
#include "Poker/Batch/LoginBatch.pb.h"
#include "Poker/Batch/Result.pb.h"
#include "Poker/Batch/States.pb.h"
#include "Poker/Import.pb.h"
#include "Poker/Import/IdImport.pb.h"
#include "Poker/Import/ImportResult.pb.h"

#include <QDebug>

namespace {

using JobState = Brivel::Poker::Batch::Job::State;

// Needs a valid time, so callers check optional ones first: a null QDateTime has -1 for its hour,
// which the unsigned cast would turn into 4294967295.
void setChrono(Brivel::Chrono *chrono, const QDateTime &time)
{
    // Converted before it is split, since the date can change as well: 00:30 on 1 March at UTC+1
    // is 23:30 on the last day of February.
    const QDateTime utc = time.toUTC();
    chrono->mutable_date()->set_year(utc.date().year());
    chrono->mutable_date()->set_month(quint32(utc.date().month()));
    chrono->mutable_date()->set_day(quint32(utc.date().day()));
    chrono->mutable_time()->set_hour(quint32(utc.time().hour()));
    chrono->mutable_time()->set_minute(quint32(utc.time().minute()));
    chrono->mutable_time()->set_second(quint32(utc.time().second()));
    // QTime counts in milliseconds: 250 ms become 250000000 ns, and the largest value, 999 ms,
    // still fits 32 bits.
    chrono->mutable_time()->set_nanos(quint32(utc.time().msec()) * 1000000u);
}

void setSeconds(Brivel::Duration *duration, qint64 seconds)
{
    duration->set_value(seconds);
    duration->set_unit(Brivel::Duration::second);
}

Brivel::Declaration unknownJob(qint64 id)
{
    return Envelope::onlineError(OnlineError::UnknownJob, QStringLiteral("no job %1").arg(id));
}

// Besides a missing result, this answers a confirmation for a job in any state but Done, refused
// and failed ones included.
Brivel::Declaration notFinished(qint64 id)
{
    return Envelope::onlineError(OnlineError::JobNotFinished, QStringLiteral("job %1 has no result yet").arg(id));
}

} // namespace

BatchService::BatchService(LoginService &login, const ServerConfig &config, QObject *parent)
    : QObject(parent),
      m_login(login),
      m_maxJobs(config.maxJobsPerAccount)
{
    // A configured count above zero is taken as it is; zero or less means one worker for each
    // usable core.
    const int workers = config.batchWorkers > 0 ? config.batchWorkers : EvaluationQueue::usableCores();
    // The runner gets a function to fetch an upload by job id, so the queue itself is handed only
    // account and id.
    m_runner = new JobRunner(
        workers, ImportPipeline::run, [this](qint64 job) { return m_store.upload(job); }, this);
    connect(m_runner, &JobRunner::finished, this, &BatchService::jobEnded);
}

// The runner is deleted by hand because QObject deletes its children only in the base destructor,
// when the members, m_store among them, are already gone.
BatchService::~BatchService()
{
    delete m_runner; // before the store it reads from
}

bool BatchService::open(const QString &jobStoreFile)
{
    if (!m_store.open(jobStoreFile))
        return false;
    // Jobs that had their file when the server last stopped go back to the runner here; without
    // this they would stay Queued in the store with nobody working on them.
    const QList<JobStore::Job> queued = m_store.queued();
    for (const JobStore::Job &job : queued)
        m_runner->enqueue(job.account, job.id);
    qInfo().noquote() << "import jobs:" << m_runner->workers() << "workers," << m_maxJobs << "jobs per account,"
                      << queued.size() << "queued";
    return true;
}

void BatchService::serve(ClientConnection *connection, const Brivel::Declaration &request)
{
    // Sign-in comes before the check for a signed-in connection, or no client could ever pass that
    // check here.
    if (Envelope::has(request, KVT::Poker::Batch::Login::Req)) {
        const KVT::Poker::Batch::Login::Request &login = Envelope::get(request, KVT::Poker::Batch::Login::Req);
        // The answer is left to signIn, which gets the connection and a function that wraps the
        // session id in this service's own response type. That function captures nothing, so it
        // does not depend on the request still being there when it is called.
        m_login.signIn(
            connection, QString::fromStdString(login.username()), QByteArray::fromStdString(login.password()),
            QString::fromStdString(login.sid()), [](const LoginService::Result &result) {
                Brivel::Declaration answer;
                Envelope::setMessage(answer, KVT::Poker::Batch::Login::Res)->set_sid(result.sid.toStdString());
                return answer;
            });
        return;
    }
    if (!connection->isSignedIn()) {
        connection->answer(Envelope::onlineError(OnlineError::NotSignedIn, QStringLiteral("not signed in")));
        return;
    }
    // The account is the one the connection signed in to, never one named in the request; every
    // job lookup below is made with it.
    connection->answer(answerTo(connection->accountId(), request));
}

// The first kind found decides: a declaration carrying two requests is answered for the earlier
// one in this order only.
Brivel::Declaration BatchService::answerTo(qint64 account, const Brivel::Declaration &request)
{
    namespace Batch = Brivel::Poker::Batch;
    if (Envelope::has(request, Batch::IdBatch::Req))
        return newJob(account, Envelope::get(request, Batch::IdBatch::Req));
    if (Envelope::has(request, Brivel::Poker::Import::Req))
        return upload(account, Envelope::get(request, Brivel::Poker::Import::Req));
    if (Envelope::has(request, Batch::States::Req))
        return states(account);
    if (Envelope::has(request, Batch::Result::Req))
        return result(account, Envelope::get(request, Batch::Result::Req).id());
    if (Envelope::has(request, Batch::Downloaded::Req))
        return downloaded(account, Envelope::get(request, Batch::Downloaded::Req).id());
    if (Envelope::has(request, Batch::Cancel::Req))
        return cancel(account, Envelope::get(request, Batch::Cancel::Req).id());
    return Envelope::onlineError(OnlineError::BadRequest, QStringLiteral("not served"));
}

// The store's own error text goes to the log; the client gets just the error code and a general
// sentence.
Brivel::Declaration BatchService::storeFailure()
{
    qWarning().noquote() << "job store:" << m_store.errorText();
    return Envelope::onlineError(OnlineError::ServiceFailure, QStringLiteral("the job store failed"));
}

Brivel::Declaration BatchService::newJob(qint64 account, const Brivel::Poker::Batch::IdBatch::Request &request)
{
    // 1. The import document, which every report of the job carries back unchanged.
    const bool hasImport = request.HasExtension(Brivel::Poker::Import::IdImport::Req);
    // Reading before hasImport is tested is fine: protobuf gives the default message for an
    // extension that is not set, so data is then empty.
    const std::string &data = request.GetExtension(Brivel::Poker::Import::IdImport::Req).data();
    if (!hasImport || data.empty() || int(data.size()) > MaxDocumentBytes)
        return Envelope::onlineError(OnlineError::BadRequest, QStringLiteral("a job is asked for with its import"));
    const QByteArray document = QByteArray::fromStdString(data);
    // 2. Asked again (its answer was lost, or the client restarted before the upload): the same job.
    qint64 id = m_store.awaitingUpload(account, document);
    // 3. Otherwise a new one, while the account has room for it.
    if (id < 0) {
        // Checked only when a job is really to be made, so a repeated request gets its job back
        // even from a full account. With a limit of 3, an account holding 2 jobs may make a third,
        // and one holding 3 is refused.
        if (m_store.countOf(account) >= m_maxJobs)
            return Envelope::onlineError(
                OnlineError::TooManyJobs,
                QStringLiteral("%1 jobs are the most an account may have; take or cancel one first").arg(m_maxJobs));
        id = m_store.create(account, document);
        if (id < 0)
            return storeFailure();
        qInfo().noquote() << "job" << id << "of account" << account << "made";
    }
    // Read back for the creation time, so that a new job and one asked for again are answered
    // alike.
    const std::optional<JobStore::Job> job = m_store.job(account, id);
    if (!job)
        return storeFailure();
    Brivel::Declaration answer;
    auto *made = Envelope::setMessage(answer, Brivel::Poker::Batch::IdBatch::Res);
    made->set_id(id);
    setChrono(made->mutable_creation(), job->created);
    return answer;
}

Brivel::Declaration BatchService::upload(qint64 account, const Brivel::Poker::Import::Request &request)
{
    // 1. The account's job, waiting for this upload (or given it already: the same upload,
    // sent again after its answer was lost, is taken again).
    const std::optional<JobStore::Job> job = m_store.job(account, request.id());
    if (!job)
        return unknownJob(request.id());
    // Filled in before the state is looked at, because a first upload and a repeated one get the
    // same acknowledgement.
    Brivel::Declaration answer;
    auto *taken = Envelope::setMessage(answer, Brivel::Poker::Import::Res);
    taken->set_id(job->id);
    setChrono(taken->mutable_creation(), job->created);
    if (job->state != JobStore::State::AwaitingUpload) {
        // Compared by hash with the upload the job was given. A repeat without a source counts as
        // a different file.
        const bool same = request.has_source()
                          && JobStore::hashOf(QByteArray::fromStdString(request.source().cdata())) == job->uploadHash;
        return same ? answer
                    : Envelope::onlineError(OnlineError::AlreadyUploaded,
                                            QStringLiteral("job %1 has its file already").arg(job->id));
    }
    // 2. An upload out of bounds ends the job: the client sees it cancelled.
    const Upload::Checked checked = Upload::check(request);
    if (checked.refusal != 0) {
        // The job is kept as Refused rather than removed, so that the client still finds it among
        // its states.
        if (!m_store.finish(job->id, JobStore::State::Refused, checked.reason))
            return storeFailure();
        qInfo().noquote() << "job" << job->id << "refused:" << checked.reason;
        return Envelope::onlineError(checked.refusal, checked.reason);
    }
    // 3. Kept, then queued, then acknowledged.
    if (!m_store.storeUpload(job->id, checked.compressed))
        return storeFailure();
    // Only after the file is stored, since the runner fetches it from the store by id.
    // Acknowledging last means a client is never told its file was taken before it is kept.
    m_runner->enqueue(account, job->id);
    return answer;
}

Brivel::Declaration BatchService::states(qint64 account)
{
    Brivel::Declaration answer;
    auto *states = Envelope::setMessage(answer, Brivel::Poker::Batch::States::Res);
    for (const JobStore::Job &job : m_store.jobsOf(account)) {
        auto *reported = states->add_job();
        reported->set_id(job.id);
        reported->set_category(Brivel::Poker::Batch::Import);
        reported->set_data(job.document.toStdString());
        setChrono(reported->mutable_creation(), job.created);
        // Left out of the report while the job has not ended, as there is no valid time to
        // convert.
        if (job.completed.isValid())
            setChrono(reported->mutable_completion(), job.completed);
        const JobRunner::Progress progress = m_runner->progress(job.id);
        switch (job.state) {
        case JobStore::State::AwaitingUpload: reported->mutable_state()->set_value(JobState::Dating); break;
        // The store has one state for waiting and running jobs; the runner tells the two apart.
        // The remaining time stays unset while the runner has no estimate, which differs from the
        // 0 seconds of a finished job.
        case JobStore::State::Queued:
            reported->mutable_state()->set_value(progress.running ? JobState::Executing : JobState::Scheduled);
            if (const std::optional<qint64> seconds = progress.remainingSeconds())
                setSeconds(reported->mutable_remaining(), *seconds);
            break;
        case JobStore::State::Done:
            reported->mutable_state()->set_value(JobState::Executed);
            setSeconds(reported->mutable_remaining(), 0);
            break;
        case JobStore::State::Refused: reported->mutable_state()->set_value(JobState::Canceled); break;
        case JobStore::State::Failed: reported->mutable_state()->set_value(JobState::Failed); break;
        }
    }
    return answer;
}

Brivel::Declaration BatchService::result(qint64 account, qint64 id)
{
    // Looked up first so that a job the account does not have is told apart from one without a
    // result.
    if (!m_store.job(account, id))
        return unknownJob(id);
    // Fetching leaves the job in place, so a client that lost the answer can ask again until it
    // confirms the download.
    const std::optional<JobStore::Result> stored = m_store.result(account, id);
    if (!stored)
        return notFinished(id);
    Brivel::Declaration answer;
    auto *result = Envelope::setMessage(answer, Brivel::Poker::Batch::Result::Res);
    result->set_id(id);
    auto *documents = result->mutable_data()->MutableExtension(Brivel::Poker::ImportResult::Ult);
    if (!stored->history.isEmpty())
        documents->set_history(stored->history.toStdString());
    // Set even when empty, unlike the history, which is present only if there is one.
    documents->set_error(stored->errors.toStdString());
    return answer;
}

Brivel::Declaration BatchService::downloaded(qint64 account, qint64 id)
{
    const std::optional<JobStore::Job> job = m_store.job(account, id);
    if (!job)
        return unknownJob(id);
    if (job->state != JobStore::State::Done)
        return notFinished(id);
    // The result goes with the job, so a confirmation sent twice gets the unknown-job error the
    // second time.
    if (!m_store.remove(id))
        return storeFailure();
    qInfo().noquote() << "job" << id << "taken";
    Brivel::Declaration answer;
    Envelope::setMessage(answer, Brivel::Poker::Batch::Downloaded::Res);
    return answer;
}

// Works in any state: a job still waiting for its file can be cancelled, and so can a finished
// one, whose result is then lost.
Brivel::Declaration BatchService::cancel(qint64 account, qint64 id)
{
    if (!m_store.job(account, id))
        return unknownJob(id);
    // The runner is told first, while the job it may be working on is still in the store.
    m_runner->cancel(id);
    if (!m_store.remove(id))
        return storeFailure();
    qInfo().noquote() << "job" << id << "cancelled";
    Brivel::Declaration answer;
    auto *cancelled = Envelope::setMessage(answer, Brivel::Poker::Batch::Cancel::Res);
    cancelled->set_id(id);
    cancelled->set_category(Brivel::Poker::Batch::Import);
    cancelled->mutable_state()->set_value(JobState::Canceled);
    return answer;
}

// Moves the job out of Queued. Nothing is sent to the client, which learns of the end when it next
// asks for the states.
void BatchService::jobEnded(qint64 id, const JobRunner::Finished &finished)
{
    const bool stored = finished.failed ? m_store.finish(id, JobStore::State::Failed, finished.reason)
                                        : m_store.storeResult(id, finished.result);
    // No request is waiting for an answer here, so a store failure can only be logged.
    if (!stored) {
        qWarning().noquote() << "job store:" << m_store.errorText();
        return;
    }
    // A reason may come with a successful import as well; it is then added to the log line in
    // brackets.
    if (finished.failed)
        qInfo().noquote() << "job" << id << "failed:" << finished.reason;
    else
        qInfo().noquote() << "job" << id << "done:" << finished.result.handsImported << "of"
                          << finished.result.handsFound << "hands imported"
                          << (finished.reason.isEmpty() ? QString() : QStringLiteral("(%1)").arg(finished.reason));
}
