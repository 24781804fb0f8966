#include "iplug/ChildProcesses.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace iplug {

namespace {

std::vector<pid_t>& Children() {
  static std::vector<pid_t> children; // main thread
  return children;
}

} // namespace

bool OpenWithDesktop(const char* target) {
  if (!target || !*target)
    return false;
  char program[] = "xdg-open";
  std::string argument(target);
  char* argv[] = {program, argument.data(), nullptr};
  // Whatever the host left open without close-on-exec (a device, a socket) stays with the host
  // and does not pass on to the opener and the browser it starts.
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0)
    return false;
  pid_t pid = 0;
  const bool started = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0 &&
                       posix_spawnp(&pid, program, &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (started)
    WatchChild(pid);
  return started;
}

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

} // namespace iplug
