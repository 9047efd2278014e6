// Helpers shared by the application tests.
#pragma once

#include "ui/message_box.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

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

// Writes bytes to folder/name; returns the full path.
QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes);

} // namespace keytwine::test
