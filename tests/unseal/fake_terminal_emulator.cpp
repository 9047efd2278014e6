// Test helper: stands in for a terminal emulator inside a bare chroot (it is linked statically for that) and
// records how it was started: its arguments one per line, then whether the stub marked the copy it starts.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    std::FILE* log = std::fopen("/emulator.log", "w");
    if (log == nullptr)
        return 1;
    for (int i = 0; i < argc; ++i)
        std::fprintf(log, "%s\n", argv[i]);
    const char* marked = std::getenv("KTF_UNSEAL_IN_TERMINAL_WINDOW");
    std::fprintf(log, "marked=%s\n", marked != nullptr ? marked : "");
    return std::fclose(log) == 0 ? 0 : 1;
}
