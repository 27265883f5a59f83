#pragma once

#include "HelpWindow.h"

#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

// The page the help window over `screen` shows, and closes the window: what a button of the
// screen opened. Empty when no help window shows.
inline QUrl takeShownHelpPage(QWidget &screen)
{
    auto *help = screen.findChild<HelpWindow *>();
    if (!help || !help->isVisible())
        return QUrl();
    const QUrl page = help->browser()->source();
    help->close();
    return page;
}
