// Every message of the decryptor goes through ShowMessage: a message box with an OK button only. Tests
// install a handler that records the messages instead, so nothing blocks.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace ktf::unseal {

using MessageHandler = std::function<void(const QString& text, const QString& title, QMessageBox::Icon icon)>;

// Shows a UTF-8 text under a UTF-8 title in a modal message box with an OK button, owned by owner and
// centred on the screen; returns when it is closed.
void ShowMessage(QWidget* owner, const char* text, const char* title, QMessageBox::Icon icon);

// Replaces how messages are shown; an empty handler restores the message box. Returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

} // namespace ktf::unseal
