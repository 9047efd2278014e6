/*
 * Maps one key press to its effect on the collected keys, changing the caller's string only for
 * Backspace and for a collected digit or letter.
 */
#include "auth/auth_keys.h"

namespace keytwine {

AuthKeyEffect ApplyAuthKey(QString& typedKeys, int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return AuthKeyEffect::Close;
    if (key == Qt::Key_Backspace) {
        // Backspace with nothing collected reports Ignored, not Erased.
        if (typedKeys.isEmpty())
            return AuthKeyEffect::Ignored;
        typedKeys.chop(1);
        return AuthKeyEffect::Erased;
    }
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9 && !(modifiers & Qt::KeypadModifier);
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    if (!digit && !letter)
        return AuthKeyEffect::Ignored;
    // Qt's codes for these keys are their upper-case characters.
    typedKeys.append(QChar(key));
    return AuthKeyEffect::Collected;
}

} // namespace keytwine
