#pragma once

#include "Refusal.h"

#include <QObject>
#include <QStringList>

class SocketConnection;

// Tells the user what the connection to the evaluation service reports, in message boxes, shows
// the busy cursor while it reconnects, and takes the user's decisions: the program ends after a
// refusal other than wrong credentials, and after repeated failures unless the user retries.
class ConnectionPresenter : public QObject
{
    Q_OBJECT

public:
    explicit ConnectionPresenter(SocketConnection *connection, QObject *parent = nullptr);

private:
    void showRefusal(Refusal refusal, int code);
    void askRetryOrQuit();
    void showCertificateProblem(const QStringList &errors, const QString &certificateFile);

    SocketConnection *m_connection;
};
