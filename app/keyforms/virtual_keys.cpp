/*
 * Maps Qt key events to Windows virtual-key codes in steps. A native code is used when the
 * platform gives one; otherwise keypad keys, letters, digits and function keys are mapped by
 * arithmetic. Last comes a fixed table of the remaining main-keyboard keys. ModifiersOf reduces
 * Qt's modifier flags to the shift, control and alt that the key rules use.
 */
#include "keyforms/virtual_keys.h"

#include "platform/system_facts.h"

#include <QKeyEvent>

#include <unordered_map>

namespace keytwine {
namespace {

// Keys of the numeric keypad.
int KeypadCode(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 96 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
    // Both separators map to the same code, 110.
    case Qt::Key_Comma:
        return 110;
    case Qt::Key_Slash:
        return 111;
    case Qt::Key_Enter:
        return 13;
    default:
        // 0 lets VirtualKeyOf go on to the main-keyboard mapping.
        return 0;
    }
}

// clang-format off
const std::unordered_map<int, int>& MainKeyboardCodes()
{
    // Built once on first use; keys not listed map to 0.
    static const std::unordered_map<int, int> codes = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9}, {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
        {Qt::Key_Shift, 16}, {Qt::Key_Control, 17}, {Qt::Key_Alt, 18}, {Qt::Key_Pause, 19}, {Qt::Key_CapsLock, 20},
        {Qt::Key_Escape, 27}, {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
        {Qt::Key_Home, 36}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38}, {Qt::Key_Right, 39}, {Qt::Key_Down, 40},
        {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46}, {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
        // Shifted digits of a US layout type on the digit keys.
        {Qt::Key_ParenRight, 48}, {Qt::Key_Exclam, 49}, {Qt::Key_At, 50}, {Qt::Key_NumberSign, 51},
        {Qt::Key_Dollar, 52}, {Qt::Key_Percent, 53}, {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55},
        {Qt::Key_Asterisk, 56}, {Qt::Key_ParenLeft, 57},
        // The OEM keys, plain and shifted.
        {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Equal, 187}, {Qt::Key_Plus, 187},
        {Qt::Key_Comma, 188}, {Qt::Key_Less, 188}, {Qt::Key_Minus, 189}, {Qt::Key_Underscore, 189},
        {Qt::Key_Period, 190}, {Qt::Key_Greater, 190}, {Qt::Key_Slash, 191}, {Qt::Key_Question, 191},
        {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219},
        {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220}, {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221},
        {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222}, {Qt::Key_yen, 220},
    };
    return codes;
}
// clang-format on

} // namespace

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Checked first, so keypad 5 gives 101, not the main digit's 53.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        const int code = KeypadCode(qtKey);
        if (code != 0)
            return code;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    const auto& codes = MainKeyboardCodes();
    const auto found = codes.find(qtKey);
    // An unknown key gives 0, which KeyForm drops.
    return found != codes.end() ? found->second : 0;
}

int VirtualKeyOf(const QKeyEvent& event)
{
    // A nonzero native code wins even when the Qt mapping would differ.
    if (const int native = NativeVirtualKey(event); native != 0)
        return native;
    return VirtualKeyOf(event.key(), event.modifiers());
}

KeyModifiers ModifiersOf(Qt::KeyboardModifiers modifiers)
{
    // Fields are in the order shift, control, alt; other modifiers, such as meta or keypad, are
    // dropped.
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
            modifiers.testFlag(Qt::AltModifier)};
}

} // namespace keytwine
