#pragma once

#include "ServerFixture.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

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
