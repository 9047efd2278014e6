// End to end, as a receiver would: the engine makes a self-extracting file with the built stub, the file
// runs as its own process on the virtual display this test runs on, the keys are typed with xdotool, and
// the restored file is checked. Run under xvfb-run.
#include "display_driver.h"
#include "ktfengine.h"
#include "sfx_maker.h"
#include "texts.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include <cstdlib>
#include <fstream>

namespace ktf::unseal {
namespace {

namespace fs = std::filesystem;
using namespace test;

constexpr int64_t kSourceWrite = 1104537600123456789;

// Makes the self-extracting file of source with the engine, as the application does, and the stub the
// engine finds in the current folder: the built one.
fs::path MakeWithEngine(const fs::path& source, const std::string& theory, const std::string& keyword, char level)
{
    const fs::path before = fs::current_path();
    fs::current_path(fs::path(KTF_STUB_PATH).parent_path());
    ktfinit();
    SetKey(theory.c_str());
    SetPass(keyword.c_str());
    SetExtract(1);
    SetExType(level);
    int result = GoCipher(source.c_str());
    while (result == KTF_JOB_RUNNING)
        result = GoCipher("");
    fs::current_path(before);
    if (result != KTF_JOB_DONE)
        throw std::runtime_error("GoCipher ended with " + std::to_string(result));
    return source.parent_path() / GetConvName();
}

// Types both keys into their dialogs as they come; completion receives the completion dialog's id.
void EnterKeys(const std::string& theory, const std::string& keyword, std::string& completion)
{
    const std::string theoryDialog = WaitForWindow(kTheoryCaption);
    ASSERT_FALSE(theoryDialog.empty()) << "no theory password dialog";
    TypeInto(theoryDialog, theory);
    Press(theoryDialog, "Return");
    const std::string keywordDialog = WaitForWindow(kKeywordCaption);
    ASSERT_FALSE(keywordDialog.empty()) << "no keyword dialog";
    TypeInto(keywordDialog, keyword);
    Press(keywordDialog, "Return");
    completion = WaitForWindow(kCompletionCaption);
    ASSERT_FALSE(completion.empty()) << "no completion dialog";
}

struct RunCase {
    const char* name;
    char level;
    size_t size;
    std::string theory;
    std::string keyword;
    const char* renameTo; // nullptr: run the file under the name it was made with
};

// clang-format off
const RunCase kRunCases[] = {
    {"LevelLow",        'F', 70000, "Theory#1",         "Keyword-1",              nullptr},
    {"LevelMiddle",     '2', 3000,  "ABCDEFGHIJKLMNOP", "abcdefghijklmnopqrstuv", nullptr},
    {"LevelHighDrift",  '3', 5000,  "Pw",               "kw",                     nullptr},  // drift start >= 0x80
    {"EmptySource",     '3', 0,     "Pw",               "kw",                     nullptr},
    {"Renamed",         '2', 4000,  "Pw",               "kw",                     "present.KT2.exe"},
};
// clang-format on

class Restore : public testing::TestWithParam<RunCase> {};

TEST_P(Restore, TypedKeysRestoreNameBytesAndTime)
{
    const RunCase& c = GetParam();
    test::ScratchDir dir;
    test::ScratchDir kept;
    const fs::path source = dir.Path() / "Report2004.txt";
    const auto original = test::PatternBytes(c.size, static_cast<uint32_t>(c.size));
    test::WriteBytes(source, original);
    test::SetFileTimesNanos(source, kSourceWrite, kSourceWrite);
    fs::path sfx = MakeWithEngine(source, c.theory, c.keyword, c.level);
    fs::rename(source, kept.Path() / "Report2004.txt");
    if (c.renameTo != nullptr) {
        fs::rename(sfx, dir.Path() / c.renameTo);
        sfx = dir.Path() / c.renameTo;
    }

    Receiver receiver(sfx);
    std::string completion;
    EnterKeys(c.theory, c.keyword, completion);
    ASSERT_FALSE(completion.empty());

    EXPECT_EQ(test::ReadBytes(source), original);
    EXPECT_EQ(test::LastWriteNanos(source), kSourceWrite);
    EXPECT_EQ(dir.Names(), test::Sorted({sfx.filename().string(), "Report2004.txt"}));
    Press(completion, "Return");
    EXPECT_EQ(receiver.Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Restore, testing::ValuesIn(kRunCases),
                         [](const testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

// A self-extracting file renamed to an own name of 1 to 9 bytes restores into its own folder, never into
// the parent folder, where a file of the restored name waits.
class ShortOwnName : public testing::TestWithParam<size_t> {};

TEST_P(ShortOwnName, RestoresIntoItsOwnFolder)
{
    const size_t length = GetParam();
    test::ScratchDir dir;
    const fs::path own = dir.Path() / "Downloads";
    fs::create_directory(own);
    const std::vector<uint8_t> victim = {'k', 'e', 'e', 'p'};
    test::WriteBytes(dir.Path() / "victim.txt", victim);
    const auto original = test::PatternBytes(3000, static_cast<uint32_t>(length));
    test::WriteBytes(own / "victim.txt", original);
    const fs::path made = MakeWithEngine(own / "victim.txt", "Pw", "kw", '3');
    fs::remove(own / "victim.txt");
    const std::string full = "a.KT3.exe";
    const fs::path sfx = own / full.substr(full.size() - length);
    fs::rename(made, sfx);

    Receiver receiver(sfx);
    std::string completion;
    EnterKeys("Pw", "kw", completion);
    ASSERT_FALSE(completion.empty());

    EXPECT_EQ(test::ReadBytes(dir.Path() / "victim.txt"), victim);
    EXPECT_EQ(dir.Names(), test::Sorted({"Downloads", "victim.txt"}));
    EXPECT_EQ(test::Entries(own), (std::set<std::string>{sfx.filename().string(), "victim.txt"}));
    // Only from five bytes on does the byte five places before the end hold the level code.
    if (length >= 5) {
        EXPECT_EQ(test::ReadBytes(own / "victim.txt"), original);
    } else {
        EXPECT_EQ(fs::file_size(own / "victim.txt"), original.size());
    }
    Press(completion, "Return");
    EXPECT_EQ(receiver.Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ShortOwnName, testing::Range(size_t{1}, size_t{10}));

TEST(Cancel, InEitherDialogWritesNothing)
{
    test::ScratchDir dir;
    const fs::path source = dir.Path() / "secret.txt";
    test::WriteBytes(source, test::PatternBytes(100, 3));
    const fs::path sfx = MakeWithEngine(source, "Pw", "kw", '3');
    fs::remove(source);

    for (const bool inKeywordDialog : {false, true}) {
        Receiver receiver(sfx);
        std::string dialog = WaitForWindow(kTheoryCaption);
        ASSERT_FALSE(dialog.empty());
        if (inKeywordDialog) {
            TypeInto(dialog, "Pw");
            Press(dialog, "Return");
            dialog = WaitForWindow(kKeywordCaption);
            ASSERT_FALSE(dialog.empty());
        }
        TypeInto(dialog, "x");
        Press(dialog, "Escape");
        EXPECT_EQ(receiver.Wait(), 0);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{sfx.filename().string()});
    }
}

// A desktop session may name a platform theme or a style the system lacks. Plugins of that name planted
// beside a self-extracting file, or in a folder a qt.conf planted there names, never load in the receiver.
struct PlantCase {
    const char* name;
    const char* variable; // the session's variable that names the plugin
    const char* plugin;
    const char* kindFolder;
    bool throughQtConf;
};

// clang-format off
const PlantCase kPlantCases[] = {
    {"Theme",              "QT_QPA_PLATFORMTHEME", KTF_PLANTED_THEME, "platformthemes", false},
    {"Style",              "QT_STYLE_OVERRIDE",    KTF_PLANTED_STYLE, "styles",         false},
    {"ThemeThroughQtConf", "QT_QPA_PLATFORMTHEME", KTF_PLANTED_THEME, "platformthemes", true},
};
// clang-format on

class PlantedPlugin : public testing::TestWithParam<PlantCase> {};

TEST_P(PlantedPlugin, NeverLoads)
{
    const PlantCase& c = GetParam();
    test::ScratchDir dir;
    test::ScratchDir outside;
    const fs::path source = dir.Path() / "secret.txt";
    test::WriteBytes(source, test::PatternBytes(100, 5));
    const fs::path sfx = MakeWithEngine(source, "Pw", "kw", '3');
    fs::remove(source);
    fs::path root = dir.Path();
    if (c.throughQtConf) {
        root = dir.Path() / "elsewhere";
        fs::create_directories(root);
        // The system's platform plugins stay reachable there, so Qt starts and goes on to load the theme.
        fs::create_directory_symlink(KTF_QT_PLATFORMS_DIR, root / "platforms");
        std::ofstream(dir.Path() / "qt.conf") << "[Paths]\nPlugins=" << root.string() << "\n";
    }
    fs::create_directories(root / c.kindFolder);
    fs::copy_file(c.plugin, root / c.kindFolder / fs::path(c.plugin).filename());
    const fs::path marker = outside.Path() / "loaded";
    setenv(c.variable, "ktfplanted", 1);
    setenv("KTF_PLANTED_MARKER", marker.c_str(), 1);

    Receiver receiver(sfx);
    const std::string dialog = WaitForWindow(kTheoryCaption);
    unsetenv(c.variable);
    unsetenv("KTF_PLANTED_MARKER");
    ASSERT_FALSE(dialog.empty()) << "the Qt front end did not start";
    Press(dialog, "Escape");
    EXPECT_EQ(receiver.Wait(), 0);
    EXPECT_FALSE(fs::exists(marker));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlantedPlugin, testing::ValuesIn(kPlantCases),
                         [](const testing::TestParamInfo<PlantCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace ktf::unseal
