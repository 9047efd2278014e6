// The sealed receiver with its Qt dialogs, end to end on the virtual display this test runs on: right keys
// restore the sealed file, wrong ones bring a message and both dialogs again with nothing written, and a
// damaged file brings a message and leaves nothing. Run under xvfb-run.
#include "display_driver.h"
#include "sealed_maker.h"
#include "sfx_maker.h"
#include "texts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace ktf::unseal::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int64_t kSealedWrite = 1104537600123456789;
const char kOwnName[] = "Q7fK2mZp.KT4.exe";

fs::path MakeSealed(const fs::path& folder, const std::vector<uint8_t>& content, const std::string& innerName)
{
    const fs::path own = folder / kOwnName;
    WriteSelfExtracting(own, ReadBytes(KTF_SEALED_RECEIVER_PATH),
                        SealBytes(content, innerName, "Pw", "kw", kSealedWrite));
    return own;
}

// The id of a visible message box with the receiver's title (taller than its minimised main window), waiting
// up to 30 s; "" if none came.
std::string WaitForMessageBox()
{
    for (int i = 0; i < 300; ++i) {
        std::istringstream ids(FirstLine("xdotool search --onlyvisible --name " +
                                         Quoted(std::string("^") + kTitle + "$") + " 2>/dev/null | tr '\\n' ' '"));
        for (std::string id; ids >> id;) {
            const std::string height =
                FirstLine("xdotool getwindowgeometry --shell " + id + " | sed -n 's/^HEIGHT=//p'");
            if (!height.empty() && std::stoi(height) > 60)
                return id;
        }
        std::this_thread::sleep_for(100ms);
    }
    return {};
}

void TypeBoth(const std::string& theory, const std::string& keyword)
{
    const std::string theoryDialog = WaitForWindow(kTheoryCaption);
    ASSERT_FALSE(theoryDialog.empty()) << "no theory password dialog";
    TypeInto(theoryDialog, theory);
    Press(theoryDialog, "Return");
    const std::string keywordDialog = WaitForWindow(kKeywordCaption);
    ASSERT_FALSE(keywordDialog.empty()) << "no keyword dialog";
    TypeInto(keywordDialog, keyword);
    Press(keywordDialog, "Return");
}

TEST(SealedDialogs, WrongKeysAreAskedAgainThenTheFileIsRestored)
{
    ScratchDir dir;
    const auto original = PatternBytes(90000, 21);
    const fs::path own = MakeSealed(dir.Path(), original, "Report 2004.txt");
    Receiver receiver(own);

    TypeBoth("Pw", "wrong");
    const std::string message = WaitForMessageBox();
    ASSERT_FALSE(message.empty()) << "no message for wrong keys";
    EXPECT_EQ(dir.Names(), std::vector<std::string>{kOwnName});
    Press(message, "Return");

    TypeBoth("Pw", "kw");
    const std::string completion = WaitForWindow(kCompletionCaption);
    ASSERT_FALSE(completion.empty()) << "no completion dialog";
    EXPECT_EQ(ReadBytes(dir.Path() / "Report 2004.txt"), original);
    EXPECT_EQ(LastWriteNanos(dir.Path() / "Report 2004.txt"), kSealedWrite);
    EXPECT_EQ(dir.Names(), Sorted({kOwnName, "Report 2004.txt"}));
    Press(completion, "Return");
    EXPECT_EQ(receiver.Wait(), 0);
}

TEST(SealedDialogs, DamagedFileLeavesNothing)
{
    ScratchDir dir;
    const fs::path own = MakeSealed(dir.Path(), PatternBytes(140000, 22), "data.bin");
    std::vector<uint8_t> bytes = ReadBytes(own);
    bytes[bytes.size() - 24 - 50] ^= 0x01; // in the last chunk
    WriteBytes(own, bytes);
    Receiver receiver(own);

    TypeBoth("Pw", "kw");
    const std::string message = WaitForMessageBox();
    ASSERT_FALSE(message.empty()) << "no message for a damaged file";
    Press(message, "Return");
    EXPECT_EQ(receiver.Wait(), 0);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{kOwnName});
}

} // namespace
} // namespace ktf::unseal::test
