#pragma once

#include <QString>

// A stable identifier of this computer, sent with every login to both services: 32 hex digits
// derived from the operating system's machine id and this program's name (so the raw machine id
// never leaves the computer, and other programs cannot match it). Empty when the system has none.
QString computerIdentifier();
