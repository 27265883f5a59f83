/*
 * Sets the attributes, creates the application object, and returns the start-up's result as exit
 * code.
 */
#include "ClientStartup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    ClientStartup::prepareApplication();
    QApplication app(argc, argv);
    return ClientStartup(ClientStartup::defaultPaths()).run();
}
