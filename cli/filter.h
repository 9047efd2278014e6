// The filter form: standard input encrypted or decrypted to standard output. At levels 1 to 3 encrypted
// content has no header, so both directions are the same byte transform the engine runs on files, at the
// level given; level 4 streams carry their own header (sealed_filter.h).
#pragma once

#include "console.h"
#include "job_drivers.h"
#include "key_sources.h"

namespace ktf::cli {

// Returns the exit status: 0 when all input was transformed and written, 1 on a read or write failure,
// 130 when interrupted. What was written before a failure stays written: a stream cannot be taken back.
int RunFilter(Direction direction, char level, const Keys& keys, Console& console);

} // namespace ktf::cli
