#pragma once

#include <sys/types.h>

#include <cstddef>

namespace iplug {

// Children the module started without waiting for them (a desktop opener). They are kept in one
// list for the whole module, not per editor, so that a child still running when its editor
// closes is reaped later all the same instead of staying a zombie of the host. Main thread only.

// Starts the desktop's opener for a file or an address (one argument, no shell) and watches it.
// The child gets the standard streams and no other descriptor of the host's. False when no
// opener could be started.
bool OpenWithDesktop(const char* target);
// Adds a child to the list.
void WatchChild(pid_t pid);
// Reaps the children that have ended; never waits. Returns how many are still running.
size_t ReapFinishedChildren();

} // namespace iplug
