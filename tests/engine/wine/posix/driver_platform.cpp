// The driver's system calls on POSIX: names are UTF-8 bytes, "/" separates, there are no drives.
#include "../driver_platform.h"

#include <algorithm>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ktf_dll_test {

// Loads the library named by the build's KTF_ENGINE_LIBRARY. RTLD_NOW resolves every symbol at
// load, so a missing dependency fails here with dlerror's text rather than at the first call, and
// RTLD_LOCAL keeps the engine's symbols out of later global lookups.
void* LoadEngine(std::string& error)
{
    void* library = dlopen(KTF_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        error = dlerror();
    return library;
}

AnyFunction EngineSymbol(void* library, const char* name)
{
    return reinterpret_cast<AnyFunction>(dlsym(library, name));
}

char PathSeparator()
{
    return '/';
}

// The engine's encoding on POSIX is UTF-8 itself, so the text is copied unchanged and no character
// can be lost.
bool ToEngineText(const std::string& utf8, std::string& text)
{
    text = utf8;
    return true;
}

std::string FromEngineText(const std::string& text)
{
    return text;
}

bool NamesInShiftJis()
{
    return true;
}

std::string OnCurrentDrive(const std::string& name)
{
    return name;
}

bool MakeFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0755) == 0;
}

bool ChangeFolder(const std::string& path)
{
    return chdir(path.c_str()) == 0;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // O_TRUNC overwrites a file already at path, and the loop resumes after short writes; a write
    // returning 0 or -1 ends it with done short, so the call returns false.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    // close comes first in the condition, so the descriptor is released even when the write
    // stopped early.
    return close(fd) == 0 && done == bytes.size();
}

bool WriteSparse(const std::string& path, int64_t size)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Extending with ftruncate leaves a hole that reads back as zeros, so no data blocks are
    // written.
    const bool sized = ftruncate(fd, static_cast<off_t>(size)) == 0;
    return close(fd) == 0 && sized;
}

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    uint8_t block[1 << 16];
    ssize_t n = 0;
    // read returns 0 at the end and -1 on an error, so n == 0 after the loop means the whole file
    // was read.
    while ((n = read(fd, block, sizeof block)) > 0)
        bytes.insert(bytes.end(), block, block + n);
    close(fd);
    return n == 0;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    // lstat does not follow links, so a symbolic link left by MakeUnerasable counts as existing
    // even if its target is gone.
    return lstat(path.c_str(), &st) == 0;
}

bool RemoveFile(const std::string& path)
{
    return unlink(path.c_str()) == 0;
}

bool MakeUnerasable(const std::string& path, const std::string& aside)
{
    // The file is moved first and the link made after. If symlink fails, the file stays at aside
    // and nothing remains at path. The link stores aside as given, so a relative aside resolves
    // from path's folder.
    return rename(path.c_str(), aside.c_str()) == 0 && symlink(aside.c_str(), path.c_str()) == 0;
}

std::vector<std::string> FolderNames(const std::string& path)
{
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr)
        return names;
    // readdir gives no order, hence the sort below; POSIX names are already UTF-8 and need no
    // conversion.
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

constexpr int64_t kTicksPerSecond = 10000000;

// Splits ticks into seconds and nanoseconds, for example 15000000 ticks become 1 s and 500000000
// ns.
timespec ToTimespec(int64_t ticks)
{
    timespec t{};
    t.tv_sec = static_cast<time_t>(ticks / kTicksPerSecond);
    t.tv_nsec = static_cast<long>(ticks % kTicksPerSecond * 100);
    return t;
}

// Nanoseconds below 100 are dropped, so 1 s 123456789 ns gives 11234567 ticks.
int64_t ToTicks(const timespec& t)
{
    return static_cast<int64_t>(t.tv_sec) * kTicksPerSecond + t.tv_nsec / 100;
}

} // namespace

bool SetTimes(const std::string& path, const FileTimes& times)
{
    const timespec both[2] = {ToTimespec(times.access), ToTimespec(times.write)};
    // The first entry sets the access time and the second the write time; flags 0 follow a
    // symbolic link to its target.
    return utimensat(AT_FDCWD, path.c_str(), both, 0) == 0;
}

bool GetTimes(const std::string& path, FileTimes& times)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return false;
    times.access = ToTicks(st.st_atim);
    times.write = ToTicks(st.st_mtim);
    return true;
}

} // namespace ktf_dll_test
