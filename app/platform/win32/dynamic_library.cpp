/*
 * Opens a DLL with LoadLibraryExW and finds its exports with GetProcAddress. Failures are turned
 * into the system's message text.
 */
#include "platform/dynamic_library.h"

#include <QDir>

#include <windows.h>

#include <string>

namespace keytwine {
namespace {

QString LastErrorText()
{
    // The last error is read first, before any other call can overwrite it.
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // FormatMessage ends its text with a line break, which trimmed removes. When there is no text,
    // the numeric code is shown instead.
    QString result = length > 0 ? QString::fromWCharArray(text, static_cast<int>(length)).trimmed()
                                : QStringLiteral("error %1").arg(code);
    if (text != nullptr)
        LocalFree(text);
    return result;
}

} // namespace

DynamicLibrary::~DynamicLibrary()
{
    if (handle_ != nullptr)
        FreeLibrary(static_cast<HMODULE>(handle_));
}

bool DynamicLibrary::Open(const QString& path)
{
    // A second Open keeps the library already loaded and succeeds, even for another path.
    if (handle_ != nullptr)
        return true;
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    // With a full path, LOAD_WITH_ALTERED_SEARCH_PATH makes the loader look for the DLL's own
    // dependencies in the DLL's folder first.
    handle_ = LoadLibraryExW(native.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (handle_ == nullptr) {
        error_ = LastErrorText();
        return false;
    }
    error_.clear();
    return true;
}

void* DynamicLibrary::Symbol(const char* name) const
{
    if (handle_ == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

QString DynamicLibrary::FileNameOf(const QString& base)
{
    // A base of "engine" gives "engine.dll".
    return base + QStringLiteral(".dll");
}

} // namespace keytwine
