// Helpers shared by the application tests.
#pragma once

#include "state/app_state.h"
#include "ui/message_box.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <initializer_list>

namespace keytwine::test {

// Points XDG_CONFIG_HOME at a fresh temporary folder for the lifetime of the object.
class ScopedConfigHome {
public:
    ScopedConfigHome();
    ~ScopedConfigHome();
    QString Path() const { return dir_.path(); }
    // The application's per-user folder inside it.
    QString DataFolder() const { return dir_.path() + QStringLiteral("/keytwine"); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// Records every message instead of showing it.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    const QList<QPair<QString, QString>>& Messages() const { return messages_; }
    QString LastText() const { return messages_.isEmpty() ? QString() : messages_.last().first; }
    QString LastTitle() const { return messages_.isEmpty() ? QString() : messages_.last().second; }
    void Clear() { messages_.clear(); }

private:
    QList<QPair<QString, QString>> messages_;
    MessageHandler previous_;
};

// What each application test starts from: a per-user folder of its own, messages recorded instead of
// shown, English texts, the fonts the program maps its faces to, and a fresh application state. Windows
// made over the state must go first.
struct AppFixture {
    AppFixture();
    ScopedConfigHome config;
    MessageRecorder messages;
    ApplicationState state;
};

// Ends the test program, naming the control that window lacks.
[[noreturn]] void MissingControl(const QWidget& window, const QString& name);

// The control of type T on window with that object name; for a control array the element "name_index".
template <typename T = QWidget> T* Control(const QWidget& window, const QString& name)
{
    T* control = window.findChild<T*>(name);
    if (control == nullptr)
        MissingControl(window, name);
    return control;
}
template <typename T = QWidget> T* Control(const QWidget& window, const char* name)
{
    return Control<T>(window, QString::fromLatin1(name));
}
template <typename T = QWidget> T* Control(const QWidget& window, const char* name, int index)
{
    return Control<T>(window, QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index));
}

// The controls of window with these object names, in this order.
QList<QWidget*> Controls(const QWidget& window, std::initializer_list<const char*> names);

// Writes bytes to folder/name; returns the full path.
QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes);

} // namespace keytwine::test
