/*
 * Shows text in a modal Windows box with an OK button.
 */
#include "../platform.h"

#include <windows.h>

namespace ktf {

int ShowMessage(const char* text, const char* caption)
{
    return MessageBoxA(nullptr, text, caption, MB_OK);
}

} // namespace ktf
