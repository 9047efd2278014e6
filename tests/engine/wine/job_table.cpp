#include "job_table.h"

#include "ktfengine.h"

namespace ktf_dll_test {
namespace {

constexpr char kLevels[] = {'F', '2', '3'};

// The longest keys the application takes, and keys with bytes above 0x7F, which the engine takes as they
// are whatever the code page.
constexpr Keys kLongKeys = {"Pq7Rs8Tu9Vw0Xy1Z", "QwErTy7UiOp8AsDfGh9JkL"};
constexpr Keys kHighByteKeys = {"Zk/Q.w\xE9", "k\xE9y\x80 w"};

std::string Sized(const char* prefix, int64_t size, char level)
{
    return std::string(prefix) + "-" + std::to_string(size) + "-" + level;
}

} // namespace

std::vector<JobCase> JobTable()
{
    std::vector<JobCase> cases;
    // One slice, the read that meets the end, the switch from 1000- to 5000-byte slices; then from 5000 to
    // 10000.
    for (int64_t size : {0, 999, 1000, 1001, 100000, 100001}) {
        for (char level : kLevels)
            cases.push_back({.name = Sized("plain", size, level), .file = "data.bin", .size = size, .level = level});
    }
    for (int64_t size : {10000000, 10000001})
        cases.push_back({.name = Sized("plain", size, '3'), .file = "data.bin", .size = size, .keys = kLongKeys});
    // Past 4 GiB: the slice size follows the whole size, not its low 32 bits (which would give 5000).
    cases.push_back({.name = "past-4-gib",
                     .file = "disk.img",
                     .size = (int64_t{1} << 32) + 1000001,
                     .flow = Flow::FirstCall,
                     .setup = Setup::Sparse,
                     .result = KTF_JOB_RUNNING});
    // The real stub in slices, the name block and the payload; the last one erases its source.
    for (int64_t size : {0, 1001}) {
        for (char level : kLevels) {
            cases.push_back({.name = Sized("extract", size, level),
                             .file = "photo.jpg",
                             .size = size,
                             .level = level,
                             .flow = Flow::Extract,
                             .erase = size > 0 && level == '3'});
        }
    }

    // Names, and the ways of naming a file.
    // clang-format off
    cases.push_back({.name = "report", .file = "Report2004.txt", .size = 5000, .keys = kHighByteKeys});
    cases.push_back({.name = "no-extension", .file = "noext", .size = 1500});
    cases.push_back({.name = "other-level-extension", .file = "x.KTF", .size = 1500, .level = '2'});
    // Trail bytes 0x5C (a backslash) and 0x41 (a letter) in Shift_JIS: neither separates nor is scrambled.
    cases.push_back({.name = "shift-jis", .file = "表ソア2004.txt", .size = 3000, .shiftJisName = true});
    cases.push_back({.name = "relative", .file = "data.bin", .size = 3000, .level = '2', .form = PathForm::Relative});
    cases.push_back({.name = "through-drive", .file = "data.bin", .size = 3000, .level = 'F',
                     .form = PathForm::ThroughDrive});
    cases.push_back({.name = "erase", .file = "memo.txt", .size = 2000, .level = '2', .erase = true});
    // An output path within the engine's limit whose temporary name is longer than the final one.
    cases.push_back({.name = "long-path", .file = "a.b", .size = 2000, .setup = Setup::LongFolder});

    // Erasing on, but the source cannot go: the output is complete all the same, the source stays.
    cases.push_back({.name = "kept-source", .file = "memo.txt", .size = 2000, .flow = Flow::Encrypt,
                     .setup = Setup::Unerasable, .result = KTF_JOB_SOURCE_KEPT, .erase = true});
    cases.push_back({.name = "kept-encrypted", .file = "f.A8M.KT3", .size = 2000, .flow = Flow::Decode,
                     .setup = Setup::Unerasable, .result = KTF_JOB_SOURCE_KEPT, .erase = true});

    // Refusals and failures: the folder is left as it was.
    cases.push_back({.name = "refused-own-level", .file = "a.KT2", .size = 100, .level = '2', .flow = Flow::Encrypt,
                     .result = KTF_JOB_REFUSED});
    cases.push_back({.name = "refused-lower-case", .file = "x.kt2", .size = 100, .flow = Flow::Decode,
                     .result = KTF_JOB_REFUSED});
    cases.push_back({.name = "refused-long-path", .file = std::string(260, 'n'), .flow = Flow::Encrypt,
                     .setup = Setup::NoSource, .result = KTF_JOB_REFUSED});
    cases.push_back({.name = "missing-source", .file = "data.bin", .flow = Flow::Encrypt, .setup = Setup::NoSource,
                     .result = KTF_JOB_SOURCE_UNREADABLE});
    cases.push_back({.name = "source-folder", .file = "data.bin", .flow = Flow::Encrypt,
                     .setup = Setup::SourceFolder, .result = KTF_JOB_SOURCE_UNREADABLE});
    cases.push_back({.name = "missing-encrypted", .file = "f.A8M.KT3", .flow = Flow::Decode,
                     .setup = Setup::NoSource, .result = KTF_JOB_SOURCE_UNREADABLE});
    cases.push_back({.name = "encrypted-folder", .file = "f.A8M.KT3", .flow = Flow::Decode,
                     .setup = Setup::SourceFolder, .result = KTF_JOB_SOURCE_UNREADABLE});
    cases.push_back({.name = "output-folder", .file = "data.bin", .size = 3000, .flow = Flow::Encrypt,
                     .setup = Setup::OutputFolder, .result = KTF_JOB_OUTPUT_UNWRITABLE});
    cases.push_back({.name = "restored-folder", .file = "f.A8M.KT3", .size = 3000, .flow = Flow::Decode,
                     .setup = Setup::OutputFolder, .result = KTF_JOB_OUTPUT_UNWRITABLE});
    cases.push_back({.name = "stub-missing", .file = "data.bin", .size = 3000, .flow = Flow::Extract,
                     .setup = Setup::NoStub, .result = KTF_JOB_STUB_MISSING, .erase = true});
    cases.push_back({.name = "stub-folder", .file = "data.bin", .size = 3000, .flow = Flow::Extract,
                     .setup = Setup::StubFolder, .result = KTF_JOB_STUB_MISSING});
    // clang-format on
    return cases;
}

} // namespace ktf_dll_test
