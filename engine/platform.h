// What the engine needs from the operating system besides files: showing a message.
#pragma once

namespace ktf {

// Shows text under caption with an OK button; returns the button pressed (1 = OK).
int ShowMessage(const char* text, const char* caption);

} // namespace ktf
