// Starts the application over the stores of XDG_CONFIG_HOME and types argv[1] into the authentication
// dialog. Prints every message on standard error and "started" once start-up has returned.
#include "stores_fixture.h"

#include "lifecycle/application.h"
#include "texts/texts.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication qt(argc, argv);
    keytwine::SetLanguage(keytwine::Language::English);
    keytwine::SetMessageHandler([](const QString& text, const QString& title) {
        std::fprintf(stderr, "message: %s | %s\n", qPrintable(title), qPrintable(text));
    });
    keytwine::test::TypeIntoAuthenticationDialogSoon(argc > 1 ? QString::fromLatin1(argv[1]) : QString());
    keytwine::Application application;
    application.Start(QDir::tempPath());
    std::printf("started\n");
    return 0;
}
