#pragma once

#include "JobRunner.h"
#include "JobStore.h"

#include "Declaration.pb.h"

#include <QObject>

class ClientConnection;
class LoginService;
struct ServerConfig;

namespace Brivel::Poker {
namespace Import {
class Request;
}
namespace Batch::IdBatch {
class Request;
}
} // namespace Brivel::Poker

// What the batch listener serves: the login (sharing the evaluation service's sessions) and
// the import jobs of the signed-in account. A job is asked for with its import document,
// given its upload, reported in the account's job states until its result is taken, and
// forgotten once the client has it or cancels it. Every answer comes from the event loop at
// once; the jobs run on the runner's threads. A refusal is an Online.Error with a code and
// a reason; an upload refused ends its job as cancelled, which is how the client learns of it.
class BatchService : public QObject
{
    Q_OBJECT

public:
    // The longest import document taken: it names one file.
    static constexpr int MaxDocumentBytes = 64 * 1024;

    BatchService(LoginService &login, const ServerConfig &config, QObject *parent = nullptr);
    ~BatchService() override;

    // Opens the job store and queues the jobs that were waiting or at work when the server
    // stopped; false with errorText().
    bool open(const QString &jobStoreFile);
    QString errorText() const { return m_store.errorText(); }
    void serve(ClientConnection *connection, const Brivel::Declaration &request);

private:
    Brivel::Declaration answerTo(qint64 account, const Brivel::Declaration &request);
    Brivel::Declaration newJob(qint64 account, const Brivel::Poker::Batch::IdBatch::Request &request);
    Brivel::Declaration upload(qint64 account, const Brivel::Poker::Import::Request &request);
    Brivel::Declaration states(qint64 account);
    Brivel::Declaration result(qint64 account, qint64 id);
    Brivel::Declaration downloaded(qint64 account, qint64 id);
    Brivel::Declaration cancel(qint64 account, qint64 id);
    Brivel::Declaration storeFailure();
    void jobEnded(qint64 id, const JobRunner::Finished &finished);

    LoginService &m_login;
    int m_maxJobs;
    JobStore m_store;
    JobRunner *m_runner;
};
