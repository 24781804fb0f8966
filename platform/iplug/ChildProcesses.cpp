#include "iplug/ChildProcesses.h"

#include <cerrno>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

namespace iplug {

#if defined(_WIN32)
// Nothing on Windows starts a child of its own (no editor there yet), so there is nothing to reap.
void WatchChild(pid_t) {}
size_t ReapFinishedChildren() {
  return 0;
}
#else

namespace {

std::vector<pid_t>& Children() {
  static std::vector<pid_t> children; // main thread
  return children;
}

} // namespace

void WatchChild(pid_t pid) {
  if (pid > 0)
    Children().push_back(pid);
}

size_t ReapFinishedChildren() {
  std::vector<pid_t>& children = Children();
  // 0: still running. A child someone else reaped already (ECHILD) is gone as well.
  std::erase_if(children, [](pid_t pid) {
    pid_t result;
    do
      result = waitpid(pid, nullptr, WNOHANG);
    while (result < 0 && errno == EINTR);
    return result != 0;
  });
  return children.size();
}

#endif

} // namespace iplug
