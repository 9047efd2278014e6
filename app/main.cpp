// Keytwine: start-up of the desktop application.
#include "lifecycle/application.h"
#include "ui/font_faces.h"
#include "ui/product.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Keytwine"));
    QApplication::setApplicationVersion(keytwine::ProductVersion());
    keytwine::InstallFaceSubstitutes();
    // Windows come and go during start-up and shutdown (the authentication dialog, the hidden main
    // window); the program ends only through its own shutdown sequence.
    QApplication::setQuitOnLastWindowClosed(false);
    // The file browser starts where Keytwine was started; the program itself works from its own folder,
    // where the engine finds the decryptor stub.
    const QString startFolder = QDir::currentPath();
    keytwine::EnterProgramFolder();
    keytwine::Application application;
    application.Start(startFolder);
    return QApplication::exec();
}
