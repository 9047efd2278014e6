// ktf against the application's engine calls and the self-extracting decryptor's pass: at every level,
// plain and self-extracting, each makes the very bytes the other makes and decodes what the other made.
#include "ktf_runner.h"
#include "test_files.h"

#include "keys.h"
#include "ktfengine.h"
#include "unseal_pass.h"

#include <gtest/gtest.h>

namespace ktf_test {
namespace {

// Keys with every kind of character the key forms can type.
const std::string kTheory = "Zk/Q.w 9_+-%&#><";
const std::string kKeyword = "?\\$@=*.aZ09 keyword-22";

// The application runs in its program folder, where the engine finds the stub by its plain name.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

// The Encrypt command's engine calls: keys, erase, self-extracting option and level, then GoCipher until
// it ends. Returns the engine's result.
int ApplicationEncrypts(const fs::path& source, char level, bool selfExtracting)
{
    const InFolder programFolder(KtfProgram().parent_path());
    SetKey(kTheory.c_str());
    SetPass(kKeyword.c_str());
    SetErace(0);
    SetExtract(selfExtracting ? 1 : 0);
    SetExType(level);
    int result = GoCipher(source.c_str());
    while (result == KTF_JOB_RUNNING)
        result = GoCipher("");
    return result;
}

// The Decode command's engine calls.
int ApplicationDecodes(const fs::path& encrypted)
{
    SetKey(kTheory.c_str());
    SetPass(kKeyword.c_str());
    SetErace(0);
    int result = RtnCipher(encrypted.c_str(), 8);
    while (result == KTF_JOB_RUNNING)
        result = RtnCipher("", 0);
    return result;
}

KtfResult Ktf(const fs::path& folder, std::vector<std::string> args)
{
    KtfRun run;
    args.insert(args.begin() + 1, "--keys-env");
    run.args = std::move(args);
    run.folder = folder;
    run.env = {{"KEYTWINE_PASSWORD", kTheory}, {"KEYTWINE_KEYWORD", kKeyword}};
    return RunKtf(run);
}

class CrossCheck : public ::testing::Test {
protected:
    void SetUp() override { ktfinit(); }

    ScratchDir scratch_;
    const fs::path dir_ = scratch_.Path();
};

TEST_F(CrossCheck, KtfAndTheApplicationMakeTheSameFilesAndDecodeEachOthersAtEveryLevel)
{
    const std::string source = PatternText(123457, 11);
    const std::pair<char, std::string> levels[] = {{'F', "1"}, {'2', "2"}, {'3', "3"}};
    for (const auto& [code, level] : levels) {
        for (const bool selfExtracting : {false, true}) {
            SCOPED_TRACE(level + (selfExtracting ? " self-extracting" : " plain"));
            const fs::path app = dir_ / ("app" + level + (selfExtracting ? "x" : "p"));
            const fs::path cli = dir_ / ("cli" + level + (selfExtracting ? "x" : "p"));
            fs::create_directories(app);
            fs::create_directories(cli);
            WriteAll(app / "Report2004.txt", source);
            WriteAll(cli / "Report2004.txt", source);

            ASSERT_EQ(ApplicationEncrypts(app / "Report2004.txt", code, selfExtracting), KTF_JOB_DONE);
            const std::string name = GetConvName();
            std::vector<std::string> args{"encrypt", "-q", "-l", level, "Report2004.txt"};
            if (selfExtracting)
                args.insert(args.begin() + 1, "--sfx=linux");
            const KtfResult made = Ktf(cli, args);
            ASSERT_EQ(made.status, 0) << made.err;
            ASSERT_EQ(made.out, name + "\n");
            EXPECT_TRUE(ReadAll(app / name) == ReadAll(cli / name)) << "the two files differ";

            // Each decodes the other's file.
            fs::remove(app / "Report2004.txt");
            fs::remove(cli / "Report2004.txt");
            const KtfResult decoded = Ktf(app, {"decrypt", name});
            ASSERT_EQ(decoded.status, 0) << decoded.err;
            EXPECT_TRUE(ReadAll(app / "Report2004.txt") == source);
            if (selfExtracting) {
                // The decryptor's own pass, run as the file itself would run it.
                ktf::KeyText theory, keyword;
                theory.Assign(kTheory.c_str());
                keyword.Assign(kKeyword.c_str());
                const auto report = ktf::unseal::RunUnsealPass((cli / name).c_str(), theory, keyword);
                EXPECT_EQ(report.outcome, ktf::unseal::PassOutcome::Restored);
            } else {
                EXPECT_EQ(ApplicationDecodes(cli / name), KTF_JOB_DONE);
            }
            EXPECT_TRUE(ReadAll(cli / "Report2004.txt") == source);
        }
    }
}

} // namespace
} // namespace ktf_test
