// Keytwine: start-up of the desktop application.
#include "lifecycle/application.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Keytwine"));
    QApplication::setApplicationVersion(QStringLiteral("1.30"));
    // Windows come and go during start-up and shutdown (the authentication dialog, the hidden main
    // window); the program ends only through its own shutdown sequence.
    QApplication::setQuitOnLastWindowClosed(false);
    keytwine::EnterProgramFolder();
    keytwine::Application application;
    application.Start();
    return QApplication::exec();
}
