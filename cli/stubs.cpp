/*
 * Finds and checks the programs that self-extracting files are built from. StubPath searches the
 * program folder's usual place, then the platform's further folders. CheckStub accepts only a
 * readable file of exactly the stub size. CheckReceiver also bounds the size, reads the file's
 * head and requires a PE or an ELF image matching the target system.
 */
#include "stubs.h"

#include "files/file_ops.h"
#include "ktf_config.h"
#include "ktfengine.h"
#include "platform.h"
#include "sealed_trailer.h"

#include <cstring>
#include <utility>

namespace ktf::cli {
namespace {

// Enough for an MZ header and the PE signature it points at in any program a linker makes.
constexpr size_t kHeadBytes = 4096;

// Assembles a little-endian 32-bit value; the bytes 80 00 00 00 give 0x80.
uint32_t Le32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The first bytes of the file at path, up to kHeadBytes; false with the cause.
bool ReadHead(const std::string& path, uint8_t* head, size_t& size, std::string& error)
{
    FileOps& files = PlatformFileOps();
    FileInfo info;
    // Cleared before the open so that a failure reports the error of this open.
    ClearSystemError();
    const FileHandle file = files.OpenRead(path.c_str(), info);
    if (file == kNoFile) {
        error = SystemErrorText(LastSystemError());
        return false;
    }
    size = 0;
    bool read = true;
    // Read may return fewer bytes than asked, so this loops. A return of 0 is the end of the file
    // and counts as success, with the head shorter than kHeadBytes; a negative return is a
    // failure.
    while (size < kHeadBytes) {
        const int64_t n = files.Read(file, head + size, kHeadBytes - size);
        if (n <= 0) {
            read = n == 0;
            break;
        }
        size += static_cast<size_t>(n);
    }
    if (!read)
        error = SystemErrorText(LastSystemError());
    files.Close(file);
    return read;
}

} // namespace

std::string StubPath(StubKind kind, bool sealed)
{
    // The usual place, as the build states it for the application too, then the platform's further ones.
    const std::string name = sealed ? KTF_SEALED_STUB_FILE_NAME : KTF_STUB_FILE_NAME;
    const std::string folder = kind == StubKind::Windows ? KTF_STUB_FOLDER_WINDOWS : KTF_STUB_FOLDER_LINUX;
    // With folder "stubs" the first place is "stubs/" followed by the name; an empty folder leaves
    // just the name. Further folders already end in a separator and are prefixed directly.
    std::vector<std::string> places = {(folder.empty() ? folder : folder + "/") + name};
    for (const std::string& further : FurtherStubFolders(kind == StubKind::Windows))
        places.push_back(further + name);
    for (const std::string& place : places) {
        const std::string path = NativePath(ProgramFolder() + place);
        if (Examine(path).kind != EntryKind::Missing)
            return path;
    }
    // No place holds an entry, so the usual place is returned and the later checks report it as
    // missing.
    return NativePath(ProgramFolder() + places.front());
}

bool CheckStub(const std::string& path, std::string& error)
{
    const EntryStatus status = Examine(path);
    if (status.kind == EntryKind::Missing) {
        error = path + ": the self-extracting stub is missing: " + status.error;
        return false;
    }
    // target is the entry a link leads to, so a link to a file of the right size is accepted.
    if (status.target != EntryKind::File || status.size != static_cast<uint64_t>(KTF_STUB_SIZE)) {
        error = path + ": not a self-extracting stub (a stub is a file of exactly " + std::to_string(KTF_STUB_SIZE) +
                " bytes)";
        return false;
    }
    if (!CanRead(path, error)) {
        error = path + ": the self-extracting stub cannot be read: " + error;
        return false;
    }
    return true;
}

bool CheckReceiver(const std::string& path, StubKind kind, std::string& error)
{
    const EntryStatus status = Examine(path);
    if (status.kind == EntryKind::Missing) {
        error = path + ": the receiver program of sealed self-extracting files is missing: " + status.error;
        return false;
    }
    const char* system = kind == StubKind::Windows ? "Windows" : "Linux";
    const std::string notReceiver = path + ": not a receiver program for " + system + " (";
    if (status.target != EntryKind::File) {
        error = notReceiver + "not a regular file)";
        return false;
    }
    // The MiB figure shifts the byte limit right by 20, rounding down.
    if (status.size == 0 || status.size > sealed::kMaxProgramBytes) {
        error = notReceiver + std::to_string(status.size) + " bytes; a receiver is a program of 1 byte to " +
                std::to_string(sealed::kMaxProgramBytes >> 20) + " MiB)";
        return false;
    }
    uint8_t head[kHeadBytes];
    size_t size = 0;
    if (!ReadHead(path, head, size, error)) {
        error = path + ": the receiver program cannot be read: " + error;
        return false;
    }
    // size may be below kHeadBytes for a short program, and both image tests bound their reads by
    // it.
    const bool fits = kind == StubKind::Windows ? IsPeImage(head, size) : IsElfImage(head, size);
    if (!fits) {
        error = notReceiver + (kind == StubKind::Windows ? "no PE image)" : "no ELF image)");
        return false;
    }
    return true;
}

bool IsPeImage(const uint8_t* head, size_t size)
{
    // 0x40 is the smallest head that still holds the 32-bit PE signature offset read from 0x3C.
    if (size < 0x40 || head[0] != 'M' || head[1] != 'Z')
        return false;
    const uint32_t signature = Le32(head + 0x3C);
    // The offset must point past the MZ header and leave 4 bytes inside the head; with an offset
    // of 0x80 and a 4096-byte head, head[0x80..0x84) is compared.
    return signature >= 0x40 && signature <= size - 4 && std::memcmp(head + signature, "PE\0\0", 4) == 0;
}

bool IsElfImage(const uint8_t* head, size_t size)
{
    return size >= 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
}

} // namespace ktf::cli
