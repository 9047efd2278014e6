/*
 * Isolates each application test by pointing the per-user folder at a temporary one and swapping
 * in a message recorder. The destructors of both put back the previous value or handler.
 */
#include "app_test_support.h"

#include "texts/texts.h"
#include "ui/font_faces.h"

#include <QFile>

namespace keytwine::test {

ScopedConfigHome::ScopedConfigHome() : previous_(qgetenv("XDG_CONFIG_HOME"))
{
    qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
}

ScopedConfigHome::~ScopedConfigHome()
{
    qputenv("XDG_CONFIG_HOME", previous_);
}

MessageRecorder::MessageRecorder()
{
    // The handler that was replaced is kept so the destructor can restore it.
    previous_ = SetMessageHandler([this](const QString& text, const QString& title) {
        messages_.append({text, title});
    });
}

MessageRecorder::~MessageRecorder()
{
    SetMessageHandler(previous_);
}

AppFixture::AppFixture()
{
    InstallFaceSubstitutes();
    // Texts are set to English so tests can compare against literal strings.
    SetLanguage(Language::English);
}

void MissingControl(const QWidget& window, const QString& name)
{
    qFatal("%s has no control %s", qPrintable(window.objectName()), qPrintable(name));
}

QList<QWidget*> Controls(const QWidget& window, std::initializer_list<const char*> names)
{
    QList<QWidget*> controls;
    for (const char* name : names)
        controls.append(Control(window, name));
    return controls;
}

QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    // If the open fails, nothing is written, yet the path is still returned.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace keytwine::test
