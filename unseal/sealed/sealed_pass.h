// The pass of a sealed receiver: the program carries a sealed file after its own bytes, located by the
// trailer at its end, and restores the content into its own folder under the name sealed inside. It takes
// the decryptor's place behind the same front ends (RunUnsealPass, unseal_pass.h), with the outcomes a
// sealed file adds: wrong keys (asked again), a damaged file, a file of the restored name that is kept.
//
// Nothing is created before the first chunk has opened under the keys, the restored file gets its name only
// once the final chunk has, and a file of that name is never replaced.
#pragma once

#include "files/file_ops.h"
#include "unseal_pass.h"

namespace ktf::unseal {

PassReport RunSealedPass(FileOps& files, const char* ownPath, const KeyText& theory, const KeyText& keyword,
                         PercentCallback onPercent, void* context);

} // namespace ktf::unseal
