/*
 * Turns UTF-8 texts into wide text for the wide-character system calls and places windows on the
 * desktop. ShowMessage builds two WideText buffers on the stack for each call.
 */
#include "win32_ui.h"

namespace ktf::unseal::win32 {

WideText::WideText(const char* utf8)
{
    const int capacity = static_cast<int>(sizeof(text_) / sizeof(text_[0]));
    const int written = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text_, capacity);
    // When the conversion fails, the text shown is made empty rather than left partly written.
    if (written <= 0)
        text_[0] = L'\0';
    text_[capacity - 1] = L'\0';
}

int ShowMessage(HWND owner, const char* text, const char* caption, UINT icon)
{
    return MessageBoxW(owner, WideText(text).get(), WideText(caption).get(), MB_OK | icon);
}

void CentreOnDesktop(HWND window)
{
    RECT desktop{};
    RECT own{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(window, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // Example: a desktop 1920 wide and a window 300 wide give left = (1920 - 300) / 2 = 810.
    const int left = (desktop.right - desktop.left - width) / 2;
    const int top = (desktop.bottom - desktop.top - height) / 2;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace ktf::unseal::win32
