#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

struct ServerConfig
{
    QString dataFolder;
    QHostAddress listenAddress = QHostAddress::LocalHost;
    bool evaluationRole = true;
    bool batchRole = true;
    quint16 evaluationPort = 14430; // 0: any free port (printed at start)
    quint16 batchPort = 14431;
    bool signupOpen = true; // a login with an unknown e-mail creates the account
    int signupsPerHour = 5; // new accounts one address may sign up
    int sessionDays = 30;   // a session id unused for longer is no longer accepted
    qint64 maxFrameBytes = 16 * 1024 * 1024;
    int idleTimeoutMs = 10 * 60 * 1000;
    int maxConnections = 1000;
    int maxJobsPerAccount = 20; // import jobs not yet taken or cancelled; the client keeps at most 20
    int batchWorkers = 0;       // threads of the import jobs; 0: the cores the process may use
};
