// The exported C interface, reached the way the application reaches it: by name, in the shared library.
// Each test loads its own private copy of the library, so every test starts from the state right after
// loading, whatever ran before it.
#include "ktfengine.h"

#include "cipher_params.h"
#include "keys.h"
#include "names.h"
#include "scramble.h"
#include "ways.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// clang-format off
#define KTF_EACH_EXPORT(X)                                                                                     \
    X(ktfinit) X(SetKey) X(SetPass) X(SetExtract) X(SetErace) X(SetExType) X(GetExtract) X(GetErace)           \
    X(GetExType) X(GetRate) X(GetProcBytes) X(GetConvName) X(GetVer) X(CipherWay) X(RCipherWay) X(KtfWayA)     \
    X(RKtfWayA) X(KtfWayB) X(RKtfWayB) X(KtfWaySel) X(KtfWayCom) X(RKtfWayCom) X(Xfar2) X(RXfar2) X(Xfar2ini) \
    X(Xfar1) X(RXfar1) X(XfarW) X(RXfarW) X(DataPosCnv) X(IsDataRange) X(IsKanji) X(EncryptFileName) X(ShowMsg)   \
    X(SetStubPath) X(GoCipher) X(RtnCipher)
// clang-format on

// The exports these tests call, each typed by its declaration in the public header.
struct Exports {
#define KTF_DECLARE_EXPORT(name) decltype(&::name) name = nullptr;
    KTF_EACH_EXPORT(KTF_DECLARE_EXPORT)
#undef KTF_DECLARE_EXPORT
};

class PrivateEngine {
public:
    PrivateEngine()
    {
        const fs::path original = KTF_ENGINE_LIBRARY;
        copy_ = fs::temp_directory_path() /
                ("ktfengine-test-" + std::to_string(getpid()) + "-" + std::to_string(counter_++) + ".so");
        fs::copy_file(original, copy_, fs::copy_options::overwrite_existing);
        handle_ = dlopen(copy_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr)
            ADD_FAILURE() << dlerror();
    }
    ~PrivateEngine()
    {
        if (handle_ != nullptr)
            dlclose(handle_);
        std::error_code ignored;
        fs::remove(copy_, ignored);
    }
    PrivateEngine(const PrivateEngine&) = delete;
    PrivateEngine& operator=(const PrivateEngine&) = delete;

    void* Symbol(const char* name) const { return handle_ == nullptr ? nullptr : dlsym(handle_, name); }

    Exports Load() const
    {
        Exports e;
#define KTF_LOAD_EXPORT(name) e.name = reinterpret_cast<decltype(e.name)>(Symbol(#name));
        KTF_EACH_EXPORT(KTF_LOAD_EXPORT)
#undef KTF_LOAD_EXPORT
        return e;
    }

private:
    static inline int counter_ = 0;
    fs::path copy_;
    void* handle_ = nullptr;
};

class ExportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        e = engine_.Load();
        ASSERT_NE(e.ktfinit, nullptr);
    }

    PrivateEngine engine_;
    Exports e;
};

// The names the public header declares: every declaration line starts with KTF_API, and the name is
// the word before the first parenthesis.
std::set<std::string> HeaderExports()
{
    std::ifstream header(KTF_ENGINE_HEADER);
    std::set<std::string> names;
    for (std::string line; std::getline(header, line);) {
        const size_t open = line.find('(');
        if (line.rfind("KTF_API ", 0) != 0 || open == std::string::npos)
            continue;
        size_t start = open;
        while (start > 0 && (std::isalnum(static_cast<unsigned char>(line[start - 1])) || line[start - 1] == '_'))
            --start;
        names.insert(line.substr(start, open - start));
    }
    return names;
}

std::set<std::string> DefinedDynamicSymbols(const std::string& library)
{
    std::set<std::string> names;
    const std::string command = "nm -D --defined-only '" + library + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name)
            names.insert(name);
    }
    pclose(pipe);
    return names;
}

TEST(ExportedNames, TheLibraryExportsExactlyThePublicInterface)
{
    const std::set<std::string> declared = HeaderExports();
    ASSERT_TRUE(declared.count("ktfinit") && declared.count("ShowMsg") && declared.count("EncryptFileName"));
    EXPECT_EQ(DefinedDynamicSymbols(KTF_ENGINE_LIBRARY), declared);

    PrivateEngine engine;
    for (const std::string& name : declared)
        EXPECT_NE(engine.Symbol(name.c_str()), nullptr) << name;
    // Internal functions stay hidden: the engine instance and the pure ways.
    for (const char* internal : {"_ZN3ktf6EngineEv", "_ZN3ktf4WayCEhh", "_ZN3ktf9KtfWayComERNS_14TheoryPasswordEi"})
        EXPECT_EQ(engine.Symbol(internal), nullptr) << internal;
}

TEST_F(ExportsTest, StateRightAfterLoading)
{
    EXPECT_EQ(e.GetExType(), '3');
    EXPECT_EQ(e.GetExtract(), 0);
    EXPECT_EQ(e.GetErace(), 0);
    EXPECT_EQ(e.GetRate(), 0);
    EXPECT_EQ(e.GetProcBytes(), 0);
    EXPECT_STREQ(e.GetConvName(), "");
    EXPECT_STREQ(e.GetVer(), "Ver1.09");
    // No theory password yet: the keyed shift has nothing to shift by.
    EXPECT_STREQ(e.XfarW("Keep me 1"), "Keep me 1");
}

TEST_F(ExportsTest, LevelAcceptsOnlyTheThreeCodesByTheLowByte)
{
    struct Step {
        int argument;
        int result;
        int levelAfter;
    };
    // clang-format off
    const Step steps[] = {
        {70, 1, 'F'}, {'f', 0, 'F'}, {52, 0, 'F'}, {'2', 1, '2'}, {0, 0, '2'}, {-1, 0, '2'},
        {'3' + 256, 1, '3'}, {'F' - 256, 1, 'F'}, {'2' | 0x7FFFFF00, 1, '2'}, {'3' << 8, 0, '2'}, {'1', 0, '2'},
    };
    // clang-format on
    for (const auto& s : steps) {
        EXPECT_EQ(e.SetExType(s.argument), s.result) << s.argument;
        EXPECT_EQ(e.GetExType(), s.levelAfter) << s.argument;
    }
}

TEST_F(ExportsTest, OptionFlagsAreZeroOrOne)
{
    for (int flag : {5, -1, 1, 0, 0x100}) {
        const int expected = flag != 0 ? 1 : 0;
        EXPECT_EQ(e.SetExtract(flag), 1);
        EXPECT_EQ(e.GetExtract(), expected) << flag;
        EXPECT_EQ(e.SetErace(flag), 1);
        EXPECT_EQ(e.GetErace(), expected) << flag;
    }
}

TEST_F(ExportsTest, KeysReportWhetherTheyAreNonEmptyAndKeepAtMost255Bytes)
{
    EXPECT_EQ(e.SetKey(""), 0);
    EXPECT_EQ(e.SetKey(nullptr), 0);
    EXPECT_EQ(e.SetPass(""), 0);
    EXPECT_EQ(e.SetPass(std::string(300, 'p').c_str()), 1);
    EXPECT_EQ(e.SetPass("w"), 1);

    // Bytes 256..300 differ from the rest: if any were kept they would be the last byte (B at position 1)
    // and the 256th position, and the ways would show it.
    std::string key;
    for (int i = 0; i < 255; ++i)
        key += static_cast<char>(0x21 + i % 90);
    const std::string longKey = key + std::string(45, '\xEE');
    EXPECT_EQ(e.SetKey(longKey.c_str()), 1);
    ktf::KeyText kept;
    kept.Assign(key.c_str());
    for (int k = 1; k <= 256; ++k) {
        const int position = k == 256 ? 1 : k;
        const auto x = static_cast<uint8_t>(k * 37);
        ASSERT_EQ(e.KtfWayCom(x), ktf::CombinedWayAt(kept, position, x)) << "call " << k;
    }
    // An empty key stays empty.
    EXPECT_EQ(e.SetKey(""), 0);
    EXPECT_STREQ(e.XfarW("Abc"), "Abc");
}

TEST_F(ExportsTest, AllWaysShareOneCursorAndReadTheLowByte)
{
    ASSERT_EQ(e.SetKey("Ky\xB7"), 1);
    ktf::KeyText key;
    key.Assign("Ky\xB7");
    EXPECT_EQ(e.KtfWayA(0x141), ktf::WayA('K', '\xB7', 0x41));              // k = 1
    EXPECT_EQ(e.CipherWay(-1), ktf::WayCAt(key, 2, 0xFF));                  // k = 2
    EXPECT_EQ(e.KtfWaySel(), ktf::SelectorAt(key, 3));                      // stays at 3
    EXPECT_EQ(e.RKtfWayCom(0x20), ktf::InverseCombinedWayAt(key, 3, 0x20)); // k = 3
    EXPECT_EQ(e.RKtfWayB(0x99), ktf::InverseWayB('K', '\xB7', 0x99));       // wraps to 1
    EXPECT_EQ(e.KtfWayB(0x99), ktf::WayB('y', 'y', 0x99));                  // k = 2
    EXPECT_EQ(e.RCipherWay(0x05), ktf::InverseWayCAt(key, 3, 0x05));        // k = 3
    EXPECT_EQ(e.RKtfWayA(0x77), ktf::InverseWayA('K', '\xB7', 0x77));       // wraps to 1
    for (int x = -300; x < 600; x += 7) {
        const int y = e.KtfWayCom(x);
        EXPECT_TRUE(y >= 0 && y <= 255) << x;
    }
}

TEST_F(ExportsTest, InitResetsKeysOptionsAndNameButNotTheCursorOrTheNameStep)
{
    ASSERT_EQ(e.SetKey("abcd"), 1);
    e.SetPass("kw");
    e.SetExtract(1);
    e.SetErace(1);
    e.SetExType('F');
    e.KtfWayCom(1);
    e.KtfWayCom(2); // cursor now 3
    e.Xfar2ini();
    EXPECT_EQ(e.Xfar2('a'), 'f'); // step now 1

    EXPECT_EQ(e.ktfinit(), 0);
    EXPECT_EQ(e.GetExType(), '3');
    EXPECT_EQ(e.GetExtract(), 0);
    EXPECT_EQ(e.GetErace(), 0);
    EXPECT_EQ(e.GetRate(), 0);
    EXPECT_EQ(e.GetProcBytes(), 0);
    EXPECT_STREQ(e.GetConvName(), "");
    EXPECT_STREQ(e.XfarW("abc"), "abc"); // the theory password is empty again

    EXPECT_EQ(e.Xfar2('a'), 'a' + ktf::kNameShifts[1]); // step 1 went on
    ASSERT_EQ(e.SetKey("abcd"), 1);
    ktf::KeyText key;
    key.Assign("abcd");
    EXPECT_EQ(e.KtfWayCom(0x10), ktf::CombinedWayAt(key, 3, 0x10)); // cursor 3 went on
}

TEST_F(ExportsTest, NameScrambleStepIsSharedByBothDirectionsAndSkipsOtherBytes)
{
    e.Xfar2ini();
    EXPECT_EQ(e.Xfar2('a'), 'f');
    EXPECT_EQ(e.Xfar2('.'), '.');
    EXPECT_EQ(e.Xfar2(0xE3), 0xE3);
    EXPECT_EQ(e.Xfar2('b' + 256), 's'); // step 1; only the low byte counts
    EXPECT_EQ(e.RXfar2('X'), 'X' - ktf::kNameShifts[2]);
    e.Xfar2ini();
    EXPECT_EQ(e.RXfar2('f'), 'a');
    EXPECT_EQ(e.RXfar2('s'), 'b');
}

// The jobs' name walks and EncryptFileName run on the step of Xfar2 and RXfar2: each sets it to 0 and
// leaves it after its last letter or digit, where the exported scramblers go on. The jobs walk their names
// before they open any file, so paths that do not exist will do.
TEST_F(ExportsTest, NameWalksLeaveTheSharedStepWhereTheNameEnds)
{
    struct Walk {
        const char* label;
        int (*run)(const Exports& e);
        int alphanumerics; // letters and digits the walk meets
    };
    static char scrambled[] = "f.s-2";
    const Walk walks[] = {
        {"the name builder", [](const Exports& x) { return x.GoCipher("/nonexistent-ktf/ab.c-d"); }, 4},
        {"the name restore", [](const Exports& x) { return x.RtnCipher("/nonexistent-ktf/Ab1.c-dE.KT2", 8); }, 6},
        {"EncryptFileName", [](const Exports& x) { return x.EncryptFileName(scrambled); }, 3},
    };
    ASSERT_EQ(e.SetKey("k"), 1);
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.label);
        e.Xfar2ini();
        e.Xfar2('a'); // the walk starts from step 0 wherever the step stood
        walk.run(e);
        EXPECT_EQ(e.Xfar2('A'), ktf::DataPosCnv('A', ktf::kNameShifts[static_cast<size_t>(walk.alphanumerics)]));
        EXPECT_EQ(e.RXfar2('A'), ktf::DataPosCnv('A', -ktf::kNameShifts[static_cast<size_t>(walk.alphanumerics + 1)]));
    }
}

// A text of 259 bytes without a terminator, ending where readable memory ends: looking at byte 260 would
// fault.
TEST_F(ExportsTest, EncryptFileNameLooksAtNoMoreThan259Bytes)
{
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* area = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(area, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char*>(area) + page, page, PROT_NONE), 0);
    char* text = static_cast<char*>(area) + page - ktf::kMaxPathBytes;

    std::string expected(ktf::kMaxPathBytes, 'B');
    std::memcpy(text, expected.data(), expected.size());
    EXPECT_EQ(e.EncryptFileName(text), 0);
    ktf::RestoreName(ktf::PosixNameRules(), expected.data(), expected.size());
    EXPECT_EQ(std::string(text, ktf::kMaxPathBytes), expected);

    std::memcpy(text + ktf::kMaxPathBytes - 4, ".KT3", 4);
    const std::string ending(text, ktf::kMaxPathBytes);
    EXPECT_EQ(e.EncryptFileName(text), '3');
    EXPECT_EQ(std::string(text, ktf::kMaxPathBytes), ending);
    munmap(area, 2 * page);
}

TEST_F(ExportsTest, CharacterTests)
{
    struct Case {
        int c, range;
    };
    const Case ranges[] = {{'A', 1}, {'Z', 1}, {'a', 2}, {'z', 2}, {'0', 3}, {'9', 3}, {'.', 0}, {0xC1, 0}, {0xE1, 0}};
    for (const auto& c : ranges)
        EXPECT_EQ(e.IsDataRange(c.c), c.range) << c.c;
    EXPECT_EQ(e.DataPosCnv('9', 1), 'A');
    EXPECT_EQ(e.DataPosCnv('A', -124), 'A');
    EXPECT_EQ(e.DataPosCnv('.', 7), '.');
    EXPECT_EQ(e.IsKanji("\x81\x40"), -1);
    EXPECT_EQ(e.IsKanji("\x81\x7F"), 0);
    EXPECT_EQ(e.IsKanji("\x81"), 0);
    EXPECT_EQ(e.IsKanji(nullptr), 0);
    EXPECT_EQ(e.ShowMsg("shown on standard error", "ExportsTest"), 1);
}

TEST_F(ExportsTest, TextScramblesReturnTheirOwnStaticBuffersCutAt255Bytes)
{
    const char* scrambled = e.Xfar1("Hello, World!");
    EXPECT_STREQ(scrambled, "O|Jn=%.~VwAb(");
    const char* restored = e.RXfar1(scrambled);
    EXPECT_STREQ(restored, "Hello, World!");
    EXPECT_STREQ(scrambled, "O|Jn=%.~VwAb("); // the other export's buffer is untouched
    EXPECT_EQ(e.Xfar1("x"), scrambled);       // the same buffer again

    ASSERT_EQ(e.SetKey("\x01\x02\x03\x04\x05"), 1);
    const char* shifted = e.XfarW("AB-CD");
    EXPECT_STREQ(shifted, "99-99");
    EXPECT_STREQ(e.RXfarW(shifted), "AB-CD");
    EXPECT_STREQ(shifted, "99-99");

    // The engine reads password bytes as signed: 0xFF is -1, so XfarW moves forward by one.
    ASSERT_EQ(e.SetKey("\xFF"), 1);
    EXPECT_STREQ(e.XfarW("Az9"), "B0A");
    EXPECT_STREQ(e.RXfarW("B0A"), "Az9");

    const std::string longText(1000, 'q');
    for (auto scramble : {e.Xfar1, e.RXfar1, e.XfarW, e.RXfarW})
        EXPECT_EQ(std::strlen(scramble(longText.c_str())), size_t{255});
    EXPECT_STREQ(e.Xfar1(nullptr), "");
    EXPECT_STREQ(e.Xfar1(""), "");
}

TEST_F(ExportsTest, EncryptFileNameFollowsTheCurrentLevel)
{
    char name[] = "f.s.KT3";
    EXPECT_EQ(e.EncryptFileName(name), '3');
    EXPECT_STREQ(name, "f.s.KT3");
    e.SetExType('2');
    EXPECT_EQ(e.EncryptFileName(name), 0);
    EXPECT_STRNE(name, "f.s.KT3");
    EXPECT_EQ(std::strncmp(name, "a.b.", 4), 0);
    EXPECT_EQ(e.EncryptFileName(nullptr), 0);

    std::string longName(1000, 'B');
    EXPECT_EQ(e.EncryptFileName(longName.data()), 0);
    EXPECT_EQ(longName.find_first_of('B'), size_t{ktf::kMaxPathBytes});
}

// The stub a self-extracting job copies: the one SetStubPath names, the default "ktfunseal.exe" in the
// current directory after an empty path or ktfinit, and a path past the limit is refused.
TEST_F(ExportsTest, StubPathNamesTheStubOfTheNextSelfExtractingJob)
{
    const fs::path dir = fs::temp_directory_path() / ("ktfengine-stub-test-" + std::to_string(getpid()));
    fs::create_directories(dir / "program");
    std::ofstream(dir / "program" / KTF_STUB_FILE_NAME, std::ios::binary) << "the default stub";
    std::ofstream(dir / "named stub.bin", std::ios::binary) << "a named stub";
    std::ofstream(dir / "source.txt", std::ios::binary) << "abc";
    const fs::path previous = fs::current_path();
    fs::current_path(dir / "program");

    // The output's bytes before its name block (which is 256 bytes, the source 3).
    const auto stubCopied = [&]() -> std::string {
        e.SetKey("k");
        e.SetPass("w");
        e.SetExtract(1);
        int result = e.GoCipher((dir / "source.txt").c_str());
        while (result == KTF_JOB_RUNNING)
            result = e.GoCipher("");
        if (result != KTF_JOB_DONE)
            return "result " + std::to_string(result);
        std::ifstream output(dir / e.GetConvName(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
        return bytes.substr(0, bytes.size() - 256 - 3);
    };
    EXPECT_EQ(stubCopied(), "the default stub");
    EXPECT_EQ(e.SetStubPath((dir / "named stub.bin").c_str()), 1);
    EXPECT_EQ(stubCopied(), "a named stub");
    EXPECT_EQ(e.SetStubPath(std::string(260, 'x').c_str()), 0);
    EXPECT_EQ(stubCopied(), "a named stub");
    std::string missing(259, 'x'); // at the limit: accepted, though no such file exists
    missing[0] = '/';
    EXPECT_EQ(e.SetStubPath(missing.c_str()), 1);
    EXPECT_EQ(stubCopied(), "result " + std::to_string(KTF_JOB_STUB_MISSING));
    EXPECT_EQ(e.SetStubPath(""), 1);
    EXPECT_EQ(stubCopied(), "the default stub");
    EXPECT_EQ(e.SetStubPath((dir / "named stub.bin").c_str()), 1);
    EXPECT_EQ(e.SetStubPath(nullptr), 1);
    EXPECT_EQ(stubCopied(), "the default stub");
    EXPECT_EQ(e.SetStubPath((dir / "named stub.bin").c_str()), 1);
    e.ktfinit();
    EXPECT_EQ(stubCopied(), "the default stub");

    fs::current_path(previous);
    fs::remove_all(dir);
}

} // namespace
