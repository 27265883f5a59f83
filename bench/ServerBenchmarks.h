#pragma once

#include "ServerFixture.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <sched.h>

#include <cstdio>
#include <functional>

// Cores from a list such as "0,1" or "0-3".
inline cpu_set_t coresOf(const QString &list)
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    for (const QString &part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.split(QLatin1Char('-'));
        for (int core = range.first().toInt(); core <= range.last().toInt(); ++core)
            CPU_SET(core, &cores);
    }
    return cores;
}

// Starts the server held to the listed cores (as taskset -c would), when a list is given, and
// holds this process, the clients, to the others: the figures of a small machine. This process
// holds itself to the server's cores while it starts it, which inherits them.
inline bool startHeldToCores(ServerProcess &process, const QStringList &options, const QString &cores)
{
    if (cores.isEmpty())
        return process.start(options);
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    const cpu_set_t serverCores = coresOf(cores);
    sched_setaffinity(0, sizeof serverCores, &serverCores);
    const bool started = process.start(options);
    cpu_set_t clientCores;
    CPU_XOR(&clientCores, &all, &serverCores);
    sched_setaffinity(0, sizeof clientCores, &clientCores);
    return started;
}

// The main of a benchmark program that measures a running brivel-server: the benchmark's
// arguments, the server started by `start`, and every benchmark with `server` pointing at it.
inline int runServerBenchmarks(
    int argc, char **argv, ServerProcess *&server,
    const std::function<bool(ServerProcess &)> &start = [](ServerProcess &process) { return process.start(); })
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ServerProcess process;
    if (!start(process)) {
        std::fprintf(stderr, "the server did not start:\n%s\n", qPrintable(process.log()));
        return 1;
    }
    server = &process;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
