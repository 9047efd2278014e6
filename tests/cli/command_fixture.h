// A temporary folder per test and the ways the command tests look at it.
#pragma once

#include "ktf_runner.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ktf_test {

inline constexpr char kTheory[] = "Ab3x/Q.w";
inline constexpr char kKeyword[] = "key word-7";

// Every entry under a folder: files by their bytes, links by their target, folders by "/".
using Snapshot = std::map<std::string, std::string>;
Snapshot TakeSnapshot(const fs::path& folder);

// The names directly in a folder.
std::vector<std::string> Names(const fs::path& folder);

// Each test in a scratch folder of its own, dir_.
class CommandTest : public ::testing::Test {
protected:
    // A run of ktf in folder (dir_ when empty) with the keys in the environment and --keys-env after the
    // command word.
    KtfRun Keyed(std::vector<std::string> args, const fs::path& folder = {}) const;
    // Runs ktf in dir_ with the keys in the environment (--keys-env is added unless noKeys).
    KtfResult Ktf(std::vector<std::string> args, bool noKeys = false);
    std::map<std::string, std::string> KeyEnv() const;

    // Encrypts name in folder (at level, optionally self-extracting for Linux) and returns the output's name.
    std::string Encrypt(const fs::path& folder, const std::string& name, const std::string& level = "3",
                        bool selfExtracting = false);

    ScratchDir scratch_;
    const fs::path dir_ = scratch_.Path();
};

} // namespace ktf_test
