/*
 * Guards against a second running copy with a non-blocking flock, and uses the locked file's text,
 * a process id and a window id, to pass the window to later starts.
 */
#include "iplug/app/SingleInstance.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include "iplug/app/MakeFolders.h"

namespace iplug {

SingleInstance::SingleInstance(std::string lockPath) : mPath(std::move(lockPath)) {}

SingleInstance::~SingleInstance() {
  if (mFd >= 0)
    close(mFd);
}

SingleInstance::Result SingleInstance::Acquire() {
  // On the first start the folder may not be there yet, nor the one above it.
  MakeFoldersFor(mPath);
  // Close-on-exec matters: a started program that inherited the descriptor would keep the lock
  // after this process ended.
  mFd = open(mPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (mFd < 0)
    return Result::kNoLock;
  if (flock(mFd, LOCK_EX | LOCK_NB) == 0) {
    // Overwrites the id left by an earlier run, so a second start reads 0 until a real window is
    // published.
    PublishWindow(0);
    return Result::kFirst;
  }
  // The descriptor stays open even when the lock is refused, since RunningWindow reads through it.
  const bool held = errno == EWOULDBLOCK;
  return held ? Result::kAlreadyRunning : Result::kNoLock;
}

void SingleInstance::PublishWindow(unsigned long windowId) {
  if (mFd < 0)
    return;
  const std::string text = std::to_string(getpid()) + ' ' + std::to_string(windowId) + '\n';
  if (ftruncate(mFd, 0) == 0 && pwrite(mFd, text.data(), text.size(), 0) < 0)
    std::perror("instance lock");
}

unsigned long SingleInstance::RunningWindow() const {
  char text[64] = {};
  if (mFd < 0 || pread(mFd, text, sizeof(text) - 1, 0) <= 0)
    return 0;
  unsigned long pid = 0, window = 0;
  return std::sscanf(text, "%lu %lu", &pid, &window) == 2 ? window : 0;
}

} // namespace iplug
