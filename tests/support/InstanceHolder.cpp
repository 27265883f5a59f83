// Holds the single-instance key given as its argument, says so, and dies without cleaning up,
// as a copy of the program that crashed would.
#include "SingleInstance.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    SingleInstance held(QString::fromLocal8Bit(argv[1]));
    if (!held.acquire())
        return 1;
    std::puts("held");
    std::fflush(stdout);
    std::raise(SIGKILL);
    return 0;
}
