// Keytwine: start-up of the desktop application.
#include "lifecycle/application.h"
#include "lifecycle/single_instance.h"
#include "mainwindow/frm_cipher.h"
#include "platform/instance_name.h"
#include "platform/program_folder.h"
#include "texts/texts.h"
#include "ui/app_icon.h"
#include "ui/font_faces.h"
#include "ui/message_box.h"
#include "ui/product.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Keytwine"));
    QApplication::setApplicationVersion(keytwine::ProductVersion());
    // The desktop entry's name without ".desktop": the desktop matches the windows to the entry by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.keytwine.Keytwine"));
    keytwine::InstallFaceSubstitutes();
    // Windows come and go during start-up and shutdown (the authentication dialog, the hidden main
    // window); the program ends only through its own shutdown sequence.
    QApplication::setQuitOnLastWindowClosed(false);
    // The file browser starts where Keytwine was started; the program itself works from its own folder,
    // where the engine finds the decryptor stub.
    const QString startFolder = QDir::currentPath();

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Encrypts and decodes files with two keys."));
    options.addHelpOption();
    options.addVersionOption();
    options.addPositionalArgument(QStringLiteral("path"), QStringLiteral("A file to select, or a folder to open."),
                                  QStringLiteral("[path]"));
    options.process(qt);
    const QStringList paths = options.positionalArguments();
    if (paths.size() > 1) {
        std::fprintf(stderr, "keytwine: give one file or folder\n");
        return 2;
    }
    // Relative to where Keytwine was started, before the program folder becomes the current one.
    const QString path = paths.isEmpty() ? QString() : QDir::cleanPath(QDir(startFolder).absoluteFilePath(paths[0]));

    // One application per user: a later launch hands its path to the running one and ends.
    QString unusableFolder;
    keytwine::SingleInstance instance(keytwine::InstanceSocketName(&unusableFolder));
    switch (instance.ClaimOrHandOver(path)) {
    case keytwine::SingleInstance::Claim::HandedOver:
        return 0;
    case keytwine::SingleInstance::Claim::NoAnswer:
        std::fprintf(stderr, "keytwine: Keytwine is already running but does not answer\n");
        return 1;
    case keytwine::SingleInstance::Claim::First:
    case keytwine::SingleInstance::Claim::Alone:
        break;
    }

    keytwine::EnterProgramFolder();
    QApplication::setWindowIcon(keytwine::ApplicationIcon(keytwine::ProgramFolder()));
    keytwine::Application application;
    QObject::connect(&instance, &keytwine::SingleInstance::PathReceived, &application,
                     &keytwine::Application::OpenWhenReady);
    application.Start(startFolder);
    // Running on its own is safe only while the user knows it: say why no running window could be asked.
    if (!unusableFolder.isEmpty())
        keytwine::ShowMessage(keytwine::LoadText(383).arg(unusableFolder), keytwine::LoadText(137),
                              &application.Window());
    if (!paths.isEmpty())
        application.OpenWhenReady(path);
    return QApplication::exec();
}
