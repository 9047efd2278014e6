// The decryption pass: reads the decryptor's own file, picks and restores the original name, and writes
// the decrypted payload beside the own file under that name.
//
// The restored file is written aside in the same folder (as an unnamed file where the system allows it,
// else under an owner-only temporary name) and takes its final name only after every byte was written
// and the file closed, so a failed or killed pass leaves no partial file and keeps an existing file of
// that name.
#pragma once

#include "files/file_ops.h"
#include "keys.h"
#include "name_choice.h"

#include <cstdint>

namespace ktf::unseal {

enum class PassOutcome {
    Restored,          // the file was restored
    OwnFileUnreadable, // the own file could not be opened or its status read
    ReadFailed,        // the own file ended inside the name block, or a read of the payload failed
    NoUsableName,      // no name for the restored file fits the own file's folder
    WriteFailed,       // the restored file could not be created, written, closed or renamed
    Cancelled,         // the percent callback asked to stop: nothing was written
    // Outcomes of a sealed receiver, whose content is authenticated; the decryptor above never has them.
    WrongKeys,    // the first chunk did not open under the keys: nothing was written, the keys are asked again
    Damaged,      // the sealed part is missing or a later chunk did not open: nothing was kept
    OutputExists, // a file of the restored name is there and was kept: nothing was written
};

struct PassReport {
    PassOutcome outcome = PassOutcome::OwnFileUnreadable;
    char level = 0; // the level character taken from the own path
    NameSource nameSource = NameSource::None;
    char restoredPath[kWorkPathBytes] = {}; // directory of the own path + restored name, when chosen
    uint64_t payloadBytes = 0;              // bytes decrypted and passed to the restored file
    int percent = 0;                        // percent done; 100 after the pass, whatever its outcome
    bool nameTaken = false;                 // WriteFailed as a file of the restored name was kept
    FileIdentity ownIdentity;               // the own file that was read
};

// How the restored file takes its name: replacing a file of that name (the decryptor's way) or never,
// and whether it is on the storage device first (for a caller that removes the own file afterwards).
struct PassCommit {
    bool replace = true;
    bool durable = false;
    const char* outputPath = nullptr; // where the restored file goes instead (the report names it all the same)
};

// Called after every block with the percent done so far; returning false stops the pass, which then
// discards what it wrote.
using PercentCallback = bool (*)(int percent, void* context);

// Runs the pass on the self-extracting file at ownPath with the two keys (the theory password must not
// be empty), reading and writing through files. The name block starts where the stub ends (kStubSize),
// the payload 256 bytes later. The level is the byte five places before the end of ownPath; the restored
// file goes into ownPath's folder, under the name ChooseRestoredName gives.
PassReport RunUnsealPass(FileOps& files, const char* ownPath, const KeyText& theory, const KeyText& keyword,
                         PercentCallback onPercent = nullptr, void* context = nullptr);
PassReport RunUnsealPass(FileOps& files, const char* ownPath, const KeyText& theory, const KeyText& keyword,
                         PercentCallback onPercent, void* context, PassCommit commit);
// The same on the platform's files.
PassReport RunUnsealPass(const char* ownPath, const KeyText& theory, const KeyText& keyword,
                         PercentCallback onPercent = nullptr, void* context = nullptr);

// What a self-extracting file holds, read without decrypting it: its level, the path its file would be
// restored to and the size of its payload.
struct SfxDescription {
    PassOutcome problem = PassOutcome::OwnFileUnreadable; // Restored when the file can be decrypted
    char level = 0;
    NameSource nameSource = NameSource::None;
    char restoredPath[kWorkPathBytes] = {};
    int64_t payloadBytes = 0;
};
SfxDescription DescribeSelfExtracting(FileOps& files, const char* ownPath);

// The message a front end shows for a failed pass (UTF-8), or nullptr for Restored and Cancelled.
const char* PassErrorText(PassOutcome outcome);

} // namespace ktf::unseal
