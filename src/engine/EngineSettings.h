#pragma once

#include <functional>

// The user preferences the rules engine consults. The engine does not know the settings
// store; the application installs readers for it at start-up. Until then the engine uses the
// preferences' defaults.
namespace EngineSettings {

// "Start the next training hand without waiting": lets a hand play on without pauses once the
// user is out of it. Default: on.
bool autoStartNextHand();
void setAutoStartNextHandReader(std::function<bool()> reader);

} // namespace EngineSettings
