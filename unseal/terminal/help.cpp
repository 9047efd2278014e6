/*
 * Writes the --help page of the self-extracting file to a descriptor. It gives the file's name,
 * then either what its trailer describes (level, target folder, sealed size) or a note that
 * nothing readable is there. It ends with how to run the file, both plainly and with the graphical
 * display variables removed. Every piece goes through WriteText, so write errors are ignored.
 */
#include "help.h"

#include "files/file_ops.h"
#include "format.h"
#include "sealed/sealed_format.h"
#include "terminal.h"
#include "unseal_pass.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace ktf::unseal {
namespace {

const char* LevelText(const TerminalTexts& texts, char level)
{
    switch (level) {
    case kLevelLow:
        return texts.levelLow;
    case kLevelMiddle:
        return texts.levelMiddle;
    case kLevelHigh:
        return texts.levelHigh;
    case sealed::kLevelSealed:
        return texts.levelSealed;
    default:
        return texts.levelUnknown;
    }
}

const char* BaseName(const char* path)
{
    // Only '/' counts as a separator, so a path without one is its own base name.
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// The command that runs the file from its folder, quoted for the shell when its name needs it.
void WriteRunCommand(int fd, const char* name)
{
    // An empty name is never plain, so it is written quoted as './'.
    bool plain = name[0] != '\0';
    for (const char* c = name; *c != '\0'; ++c) {
        const bool safe = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                          std::strchr("._-+", *c) != nullptr;
        plain = plain && safe;
    }
    if (plain) {
        WriteText(fd, "./");
        WriteText(fd, name);
    } else {
        WriteText(fd, "'./");
        for (const char* c = name; *c != '\0'; ++c) {
            const char one[2] = {*c, '\0'};
            // Inside single quotes only a quote needs care: it closes the quoting, adds an escaped
            // quote and reopens, so it's becomes './it'\''s'.
            WriteText(fd, *c == '\'' ? "'\\''" : one);
        }
        WriteText(fd, "'");
    }
    WriteText(fd, "\n");
}

} // namespace

void WriteHelp(int fd, const TerminalTexts& texts, const char* ownPath)
{
    const char* name = ownPath != nullptr ? BaseName(ownPath) : "ktfunseal.exe";
    WriteText(fd, texts.helpIntro);
    WriteText(fd, name);
    WriteText(fd, texts.helpIntroEnd);
    WriteText(fd, "\n");

    const SfxDescription sfx = DescribeSelfExtracting(PlatformFileOps(), ownPath);
    // Only a readable sealed part with a valid header reports Restored; any other case prints the
    // not-readable line.
    if (sfx.problem == PassOutcome::Restored) {
        // 24 bytes hold any long long in decimal, with its sign and the terminator.
        char size[24];
        std::snprintf(size, sizeof size, "%lld", static_cast<long long>(sfx.payloadBytes));
        for (const auto& [label, value] : {std::pair{texts.helpLevel, LevelText(texts, sfx.level)},
                                           std::pair{texts.helpRestores, static_cast<const char*>(sfx.restoredPath)},
                                           std::pair{texts.helpSize, static_cast<const char*>(size)}}) {
            WriteText(fd, label);
            WriteText(fd, value);
            // This compares pointers: only the size line, whose label is that very pointer, gets
            // the bytes unit.
            WriteText(fd, label == texts.helpSize ? texts.helpBytes : "");
            WriteText(fd, "\n");
        }
    } else {
        WriteText(fd, texts.helpNotReadable);
        WriteText(fd, "\n");
    }

    WriteText(fd, texts.helpRun);
    WriteRunCommand(fd, name);
    WriteText(fd, texts.helpUsage);
    WriteText(fd, "env -u DISPLAY -u WAYLAND_DISPLAY ");
    WriteRunCommand(fd, name);
    WriteText(fd, texts.helpEnd);
}

} // namespace ktf::unseal
