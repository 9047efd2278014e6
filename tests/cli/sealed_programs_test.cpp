// Self-extracting sealed files through ktf: made at level 4 with the receiver installed for each system,
// told apart by info, restored by decrypt without being run, and an unusable receiver refused before any
// file is touched. Stand-in receivers (program images that are never run) sit beside a copy of ktf.
#include "command_fixture.h"

#include <functional>

namespace ktf_test {
namespace {

std::string ElfImage()
{
    // The literal is split after \x7F because a hex escape would otherwise also take the E and the
    // following hex letters; the explicit length of 7 keeps exactly the four magic bytes and three
    // header bytes in front of the pattern text.
    return std::string("\x7F"
                       "ELF\x02\x01\x01",
                       7) +
           PatternText(3000, 21);
}

std::string PeImage()
{
    // "MZ" plus 0x3A zeros ends at offset 0x3C, where the little-endian four-byte value 0x80 is
    // stored; this is the offset at which a PE header is looked for.
    std::string image = "MZ" + std::string(0x3A, '\0') + std::string("\x80\0\0\0", 4);
    // Pads from 0x40 bytes up to 0x80, so the "PE\0\0" signature appended next lands exactly at
    // the offset stored above.
    image.resize(0x80, '\0');
    return image + std::string("PE\0\0", 4) + PatternText(2000, 22);
}

// Each case runs a copy of ktf from a folder of its own, so the receivers it writes there are the
// ones found beside that copy, as the folder-prefixed paths in the expected messages show.
class SealedPrograms : public CommandTest {
protected:
    // A program folder holding a copy of ktf and its engine library, and nothing else.
    fs::path ProgramFolder(const std::string& name)
    {
        const fs::path folder = programs_.Path() / name;
        // Made up front so a case can write windows/ktfunseal4.exe without creating the folder
        // itself.
        fs::create_directories(folder / "windows");
        // copy_file with default options throws when the target exists, so each folder name may be
        // used only once per test.
        fs::copy_file(KtfProgram(), folder / "ktf");
        fs::copy_file(KtfProgram().parent_path() / "libktfengine.so", folder / "libktfengine.so");
        return folder;
    }

    KtfResult KtfIn(const fs::path& folder, std::vector<std::string> args, bool keyed = true)
    {
        // With keyed false the arguments go in exactly as given, in place of those Keyed prepared;
        // the rest of the run stays as Keyed set it up.
        KtfRun run = Keyed(args);
        if (!keyed)
            run.args = std::move(args);
        // Runs the copy in the folder, not the usual program, so receiver lookup happens there.
        run.program = folder / "ktf";
        return RunKtf(run);
    }

    ScratchDir programs_;
};

TEST_F(SealedPrograms, MadeForEachSystemToldApartAndRestoredWithoutBeingRun)
{
    struct System {
        const char* option;
        const char* place;
        std::string receiver;
        const char* shown;
    };
    // Plain --sfx takes the Windows receiver from the windows subfolder; --sfx=linux takes it from
    // the folder itself.
    const System systems[] = {
        {"--sfx=linux", "ktfunseal4.exe", ElfImage(), "Linux"},
        {"--sfx", "windows/ktfunseal4.exe", PeImage(), "Windows"},
    };
    const std::string source = PatternText(150000, 12);
    for (const System& system : systems) {
        SCOPED_TRACE(system.shown);
        const fs::path programs = ProgramFolder(system.shown);
        WriteAll(programs / system.place, system.receiver);
        // Written again on each pass, because the previous pass removes both the sealed file and
        // its restored copy.
        WriteAll(dir_ / "Quarterly plan.txt", source);

        const KtfResult made =
            KtfIn(programs, {"encrypt", "-q", system.option, "--remove-source", "Quarterly plan.txt"});
        ASSERT_EQ(made.status, 0) << made.err;
        // With -q the only output is the sealed file's name and a newline, which is dropped here.
        const std::string name = made.out.substr(0, made.out.size() - 1);
        ASSERT_GT(name.size(), 8u);
        EXPECT_EQ(name.substr(name.size() - 8), ".KT4.exe");
        // Dropping the four characters of ".exe" leaves the name ending in ".KT4" for the
        // random-name check.
        EXPECT_TRUE(IsRandomSealedName(name.substr(0, name.size() - 4))) << name;
        EXPECT_EQ(Names(dir_), std::vector<std::string>{name});
        // The sealed file begins with the receiver's bytes unchanged.
        EXPECT_EQ(ReadAll(dir_ / name).substr(0, system.receiver.size()), system.receiver);
        EXPECT_TRUE((fs::status(dir_ / name).permissions() & fs::perms::owner_exec) != fs::perms::none);

        // Asked without keys: info still names the system and the receiver's size, but not the
        // original name.
        const KtfResult info = KtfIn(programs, {"info", name}, false);
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_EQ(info.out, name + ": sealed self-extracting file for " + system.shown +
                                ", level 4 (.KT4.exe), format 1, key cost 1 passes over 8 KiB, receiver program " +
                                std::to_string(system.receiver.size()) +
                                " bytes; its original name is inside and needs the keys\n");

        KtfRun wrong = Keyed({"decrypt", "--remove-source", name});
        wrong.env["KEYTWINE_KEYWORD"] = "other";
        const KtfResult refused = RunKtf(wrong);
        EXPECT_EQ(refused.status, 1);
        // A refused decrypt keeps the sealed file even with --remove-source, as the next check
        // shows.
        EXPECT_NE(refused.err.find(name + ": wrong keys, or the file is damaged"), std::string::npos) << refused.err;
        EXPECT_EQ(Names(dir_), std::vector<std::string>{name});

        // Uses the usual ktf, not the folder's copy, so restoring does not depend on a receiver
        // being present.
        const KtfResult restored = Ktf({"decrypt", "-q", "--remove-source", name});
        ASSERT_EQ(restored.status, 0) << restored.err;
        EXPECT_EQ(restored.out, "Quarterly plan.txt\n");
        EXPECT_EQ(Names(dir_), std::vector<std::string>{"Quarterly plan.txt"});
        // Compared with == so that a failure does not print both 150000-character texts.
        EXPECT_TRUE(ReadAll(dir_ / "Quarterly plan.txt") == source);
        // Left empty so that the next system's Names check sees only its own sealed file.
        fs::remove(dir_ / "Quarterly plan.txt");
    }
}

TEST_F(SealedPrograms, AnUnusableReceiverIsToldWithItsPathAndNothingIsWritten)
{
    using Setup = std::function<void(const fs::path&)>;
    struct Case {
        const char* what;
        std::vector<std::string> args;
        Setup setup;
        // Checked in the error output right after the folder path, so the message must name the
        // full path of the file looked for.
        std::string expected; // after the program folder
    };
    // A file of this size under the older stub name, used by the first case to show that it does
    // not stand in for the level 4 receiver.
    const std::string stub(static_cast<size_t>(282725), '\0');
    // clang-format off
    const Case cases[] = {
        {"missing, the old stub beside it", {"--sfx=linux"},
         [&](const fs::path& p) { WriteAll(p / "ktfunseal.exe", stub); },
         "/ktfunseal4.exe: the receiver program of sealed self-extracting files is missing"},
        {"missing for Windows", {"--sfx"}, [](const fs::path&) {},
         "/windows/ktfunseal4.exe: the receiver program of sealed self-extracting files is missing"},
        {"for the other system", {"--sfx=windows"},
         [](const fs::path& p) { WriteAll(p / "windows/ktfunseal4.exe", ElfImage()); },
         "/windows/ktfunseal4.exe: not a receiver program for Windows (no PE image)"},
        {"no program at all", {"--sfx=linux"}, [](const fs::path& p) { WriteAll(p / "ktfunseal4.exe", "text"); },
         "/ktfunseal4.exe: not a receiver program for Linux (no ELF image)"},
        {"empty", {"--sfx=linux"}, [](const fs::path& p) { WriteAll(p / "ktfunseal4.exe", ""); },
         "/ktfunseal4.exe: not a receiver program for Linux (0 bytes"},
        {"a folder", {"--sfx=linux"}, [](const fs::path& p) { fs::create_directory(p / "ktfunseal4.exe"); },
         "/ktfunseal4.exe: not a receiver program for Linux (not a regular file)"},
        {"levels 1 to 3 want the old stub", {"--sfx=linux", "-l", "3"},
         [](const fs::path& p) { WriteAll(p / "ktfunseal4.exe", ElfImage()); },
         "/ktfunseal.exe: the self-extracting stub is missing"},
    };
    // clang-format on
    WriteAll(dir_ / "plan.txt", "content");
    // Gives each case a fresh folder named 0, 1, 2 and so on, since copy_file refuses a name
    // already used.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path programs = ProgramFolder(std::to_string(index++));
        c.setup(programs);
        std::vector<std::string> args = {"encrypt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Without -l, the expected messages point at ktfunseal4.exe; with -l 3 they point at
        // ktfunseal.exe.
        args.push_back("plan.txt");
        const KtfResult result = KtfIn(programs, args);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(programs.string() + c.expected), std::string::npos) << result.err;
        // No output or partial file is left, and the source stays in place.
        EXPECT_EQ(Names(dir_), std::vector<std::string>{"plan.txt"});
    }
}

} // namespace
} // namespace ktf_test
