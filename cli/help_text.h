// What ktf --help shows.
#pragma once

namespace ktf::cli {

extern const char kHelpText[];

} // namespace ktf::cli
