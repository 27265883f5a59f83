#pragma once

#include <QLoggingCategory>

// Debug messages of the rules engine ("deck empty", "player is null", unreadable cards).
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
