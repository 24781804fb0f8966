/*
 * Checks that watched child processes are collected without blocking, and that the desktop opener
 * starts with no descriptor of the host's. Real processes are used, so the tests poll
 * ReapFinishedChildren, whose result they take as the number of children still outstanding, and
 * give up after ten seconds. Tests that start children drain them before ending, because the last
 * test expects a count of zero and the children belong to the whole test program.
 */
#include "iplug/ChildProcesses.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

namespace {

// Started straight, not through a shell, so that killing it leaves no grandchild behind.
pid_t Spawn(std::string program, std::string argument) {
  // argv wants writable character pointers, which is why both strings are taken by value. The null
  // entry ends the list.
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  return posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

// Still our child, whether running or a zombie nobody collected.
bool Unreaped(pid_t pid) {
  siginfo_t info{};
  // WNOWAIT leaves a finished child waitable, so asking does not reap it. WNOHANG makes the call
  // succeed at once for a child still running; once the child has been collected, waitid fails.
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

} // namespace

TEST(ChildProcesses, AFinishedChildIsReapedAndARunningOneIsLeftWithoutWaiting) {
  // Thirty seconds outlasts the ten-second limit below, so a reaper that blocked on this child
  // would fail the time check.
  const pid_t running = Spawn("sleep", "30");
  const pid_t finishing = Spawn("true", "");
  ASSERT_GT(running, 0);
  ASSERT_GT(finishing, 0);
  iplug::WatchChild(running);
  iplug::WatchChild(finishing);

  const auto start = std::chrono::steady_clock::now();
  // Two children are watched, so the count falls to 1 when the short one has been collected.
  while (iplug::ReapFinishedChildren() > 1 &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)); // never waited for sleep
  EXPECT_FALSE(Unreaped(finishing));
  EXPECT_TRUE(Unreaped(running));

  // The signal takes effect at some later moment, so the reaper is polled again. The time limit
  // still counts from the first start.
  kill(running, SIGKILL);
  while (iplug::ReapFinishedChildren() > 0 &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(Unreaped(running));
}

// The opener gets the standard streams and nothing else of the host's, close-on-exec or not.
TEST(ChildProcesses, TheOpenerInheritsNoDescriptorAboveTheStandardStreams) {
  testing_support::TempFolder folder;
  const std::string opened = folder.Path() + "/descriptors";
  const std::string script = folder.Path() + "/xdg-open";
  // Lists the descriptors the shell was started with, before it opens any of its own.
  std::ofstream(script) << "#!/bin/sh\nls /proc/$$/fd > \"$1.part\"; mv \"$1.part\" \"$1\"\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (folder.Path() + ":" + oldPath).c_str(), 1);

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0); // no close-on-exec, as a careless host leaves its devices
  constexpr int kHostFd = 37;
  // A fixed, high number is easy to tell from the low ones a shell opens itself, and dup2 leaves
  // the copy without close-on-exec.
  ASSERT_EQ(dup2(pipeFds[1], kHostFd), kHostFd);
  const bool started = iplug::OpenWithDesktop(opened.c_str());
  // PATH is restored before any assertion on the result, so a failure cannot leak the changed
  // value into later tests.
  setenv("PATH", oldPath.c_str(), 1);
  close(kHostFd);
  close(pipeFds[0]);
  close(pipeFds[1]);
  ASSERT_TRUE(started);

  const auto start = std::chrono::steady_clock::now();
  // The script renames its finished list into place, so once the name exists the content is
  // complete.
  while (!std::filesystem::exists(opened) &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ifstream list(opened);
  std::vector<int> fds;
  for (int fd; list >> fd;)
    fds.push_back(fd);
  // An empty list would let the next check pass without proving anything.
  ASSERT_FALSE(fds.empty());
  EXPECT_EQ(std::count(fds.begin(), fds.end(), kHostFd), 0);
  while (iplug::ReapFinishedChildren() > 0 &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST(ChildProcesses, NoOpenerOnThePathIsAFailure) {
  testing_support::TempFolder folder;
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // A PATH holding just this empty folder offers no opener. The failure must come back as the
  // return value, with no child left to reap.
  setenv("PATH", folder.Path().c_str(), 1);
  EXPECT_FALSE(iplug::OpenWithDesktop("https://example.org/"));
  EXPECT_FALSE(iplug::OpenWithDesktop(""));
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(iplug::ReapFinishedChildren(), 0u);
}
