// Windows virtual-key codes of Qt key events. The key forms' rules are stated on these codes, so every
// key event is first mapped to the code of the same physical key.
#pragma once

#include <Qt>

class QKeyEvent;

namespace keytwine {

// Modifier state as the key rules see it.
struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool Any() const { return shift || control || alt; }
    bool ShiftOnly() const { return shift && !control && !alt; }
    bool None() const { return !Any(); }
};

// The virtual-key code of a Qt key (keypad keys distinguished by Qt::KeypadModifier); 0 if the key has
// none. A shifted symbol of the main keyboard maps to the key that types it on a US layout ("#" -> 51).
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

// The virtual-key code of an event: on Windows the native code the system reports, elsewhere
// VirtualKeyOf(key, modifiers).
int VirtualKeyOf(const QKeyEvent& event);

KeyModifiers ModifiersOf(Qt::KeyboardModifiers modifiers);

} // namespace keytwine
