/*
 * Sends each message to the installed handler when one is set, and otherwise to a modal box with
 * only an OK button. The handler lives in a function-local static that both functions share.
 */
#include "message_box.h"

#include "qt_support.h"

#include <utility>

namespace ktf::unseal {
namespace {

MessageHandler& CurrentHandler()
{
    static MessageHandler handler;
    return handler;
}

} // namespace

void ShowMessage(QWidget* owner, const char* text, const char* title, QMessageBox::Icon icon)
{
    if (CurrentHandler()) {
        CurrentHandler()(Text(text), Text(title), icon);
        return;
    }
    QMessageBox box(icon, Text(title), Text(text), QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("message"));
    box.setWindowModality(Qt::ApplicationModal);
    box.adjustSize();
    // Shown before centring, so that its frame size is known when it is moved.
    box.show();
    CentreOnScreen(&box);
    box.exec();
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    return std::exchange(CurrentHandler(), std::move(handler));
}

} // namespace ktf::unseal
