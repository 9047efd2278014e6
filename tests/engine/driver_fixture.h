// Shared by the driver tests: a temporary working folder as current directory, and the application's way of
// driving a job (start call, then empty calls until the result is not 0), recorded call by call.
#pragma once

#include "ktfengine.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace ktf_test {

// What the application reads after each call: the result, GetRate and GetProcBytes64.
struct Call {
    int result;
    int rate;
    long long bytes;

    friend bool operator==(const Call&, const Call&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Call& c)
    {
        return os << "{" << c.result << ", " << c.rate << "%, " << c.bytes << "}";
    }
};

// Runs start(path), then next() while the result is 0, recording every call.
std::vector<Call> Drive(const std::function<int(const char*)>& job, const std::string& path);
std::vector<Call> DriveEncrypt(const std::string& path);
std::vector<Call> DriveDecode(const std::string& path);

// Runs body in a forked child and returns what it returned (a job result); the child may change its
// limits and user without touching the test process. Returns 99 if the child did not exit normally.
int InChild(const std::function<int()>& body);
// In a child process running as root: becomes an unprivileged user so that file permissions apply.
void DropPrivileges();

// Each test runs in a fresh temporary folder as current directory, with a reset engine holding both keys.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets level, self-extracting and erase options for the next job.
    static void Options(char level, bool selfExtracting = false, bool erase = false);
    // A fake decryptor stub of the given size in the current folder.
    void PutStub(size_t size);

    fs::path dir_;

private:
    fs::path previous_;
};

} // namespace ktf_test
