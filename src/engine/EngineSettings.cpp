/*
 * Holds one replaceable reader function and calls it at every query, so a changed preference
 * counts at once.
 */
#include "EngineSettings.h"

namespace EngineSettings {

namespace {
std::function<bool()> &autoStartReader()
{
    // Created on first use, so it exists however early a reader is installed.
    static std::function<bool()> reader;
    return reader;
}
} // namespace

bool autoStartNextHand()
{
    const auto &reader = autoStartReader();
    return reader ? reader() : true;
}

void setAutoStartNextHandReader(std::function<bool()> reader)
{
    autoStartReader() = std::move(reader);
}

} // namespace EngineSettings
