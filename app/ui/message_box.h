// Every message of the application goes through ShowMessage: a message box with an OK button only.
// Tests install a handler that records the messages instead, so nothing blocks.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace keytwine {

using MessageHandler = std::function<void(const QString& text, const QString& title)>;

// Shows text in a modal message box titled title, with one OK button, over parent (or the active window).
void ShowMessage(const QString& text, const QString& title, QWidget* parent = nullptr);

// Replaces how messages are shown; an empty handler restores the message box. Returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

} // namespace keytwine
