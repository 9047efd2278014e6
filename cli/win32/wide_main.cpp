// ktf.exe: Keytwine's command line, started with its arguments as the system gives them (wide characters).
// They are taken into the code page the engine names files in; an argument that code page cannot hold is
// refused, never replaced by a look-alike (a best fit) or a question mark, which could name another file.
#include "../run.h"

#include <string>
#include <vector>
#include <windows.h>

namespace {

void Tell(const std::wstring& text)
{
    DWORD written = 0;
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(err, &mode)) {
        WriteConsoleW(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    WriteFile(err, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// The argument in the system's code page; false when a character of it has no exact form there.
bool InCodePage(const wchar_t* wide, std::string& bytes)
{
    const int length = static_cast<int>(wcslen(wide));
    if (length == 0) {
        bytes.clear();
        return true;
    }
    BOOL lost = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, nullptr, &lost);
    if (n <= 0 || lost)
        return false;
    bytes.assign(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, bytes.data(), n, nullptr, &lost);
    return !lost;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> words(static_cast<size_t>(argc > 0 ? argc : 0));
    std::vector<char*> pointers;
    for (int i = 0; i < argc; ++i) {
        if (!InCodePage(argv[i], words[static_cast<size_t>(i)])) {
            Tell(std::wstring(L"ktf: ") + argv[i] + L": holds characters this system's code page (" +
                 std::to_wstring(GetACP()) + L") cannot name files with; rename it or change the system's code page\n");
            return ktf::cli::kExitUsage;
        }
        pointers.push_back(words[static_cast<size_t>(i)].data());
    }
    pointers.push_back(nullptr);
    return ktf::cli::RunCommandLine(argc, pointers.data());
}
