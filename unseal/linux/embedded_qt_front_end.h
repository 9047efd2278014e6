// The Qt front end, a shared object built beside the stub and carried inside it as bytes: loaded from
// memory when there is a display, so that the stub itself needs no Qt to start.
#pragma once

namespace ktf::unseal {

// The name of the front end's entry point: int (int argc, char** argv), returning the exit code.
inline constexpr char kQtFrontEndEntry[] = "ktf_unseal_qt_main";

// Loads the front end and runs it; false (and nothing shown) when it cannot be loaded, which is the case
// whenever Qt 6 is not installed. exitCode receives its exit code otherwise.
bool RunEmbeddedQtFrontEnd(int argc, char** argv, int& exitCode);

} // namespace ktf::unseal
