// Windows: a folder beside the input, a hard link to the input (no privilege needed, unlike a symbolic
// link), and MoveFileEx, which replaces a file only when told to.
#include "../work_folder.h"

#include "../platform.h"

#include <chrono>
#include <cstdio>
#include <windows.h>

namespace ktf::cli {
namespace {

// Name clashes tolerated before Create gives up.
constexpr int kNameAttempts = 64;

} // namespace

// Drops any earlier folder, then tries up to 64 names ".ktf-" plus six hex digits inside folder;
// sequence is static, so later calls in the process keep stepping to new values.
bool WorkFolder::Create(const std::string& folder, std::string& error)
{
    Remove();
    static unsigned sequence = 0;
    const auto seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                            (static_cast<long long>(GetCurrentProcessId()) << 16));
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char suffix[8];
        // The multiplier is odd, so with a fixed seed distinct counters give distinct 24-bit
        // suffixes, spread apart rather than consecutive.
        std::snprintf(suffix, sizeof suffix, "%06x", (seed + ++sequence * 2654435761u) & 0xFFFFFFu);
        const std::string path = folder + ".ktf-" + suffix;
        if (CreateDirectoryA(path.c_str(), nullptr)) {
            // The trailing backslash lets PathOf, LinkInput and MoveOut simply append a name.
            path_ = path + "\\";
            return true;
        }
        // Only a clash moves on to another name; any other error stops at once, and error
        // describes the last failure.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    error = SystemErrorText(static_cast<int>(GetLastError()));
    return false;
}

bool WorkFolder::LinkInput(const std::string& inputPath, const std::string& name)
{
    // A read-only file's links cannot be deleted, so such an input is not linked.
    const DWORD attributes = GetFileAttributesA(inputPath.c_str());
    if (path_.empty() || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;
    // A hard link only works within one volume, so this fails when the work folder lies on
    // another.
    return CreateHardLinkA((path_ + name).c_str(), inputPath.c_str(), nullptr) != 0;
}

std::string WorkFolder::PathOf(const std::string& name) const
{
    return path_ + name;
}

bool WorkFolder::MoveOut(const std::string& name, const std::string& finalPath, bool replace, bool& existed,
                         std::string& error)
{
    existed = false;
    // Write-through returns only after the move reaches disk; without replace an existing target
    // makes the move fail.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveFileExA((path_ + name).c_str(), finalPath.c_str(), flags))
        return true;
    const DWORD cause = GetLastError();
    existed = cause == ERROR_ALREADY_EXISTS || cause == ERROR_FILE_EXISTS;
    error = SystemErrorText(static_cast<int>(cause));
    return false;
}

void WorkFolder::Remove()
{
    if (path_.empty())
        return;
    std::vector<std::string> names;
    std::string ignored;
    // Each entry is deleted in turn; if any remain, RemoveDirectoryA fails, yet path_ is still
    // cleared.
    if (ListFolder(path_, names, ignored)) {
        for (const std::string& name : names)
            DeleteFileA((path_ + name).c_str());
    }
    // The trailing backslash is stripped before the directory is removed.
    RemoveDirectoryA(path_.substr(0, path_.size() - 1).c_str());
    path_.clear();
}

} // namespace ktf::cli
