// The Qt front end, a shared object built beside the stub and carried inside it as bytes: loaded from
// memory when there is a display, so that the stub itself needs no Qt to start.
#pragma once

namespace ktf::unseal {

// The name of the front end's entry point, returning the exit code. It calls started(context) once Qt
// has opened the display, before it shows anything.
inline constexpr char kQtFrontEndEntry[] = "ktf_unseal_qt_main";
using QtFrontEndEntry = int (*)(int argc, char** argv, void (*started)(void*), void* context);

// Runs the front end in a child process, which loads it; returns false (and nothing shown) when Qt does
// not start there: Qt 6 is not installed, or it cannot open the display (no platform plugin for it, the
// display refuses the connection), where Qt ends its process. The caller then asks on the terminal.
// Otherwise exitCode receives the front end's exit code, in the child as in this process, and the caller
// returns it.
bool RunEmbeddedQtFrontEnd(int argc, char** argv, int& exitCode);

} // namespace ktf::unseal
