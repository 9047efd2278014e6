// The Windows decryptor's resource script (ktfunseal.rc), written out of the tables every front end shares:
// identifiers (resource_ids.h), dialog geometry (dialog_layouts.h) and texts (texts.h). The script is checked
// in for the cross build; a test compares it with this text, and the target unseal_resource_script rewrites
// it after the tables change. Portable code: it is built and run on the build machine.
#pragma once

#include <string>

namespace ktf::unseal::win32 {

// The complete text of ktfunseal.rc, UTF-8.
std::string ResourceScript();

} // namespace ktf::unseal::win32
