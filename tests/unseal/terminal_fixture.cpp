/*
 * Sets up where the receiver runs and how it is started. SetUp picks a work folder, either under
 * the scratch directory or inside a root filled for a chroot, and skips the test when a chroot is
 * not possible. Make and LaunchOf then place files in that folder and describe the launch, so both
 * need SetUp to have run.
 */
#include "terminal_fixture.h"

#include <unistd.h>

namespace ktf::unseal::test {

namespace fs = std::filesystem;

void ReceiverTest::SetUp()
{
    if (GetParam() == Place::ThisMachine) {
        folder_ = scratch_.Path() / "work";
        fs::create_directory(folder_);
        return;
    }
    root_ = scratch_.Path() / "root";
    folder_ = root_ / "work";
    fs::create_directories(folder_);
    // A chroot needs both an effective user of root and a root where CanChroot succeeds.
    if (geteuid() != 0 || !CanChroot(root_))
        GTEST_SKIP() << "a chroot needs root";
    FillReceiverRoot(root_, KTF_STUB_PATH);
}

fs::path ReceiverTest::Make(const std::string& name, const std::vector<uint8_t>& content, const char* theory,
                            const char* keyword, char level)
{
    ScratchDir sender;
    const fs::path source = sender.Path() / name;
    WriteBytes(source, content);
    // Times are set on the source so MakeSelfExtracting copies them, and set again on the copy in
    // the folder.
    SetFileTimesNanos(source, 1104624000000000000, 1104537600123456789);
    const fs::path made = MakeSelfExtracting(source, Key(theory), Key(keyword), level, KTF_STUB_PATH);
    const fs::path sfx = folder_ / made.filename();
    fs::copy_file(made, sfx);
    // Replaces the mode with owner read, write and execute.
    fs::permissions(sfx, fs::perms::owner_all);
    SetFileTimesNanos(sfx, 1104624000000000000, 1104537600123456789);
    return sfx;
}

Launch ReceiverTest::LaunchOf(const fs::path& sfx, const char* language) const
{
    Launch launch;
    launch.chrootDir = root_;
    // Inside the chroot, root_ / "work" is seen as /work.
    launch.workingDir = root_.empty() ? folder_ : fs::path("/work");
    launch.program = launch.workingDir / sfx.filename();
    // Overwrites the last entry of the environment Launch starts with by the chosen LANG.
    launch.environment.back() = std::string("LANG=") + language;
    return launch;
}

std::vector<std::string> ReceiverTest::FolderNames() const
{
    const std::set<std::string> names = ktf_test::Entries(folder_);
    return {names.begin(), names.end()};
}

std::string PlaceName(const testing::TestParamInfo<Place>& param)
{
    return param.param == Place::ThisMachine ? "ThisMachine" : "BareRoot";
}

} // namespace ktf::unseal::test
