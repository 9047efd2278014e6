/*
 * Describes each named file from its name and bytes alone, without keys. Describe checks that the
 * entry is a regular file, then lets InspectSealed decide first whether it is sealed, by its
 * header or by a .KT4 name. For a sealed file it gives the format and key cost; otherwise the
 * name's kind leads to the restored name of a plain or self-extracting file. RunInfo prints each
 * line to standard output and each failure to standard error, and returns 1 if any file failed.
 */
#include "info.h"

#include "console.h"
#include "encrypted_files.h"
#include "format.h"
#include "names.h"
#include "platform.h"

#include <cstdio>

namespace ktf::cli {
namespace {

// Unknown leaves the switch and gets the shared text, as does any other value.
const char* SystemName(StubSystem system)
{
    switch (system) {
    case StubSystem::Windows:
        return "Windows";
    case StubSystem::Linux:
        return "Linux";
    case StubSystem::Unknown:
        break;
    }
    return "an unknown system";
}

std::string MemoryText(uint32_t kib)
{
    // 196608 gives "192 MiB", while 1000 is not a whole number of MiB and gives "1000 KiB".
    return kib % 1024 == 0 ? std::to_string(kib / 1024) + " MiB" : std::to_string(kib) + " KiB";
}

// The line for one file, or false with the cause.
bool Describe(const std::string& file, std::string& line, std::string& error)
{
    const std::string path = NativePath(file);
    const EntryStatus status = Examine(path);
    if (status.kind == EntryKind::Missing) {
        error = status.error;
        return false;
    }
    // target is what a symbolic link leads to, so a link to a regular file is described like the
    // file.
    if (status.target != EntryKind::File) {
        error = status.target == EntryKind::Folder ? "is a folder" : "is not a regular file";
        return false;
    }
    const int separator = LastSeparator(PlatformNameRules(), path.c_str(), path.size());
    // Only the name without its folder goes to KindOfName, RestoredNameOf and
    // InspectSelfExtracting.
    const std::string name = path.substr(static_cast<size_t>(separator + 1));
    const NameKind kind = KindOfName(name);
    // A sealed file is known by its header; its name is inside, out of reach without the keys.
    SealedFile sealed;
    // Unlike the job path, a file that cannot be inspected fails here, since whether it is sealed
    // cannot be told without its bytes.
    if (!InspectSealed(path, sealed, error))
        return false;
    if (sealed.sealed || kind.kind == EncryptedKind::Sealed) {
        // A .KT4 name on a file that is not sealed also ends here, refused through SealedRefusal.
        if (sealed.check != sealed::HeaderCheck::Valid) {
            error = SealedRefusal(sealed);
            return false;
        }
        const sealed::Cost& cost = sealed.header.cost;
        const std::string what = sealed.selfExtracting ? std::string("sealed self-extracting file for ") +
                                                             SystemName(sealed.system) + ", level 4 (.KT4.exe)"
                                                       : "sealed file, level 4 (.KT4)";
        const std::string receiver =
            sealed.selfExtracting ? ", receiver program " + std::to_string(sealed.receiverBytes) + " bytes" : "";
        line = file + ": " + what + ", format " + std::to_string(sealed.header.version) + ", key cost " +
               std::to_string(cost.opsLimit) + " passes over " + MemoryText(cost.memKiB) + receiver +
               "; its original name is inside and needs the keys";
        return true;
    }
    // Built before the kind is tested; a file of neither kind never uses it, so a level code of 0
    // does no harm.
    const std::string level = "level " + std::to_string(LevelNumber(kind.level)) + " (" +
                              (kind.level != 0 ? LevelExtensionOf(kind.level) : "") + ")";
    if (kind.kind == EncryptedKind::Plain) {
        std::string restored;
        if (!RestoredNameOf(name, restored, error))
            return false;
        line = file + ": encrypted file, " + level + ", restores to " + restored;
        return true;
    }
    if (kind.kind == EncryptedKind::SelfExtracting) {
        SelfExtractingFile sfx;
        if (!InspectSelfExtracting(path, name, sfx, error))
            return false;
        line = file + ": self-extracting file for " + SystemName(sfx.system) + ", " + level + ", restores to " +
               sfx.restored + (sfx.fromFileName ? " (from its own name: its name block names no usable file)" : "");
        return true;
    }
    error = "is not an encrypted file (neither a sealed file nor one whose name ends in .KTF, .KT2 or .KT3, or in one "
            "of them and .exe)";
    return false;
}

} // namespace

int RunInfo(const std::vector<std::string>& files)
{
    int status = 0;
    // Lines are made terminal-safe only when standard output is a terminal; errors are always
    // passed through TerminalSafe.
    const bool terminal = StandardOutputIsTerminal();
    for (const std::string& file : files) {
        std::string line, error;
        if (Describe(file, line, error)) {
            PutText(stdout, (terminal ? TerminalSafe(line) : line) + "\n");
        } else {
            // Flushed first so that, when both streams go to the same place, an error comes after
            // the lines printed before it.
            std::fflush(stdout);
            PutText(stderr, "ktf: " + TerminalSafe(file + ": " + error) + "\n");
            status = 1;
        }
    }
    std::string error;
    // A failed write to standard output may only show at this flush, and it turns the status to 1
    // even if every file was described.
    if (!FlushStandardOutput(error)) {
        std::fprintf(stderr, "ktf: standard output cannot be written: %s\n", error.c_str());
        return 1;
    }
    return status;
}

} // namespace ktf::cli
