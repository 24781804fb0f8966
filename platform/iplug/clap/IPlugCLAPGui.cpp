#include <algorithm>
#include <cmath>
#include <cstring>

#include "iplug/clap/IPlugCLAP.h"

namespace iplug {

namespace {

bool IsX11(const char* api) {
  return std::strcmp(api, CLAP_WINDOW_API_X11) == 0;
}

} // namespace

void IPlugCLAP::Tick() {
  OnMainThreadIdle();
  if (mGuiVisible)
    mEditor.OnFrame();
}

// The first call after init starts the ticks (init asks for it); later ones, requested by our own
// timer where the host has none, are ticks.
void IPlugCLAP::onMainThread() {
  ScheduleTicks();
  Tick();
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

bool IPlugCLAP::guiIsApiSupported(const char* api, bool isFloating) {
  return !isFloating && IsX11(api);
}

bool IPlugCLAP::guiGetPreferredApi(const char** api, bool* isFloating) {
  *api = CLAP_WINDOW_API_X11;
  *isFloating = false;
  return true;
}

bool IPlugCLAP::guiCreate(const char* api, bool isFloating) {
  if (mGuiCreated || !guiIsApiSupported(api, isFloating) || !HasEditor())
    return false;
  mGuiCreated = true;
  return true;
}

void IPlugCLAP::CloseEditorWindow() {
  if (mWatchedFd >= 0 && mHostFds)
    mHostFds->unregister_fd(host(), mWatchedFd);
  mWatchedFd = -1;
  mEditor.Close();
  mGuiVisible = false;
  ScheduleTicks();
}

void IPlugCLAP::guiDestroy() {
  if (!mGuiCreated)
    return;
  CloseEditorWindow();
  mGuiCreated = false;
}

bool IPlugCLAP::guiSetScale(double scale) {
  return mGuiCreated && mEditor.SetScreenScale(scale);
}

bool IPlugCLAP::guiGetSize(uint32_t* width, uint32_t* height) {
  if (!mGuiCreated)
    return false;
  int w = 0, h = 0;
  mEditor.GetSize(w, h);
  *width = static_cast<uint32_t>(w);
  *height = static_cast<uint32_t>(h);
  return true;
}

bool IPlugCLAP::guiGetResizeHints(clap_gui_resize_hints_t* hints) {
  const Config& config = GetConfig();
  *hints = {};
  hints->preserve_aspect_ratio = true;
  hints->aspect_ratio_width = static_cast<uint32_t>(config.editorWidth);
  hints->aspect_ratio_height = static_cast<uint32_t>(config.editorHeight);
  return true;
}

// The host may not resize the editor: its sizes are the ones the corner handle makes.
bool IPlugCLAP::guiAdjustSize(uint32_t* width, uint32_t* height) {
  if (!mGuiCreated)
    return false;
  int w = static_cast<int>(std::min<uint32_t>(*width, 1u << 16)),
      h = static_cast<int>(std::min<uint32_t>(*height, 1u << 16));
  mEditor.AdjustSize(w, h);
  *width = static_cast<uint32_t>(w);
  *height = static_cast<uint32_t>(h);
  return true;
}

// Hosts call this to put back a size after a resize they could not carry out: any size the
// corner handle could have made is taken.
bool IPlugCLAP::guiSetSize(uint32_t width, uint32_t height) {
  float zoom = 1.f;
  if (!mGuiCreated || width > (1u << 16) || height > (1u << 16) ||
      !mEditor.ZoomForSize(static_cast<int>(width), static_cast<int>(height), zoom))
    return false;
  mEditor.ApplyZoom(zoom);
  return true;
}

// Made, reparented and mapped at once: some hosts give up on a window that is not there yet.
bool IPlugCLAP::guiSetParent(const clap_window_t* window) {
  if (!mGuiCreated || mEditor.IsOpen() || !IsX11(window->api) || !mEditor.Open(window->x11))
    return false;
  mGuiVisible = true;
  if (mHostFds) {
    const int fd = mEditor.EventFd();
    if (fd >= 0 && mHostFds->register_fd(host(), fd, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR))
      mWatchedFd = fd;
  }
  ScheduleTicks();
  return true;
}

bool IPlugCLAP::guiShow() {
  if (!mEditor.IsOpen())
    return false;
  mEditor.SetVisible(true);
  mGuiVisible = true;
  ScheduleTicks();
  return true;
}

bool IPlugCLAP::guiHide() {
  if (!mEditor.IsOpen())
    return false;
  mEditor.SetVisible(false);
  mGuiVisible = false;
  ScheduleTicks();
  return true;
}

void IPlugCLAP::EditorResizeFromUI(int width, int height, float drawScale) {
  if (!mEditor.IsOpen() || !mHostGui || !mHostGui->request_resize)
    return;
  const double scale = drawScale * mEditor.GetScreenScale();
  const auto w = static_cast<uint32_t>(std::lround(width * scale));
  const auto h = static_cast<uint32_t>(std::lround(height * scale));
  if (mHostGui->request_resize(host(), w, h))
    mEditor.ApplyZoom(drawScale);
}

} // namespace iplug
