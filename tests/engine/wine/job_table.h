// The jobs the engine's cross-platform driver runs: every level, plain and self-extracting, the slice
// boundaries, names the platforms split differently, and each failure code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ktf_dll_test {

enum class Flow {
    RoundTrip, // encrypt, put a stale file where the source was (unless erased), decode over it
    Extract,   // encrypt into a self-extracting file, which the decoding driver then refuses
    Encrypt,   // encrypt only
    Decode,    // decode only; the file is named as an encrypted file
    FirstCall, // start encrypting, then drop the job by starting one that is refused
};

// What the case's folder holds when the job starts.
enum class Setup {
    Source,       // the source file
    NoSource,     // nothing of the source's name
    SourceFolder, // a folder of the source's name
    OutputFolder, // the source, and a folder of the output's name
    NoStub,       // the source, and no decryptor stub
    StubFolder,   // the source, and a folder of the stub's name
    LongFolder,   // the source in a folder so deep that only short names fit the engine's path limit
    Sparse,       // the source, of zeros that take no room on the disk
    Unerasable,   // the source, which erasing must keep (MakeUnerasable), its copy beside the case's folder
};

// How the job names its file.
enum class PathForm {
    Absolute,     // the folder's full path, a separator, the name
    Relative,     // the name, in the current folder
    ThroughDrive, // the current drive and the name ("Z:name"); the name alone where there are no drives
};

struct Keys {
    const char* theory;
    const char* keyword;
};

struct JobCase {
    std::string name; // its folder and its record's name
    std::string file; // the file the job starts with, in UTF-8
    int64_t size = 0;
    char level = '3';
    Flow flow = Flow::RoundTrip;
    Setup setup = Setup::Source;
    int result = 1; // of the first job
    PathForm form = PathForm::Absolute;
    bool erase = false;
    Keys keys = {"Ab3x", "key1"};
    bool shiftJisName = false; // needs an ANSI code page that writes Japanese as Shift_JIS
};

std::vector<JobCase> JobTable();

// The stub a self-extracting job copies from the current folder, the fixed length of the long-path
// case's folder (its final separator not counted), and the name folders that make it up start with.
inline constexpr const char* kStubName = "ktfunseal.exe";
inline constexpr size_t kLongFolderLength = 245;
inline constexpr const char* kLongFolderPrefix = "long-path-padding";

} // namespace ktf_dll_test
