#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace app_test {

// A process the test starts and, whatever happens, stops by its id.
class ChildProcess {
public:
  // Starts argv[0] from PATH with the test's environment plus `env`; stdout and stderr go to
  // `logPath` (or nowhere when empty).
  ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::string& logPath);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return mPid; }
  bool Started() const { return mPid > 0; }
  bool Running();
  // Waits up to timeoutMs for the process to end; its exit status, or -1 on a signal or when
  // it did not end in time.
  int Wait(int timeoutMs);
  void Signal(int signal);
  // True once neither the process nor anything it started is left in its process group.
  bool GroupGone() const;
  // SIGTERM, and SIGKILL when it does not end within a few seconds.
  void Stop();

private:
  pid_t mPid = -1;
  bool mReaped = false;
  int mStatus = -1;
};

// Polls `done` every 20 ms for up to timeoutMs.
template <typename Done> bool WaitFor(Done&& done, int timeoutMs);

std::string ReadFile(const std::string& path);

} // namespace app_test

#include <chrono>
#include <thread>

template <typename Done> bool app_test::WaitFor(Done&& done, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
