/*
 * Connects a plug-in's editor to the host: its timers and descriptors are registered with the run
 * loop, and its resize requests go to the owner's handler. When the loop fires, a lambda calls
 * back into the plug-in through the extension pointers that SetPluginForCallbacks stored, and
 * TimedCallback adds up the CPU time spent there. Until those pointers are set, and after they are
 * cleared, a firing timer or descriptor does nothing.
 */
#include <time.h>

#include <cstring>

#include "ClapHost.h"

namespace plughost {

template <typename F> void ClapHost::TimedCallback(CallbackKind kind, F&& call) {
  timespec start{}, end{};
  // Thread CPU time, not wall time, so a callback that sleeps or waits adds almost nothing.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  call();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  CallbackCost& cost = mCallbackCosts[static_cast<int>(kind)];
  // The nanosecond part may be negative and still sums correctly: from 1.9 s to 2.1 s gives 1 +
  // (-0.8) = 0.2 s.
  cost.seconds += static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) * 1e-9;
  ++cost.calls;
}

const clap_host_timer_support_t ClapHost::kTimerSupport{&ClapHost::RegisterTimer, &ClapHost::UnregisterTimer};
const clap_host_posix_fd_support_t ClapHost::kFdSupport{&ClapHost::RegisterFd, &ClapHost::ModifyFd,
                                                        &ClapHost::UnregisterFd};
const clap_host_gui_t ClapHost::kGui{&ClapHost::GuiResizeHintsChanged, &ClapHost::GuiRequestResize,
                                     &ClapHost::GuiRequestShow, &ClapHost::GuiRequestHide,
                                     &ClapHost::GuiClosed};

const void* ClapHost::EditorExtension(const char* id) const {
  if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0)
    return mWithholdTimers ? nullptr : &kTimerSupport;
  if (std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT) == 0)
    return mWithholdFds ? nullptr : &kFdSupport;
  if (std::strcmp(id, CLAP_EXT_GUI) == 0)
    return &kGui;
  return nullptr;
}

void ClapHost::SetPluginForCallbacks(const clap_plugin_t* plugin) {
  mPlugin = plugin;
  // Either lookup may give null when the plug-in lacks the extension; the run loop lambdas test
  // for that before calling.
  mPluginTimers = plugin ? static_cast<const clap_plugin_timer_support_t*>(
                               plugin->get_extension(plugin, CLAP_EXT_TIMER_SUPPORT))
                         : nullptr;
  mPluginFds = plugin ? static_cast<const clap_plugin_posix_fd_support_t*>(
                            plugin->get_extension(plugin, CLAP_EXT_POSIX_FD_SUPPORT))
                      : nullptr;
}

bool ClapHost::RunRequestedCallback(const clap_plugin_t* plugin) {
  // The flag is lowered before the call, so a request made from within on_main_thread stays
  // pending for the next run.
  if (!mCallbackPending.exchange(false))
    return false;
  TimedCallback(CallbackKind::MainThread, [&] { plugin->on_main_thread(plugin); });
  return true;
}

bool ClapHost::RegisterTimer(const clap_host_t* host, uint32_t periodMs, clap_id* timerId) {
  ClapHost& self = From(host);
  if (!self.mRunLoop || !timerId)
    return false;
  ++self.mTimerRegistrations;
  // Looked up at call time: the plug-in may register from its init, before its owner has set it.
  *timerId = self.mRunLoop->AddTimer(periodMs, [&self](uint32_t id) {
    if (self.mPluginTimers)
      self.TimedCallback(CallbackKind::Timer, [&] { self.mPluginTimers->on_timer(self.mPlugin, id); });
  });
  return true;
}

bool ClapHost::UnregisterTimer(const clap_host_t* host, clap_id timerId) {
  ClapHost& self = From(host);
  return self.mRunLoop && self.mRunLoop->RemoveTimer(timerId);
}

bool ClapHost::RegisterFd(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags) {
  ClapHost& self = From(host);
  if (!self.mRunLoop)
    return false;
  // Counted before the run loop answers, so a descriptor that AddFd refuses is included.
  ++self.mFdRegistrations;
  return self.mRunLoop->AddFd(fd, flags, [&self](int readyFd, uint32_t ready) {
    if (self.mPluginFds)
      self.TimedCallback(CallbackKind::Fd, [&] { self.mPluginFds->on_fd(self.mPlugin, readyFd, ready); });
  });
}

bool ClapHost::ModifyFd(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags) {
  ClapHost& self = From(host);
  return self.mRunLoop && self.mRunLoop->ModifyFd(fd, flags);
}

bool ClapHost::UnregisterFd(const clap_host_t* host, int fd) {
  ClapHost& self = From(host);
  return self.mRunLoop && self.mRunLoop->RemoveFd(fd);
}

void ClapHost::GuiResizeHintsChanged(const clap_host_t*) {}

// Any thread by the interface; this host's plug-ins ask from the main thread.
bool ClapHost::GuiRequestResize(const clap_host_t* host, uint32_t width, uint32_t height) {
  ClapHost& self = From(host);
  // Recorded before the handler is asked, so ResizeRequests also lists sizes that were refused.
  self.mResizeRequests.emplace_back(width, height);
  return self.mResizeHandler && self.mResizeHandler(width, height);
}

bool ClapHost::GuiRequestShow(const clap_host_t*) {
  return false;
}
bool ClapHost::GuiRequestHide(const clap_host_t*) {
  return false;
}
void ClapHost::GuiClosed(const clap_host_t*, bool) {}

} // namespace plughost
