#include "ImportPipeline.h"

namespace ImportPipeline {

// Until the room readers are in place, no file has a hand this service can import.
Outcome run(const QByteArray &, QThreadPool &, const std::function<void(int done, int total)> &,
            const std::atomic_bool &)
{
    Outcome outcome;
    outcome.refusal = QStringLiteral("no importable hand");
    outcome.errorDocument =
        "<?xml version=\"1.0\"?><errors><error><hand/><message>no importable hand</message></error></errors>";
    return outcome;
}

} // namespace ImportPipeline
