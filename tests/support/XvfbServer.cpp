/*
 * Starts an Xvfb process, learns its display number through a pipe and points DISPLAY at it; the
 * destructor stops the server and restores the former value. The constructor does not throw on
 * failure but leaves mPid at -1 and a reason in mError, and DISPLAY is changed only once a number
 * has arrived.
 */
#include "support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace testing_support {

namespace {

constexpr int kStartTimeoutMs = 10000;

// The server writes its display number and a line feed to the descriptor once it takes clients.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  while (number.empty() || number.back() != '\n') {
    pollfd ready{fd, POLLIN, 0};
    // The time limit applies to each wait for a byte, not to the whole number.
    if (poll(&ready, 1, kStartTimeoutMs) <= 0)
      return "";
    char c = 0;
    const ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return "";
    number.push_back(c);
  }
  number.pop_back();
  return number;
}

} // namespace

XvfbServer::XvfbServer(const std::string& screen) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    mError = "no pipe";
    return;
  }
  // Only the read end closes on exec; the server must inherit the write end, whose number it gets
  // as an argument.
  fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
  const std::string fdText = std::to_string(pipeFds[1]);
  std::vector<std::string> args = {"Xvfb", "-displayfd", fdText, "-screen", "0",
                                   screen, "-nolisten",  "tcp",  "-noreset"};
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Forked rather than spawned so that the server goes with a test that crashes, too.
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO); // the server's chatter stays out of the test's output
    execvp("Xvfb", argv.data());
    // Reached only when exec fails; _exit skips the exit handlers copied from the test process.
    _exit(127);
  }
  // With this copy closed, a server that dies ends the pipe, and the read returns at once instead
  // of waiting for the timeout.
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    mError = "Xvfb cannot be started";
    return;
  }
  mPid = pid;
  const std::string number = ReadDisplayNumber(pipeFds[0]);
  close(pipeFds[0]);
  if (number.empty()) {
    mError = "Xvfb did not report a display (is the xvfb package installed?)";
    kill(mPid, SIGTERM);
    waitpid(mPid, nullptr, 0);
    mPid = -1;
    return;
  }
  mDisplay = ":" + number;
  if (const char* previous = std::getenv("DISPLAY")) {
    mHadDisplay = true;
    mPreviousDisplay = previous;
  }
  setenv("DISPLAY", mDisplay.c_str(), 1);
}

XvfbServer::~XvfbServer() {
  if (mPid <= 0)
    return;
  kill(mPid, SIGTERM);
  waitpid(mPid, nullptr, 0);
  if (mHadDisplay)
    setenv("DISPLAY", mPreviousDisplay.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

} // namespace testing_support
