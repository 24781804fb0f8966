#include "iplug/MainThreadTimer.h"
#include "iplug/clap/IPlugCLAP.h"

// On Windows window messages do the main loop's work: idle calls come from a timer of a window
// of our own, frames from the editor window's timer. The host's timers and descriptors are not
// needed, and not answered for.
namespace iplug {

const char* IPlugCLAP::GuiApi() {
  return CLAP_WINDOW_API_WIN32;
}

void* IPlugCLAP::ParentOf(const clap_window_t& window) {
  return window.win32;
}

bool IPlugCLAP::AnswersMainLoopExtensions() {
  return false;
}

void IPlugCLAP::Tick() {
  OnMainThreadIdle();
}

// On the thread that creates the instance, as it is made; the period does not follow the editor,
// whose window draws its own frames.
void IPlugCLAP::StartTicks() {
  mMainThreadTimer = MainThreadTimer::Create([this] { Tick(); }, kIdlePeriodMs);
}

void IPlugCLAP::ScheduleTicks() {}

void IPlugCLAP::onTimer(clap_id) {}
void IPlugCLAP::onPosixFd(int, clap_posix_fd_flags_t) {}
void IPlugCLAP::EditorOpened() {}
void IPlugCLAP::EditorClosing() {}

void IPlugCLAP::StopTicks() {
  mMainThreadTimer.reset();
}

} // namespace iplug
