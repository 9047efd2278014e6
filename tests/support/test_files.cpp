/*
 * Implements the shared test file helpers on std::filesystem and POSIX calls. ScratchDir makes a
 * unique folder with mkdtemp and removes it, with everything inside, on destruction, while the
 * free functions read, write, time-stamp and inspect files inside such a folder. Helpers that
 * check a call's result throw std::runtime_error on failure, except HoldsUnnamedFiles, which
 * answers with a bool. ScopedUmask saves the old umask in its constructor and puts it back in its
 * destructor.
 */
#include "test_files.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace ktf_test {

ScratchDir::ScratchDir()
{
    // mkdtemp fills in the trailing six X's in place, so the pattern must be a writable buffer;
    // std::string::data() is non-const since C++17.
    std::string pattern = (fs::temp_directory_path() / "ktf-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch folder");
    // pattern now holds the created folder's real name, its X's replaced.
    path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    // The error_code overload keeps remove_all from throwing inside a destructor; a folder that
    // cannot be removed is left behind without notice.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDir::Names() const
{
    // Going through a std::set gives the names already sorted.
    const std::set<std::string> names = Entries(path_);
    return {names.begin(), names.end()};
}

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    // directory_iterator skips "." and "..", so an empty folder gives an empty set.
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    // trunc drops earlier content, so a shorter write leaves no old tail.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed open and a failed write both throw.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

int64_t LastWriteNanos(const fs::path& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot stat " + path.string());
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

void SetFileTimesNanos(const fs::path& path, int64_t access, int64_t write)
{
    // Split back into timespec fields: 1104537600123456789 gives 1104537600 s and 123456789 ns.
    const timespec times[2] = {{access / 1000000000, access % 1000000000}, {write / 1000000000, write % 1000000000}};
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the times of " + path.string());
}

unsigned PermissionBits(const fs::path& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot look at " + path.string());
    // Keeps the owner, group and other rwx bits; setuid, setgid, sticky and the file type are
    // dropped.
    return st.st_mode & 0777;
}

bool HoldsUnnamedFiles(const fs::path& folder)
{
    // O_TMPFILE makes a file with no name in the folder; open fails where the file system cannot,
    // and the descriptor is closed at once so probing leaves nothing.
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

bool IsRandomSealedName(const std::string& name)
{
    const std::string extension = ".KT4";
    // The stem must be 8 to 12 bytes, so the whole name is 12 to 16, and the ending must be ".KT4"
    // in exact case.
    if (name.size() < 8 + extension.size() || name.size() > 12 + extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    // The cast to unsigned char keeps bytes above 127 from reaching isalnum as negative values.
    // "Q7fK2mZp.KT4" passes; "Q7f-2mZp.KT4" fails on the dash.
    return std::all_of(name.begin(), name.end() - static_cast<std::ptrdiff_t>(extension.size()),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// umask returns the mask it replaces, which the destructor restores.
ScopedUmask::ScopedUmask(unsigned mask) : previous_(umask(static_cast<mode_t>(mask))) {}

ScopedUmask::~ScopedUmask()
{
    umask(static_cast<mode_t>(previous_));
}

} // namespace ktf_test
