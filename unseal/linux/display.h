// Whether the stub has a graphical display to show dialogs on.
#pragma once

namespace ktf::unseal {

// True when DISPLAY or WAYLAND_DISPLAY names a display that can be reached. A local display whose socket
// accepts no connection (a DISPLAY left over in a remote session) counts as none, so that the decryptor
// asks on the terminal instead of failing to open its dialogs. A display on another host is taken as
// reachable.
bool HasDisplay();

} // namespace ktf::unseal
