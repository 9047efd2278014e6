// A long call run on a thread of its own while the window goes on answering: the key derivation of a sealed
// job, or the whole pass over a self-extracting file.
#pragma once

#include <functional>

namespace keytwine {

// Runs work on a new thread and lets the window's events run until it has returned; tick runs on the
// calling thread about once a frame meanwhile (for progress). Returns what work returned. Nothing else may
// call the engine until then: the caller keeps every control that could start a job disabled.
int RunOffThread(const std::function<int()>& work, const std::function<void()>& tick = {});

} // namespace keytwine
