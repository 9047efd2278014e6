// What a key pressed in the start-up authentication dialog does to the collected keys.
#pragma once

#include <QString>
#include <Qt>

namespace keytwine {

enum class AuthKeyEffect { Ignored, Collected, Erased, Close };

// Digits of the main keyboard and letters are collected (letters in upper case, as the key caps read);
// Backspace takes the last one back, Enter closes the dialog; every other key, the numeric keypad's
// digits among them, is ignored.
AuthKeyEffect ApplyAuthKey(QString& typedKeys, int key, Qt::KeyboardModifiers modifiers);

} // namespace keytwine
