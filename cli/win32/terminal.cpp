// Windows: the prompt goes to the console (CONOUT$) and the key is read from it (CONIN$) with echo off,
// whatever the standard streams are.
#include "../terminal.h"

#include "../interrupts.h"
#include "../platform.h"

#include <cstring>
#include <windows.h>

namespace ktf::cli {
namespace {

// Longest secret kept: bytes past 1024 are still read up to the newline but dropped, so an
// overlong entry is cut short rather than refused.
constexpr size_t kMaxLine = 1024;

// Owns both console handles for one prompt; the destructor restores the input mode only if EchoOff
// changed it, then closes whichever handles opened, which is why copying is deleted.
class Console {
public:
    // Opening the console by device name reaches the user even when standard input or output are
    // redirected; a failed open leaves INVALID_HANDLE_VALUE, which Usable reports.
    Console()
        : in_(CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr)),
          out_(CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr))
    {
    }
    ~Console()
    {
        if (echoOff_)
            SetConsoleMode(in_, saved_);
        if (in_ != INVALID_HANDLE_VALUE)
            CloseHandle(in_);
        if (out_ != INVALID_HANDLE_VALUE)
            CloseHandle(out_);
    }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    bool Usable() const { return in_ != INVALID_HANDLE_VALUE && out_ != INVALID_HANDLE_VALUE; }
    HANDLE in() const { return in_; }

    // Saves the current input mode, then clears echo while forcing line and processed input, so
    // ReadConsoleA returns only at Enter and Ctrl+C stays with the system.
    bool EchoOff()
    {
        if (!GetConsoleMode(in_, &saved_))
            return false;
        echoOff_ = SetConsoleMode(in_, (saved_ & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT |
                                           ENABLE_PROCESSED_INPUT) != 0;
        return echoOff_;
    }

    void Write(const char* text)
    {
        DWORD written = 0;
        WriteConsoleA(out_, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
    }

private:
    HANDLE in_;
    HANDLE out_;
    DWORD saved_ = 0;
    bool echoOff_ = false;
};

} // namespace

PromptResult AskSecret(const char* prompt, std::string& line, std::string& error)
{
    line.clear();
    Console console;
    // EchoOff is tried only once both handles opened; either failure reports the text of
    // GetLastError.
    if (!console.Usable() || !console.EchoOff()) {
        error = SystemErrorText(static_cast<int>(GetLastError()));
        return PromptResult::NoTerminal;
    }
    console.Write(prompt);
    bool any = false;
    for (;;) {
        char buffer[256];
        DWORD read = 0;
        const BOOL ok = ReadConsoleA(console.in(), buffer, sizeof buffer, &read, nullptr);
        // Interruption is checked before ok, so a read broken by Ctrl+C reports Interrupted even
        // if it failed; the newline moves later output off the prompt line.
        if (Interrupted()) {
            console.Write("\r\n");
            return PromptResult::Interrupted;
        }
        if (!ok) {
            error = SystemErrorText(static_cast<int>(GetLastError()));
            return PromptResult::Failed;
        }
        // A zero-byte read ends input: after earlier bytes the text so far is a Line, otherwise
        // Ended.
        if (read == 0) {
            console.Write("\r\n");
            return any ? PromptResult::Line : PromptResult::Ended;
        }
        any = true;
        for (DWORD i = 0; i < read; ++i) {
            // Line input ends in "\r\n": "abc\r\n" collects "abc\r", and the '\r' is dropped here;
            // bytes after the '\n' in the buffer are discarded.
            if (buffer[i] == '\n') {
                console.Write("\r\n");
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                return PromptResult::Line;
            }
            if (line.size() < kMaxLine)
                line.push_back(buffer[i]);
        }
    }
}

} // namespace ktf::cli
