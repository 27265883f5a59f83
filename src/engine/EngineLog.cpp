/*
 * Defines the logging category that filter rules address as "brivel.engine".
 */
#include "EngineLog.h"

Q_LOGGING_CATEGORY(lcEngine, "brivel.engine")
