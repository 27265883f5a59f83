#pragma once

#include <QString>

#include <functional>

// Asks the installer's update tool whether a newer version exists, and hands over to it when
// one does.
namespace UpdateCheck {

enum class Outcome { Continue, UpdaterStarted };

// The update tool installed next to the program.
QString defaultTool();

// Runs "<tool> --checkupdates" (waiting at most 30 s). When its output announces updates, the
// user is told (beforeTelling clears the way, the splash screen for one) and the tool is started
// to install them. A missing or failing tool is logged and the start goes on at once.
Outcome run(const QString &tool, const std::function<void()> &beforeTelling = {});

} // namespace UpdateCheck
