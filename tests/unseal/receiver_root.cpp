/*
 * Builds a minimal chroot tree for a program by reading ldd's output and copying each listed file
 * to the same path under the root. CanChroot tries chroot in a throwaway child so the calling
 * process never changes its root.
 */
#include "receiver_root.h"

#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace ktf::unseal::test {

namespace fs = std::filesystem;

std::vector<std::string> FillReceiverRoot(const fs::path& root, const fs::path& program)
{
    // ldd prints "name => /path (address)" per library and "/path (address)" for the loader.
    std::FILE* ldd = popen(("ldd '" + program.string() + "'").c_str(), "r");
    if (ldd == nullptr)
        throw std::runtime_error("cannot run ldd");
    std::vector<std::string> copied;
    char line[512];
    while (std::fgets(line, sizeof line, ldd) != nullptr) {
        const std::string text = line;
        // Lines with no slash, such as a library ldd lists without a file, are skipped.
        const size_t start = text.find('/');
        if (start == std::string::npos)
            continue;
        // The path runs from the first slash to the next space: "libc.so.6 => /lib/libc.so.6
        // (0x7f00)" gives "/lib/libc.so.6".
        const std::string path = text.substr(start, text.find(' ', start) - start);
        // relative_path drops the leading slash, so the path lands under root instead of replacing
        // it.
        const fs::path target = root / fs::path(path).relative_path();
        fs::create_directories(target.parent_path());
        fs::copy_file(path, target, fs::copy_options::overwrite_existing);
        copied.push_back(path);
    }
    // A nonzero ldd exit or no copied file both throw.
    if (pclose(ldd) != 0 || copied.empty())
        throw std::runtime_error("ldd found no libraries for " + program.string());
    return copied;
}

bool CanChroot(const fs::path& root)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(chroot(root.c_str()) == 0 ? 0 : 1);
    int status = 0;
    // child > 0 excludes a failed fork; success needs a normal exit with code 0.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace ktf::unseal::test
