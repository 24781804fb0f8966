#include "iplug/ChildProcesses.h"

namespace iplug {

// No opener on Windows yet: nothing is started, so there is nothing to reap.
bool OpenWithDesktop(const char*) {
  return false;
}
void WatchChild(pid_t) {}
size_t ReapFinishedChildren() {
  return 0;
}

} // namespace iplug
