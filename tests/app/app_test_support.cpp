#include "app_test_support.h"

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
    previous_ = SetMessageHandler([this](const QString& text, const QString& title) {
        messages_.append({text, title});
    });
}

MessageRecorder::~MessageRecorder()
{
    SetMessageHandler(previous_);
}

QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace keytwine::test
