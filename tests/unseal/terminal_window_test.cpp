// The decryptor started without a terminal, as a file manager starts it: it opens a terminal window when
// there is a display (and no Qt), and otherwise says on standard error to run it from a terminal.
#include "terminal_fixture.h"
#include "terminal_texts.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ktf::unseal::test {
namespace {

namespace fs = std::filesystem;

const TerminalTexts& kEnglish = TextsFor(Language::English);

class NoTerminal : public ReceiverTest {};

TEST_P(NoTerminal, WithoutDisplaySaysToRunItFromATerminal)
{
    const fs::path sfx = Make("a.txt", PatternBytes(10, 1), "Pw", "kw", '3');
    std::string errors;
    EXPECT_EQ(RunWithoutTerminal(LaunchOf(sfx), errors), 2);
    EXPECT_NE(errors.find(kEnglish.noTerminal), std::string::npos) << errors;
    EXPECT_EQ(FolderNames(), std::vector<std::string>{sfx.filename().string()});
}

// A listening socket where an X server on display 73 would listen, inside the receiver's root.
class FakeXDisplay {
public:
    explicit FakeXDisplay(const fs::path& root)
    {
        const fs::path dir = root / "tmp/.X11-unix";
        fs::create_directories(dir);
        const std::string path = (dir / "X73").string();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            throw std::runtime_error("socket path too long: " + path);
        path.copy(address.sun_path, path.size());
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd_ < 0 || bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd_, 4) != 0)
            throw std::runtime_error("cannot listen on " + path);
    }
    ~FakeXDisplay() { close(fd_); }
    FakeXDisplay(const FakeXDisplay&) = delete;
    FakeXDisplay& operator=(const FakeXDisplay&) = delete;

private:
    int fd_ = -1;
};

// Only where Qt cannot be found: here the stub would show its dialogs.
class NoQt : public ReceiverTest {};

TEST_P(NoQt, WithADisplayOpensATerminalWindow)
{
    const fs::path root = Folder().parent_path();
    const FakeXDisplay display(root);
    const fs::path sfx = Make("a.txt", PatternBytes(10, 1), "Pw", "kw", '3');

    struct WindowCase {
        const char* installed; // the one terminal emulator on the machine, or nullptr
        const char* desktop;
        std::string expectedLog;
    };
    const std::string program = "/work/" + sfx.filename().string();
    const WindowCase cases[] = {
        {"x-terminal-emulator", "GNOME", "x-terminal-emulator\n-e\n" + program + "\nmarked=1\n"},
        {"xfce4-terminal", "XFCE", "xfce4-terminal\n-x\n" + program + "\nmarked=1\n"},
        {"gnome-terminal", "", "gnome-terminal\n--\n" + program + "\nmarked=1\n"},
        {nullptr, "KDE", ""},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.installed != nullptr ? c.installed : "none");
        fs::remove_all(root / "usr/bin");
        fs::remove(root / "emulator.log");
        fs::create_directories(root / "usr/bin");
        if (c.installed != nullptr)
            fs::copy_file(KTF_FAKE_EMULATOR_PATH, root / "usr/bin" / c.installed);

        Launch launch = LaunchOf(sfx);
        launch.environment.push_back("DISPLAY=:73");
        launch.environment.push_back(std::string("XDG_CURRENT_DESKTOP=") + c.desktop);
        std::string errors;
        const int code = RunWithoutTerminal(launch, errors);

        if (c.installed != nullptr) {
            EXPECT_EQ(code, 0) << errors;
            EXPECT_EQ(ReadBytes(root / "emulator.log"),
                      std::vector<uint8_t>(c.expectedLog.begin(), c.expectedLog.end()));
        } else {
            EXPECT_EQ(code, 2);
            EXPECT_NE(errors.find(kEnglish.noTerminalWindow), std::string::npos) << errors;
        }
        EXPECT_EQ(FolderNames(), std::vector<std::string>{sfx.filename().string()});
    }
}

INSTANTIATE_TEST_SUITE_P(On, NoTerminal, testing::Values(Place::ThisMachine, Place::BareRoot), PlaceName);
INSTANTIATE_TEST_SUITE_P(On, NoQt, testing::Values(Place::BareRoot), PlaceName);

} // namespace
} // namespace ktf::unseal::test
