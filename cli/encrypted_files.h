// What an encrypted file's name and bytes say without any key: whether it is a plain encrypted file or a
// self-extracting one, its level, and the name its content is restored under — the same names the
// engine and the self-extracting decryptor choose.
#pragma once

#include "sealed_format.h"

#include <cstdint>
#include <string>

namespace ktf {
class FileOps;
}

namespace ktf::cli {

enum class EncryptedKind { None, Plain, SelfExtracting, Sealed };

struct NameKind {
    EncryptedKind kind = EncryptedKind::None;
    char level = 0; // the level code of the extension
};

// Plain: the name ends in a level extension (exact case). Self-extracting: one of them followed by
// ".exe" in any case, which is how the decryptor finds its level. Sealed: the name ends in ".KT4", or in
// ".KT4" and ".exe" in any case (a self-extracting sealed file); a sealed file is known by its header or
// its trailer too, whatever its name (InspectSealed).
NameKind KindOfName(const std::string& name);

// The level code whose extension ends name ('F', '2', '3' or '4'), or 0.
char LevelOfFileName(const std::string& name);

// The extension of a level code ('F', '2', '3' or '4').
std::string LevelExtensionOf(char level);

// The number a user chooses a level code by (4 for the sealed level); 0 for no level code.
int LevelNumber(char level);

// Whether decrypting a file of this level tells a wrong key from the right one. Levels 1 to 3 do not:
// any keys give an output, so nothing may be removed on the strength of one.
bool LevelChecksKeys(char level);

// The name of path without its folder.
std::string FileNameOf(const std::string& path);

// The name the engine gives the output of encrypting path; false when the path is longer than the engine
// takes (259 bytes, 255 for a self-extracting output).
bool EncryptedNameOf(const std::string& path, char level, bool selfExtracting, std::string& name);

// The name a plain encrypted file's content is restored under; false with the cause when the scrambled
// name restores to no usable file name.
bool RestoredNameOf(const std::string& name, std::string& restored, std::string& error);

enum class StubSystem { Windows, Linux, Unknown };

struct SelfExtractingFile {
    StubSystem system = StubSystem::Unknown;
    std::string restored;      // the name the decryptor restores the content under
    bool fromFileName = false; // its name block held no usable name; the file's own name gave it
    uint64_t payloadBytes = 0;
};

// Reads the stub's first bytes and the name block of the self-extracting file at path, whose own name is
// name; false with the cause when the file is too short or names no usable file.
bool InspectSelfExtracting(const std::string& path, const std::string& name, SelfExtractingFile& file,
                           std::string& error);
// The same through files.
bool InspectSelfExtracting(FileOps& files, const std::string& path, const std::string& name, SelfExtractingFile& file,
                           std::string& error);

struct SealedFile {
    // The file begins as a sealed file does, or is a self-extracting one whose trailer points at a sealed
    // header.
    bool sealed = false;
    bool selfExtracting = false;
    StubSystem system = StubSystem::Unknown; // of a self-extracting file's receiver program
    uint64_t receiverBytes = 0;
    sealed::HeaderCheck check = sealed::HeaderCheck::NotSealed;
    sealed::Header header;
};

// Reads the start, the trailer and the sealed header of the file at path; false with the cause when it
// cannot be read.
bool InspectSealed(const std::string& path, SealedFile& file, std::string& error);

// Why a file that begins as a sealed file cannot be opened (file.check is not Valid), for messages.
std::string SealedRefusal(const SealedFile& file);

} // namespace ktf::cli
