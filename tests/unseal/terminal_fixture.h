// Test fixture: the built stub made into self-extracting files and run as a receiver runs them, either on
// this machine (where Qt is installed, but there is no display) or inside a chroot that holds nothing but
// the C library and the file.
#pragma once

#include "cipher_params.h"
#include "receiver_root.h"
#include "sfx_maker.h"
#include "terminal_session.h"

#include <gtest/gtest.h>

#include <string>

namespace ktf::unseal::test {

enum class Place { ThisMachine, BareRoot };

class ReceiverTest : public testing::TestWithParam<Place> {
protected:
    void SetUp() override;

    // The folder the receiver keeps the file in, as this test sees it.
    const std::filesystem::path& Folder() const { return folder_; }
    // The names in that folder, sorted.
    std::vector<std::string> FolderNames() const;

    // A self-extracting file made with the built stub from a source of that name and content in the
    // receiver's folder; the source itself is not left there.
    std::filesystem::path Make(const std::string& name, const std::vector<uint8_t>& content, const char* theory,
                               const char* keyword, char level);

    // How to start that file: as the process sees it, in its folder, with LANG set to language.
    Launch LaunchOf(const std::filesystem::path& sfx, const char* language = "C.UTF-8") const;

private:
    ScratchDir scratch_;
    std::filesystem::path root_; // empty on this machine
    std::filesystem::path folder_;
};

std::string PlaceName(const testing::TestParamInfo<Place>& param);

} // namespace ktf::unseal::test
