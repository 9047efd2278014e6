// ktf on a terminal: the keys asked without echo (each twice for encryption), asked again after a
// mistake, an interrupted prompt that gives the terminal back as it was, and the progress line.
#include "command_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace ktf_test {
namespace {

// ktf with a pseudo-terminal as its controlling terminal and its standard streams.
class TerminalSession {
public:
    // The argv pointers point into words, which stays alive until execve, because the child
    // reaches execve inside this constructor.
    TerminalSession(const fs::path& folder, const std::vector<std::string>& args)
    {
        std::vector<std::string> words{KtfProgram().string()};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        // The child gets the pseudo-terminal as its controlling terminal and as its three standard
        // streams; the parent keeps the master side in master_.
        pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0)
                _exit(126);
            // The child's environment holds only these two variables.
            char* envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"), const_cast<char*>("LC_ALL=C"), nullptr};
            execve(argv[0], argv.data(), envp);
            // 126 means the folder could not be entered and 127 means the program could not be
            // started, so either shows up as the session's status.
            _exit(127);
        }
    }
    ~TerminalSession()
    {
        // status_ is still -1 only when Wait was never called, so just an unfinished child is
        // killed and then reaped.
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }
    // A copy would close the same master and kill the same child twice.
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Reads until text has been shown (true) or ten seconds have passed.
    bool WaitFor(const std::string& text)
    {
        // At most 1000 reads of up to 10 ms each, which gives the ten seconds.
        for (int i = 0; i < 1000; ++i) {
            if (shown_.find(text, searched_) != std::string::npos) {
                // Moving past the match means a prompt shown twice must be waited for twice; the
                // second "Theory password: " after a rejected key needs a new prompt.
                searched_ = shown_.find(text, searched_) + text.size();
                return true;
            }
            ReadSome(10);
        }
        return false;
    }
    void Type(const std::string& text) { ASSERT_EQ(write(master_, text.data(), text.size()), ssize_t(text.size())); }
    // The signal goes straight to the child, not through the terminal as a typed ^C.
    void Interrupt() { kill(pid_, SIGINT); }
    int Wait()
    {
        // A poll timeout returns 0 and the loop goes on; only -1, once the terminal has closed,
        // ends it.
        while (ReadSome(10) >= 0) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        // A signal death maps to 128 plus the signal number, so SIGINT (2) gives 130.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }
    const std::string& Shown() const { return shown_; }
    bool EchoOn() const
    {
        termios t{};
        // Settings the child changes on its side of the pseudo-terminal are read here through the
        // master.
        return tcgetattr(master_, &t) == 0 && (t.c_lflag & ECHO) != 0;
    }

private:
    // The bytes read, or -1 once the terminal has closed.
    ssize_t ReadSome(int timeoutMs)
    {
        pollfd fd{master_, POLLIN, 0};
        // Returns 0, not -1, on a timeout or a poll failure, so callers simply try again.
        if (poll(&fd, 1, timeoutMs) <= 0)
            return 0;
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0)
            shown_.append(buffer, static_cast<size_t>(n));
        // On Linux a read from the master fails once the child's side is closed, and that failure
        // is reported as -1.
        return n > 0 ? n : -1;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    // -1 until Wait has stored the exit status.
    int status_ = -1;
    std::string shown_;
    // Offset in shown_ where the next WaitFor starts looking.
    size_t searched_ = 0;
};

class Terminal : public CommandTest {};

TEST_F(Terminal, EncryptAsksEachKeyTwiceWithoutEchoAndAgainAfterAMistake)
{
    WriteAll(dir_ / "a.txt", PatternText(2000, 9));
    TerminalSession session(dir_, {"encrypt", "-l", "3", "a.txt"});
    ASSERT_TRUE(session.WaitFor("Theory password: "));
    session.Type("Sesame!\n");
    // Refused at position 7: the seventh character of "Sesame!" is the '!'.
    ASSERT_TRUE(session.WaitFor("has a character at position 7 that"));
    ASSERT_TRUE(session.WaitFor("Theory password: "));
    session.Type(std::string(kTheory) + "\n");
    ASSERT_TRUE(session.WaitFor("Type the theory password again: "));
    session.Type(std::string(kTheory) + "\n");
    ASSERT_TRUE(session.WaitFor("Encryption keyword: "));
    session.Type(std::string(kKeyword) + "\n");
    ASSERT_TRUE(session.WaitFor("Type the encryption keyword again: "));
    session.Type("something else\n");
    ASSERT_TRUE(session.WaitFor("the two encryption keywords typed differ"));
    ASSERT_TRUE(session.WaitFor("Encryption keyword: "));
    session.Type(std::string(kKeyword) + "\n");
    ASSERT_TRUE(session.WaitFor("Type the encryption keyword again: "));
    session.Type(std::string(kKeyword) + "\n");
    ASSERT_EQ(session.Wait(), 0) << session.Shown();
    // The typed keys never appear in the terminal output, so echo was off while they were typed.
    EXPECT_EQ(session.Shown().find(kTheory), std::string::npos) << "echoed: " << session.Shown();
    EXPECT_EQ(session.Shown().find(kKeyword), std::string::npos) << "echoed: " << session.Shown();
    // Said once, on the terminal, of the older levels.
    const std::string note = "levels 1 to 3 only hide content from a casual look";
    const size_t noted = session.Shown().find(note);
    EXPECT_NE(noted, std::string::npos) << session.Shown();
    // Searching again from one past the first match shows that the note appears only once.
    EXPECT_EQ(session.Shown().find(note, noted + 1), std::string::npos) << session.Shown();

    // The typed keys are the keys: the environment's decrypt the file.
    fs::rename(dir_ / "a.txt", dir_ / "original");
    std::string output;
    for (const std::string& name : Names(dir_))
        output = name.find(".KT3") != std::string::npos ? name : output;
    ASSERT_EQ(Ktf({"decrypt", output}).status, 0);
    EXPECT_EQ(ReadAll(dir_ / "a.txt"), ReadAll(dir_ / "original"));
}

TEST_F(Terminal, ThreeFailedAttemptsTellEachProblemOnce)
{
    WriteAll(dir_ / "x.KT3", "x");
    TerminalSession session(dir_, {"decrypt", "x.KT3"});
    for (const char* typed : {"one!\n", "two!\n", "three!\n"}) {
        ASSERT_TRUE(session.WaitFor("Theory password: "));
        session.Type(typed);
    }
    EXPECT_EQ(session.Wait(), 2) << session.Shown();
    const std::string& shown = session.Shown();
    size_t told = 0;
    const std::string problem = "key forms cannot type";
    // Each search starts one past the previous match, so each occurrence is counted once.
    for (size_t at = shown.find(problem); at != std::string::npos; at = shown.find(problem, at + 1))
        ++told;
    // Each of the three keys, all ending in '!', is told about once before ktf gives up with
    // status 2.
    EXPECT_EQ(told, 3u) << shown;
}

TEST_F(Terminal, AnOutputThatExistsIsToldBeforeAnyKeyIsAsked)
{
    WriteAll(dir_ / "a.txt", "a");
    const std::string encrypted = Encrypt(dir_, "a.txt");
    TerminalSession session(dir_, {"decrypt", encrypted});
    EXPECT_EQ(session.Wait(), 1) << session.Shown();
    EXPECT_NE(session.Shown().find("a.txt: already exists (-f replaces it)"), std::string::npos) << session.Shown();
    // The refusal comes before any prompt, so no key is asked for a job that cannot finish.
    EXPECT_EQ(session.Shown().find("Theory password"), std::string::npos) << session.Shown();
}

TEST_F(Terminal, AnInterruptedPromptGivesTheTerminalBackAndTouchesNothing)
{
    WriteAll(dir_ / "a.txt", "a");
    const Snapshot before = TakeSnapshot(dir_);
    TerminalSession session(dir_, {"decrypt", "x.KT3", "a.txt"});
    ASSERT_TRUE(session.WaitFor("Theory password: "));
    // Echo is off while the prompt waits, so the check after the interrupt shows that ktf turned
    // it back on.
    EXPECT_FALSE(session.EchoOn());
    session.Interrupt();
    // 130 is 128 plus SIGINT.
    EXPECT_EQ(session.Wait(), 130) << session.Shown();
    EXPECT_TRUE(session.EchoOn());
    EXPECT_EQ(TakeSnapshot(dir_), before);
}

TEST_F(Terminal, ProgressShowsOnATerminalOnlyAndNotWhenQuiet)
{
    WriteAll(dir_ / "a.txt", PatternText(400000, 10));
    for (const bool quiet : {false, true}) {
        for (const bool terminal : {true, false}) {
            SCOPED_TRACE(std::string(quiet ? "quiet" : "not quiet") + (terminal ? ", terminal" : ", pipe"));
            KtfRun run;
            run.args = {"encrypt", "-f", "--keys-env", "a.txt"};
            if (quiet)
                run.args.push_back("-q");
            run.folder = dir_;
            run.env = KeyEnv();
            // Only standard error is a terminal here, and the progress line is looked for there.
            run.terminalError = terminal;
            const KtfResult result = RunKtf(run);
            ASSERT_EQ(result.status, 0) << result.err;
            const bool shown =
                result.err.find("%  ") != std::string::npos && result.err.find("  a.txt") != std::string::npos;
            EXPECT_EQ(shown, terminal && !quiet) << result.err;
        }
    }
}

} // namespace
} // namespace ktf_test
