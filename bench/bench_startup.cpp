// Cold start of the client until its sign-in form is up: a new process each time, on the
// offscreen platform, with its own home folder; the local server either already runs or is
// started by the client. Times are wall-clock times, measured from outside.
#include "ServerFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

// The client logs this line once its main window, on the sign-in form, is shown.
bool started(const QString &logFile)
{
    QFile log(logFile);
    return log.open(QIODevice::ReadOnly) && log.readAll().contains("start-up done");
}

void ColdStartToLoginForm(benchmark::State &state)
{
    const bool serverRunning = state.range(0) == 1;
    QTemporaryDir home;
    ServerProcess server(home.filePath(QStringLiteral(".local/share/brivel-server")));
    quint16 evalPort = freeLoopbackPort();
    quint16 batchPort = freeLoopbackPort();
    if (serverRunning) {
        if (!server.start()) {
            state.SkipWithError("the server did not start");
            return;
        }
        evalPort = server.evaluationPort();
        batchPort = server.batchPort();
    }
    {
        QSettings settings(home.filePath(QStringLiteral(".config/PokerBrivel/PokerBrivel4.conf")),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("EvalServerPort"), QString::number(evalPort));
        settings.setValue(QStringLiteral("BatchServerPort"), QString::number(batchPort));
    }
    const QString logFile = home.filePath(QStringLiteral(".local/share/PokerBrivel/PokerBrivel4/logs/pokerbrivel.log"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    for (auto _ : state) {
        QFile::remove(logFile);
        QProcess client;
        client.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        client.start(QStringLiteral(BRIVEL_CLIENT_EXECUTABLE), QStringList());
        while (!started(logFile) && clock.elapsed() < 30000 && client.state() != QProcess::NotRunning)
            QThread::msleep(2);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!started(logFile)) {
            state.SkipWithError("the client did not start");
            break;
        }
        client.terminate();
        client.waitForFinished(10000);
        // A server the client started stops with it; the next start must find the port free.
        while (!serverRunning && loopbackListening(evalPort, 200))
            QThread::msleep(10);
    }
}
BENCHMARK(ColdStartToLoginForm)
    ->ArgName("serverRunning")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
