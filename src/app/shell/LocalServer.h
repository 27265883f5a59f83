#pragma once

#include "LocalServices.h"

#include <QObject>
#include <QProcess>
#include <QString>

class Options;

// The bundled brivel-server, started as a child when the services are configured on this
// machine and nothing answers there, so that the program works with nothing else running.
// A server on another machine never gets a child. The child stops when this object goes.
class LocalServer : public QObject
{
    Q_OBJECT

public:
    enum Outcome { NotLocal, AlreadyRunning, Started, Failed };

    explicit LocalServer(const QString &executable = LocalServices::serverExecutable(), QObject *parent = nullptr);
    ~LocalServer() override;

    // Waits (at most a few seconds) until a started server listens.
    Outcome startIfNeeded(Options &options);
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    void stop();

private:
    void forwardOutput();

    QString m_executable;
    QProcess m_process;
    QByteArray m_pendingOutput;
};
