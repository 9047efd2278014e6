// ktf from its command line to its exit status.
#pragma once

namespace ktf::cli {

// Exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInterrupted = 130;

int RunCommandLine(int argc, char** argv);

} // namespace ktf::cli
