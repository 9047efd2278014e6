// POSIX: a mkdtemp folder (owner only) beside the input, a relative symbolic link to the input, and a
// rename that refuses to replace (renameat2 with RENAME_NOREPLACE, or a hard link where that is missing).
#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64
#endif

#include "../work_folder.h"

#include "../platform.h"
#include "cipher_params.h"
#include "format.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ktf::cli {
namespace {

int Descriptor(intptr_t handle)
{
    return static_cast<int>(handle);
}

// A rename that fails with EEXIST instead of replacing. File systems without RENAME_NOREPLACE get a hard
// link, which fails the same way, and the old name removed; the last resort looks before it renames.
int RenameWithoutReplacing(int fromFolder, const char* name, const char* to)
{
    if (renameat2(fromFolder, name, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return -1;
    if (linkat(fromFolder, name, AT_FDCWD, to, 0) == 0)
        return unlinkat(fromFolder, name, 0);
    if (errno == EEXIST)
        return -1;
    struct stat st {};
    if (lstat(to, &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return renameat(fromFolder, name, AT_FDCWD, to);
}

} // namespace

bool WorkFolder::Create(const std::string& folder, std::string& error)
{
    Remove();
    std::string pattern = folder + ".ktf-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        error = SystemErrorText(errno);
        return false;
    }
    path_ = pattern + "/";
    handle_ = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle_ < 0) {
        error = SystemErrorText(errno);
        Remove();
        return false;
    }
    return true;
}

bool WorkFolder::LinkInput(const std::string& inputPath, const std::string& name)
{
    // Beside the input (the folder is the input's folder and ".ktf-XXXXXX/") the link goes up one level; a
    // work folder elsewhere (-o) links to the input's full path.
    const size_t slash = inputPath.rfind('/');
    const size_t folderLength = slash == std::string::npos ? 0 : slash + 1;
    const bool beside =
        path_.size() == folderLength + 12 && path_.compare(0, folderLength, inputPath, 0, folderLength) == 0;
    std::string target = "../" + name;
    if (!beside) {
        char here[4096];
        if (inputPath[0] != '/' && getcwd(here, sizeof here) == nullptr)
            return false;
        target = inputPath[0] == '/' ? inputPath : std::string(here) + "/" + inputPath;
    }
    return handle_ >= 0 && symlinkat(target.c_str(), Descriptor(handle_), name.c_str()) == 0;
}

std::string WorkFolder::PathOf(const std::string& name) const
{
    // The engine takes paths of at most kMaxPathBytes, and outputs of self-extracting jobs (the input's name,
    // a level extension and ".exe") of at most kMaxExtractPathBytes; a deep folder is reached through the
    // descriptor instead.
    const std::string plain = path_ + name;
    const size_t longestOutput = plain.size() + kLevelExtensionLength + 4;
    if (longestOutput <= static_cast<size_t>(kMaxExtractPathBytes) || handle_ < 0 || access("/proc/self/fd", X_OK) != 0)
        return plain;
    return "/proc/self/fd/" + std::to_string(handle_) + "/" + name;
}

bool WorkFolder::MoveOut(const std::string& name, const std::string& finalPath, bool replace, bool& existed,
                         std::string& error)
{
    existed = false;
    const int fd = Descriptor(handle_);
    const int result = replace ? renameat(fd, name.c_str(), AT_FDCWD, finalPath.c_str())
                               : RenameWithoutReplacing(fd, name.c_str(), finalPath.c_str());
    if (result == 0)
        return true;
    existed = errno == EEXIST;
    error = SystemErrorText(errno);
    return false;
}

void WorkFolder::Remove()
{
    if (handle_ >= 0) {
        const int listing = dup(Descriptor(handle_));
        if (DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    unlinkat(Descriptor(handle_), name.c_str(), 0);
            }
            closedir(dir);
        } else if (listing >= 0) {
            close(listing);
        }
        close(Descriptor(handle_));
        handle_ = -1;
    }
    if (!path_.empty()) {
        rmdir(path_.substr(0, path_.size() - 1).c_str());
        path_.clear();
    }
}

} // namespace ktf::cli
