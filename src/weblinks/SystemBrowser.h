#pragma once

#include "UserMessage.h"

#include <QCoreApplication>
#include <QUrl>

#include <functional>

// Opens addresses in the system's web browser. Where no browser opens one, a box of the program
// says so and shows the address, to select, with a button that copies it: the user can still
// take it to a browser himself.
class SystemBrowser
{
    Q_DECLARE_TR_FUNCTIONS(SystemBrowser)

public:
    // Whether a browser took the address; when none did, the box has been shown and answered.
    static bool open(const QUrl &address);
    // The box that tells no browser opened the address; its first button copies the address.
    static UserMessage noBrowserMessage(const QUrl &address);

    // Tests stand in for the browser: the opener says whether a browser took the address. An
    // empty function gives the address to the desktop again.
    using Opener = std::function<bool(const QUrl &)>;
    static void setOpener(Opener opener);
};
