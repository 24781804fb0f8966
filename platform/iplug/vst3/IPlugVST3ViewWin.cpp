#include "iplug/vst3/IPlugVST3.h"
#include "iplug/vst3/IPlugVST3View.h"

// The view on Windows: a child window of the host's HWND that draws its frames from its own
// window timer; idle work runs on the instance's own timer (IPlugVST3MainLoopWin.cpp). No run
// loop is asked of the host.
namespace iplug {

using namespace Steinberg;

FIDString IPlugVST3View::PlatformType() {
  return kPlatformTypeHWND;
}

bool IPlugVST3View::CanAttach() const {
  return true;
}

void IPlugVST3View::TakeRunLoop(IPlugFrame&) {}

tresult IPlugVST3View::Attach(void* parent) {
  // Levels and lamps as they are now in the first frame.
  mPlugin.OnMainThreadIdle();
  if (!mPlugin.Editor().Open(parent))
    return kResultFalse;
  mAttached = true;
  return kResultTrue;
}

void IPlugVST3View::Detach() {
  mPlugin.Editor().Close(); // the one editor of the instance, also when attaching failed half-way
  mAttached = false;
}

} // namespace iplug
