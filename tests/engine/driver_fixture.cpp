/*
 * Shared fixture and helpers: Drive gives a job its path once, then empty-path continuation calls
 * while it returns KTF_JOB_RUNNING, recording result, GetRate and GetProcBytes64 after each call.
 * InChild runs a body in a forked child and returns its result through the exit status. SetUp
 * makes an open temporary folder current and calls ktfinit, SetKey and SetPass before any driver
 * call; TearDown deletes the folder and clears the extract and erase options.
 */
#include "driver_fixture.h"

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace ktf_test {

std::vector<Call> Drive(const std::function<int(const char*)>& job, const std::string& path)
{
    std::vector<Call> calls;
    int result = job(path.c_str());
    calls.push_back({result, GetRate(), GetProcBytes64()});
    // A runaway job would otherwise loop for ever; no test job needs anywhere near this many calls.
    while (result == KTF_JOB_RUNNING && calls.size() < 10000000) {
        result = job("");
        calls.push_back({result, GetRate(), GetProcBytes64()});
    }
    return calls;
}

std::vector<Call> DriveEncrypt(const std::string& path)
{
    return Drive([](const char* p) { return GoCipher(p); }, path);
}

std::vector<Call> DriveDecode(const std::string& path)
{
    // Second argument 8 on the start call, 0 on continuations with an empty path.
    return Drive([](const char* p) { return RtnCipher(p, p[0] != '\0' ? 8 : 0); }, path);
}

int InChild(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body() + 16); // job results are -4..1
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return 99;
    // Example: -4 exits as 12 and comes back as -4; 99 marks a failed fork or a child that did not
    // exit normally.
    return WEXITSTATUS(status) - 16;
}

void DropPrivileges()
{
    if (geteuid() != 0)
        return;
    constexpr uid_t kNobody = 65534;
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
        _exit(98);
}

void DriverTest::SetUp()
{
    previous_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "ktf-drivers-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Open to all, so that a child running as another user can reach it.
    fs::permissions(dir_, fs::perms::all);
    fs::current_path(dir_);
    ktfinit();
    ASSERT_EQ(SetKey("Theory#Pass-16ch"), 1);
    ASSERT_EQ(SetPass("keyword of twenty-two!"), 1);
}

void DriverTest::TearDown()
{
    fs::current_path(previous_);
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::all, ignored);
    fs::remove_all(dir_, ignored);
    SetExtract(0);
    SetErace(0);
}

void DriverTest::Options(char level, bool selfExtracting, bool erase)
{
    ASSERT_EQ(SetExType(level), 1);
    SetExtract(selfExtracting ? 1 : 0);
    SetErace(erase ? 1 : 0);
}

void DriverTest::PutStub(size_t size)
{
    WriteBytes(dir_ / "ktfunseal.exe", PatternBytes(size, 77));
}

} // namespace ktf_test
