#include "iplug/vst3/IPlugVST3.h"

// On Windows a timer of a window of our own calls the idle hook on the host's main thread, with
// or without the editor: VST3 hosts there offer no run loop.
namespace iplug {

void IPlugVST3::StartMainLoop() {
  if (!mIdleTimer)
    mIdleTimer = MainThreadTimer::Create([this] { OnMainThreadIdle(); }, kIdlePeriodMs);
}

} // namespace iplug
