/*
 * Sends every message either to a replaceable handler, held in a function-local static, or to a
 * modal box with an OK button.
 */
#include "ui/message_box.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace keytwine {
namespace {

MessageHandler& CurrentHandler()
{
    static MessageHandler handler;
    return handler;
}

} // namespace

void ShowMessage(const QString& text, const QString& title, QWidget* parent)
{
    // A non-empty handler takes the message and the box is never shown, so nothing blocks.
    if (CurrentHandler()) {
        CurrentHandler()(text, title);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok,
                    parent != nullptr ? parent : QApplication::activeWindow());
    box.exec();
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    return std::exchange(CurrentHandler(), std::move(handler));
}

} // namespace keytwine
