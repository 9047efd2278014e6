/*
 * Helpers for the command tests: snapshots and sorted name lists of a folder, and runs of ktf in
 * the test's scratch folder with both keys in the environment. Keyed builds a run; Ktf and Encrypt
 * carry it out, and Encrypt also expects success and returns the output's bare name.
 */
#include "command_fixture.h"

#include <algorithm>

namespace ktf_test {

namespace {

std::string Describe(const fs::directory_entry& entry)
{
    // Links come first because is_directory and is_regular_file follow a link, so a link would
    // otherwise be described by its target.
    if (entry.is_symlink())
        return "-> " + fs::read_symlink(entry.path()).string();
    if (entry.is_directory())
        return std::string(1, '/');
    if (entry.is_regular_file())
        return ReadAll(entry.path());
    return std::string(1, '?');
}

} // namespace

Snapshot TakeSnapshot(const fs::path& folder)
{
    Snapshot snapshot;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        // Keys are relative to folder, so two folders with the same layout compare equal; linked
        // folders are not entered.
        snapshot.emplace(fs::relative(it->path(), folder).string(), Describe(*it));
    }
    return snapshot;
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> CommandTest::KeyEnv() const
{
    // Level 4 files with the key derivation's least cost: each derivation takes microseconds.
    return {{"KEYTWINE_PASSWORD", kTheory}, {"KEYTWINE_KEYWORD", kKeyword}, {"KTF_SEAL_COST", "1,8"}};
}

KtfRun CommandTest::Keyed(std::vector<std::string> args, const fs::path& folder) const
{
    KtfRun run;
    // {"encrypt","a.txt"} becomes {"encrypt","--keys-env","a.txt"}; an empty list stays empty.
    if (!args.empty())
        args.insert(args.begin() + 1, "--keys-env");
    run.args = std::move(args);
    run.folder = folder.empty() ? dir_ : folder;
    run.env = KeyEnv();
    return run;
}

KtfResult CommandTest::Ktf(std::vector<std::string> args, bool noKeys)
{
    KtfRun run = Keyed(args);
    if (noKeys)
        run.args = std::move(args);
    return RunKtf(run);
}

std::string CommandTest::Encrypt(const fs::path& folder, const std::string& name, const std::string& level,
                                 bool selfExtracting)
{
    KtfRun run = Keyed({"encrypt", "-q", "-l", level, name}, folder);
    if (selfExtracting)
        run.args.push_back("--sfx=linux");
    const KtfResult result = RunKtf(run);
    EXPECT_EQ(result.status, 0) << result.err;
    std::string out = result.out;
    // ktf prints the path and a line end: "sub/a.KT3\n" gives "a.KT3".
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return fs::path(out).filename().string();
}

} // namespace ktf_test
