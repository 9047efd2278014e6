/*
 * Tells the kinds of encrypted file apart, by name and by content. KindOfName and LevelOfFileName
 * read a file's name, checking the sealed extension before the level names, and also the name with
 * a final ".exe" removed for self-extracting files; the naming helpers wrap the engine's
 * cipher-name functions with the platform's name rules. InspectSelfExtracting and InspectSealed
 * open a file through FileOps, read its first bytes to tell the stub's system, and read the name
 * block or the sealed header; each fills its result and returns true, or sets error to a message
 * meant to follow the file's name.
 */
#include "encrypted_files.h"

#include "cipher_params.h"
#include "files/file_ops.h"
#include "format.h"
#include "name_choice.h"
#include "names.h"
#include "platform.h"
#include "sealed_place.h"

#include <cstring>

namespace ktf::cli {
namespace {

// Takes ".exe" in any mix of case, such as ".EXE" or ".Exe"; names under four characters never
// match.
bool EndsWithExeInAnyCase(const std::string& name)
{
    if (name.size() < 4)
        return false;
    const char* end = name.c_str() + name.size() - 4;
    // lower - 'a' + 'A' is the upper-case form of a lower-case letter, so is('E', 'e') holds.
    auto is = [](char c, char lower) { return c == lower || c == lower - 'a' + 'A'; };
    return end[0] == '.' && is(end[1], 'e') && is(end[2], 'x') && is(end[3], 'e');
}

// A file open for reading, closed when it goes.
struct OpenFile {
    FileOps& files;
    FileHandle handle;
    OpenFile(FileOps& ops, FileHandle file) : files(ops), handle(file) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    // Skips kNoFile, so a failed OpenRead can be wrapped and left to go out of scope.
    ~OpenFile()
    {
        if (handle != kNoFile)
            files.Close(handle);
    }
};

bool ReadFully(FileOps& files, FileHandle file, void* data, size_t size)
{
    auto* bytes = static_cast<unsigned char*>(data);
    // Read may return fewer bytes than asked, so this loops; end of file (0) or an error fails the
    // whole read, so a file too short for size is a failure.
    while (size > 0) {
        const int64_t n = files.Read(file, bytes, size);
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A program's first bytes: "MZ" on Windows, 0x7F and "ELF" on Linux.
StubSystem SystemOfProgram(const unsigned char head[4])
{
    if (head[0] == 'M' && head[1] == 'Z')
        return StubSystem::Windows;
    if (head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F')
        return StubSystem::Linux;
    return StubSystem::Unknown;
}

} // namespace

NameKind KindOfName(const std::string& name)
{
    // The sealed extension is checked before the level names.
    if (LevelOfFileName(name) == sealed::kLevelSealed)
        return {EncryptedKind::Sealed, sealed::kLevelSealed};
    if (const char level = LevelOfName(name.c_str(), name.size()); level != 0)
        return {EncryptedKind::Plain, level};
    // A self-extracting file carries an encrypted name plus ".exe": with the suffix removed, a
    // sealed name still counts as Sealed and a level name gives SelfExtracting. No match returns
    // the default NameKind.
    if (EndsWithExeInAnyCase(name)) {
        const std::string program = name.substr(0, name.size() - 4);
        if (LevelOfFileName(program) == sealed::kLevelSealed)
            return {EncryptedKind::Sealed, sealed::kLevelSealed};
        if (const char level = LevelOfName(program.c_str(), program.size()); level != 0)
            return {EncryptedKind::SelfExtracting, level};
    }
    return {};
}

char LevelOfFileName(const std::string& name)
{
    // The length of kSealedExtension without its terminating zero.
    const size_t extension = sizeof sealed::kSealedExtension - 1;
    if (name.size() >= extension && name.compare(name.size() - extension, extension, sealed::kSealedExtension) == 0)
        return sealed::kLevelSealed;
    return LevelOfName(name.c_str(), name.size());
}

std::string LevelExtensionOf(char level)
{
    if (level == sealed::kLevelSealed)
        return sealed::kSealedExtension;
    const char* extension = LevelExtension(level);
    return extension != nullptr ? extension : "";
}

int LevelNumber(char level)
{
    if (level == sealed::kLevelSealed)
        return 4;
    const LevelRow* row = LevelByCode(level);
    return row != nullptr ? row->number : 0;
}

bool LevelChecksKeys(char level)
{
    // True for every code but the three named levels, the sealed level and any unknown code
    // included.
    return level != kLevelLow && level != kLevelMiddle && level != kLevelHigh;
}

std::string FileNameOf(const std::string& path)
{
    const std::string native = NativePath(path);
    const int separator = LastSeparator(PlatformNameRules(), native.c_str(), native.size());
    return native.substr(static_cast<size_t>(separator + 1));
}

bool EncryptedNameOf(const std::string& path, char level, bool selfExtracting, std::string& name)
{
    CipherName cipherName;
    // Self-extracting outputs are held to kMaxExtractPathBytes, others to kMaxPathBytes.
    const size_t limit = selfExtracting ? kMaxExtractPathBytes : kMaxPathBytes;
    if (!MakeCipherName(PlatformNameRules(), path.c_str(), level, selfExtracting, limit, cipherName))
        return false;
    name = cipherName.convertedName;
    return true;
}

bool RestoredNameOf(const std::string& name, std::string& restored, std::string& error)
{
    RestoredName out;
    if (!RestoreCipherName(PlatformNameRules(), name.c_str(), out)) {
        error = "its name is longer than the engine takes";
        return false;
    }
    restored = out.restoredName;
    if (!unseal::IsSafeFileName(PlatformNameRules(), restored.c_str(), restored.size())) {
        error = "its name restores to '" + restored + "', which is no usable file name";
        return false;
    }
    return true;
}

bool InspectSelfExtracting(const std::string& path, const std::string& name, SelfExtractingFile& file,
                           std::string& error)
{
    return InspectSelfExtracting(PlatformFileOps(), path, name, file, error);
}

bool InspectSelfExtracting(FileOps& files, const std::string& path, const std::string& name, SelfExtractingFile& file,
                           std::string& error)
{
    FileInfo info;
    // Cleared first so that the error text names this call's failure and not an earlier one.
    ClearSystemError();
    OpenFile own(files, files.OpenRead(path.c_str(), info));
    if (own.handle == kNoFile) {
        error = "cannot be read: " + SystemErrorText(LastSystemError());
        return false;
    }
    // payloadBytes below is info.size - kPayloadOffset, so this refusal keeps it from going
    // negative before the cast to uint64_t.
    if (info.size < kPayloadOffset) {
        error = "is " + std::to_string(info.size) + " bytes long, too short for a self-extracting file (its content " +
                "starts at byte " + std::to_string(kPayloadOffset) + ")";
        return false;
    }
    unsigned char head[4] = {};
    unseal::NameBlockText block;
    // The first four bytes tell the stub's system; the name block is read from kStubSize on.
    if (!ReadFully(files, own.handle, head, sizeof head) || !files.Seek(own.handle, kStubSize) ||
        !ReadFully(files, own.handle, block.bytes, sizeof block.bytes)) {
        error = "cannot be read: " + SystemErrorText(LastSystemError());
        return false;
    }
    file.system = SystemOfProgram(head);
    // The name ends at its first zero byte; a block with none is used whole and left marked as not
    // terminated.
    if (const void* zero = std::memchr(block.bytes, 0, sizeof block.bytes)) {
        block.length = static_cast<size_t>(static_cast<const char*>(zero) - block.bytes);
        block.terminated = true;
    } else {
        block.length = sizeof block.bytes;
    }
    // The decryptor's choice: the name block's name, else one made from its own file name.
    const unseal::ChosenName chosen = unseal::ChooseRestoredName(PlatformNameRules(), block, name.c_str(), name.size());
    if (chosen.source == unseal::NameSource::None) {
        error = "names no usable file: neither its name block nor its own name restores to one";
        return false;
    }
    file.restored.assign(chosen.name, chosen.length);
    // True for any source other than Block, that is, a name made from the file's own name.
    file.fromFileName = chosen.source != unseal::NameSource::Block;
    file.payloadBytes = static_cast<uint64_t>(info.size - kPayloadOffset);
    return true;
}

bool InspectSealed(const std::string& path, SealedFile& file, std::string& error)
{
    FileOps& files = PlatformFileOps();
    FileInfo info;
    ClearSystemError();
    OpenFile own(files, files.OpenRead(path.c_str(), info));
    if (own.handle == kNoFile) {
        error = "cannot be read: " + SystemErrorText(LastSystemError());
        return false;
    }
    sealed::SealedDescription description;
    unsigned char head[4] = {};
    // A negative size is refused before the cast. The first four bytes are read only for
    // self-extracting files, after DescribeSealed has read, so the position is set back to 0
    // first.
    if (info.size < 0 || !sealed::DescribeSealed(files, own.handle, static_cast<uint64_t>(info.size), description) ||
        (description.kind == sealed::SealedKind::SelfExtracting &&
         (!files.Seek(own.handle, 0) || !ReadFully(files, own.handle, head, sizeof head)))) {
        error = "cannot be read: " + SystemErrorText(LastSystemError());
        return false;
    }
    file.sealed = description.kind != sealed::SealedKind::NotSealed;
    file.selfExtracting = description.kind == sealed::SealedKind::SelfExtracting;
    // The stub's system is told only for self-extracting files; others stay Unknown.
    file.system = file.selfExtracting ? SystemOfProgram(head) : StubSystem::Unknown;
    file.receiverBytes = description.receiverBytes;
    file.check = description.check;
    file.header = description.header;
    return true;
}

std::string SealedRefusal(const SealedFile& file)
{
    switch (file.check) {
    case sealed::HeaderCheck::Valid:
        return {};
    case sealed::HeaderCheck::NotSealed:
        // NotSealed on a file DescribeSealed found sealed means its header was cut short.
        return file.sealed ? "is too short for a sealed file (its header is cut)" : "is not a sealed file";
    case sealed::HeaderCheck::UnknownVersion:
        return "is sealed in format version " + std::to_string(file.header.version) + ", which this ktf does not read";
    case sealed::HeaderCheck::CostOutOfLimits:
        return "asks for a key cost (" + std::to_string(file.header.cost.opsLimit) + " passes, " +
               std::to_string(file.header.cost.memKiB) + " KiB) beyond what ktf takes";
    }
    // Reached only for a check value outside the cases above.
    return {};
}

} // namespace ktf::cli
