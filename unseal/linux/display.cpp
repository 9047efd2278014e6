#include "display.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ktf::unseal {
namespace {

// Connects to a Unix socket by path, or in the abstract namespace when abstract; true if it accepts.
bool Accepts(const char* path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    const size_t length = std::strlen(path);
    if (length + offset >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path + offset, path, length);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + length);
    const bool accepted = connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0;
    close(fd);
    return accepted;
}

// An X display: ":N[.S]" or "unix:N[.S]" is local, with its socket /tmp/.X11-unix/XN (also bound in the
// abstract namespace); anything else goes over the network or through a launcher's socket path.
bool XDisplayReachable(const char* display)
{
    const char* number = nullptr;
    if (display[0] == ':')
        number = display + 1;
    else if (std::strncmp(display, "unix:", 5) == 0)
        number = display + 5;
    else
        return true;
    char digits[16] = {};
    size_t n = 0;
    while (number[n] >= '0' && number[n] <= '9' && n + 1 < sizeof digits) {
        digits[n] = number[n];
        ++n;
    }
    if (n == 0)
        return false;
    char socketPath[64];
    std::snprintf(socketPath, sizeof socketPath, "/tmp/.X11-unix/X%s", digits);
    return Accepts(socketPath, true) || Accepts(socketPath, false);
}

// A Wayland display: an absolute socket path, or a name in XDG_RUNTIME_DIR.
bool WaylandDisplayReachable(const char* display)
{
    if (display[0] == '/')
        return Accepts(display, false);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] == '\0')
        return false;
    char socketPath[sizeof(sockaddr_un::sun_path)];
    const int length = std::snprintf(socketPath, sizeof socketPath, "%s/%s", runtime, display);
    return length > 0 && static_cast<size_t>(length) < sizeof socketPath && Accepts(socketPath, false);
}

} // namespace

bool HasDisplay()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && x[0] != '\0' && XDisplayReachable(x)) ||
           (wayland != nullptr && wayland[0] != '\0' && WaylandDisplayReachable(wayland));
}

} // namespace ktf::unseal
