/*
 * Keeps the lists of timers and descriptors and serves them one pass at a time. RunOnce sleeps
 * until the earliest timer, a ready descriptor or the given limit, then calls the descriptor
 * handlers and after them the timers that are due. Nothing is locked, so registering and running
 * belong on one thread. Handlers may change the lists during a pass, which is why entries are
 * found again by descriptor or id before each call.
 */
#include "EditorRunLoop.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <poll.h>
#endif

#include <algorithm>

namespace plughost {

uint32_t EditorRunLoop::AddTimer(uint32_t periodMs, TimerHandler handler) {
  const std::chrono::milliseconds period(std::max<uint32_t>(periodMs, 1));
  // Ids come from a running counter, not from the position in the list, so removing one timer
  // leaves the other ids valid.
  const uint32_t id = mNextTimerId++;
  mTimers.push_back({id, period, Clock::now() + period, std::move(handler)});
  return id;
}

bool EditorRunLoop::RemoveTimer(uint32_t id) {
  auto it = std::find_if(mTimers.begin(), mTimers.end(), [&](const Timer& t) { return t.id == id; });
  if (it == mTimers.end())
    return false;
  mTimers.erase(it);
  return true;
}

bool EditorRunLoop::AddFd(int fd, uint32_t flags, FdHandler handler) {
#if defined(_WIN32)
  // File-descriptor support is POSIX's: a Windows host offers none.
  (void)fd, (void)flags, (void)handler;
  return false;
#endif
  if (fd < 0 || std::any_of(mFds.begin(), mFds.end(), [&](const Fd& f) { return f.fd == fd; }))
    return false;
  mFds.push_back({fd, flags, std::move(handler)});
  return true;
}

bool EditorRunLoop::ModifyFd(int fd, uint32_t flags) {
  for (Fd& f : mFds)
    if (f.fd == fd) {
      f.flags = flags;
      return true;
    }
  return false;
}

bool EditorRunLoop::RemoveFd(int fd) {
  auto it = std::find_if(mFds.begin(), mFds.end(), [&](const Fd& f) { return f.fd == fd; });
  if (it == mFds.end())
    return false;
  mFds.erase(it);
  return true;
}

void EditorRunLoop::RunOnce(std::chrono::milliseconds limit) {
  auto wake = Clock::now() + limit;
  for (const Timer& t : mTimers)
    wake = std::min(wake, t.due);
#if defined(_WIN32)
  // Window messages are the thread's events: the wait ends at the first, and the host's window
  // hands them out.
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now()).count();
  MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::max<long long>(wait, 0)), QS_ALLINPUT);
#else
  std::vector<pollfd> watched;
  for (const Fd& f : mFds)
    watched.push_back(
        {f.fd, static_cast<short>(((f.flags & kRead) ? POLLIN : 0) | ((f.flags & kWrite) ? POLLOUT : 0)), 0});
  // The cast drops fractions: with 1.7 ms left the wait is 1 ms, and the timer may be served on a
  // later pass. A timer already overdue gives a negative number, which is raised to 0 because poll
  // would take it as a wait without end.
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now()).count();
  poll(watched.data(), watched.size(), static_cast<int>(std::max<long long>(wait, 0)));

  // Handlers may change the lists: call through copies of what was due, looked up again by key.
  for (const pollfd& p : watched) {
    uint32_t ready = ((p.revents & POLLIN) ? kRead : 0) | ((p.revents & POLLOUT) ? kWrite : 0) |
                     ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) ? kError : 0);
    if (!ready)
      continue;
    // An earlier handler in this pass may have removed this descriptor; it is then skipped.
    auto it = std::find_if(mFds.begin(), mFds.end(), [&](const Fd& f) { return f.fd == p.fd; });
    if (it != mFds.end()) {
      // The copy keeps the function alive if the handler unregisters itself, which destroys the
      // stored one.
      FdHandler handler = it->handler;
      handler(p.fd, ready);
    }
  }
#endif
  // Read after the descriptor handlers, so timers that fell due while they ran are served as well.
  const auto now = Clock::now();
  std::vector<uint32_t> due;
  for (const Timer& t : mTimers)
    if (t.due <= now)
      due.push_back(t.id);
  // The next due time is set before the call. With a period of 10 ms, due at 100 and now 135, it
  // becomes 135 rather than 110: one more call follows soon, not three.
  for (uint32_t id : due) {
    auto it = std::find_if(mTimers.begin(), mTimers.end(), [&](const Timer& t) { return t.id == id; });
    if (it == mTimers.end())
      continue;
    // No burst of catching-up calls after a late one.
    it->due = std::max(it->due + it->period, now);
    TimerHandler handler = it->handler;
    handler(id);
  }
}

} // namespace plughost
