// Drives the engine library through the job table as the application drives it, and writes down every call's
// result, rate and byte count and the names and times of what each job left, so that the same table run
// with the Linux library and, under Wine, with ktfengine.dll can be compared record for record and file for
// file. Checks on its own what must hold on every platform: each job's result, the times kept, the restored
// bytes, a failed job's folder left as it was.
//
//   engine_dll_driver ROOT NAMES
//
// ROOT: an empty folder holding the decryptor stub as "ktfunseal.exe"; every case works in a folder of its
// own there, and its record goes into a text file of the case's name beside it. NAMES: the public header's
// export names, one a line, each of which the library must give by name. Exit status 0 when every check held.
#include "ktfengine.h"

#include "driver_platform.h"
#include "job_table.h"
#include "pattern_bytes.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace ktf_dll_test {
namespace {

// The exports the driver calls, each typed by its declaration in the public header.
// clang-format off
#define KTF_DRIVER_EXPORTS(X)                                                                              \
    X(ktfinit) X(SetKey) X(SetPass) X(SetExtract) X(SetErace) X(SetExType) X(GetExType) X(GetRate)         \
    X(GetProcBytes64) X(GetConvName) X(GetVer) X(GoCipher) X(RtnCipher) X(Xfar2ini) X(Xfar2) X(RXfar2)
// clang-format on

struct Engine {
#define KTF_DRIVER_POINTER(name) decltype(&::name) name = nullptr;
    KTF_DRIVER_EXPORTS(KTF_DRIVER_POINTER)
#undef KTF_DRIVER_POINTER
};

// Source times with 100-ns parts, last access before last write as after an edit.
constexpr FileTimes kSourceTimes = {1000000000LL * 10000000 + 1234567, 1079346030LL * 10000000 + 7654321};

// One case's record, and the checks that failed in it.
struct Record {
    std::string text;
    int failures = 0;

    void Line(const std::string& line) { text += line + "\n"; }
    void Check(bool held, const std::string& what)
    {
        if (!held) {
            Line("FAIL: " + what);
            ++failures;
        }
    }
};

std::string Join(const std::string& folder, const std::string& name)
{
    return folder + PathSeparator() + name;
}

std::string Listing(const std::string& folder)
{
    std::string out;
    for (const std::string& name : FolderNames(folder))
        out += (out.empty() ? "" : " | ") + name;
    return out;
}

class CaseRun {
public:
    CaseRun(const Engine& engine, const JobCase& c, const std::string& folder, Record& record)
        : e_(engine), c_(c), folder_(folder), record_(record)
    {
    }

    void Run(const std::vector<uint8_t>& stub)
    {
        if (!Prepare(stub))
            return;
        e_.ktfinit();
        e_.SetKey(c_.keys.theory);
        e_.SetPass(c_.keys.keyword);
        e_.SetExType(c_.level);
        e_.SetExtract(c_.flow == Flow::Extract ? 1 : 0);
        e_.SetErace(c_.erase ? 1 : 0);
        const std::string before = Listing(folder_);
        switch (c_.flow) {
        case Flow::RoundTrip:
            RoundTrip();
            break;
        case Flow::Extract:
            Encrypt();
            if (c_.result == KTF_JOB_DONE) {
                record_.Line("decode the self-extracting file");
                record_.Check(e_.RtnCipher(PathOf(e_.GetConvName()).c_str(), 8) == KTF_JOB_REFUSED,
                              "the decoding driver took a self-extracting file");
            }
            break;
        case Flow::Encrypt:
            Encrypt();
            break;
        case Flow::Decode:
            Decode();
            break;
        case Flow::FirstCall:
            FirstCall();
            break;
        }
        const std::string after = Listing(folder_);
        if (c_.result != KTF_JOB_DONE && c_.result != KTF_JOB_SOURCE_KEPT)
            record_.Check(after == before, "the folder changed: it held " + before);
        record_.Line("left: " + after);
        // Gigabytes of zeros are not worth comparing.
        if (c_.setup == Setup::Sparse)
            record_.Check(RemoveFile(Join(folder_, file_)), "cannot remove the sparse source");
    }

private:
    bool Prepare(const std::vector<uint8_t>& stub)
    {
        if (c_.shiftJisName && !NamesInShiftJis()) {
            record_.Check(false, "the ANSI code page is not Shift_JIS (932)");
            return false;
        }
        if (!ToEngineText(c_.file, file_)) {
            record_.Check(false, "the name has no form in the ANSI code page");
            return false;
        }
        if (c_.setup == Setup::LongFolder && !MakeLongFolder())
            return false;
        // The engine looks for the stub in the current folder.
        if (!ChangeFolder(folder_)) {
            record_.Check(false, "cannot enter " + folder_);
            return false;
        }
        const std::string source = Join(folder_, file_);
        bool ready = true;
        if (c_.setup == Setup::Sparse)
            ready = WriteSparse(source, c_.size);
        else if (c_.setup != Setup::NoSource && c_.setup != Setup::SourceFolder)
            // Its times last: making the copy of an unerasable source reads it, which may move its access time.
            ready = WriteBytes(source, Source()) &&
                    (c_.setup != Setup::Unerasable || MakeUnerasable(source, folder_ + ".source")) &&
                    SetTimes(source, kSourceTimes);
        if (c_.setup == Setup::SourceFolder)
            ready = MakeFolder(source);
        if (c_.setup == Setup::OutputFolder)
            ready = ready && MakeFolder(Join(folder_, PredictedOutput()));
        if (c_.flow == Flow::Extract && c_.setup != Setup::NoStub)
            ready = ready && (c_.setup == Setup::StubFolder ? MakeFolder(Join(folder_, kStubName))
                                                            : WriteBytes(Join(folder_, kStubName), stub));
        record_.Check(ready, "cannot prepare the folder");
        return ready;
    }

    // A folder of kLongFolderLength bytes inside the case's folder, which the job works in.
    bool MakeLongFolder()
    {
        const size_t used = folder_.size() + 1 + std::string(kLongFolderPrefix).size();
        if (used > kLongFolderLength) {
            record_.Check(false, "the case folder's path is too long for the long-path case");
            return false;
        }
        folder_ = Join(folder_, kLongFolderPrefix + std::string(kLongFolderLength - used, 'x'));
        record_.Check(folder_.size() == kLongFolderLength && MakeFolder(folder_), "cannot make the long folder");
        return record_.failures == 0;
    }

    std::vector<uint8_t> Source() const
    {
        return ktf_test::PatternBytes(static_cast<size_t>(c_.size), static_cast<uint32_t>(c_.size) + c_.level);
    }

    // The output of the case's first job, from the exported name scramble (names of ASCII letters only).
    std::string PredictedOutput() const
    {
        const bool decode = c_.flow == Flow::Decode;
        const std::string name = decode ? file_.substr(0, file_.size() - 4) : file_;
        std::string out;
        e_.Xfar2ini();
        for (char ch : name)
            out += static_cast<char>((decode ? e_.RXfar2 : e_.Xfar2)(static_cast<unsigned char>(ch)));
        return decode ? out : out + ".KT" + c_.level + (c_.flow == Flow::Extract ? ".exe" : "");
    }

    // The path by which the job names a file of its folder.
    std::string PathOf(const std::string& name) const
    {
        switch (c_.form) {
        case PathForm::Relative:
            return name;
        case PathForm::ThroughDrive:
            return OnCurrentDrive(name);
        case PathForm::Absolute:
            break;
        }
        return Join(folder_, name);
    }

    // One call of the encrypting or decoding driver, with the arguments the application gives.
    int Call(bool decode, const char* path) const
    {
        return decode ? e_.RtnCipher(path, path[0] != '\0' ? 8 : 0) : e_.GoCipher(path);
    }

    // A call's result and what the application reads after it: the rate and the bytes processed.
    void NoteCall(int result)
    {
        record_.Line("  " + std::to_string(result) + " " + std::to_string(e_.GetRate()) + " " +
                     std::to_string(e_.GetProcBytes64()));
    }

    // Runs a job to its end as the application does, recording every call; returns its result.
    int Drive(bool decode, const std::string& name)
    {
        const char* what = decode ? "decode" : "encrypt";
        const std::string path = PathOf(name);
        const std::vector<std::string> before = FolderNames(folder_);
        int result = Call(decode, path.c_str());
        const std::string outputName = FromEngineText(e_.GetConvName());
        record_.Line(std::string(what) + " " + FromEngineText(name) + " -> " + outputName);
        const std::string output = Join(folder_, e_.GetConvName());
        // A name that no file can replace ends the job before any of the source is transformed.
        if (c_.setup == Setup::OutputFolder)
            record_.Check(result != KTF_JOB_RUNNING, "the start call went on with a folder of the output's name");
        if (result == KTF_JOB_RUNNING) {
            // Staged: the output's name holds what it held before until the job ends; the source stays.
            const bool held = std::find(before.begin(), before.end(), outputName) != before.end();
            record_.Check(Exists(output) == held, "the output appeared before the job ended");
            record_.Check(Exists(Join(folder_, name)), "the source went before the job ended");
        }
        for (;;) {
            NoteCall(result);
            if (result != KTF_JOB_RUNNING)
                break;
            result = Call(decode, "");
        }
        record_.Check(Call(decode, "") == result, "a continuation call after the end gave another result");
        if (result == KTF_JOB_DONE || result == KTF_JOB_SOURCE_KEPT) {
            FileTimes times;
            record_.Check(GetTimes(output, times), "no output");
            record_.Line("  times " + std::to_string(times.access) + " " + std::to_string(times.write));
            record_.Check(times == kSourceTimes, "the output lacks the source's times");
            const bool erased = c_.erase && result == KTF_JOB_DONE;
            record_.Check(Exists(Join(folder_, name)) != erased, erased ? "not erased" : "erased");
        }
        return result;
    }

    int Encrypt()
    {
        const int result = Drive(false, file_);
        record_.Check(result == c_.result, "encrypt gave " + std::to_string(result));
        return result;
    }

    int Decode()
    {
        const int result = Drive(true, file_);
        record_.Check(result == c_.result, "decode gave " + std::to_string(result));
        return result;
    }

    // The first call only; a refused start then drops the job, and nothing of it may stay.
    void FirstCall()
    {
        const int result = Call(false, PathOf(file_).c_str());
        record_.Line("encrypt " + FromEngineText(file_) + " -> " + FromEngineText(e_.GetConvName()));
        NoteCall(result);
        record_.Check(result == c_.result, "encrypt gave " + std::to_string(result));
        const std::string refused = std::string("dropped.KT") + c_.level;
        record_.Check(Call(false, PathOf(refused).c_str()) == KTF_JOB_REFUSED, "a start with " + refused + " ran");
    }

    void RoundTrip()
    {
        if (Encrypt() != KTF_JOB_DONE)
            return;
        const std::string encrypted = e_.GetConvName();
        const std::string source = Join(folder_, file_);
        // Decoding replaces a file of the restored name.
        if (!c_.erase)
            record_.Check(WriteBytes(source, {'o', 'l', 'd'}), "cannot replace the source");
        const int result = Drive(true, encrypted);
        record_.Check(result == KTF_JOB_DONE, "decode gave " + std::to_string(result));
        record_.Check(e_.GetConvName() == file_, "restored under another name");
        std::vector<uint8_t> restored;
        record_.Check(ReadBytes(source, restored) && restored == Source(), "restored other bytes");
    }

    const Engine& e_;
    const JobCase& c_;
    std::string folder_;
    Record& record_;
    std::string file_; // the case's file name in the engine's encoding
};

// Every export the header declares, found by name; and the state right after loading.
void CheckExports(void* library, const Engine& e, const std::string& namesFile, Record& record)
{
    std::vector<uint8_t> bytes;
    record.Check(ReadBytes(namesFile, bytes), "cannot read " + namesFile);
    int found = 0;
    std::string name;
    for (uint8_t byte : bytes) {
        if (byte != '\n' && byte != '\r') {
            name += static_cast<char>(byte);
            continue;
        }
        if (!name.empty()) {
            record.Check(EngineSymbol(library, name.c_str()) != nullptr, "no export " + name);
            ++found;
        }
        name.clear();
    }
    record.Check(found > 0 && name.empty(), "the list of names is empty or unterminated");
    record.Line(std::to_string(found) + " exports by name");
    record.Line(std::string("version ") + e.GetVer() + ", level " + static_cast<char>(e.GetExType()) + ", rate " +
                std::to_string(e.GetRate()) + ", bytes " + std::to_string(e.GetProcBytes64()) + ", name \"" +
                e.GetConvName() + "\"");
}

int RunTable(const std::string& root, const std::string& namesFile)
{
    std::string error;
    void* library = LoadEngine(error);
    if (library == nullptr) {
        std::fprintf(stderr, "engine_dll_driver: %s\n", error.c_str());
        return 1;
    }
    Engine e;
    bool bound = true;
#define KTF_DRIVER_BIND(name)                                                                                          \
    e.name = reinterpret_cast<decltype(e.name)>(EngineSymbol(library, #name));                                         \
    bound = bound && e.name != nullptr;
    KTF_DRIVER_EXPORTS(KTF_DRIVER_BIND)
#undef KTF_DRIVER_BIND
    if (!bound) {
        std::fprintf(stderr, "engine_dll_driver: the engine lacks an export the driver calls\n");
        return 1;
    }

    int failures = 0;
    auto keep = [&](const std::string& name, const Record& record) {
        const std::string path = Join(root, name + ".txt");
        if (!WriteBytes(path, std::vector<uint8_t>(record.text.begin(), record.text.end())))
            std::fprintf(stderr, "engine_dll_driver: cannot write %s\n", path.c_str());
        if (record.failures > 0)
            std::fprintf(stderr, "--- %s\n%s", name.c_str(), record.text.c_str());
        failures += record.failures;
    };
    Record exports;
    CheckExports(library, e, namesFile, exports);
    keep("exports", exports);

    std::vector<uint8_t> stub;
    if (!ReadBytes(Join(root, kStubName), stub)) {
        std::fprintf(stderr, "engine_dll_driver: no %s in %s\n", kStubName, root.c_str());
        return 1;
    }
    const std::vector<JobCase> table = JobTable();
    for (const JobCase& c : table) {
        Record record;
        record.Line("case " + c.name);
        const std::string folder = Join(root, c.name);
        record.Check(MakeFolder(folder), "cannot make " + folder);
        if (record.failures == 0)
            CaseRun(e, c, folder, record).Run(stub);
        keep(c.name, record);
    }
    std::printf("engine_dll_driver: %zu cases, %d failed checks\n", table.size(), failures);
    return failures == 0 ? 0 : 1;
}

} // namespace
} // namespace ktf_dll_test

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: engine_dll_driver ROOT NAMES\n");
        return 2;
    }
    return ktf_dll_test::RunTable(argv[1], argv[2]);
}
