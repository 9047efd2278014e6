// Small Win32 helpers of the decryptor's front end: UTF-8 texts on screen, message boxes, centring.
#pragma once

#include <windows.h>

namespace ktf::unseal::win32 {

// Converts a zero-terminated UTF-8 text into a bounded wide-character buffer (cut if too long).
class WideText {
public:
    explicit WideText(const char* utf8);
    const wchar_t* get() const { return text_; }

private:
    wchar_t text_[512];
};

// A message box with an OK button; text and caption are UTF-8. Returns the button pressed.
int ShowMessage(HWND owner, const char* text, const char* caption, UINT icon = 0);

// Moves a window so that it is centred on the desktop window (integer division, as the system reports
// the sizes).
void CentreOnDesktop(HWND window);

} // namespace ktf::unseal::win32
