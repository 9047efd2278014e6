// The Windows per-user store: string values (REG_SZ) under HKEY_CURRENT_USER.
#include "platform/user_store.h"

#include <windows.h>

#include <string>

namespace keytwine {
namespace {

// Splits "HKCU\Software\Keytwine\c" into the sub key "Software\Keytwine" and the value name "c".
bool SplitValuePath(const QString& valuePath, std::wstring& subKey, std::wstring& name)
{
    const QString prefix = QStringLiteral("HKCU\\");
    // The prefix matches regardless of case. Other roots are rejected.
    if (!valuePath.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    const QString rest = valuePath.mid(prefix.size());
    const qsizetype last = rest.lastIndexOf(QLatin1Char('\\'));
    // A path with no key before the value name, such as "HKCU\c", is rejected, so values directly
    // under HKEY_CURRENT_USER cannot be addressed.
    if (last <= 0)
        return false;
    subKey = rest.left(last).toStdWString();
    name = rest.mid(last + 1).toStdWString();
    return true;
}

QString ErrorText(LSTATUS status)
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(status), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString result = length > 0 ? QString::fromWCharArray(text, static_cast<int>(length)).trimmed()
                                : QStringLiteral("error %1").arg(status);
    if (text != nullptr)
        LocalFree(text);
    return result;
}

} // namespace

bool ReadUserValue(const QString& valuePath, QString& value)
{
    std::wstring subKey, name;
    if (!SplitValuePath(valuePath, subKey, name))
        return false;
    DWORD bytes = 0;
    // The first call asks only for the size in bytes, terminator included. RRF_RT_REG_SZ makes a
    // value of another type fail.
    if (RegGetValueW(HKEY_CURRENT_USER, subKey.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS)
        return false;
    // One wide character more than reported, so a terminator is always present.
    std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    // If the value has grown since the size was read, this call fails and the read returns false.
    if (RegGetValueW(HKEY_CURRENT_USER, subKey.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, buffer.data(), &bytes) !=
        ERROR_SUCCESS)
        return false;
    value = QString::fromWCharArray(buffer.c_str());
    return true;
}

bool WriteUserValue(const QString& valuePath, const QString& value, QString* error)
{
    std::wstring subKey, name;
    if (!SplitValuePath(valuePath, subKey, name)) {
        if (error != nullptr)
            *error = QStringLiteral("%1: not a value path").arg(valuePath);
        return false;
    }
    const std::wstring data = value.toStdWString();
    // RegSetKeyValueW creates missing keys. The size counts the terminating null.
    const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, subKey.c_str(), name.c_str(), REG_SZ, data.c_str(),
                                           static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS) {
        if (error != nullptr)
            *error = QStringLiteral("%1: %2").arg(valuePath, ErrorText(status));
        return false;
    }
    return true;
}

bool DeleteUserValue(const QString& valuePath, QString* error)
{
    std::wstring subKey, name;
    // A path that cannot name a value is treated as absent, so deleting it succeeds.
    if (!SplitValuePath(valuePath, subKey, name))
        return true;
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, subKey.c_str(), name.c_str());
    // ERROR_FILE_NOT_FOUND, from a missing key or value, counts as deleted.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        if (error != nullptr)
            *error = QStringLiteral("%1: %2").arg(valuePath, ErrorText(status));
        return false;
    }
    return true;
}

QString UserStoreLocation()
{
    // A fixed text for messages, not derived from the value paths used.
    return QStringLiteral("HKCU\\Software\\Keytwine");
}

} // namespace keytwine
