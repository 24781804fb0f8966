#include <cstdint>

#include "iplug/clap/IPlugCLAP.h"

// On Linux the host's main loop drives everything: its timers (or, without them, on_main_thread
// asked for by a thread of ours) and the X connection's descriptor.
namespace iplug {

const char* IPlugCLAP::GuiApi() {
  return CLAP_WINDOW_API_X11;
}

void* IPlugCLAP::ParentOf(const clap_window_t& window) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(window.x11));
}

bool IPlugCLAP::AnswersMainLoopExtensions() {
  return true;
}

// Nothing before init: the host's timers are found there.
void IPlugCLAP::StartTicks() {}

void IPlugCLAP::Tick() {
  OnMainThreadIdle();
  if (mGuiVisible)
    mEditor.OnFrame();
}

void IPlugCLAP::ScheduleTicks() {
  const int period = mGuiVisible && mEditor.IsOpen() ? mEditor.FramePeriodMs() : kIdlePeriodMs;
  if (period == mTickPeriodMs && (mTickTimer != CLAP_INVALID_ID || mIdleTimer))
    return;
  mTickPeriodMs = period;
  if (mHostTimers) {
    if (mTickTimer != CLAP_INVALID_ID)
      mHostTimers->unregister_timer(host(), mTickTimer);
    mTickTimer = CLAP_INVALID_ID;
    clap_id id = CLAP_INVALID_ID;
    if (mHostTimers->register_timer(host(), static_cast<uint32_t>(period), &id) && id != CLAP_INVALID_ID) {
      mTickTimer = id;
      if (mIdleTimer)
        mIdleTimer->Stop();
      mIdleTimer.reset();
      return;
    }
  }
  // No host timer: our own thread asks for on_main_thread at the same period.
  if (mIdleTimer)
    mIdleTimer->Stop();
  mIdleTimer = Timer::Create([this] { requestHostCallback(); }, period);
}

void IPlugCLAP::onTimer(clap_id timerId) {
  if (timerId == mTickTimer)
    Tick();
}

void IPlugCLAP::onPosixFd(int fd, clap_posix_fd_flags_t) {
  if (fd == mWatchedFd)
    mEditor.OnEvents();
}

void IPlugCLAP::EditorOpened() {
  if (!mHostFds)
    return;
  const int fd = mEditor.EventFd();
  if (fd >= 0 && mHostFds->register_fd(host(), fd, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR))
    mWatchedFd = fd;
}

void IPlugCLAP::EditorClosing() {
  if (mWatchedFd >= 0 && mHostFds)
    mHostFds->unregister_fd(host(), mWatchedFd);
  mWatchedFd = -1;
}

void IPlugCLAP::StopTicks() {
  if (mHostTimers && mTickTimer != CLAP_INVALID_ID)
    mHostTimers->unregister_timer(host(), mTickTimer);
  mTickTimer = CLAP_INVALID_ID;
  if (mIdleTimer)
    mIdleTimer->Stop();
}

} // namespace iplug
