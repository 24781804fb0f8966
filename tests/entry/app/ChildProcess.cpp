/*
 * Launches a helper program for the tests with posix_spawn and tracks it by pid until it has been
 * reaped. The constructor merges the environment, redirects the standard streams and spawns.
 * Running() is where the exit status gets collected, so Wait(), Signal() and Stop() all go through
 * it.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace app_test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& env, const std::string& logPath) {
  std::map<std::string, std::string> merged;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    // Splits at the first '=', so "A=b=c" gives key A and value "b=c".
    if (eq)
      merged[std::string(*e, static_cast<size_t>(eq - *e))] = eq + 1;
  }
  for (const auto& [key, value] : env)
    merged[key] = value;
  std::vector<std::string> envText;
  for (const auto& [key, value] : merged)
    envText.push_back(key + "=" + value);
  std::vector<char*> envp, args;
  // The pointers refer into envText, which must not grow or go away before the spawn.
  for (std::string& e : envText)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText = argv;
  for (std::string& a : argText)
    args.push_back(a.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string log = logPath.empty() ? "/dev/null" : logPath;
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open of descriptor 1, so that stderr shares that file and its offset.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // A process group of its own, so that whatever it starts can be found and stopped with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  if (posix_spawnp(&mPid, args[0], &actions, &attributes, args.data(), envp.data()) != 0)
    mPid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
  Stop();
}

bool ChildProcess::Running() {
  if (mPid <= 0 || mReaped)
    return false;
  int status = 0;
  const pid_t r = waitpid(mPid, &status, WNOHANG);
  if (r == mPid) {
    // A reaped pid can be reused by the system, so from here on it is neither waited for nor
    // signalled.
    mReaped = true;
    mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  return r == 0;
}

int ChildProcess::Wait(int timeoutMs) {
  WaitFor([this] { return !Running(); }, timeoutMs);
  return mReaped ? mStatus : -1;
}

void ChildProcess::Signal(int signal) {
  if (Running())
    kill(mPid, signal);
}

bool ChildProcess::GroupGone() const {
  // Signal 0 only probes. An unreaped child still counts as a member, so call Wait() first.
  return mPid <= 0 || (kill(-mPid, 0) != 0 && errno == ESRCH);
}

void ChildProcess::Stop() {
  if (mPid > 0 && !GroupGone())
    kill(-mPid, SIGTERM); // what it left behind
  if (!Running())
    return;
  kill(mPid, SIGTERM);
  // Wait() also gives -1 for a death by signal; Running() tells that from a timeout.
  if (Wait(5000) == -1 && Running()) {
    kill(mPid, SIGKILL);
    Wait(5000);
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  // A file that cannot be opened yields an empty string.
  text << file.rdbuf();
  return text.str();
}

} // namespace app_test
