#pragma once

#include <QString>

// The program's start, in order: busy cursor and splash, names, fonts, one copy only, the
// update check, the local server, the connection, the translation, the main window; then the
// event loop, and the end.
class ClientStartup
{
public:
    struct Paths
    {
        QString updateTool;
        QString serverExecutable;
        QString instanceKey;
    };

    // Application attributes that must be set before the application object exists.
    static void prepareApplication();
    // The translation file for a Language setting; empty for English and unknown values.
    static QString translationFile(int language);

    explicit ClientStartup(const Paths &paths);
    // Everything after the application object: -1 when another copy runs, 0 when the updater
    // took over, otherwise the event loop's result.
    int run();

    static Paths defaultPaths();

private:
    Paths m_paths;
};
