#include "iplug/ChildProcesses.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

extern char** environ;

namespace {

// Started straight, not through a shell, so that killing it leaves no grandchild behind.
pid_t Spawn(std::string program, std::string argument) {
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  return posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

// Still our child, whether running or a zombie nobody collected.
bool Unreaped(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

} // namespace

TEST(ChildProcesses, AFinishedChildIsReapedAndARunningOneIsLeftWithoutWaiting) {
  const pid_t running = Spawn("sleep", "30");
  const pid_t finishing = Spawn("true", "");
  ASSERT_GT(running, 0);
  ASSERT_GT(finishing, 0);
  iplug::WatchChild(running);
  iplug::WatchChild(finishing);

  const auto start = std::chrono::steady_clock::now();
  while (iplug::ReapFinishedChildren() > 1 &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)); // never waited for sleep
  EXPECT_FALSE(Unreaped(finishing));
  EXPECT_TRUE(Unreaped(running));

  kill(running, SIGKILL);
  while (iplug::ReapFinishedChildren() > 0 &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(Unreaped(running));
}
