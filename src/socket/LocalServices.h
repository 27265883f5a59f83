#pragma once

#include <QString>

// The services of the default set-up: the bundled brivel-server, next to the program on this
// very machine, which keeps its own accounts.
namespace LocalServices {

// Whether a service's host names this machine: "localhost" or a loopback address.
bool isThisMachine(const QString &host);
// brivel-server next to the program.
QString serverExecutable();

} // namespace LocalServices
