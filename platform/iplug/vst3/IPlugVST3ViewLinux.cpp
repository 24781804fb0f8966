#include <cstdint>

#include "iplug/ChildProcesses.h"
#include "iplug/vst3/IPlugVST3.h"
#include "iplug/vst3/IPlugVST3Guarded.h"
#include "iplug/vst3/IPlugVST3View.h"

// The view on Linux: an X11 child window, its timer and X events through the host's IRunLoop.
namespace iplug {

using namespace Steinberg;

// Leads the run loop's calls to the view until the view lets go of it.
class IPlugVST3View::RunLoopHandler final : public Linux::IEventHandler, public Linux::ITimerHandler {
public:
  explicit RunLoopHandler(IPlugVST3View& view) : mView(&view) {}
  void Disconnect() { mView = nullptr; }

  tresult PLUGIN_API queryInterface(const TUID _iid, void** obj) override {
    if (!obj)
      return kInvalidArgument;
    *obj = nullptr;
    if (iidEqual(_iid, FUnknown::iid) || iidEqual(_iid, Linux::IEventHandler::iid))
      *obj = static_cast<Linux::IEventHandler*>(this);
    else if (iidEqual(_iid, Linux::ITimerHandler::iid))
      *obj = static_cast<Linux::ITimerHandler*>(this);
    else
      return kNoInterface;
    addRef();
    return kResultOk;
  }
  uint32 PLUGIN_API addRef() override { return ++mRefs; }
  uint32 PLUGIN_API release() override {
    const uint32 left = --mRefs;
    if (left == 0)
      delete this;
    return left;
  }
  void PLUGIN_API onFDIsSet(Linux::FileDescriptor) override {
    if (mView)
      mView->OnEvents();
  }
  void PLUGIN_API onTimer() override {
    if (mView)
      mView->OnTimer();
  }

private:
  ~RunLoopHandler() = default;
  IPlugVST3View* mView;
  std::atomic<uint32> mRefs{1};
};

FIDString IPlugVST3View::PlatformType() {
  return kPlatformTypeX11EmbedWindowID;
}

// Without the host's run loop the editor would get no timer and no events.
bool IPlugVST3View::CanAttach() const {
  return mRunLoop != nullptr;
}

void IPlugVST3View::TakeRunLoop(IPlugFrame& frame) {
  void* loop = nullptr;
  if (frame.queryInterface(Linux::IRunLoop::iid, &loop) == kResultOk && loop) {
    if (mRunLoop)
      mRunLoop->release();
    mRunLoop = static_cast<Linux::IRunLoop*>(loop);
  }
}

tresult IPlugVST3View::Attach(void* parent) {
  igraphics::HostedEditor& editor = mPlugin.Editor();
  // With no editor the host gave us no main-thread call: let go of what waited meanwhile, so
  // that the first frame shows levels and lamps as they are now.
  mPlugin.OnMainThreadIdle();
  if (!editor.Open(parent))
    return kResultFalse;
  mAttached = true;
  mHandler = new RunLoopHandler(*this);
  mTimerRegistered = mRunLoop->registerTimer(
                         mHandler, static_cast<Linux::TimerInterval>(editor.FramePeriodMs())) == kResultTrue;
  const int fd = editor.EventFd();
  mHandlerRegistered = fd >= 0 && mRunLoop->registerEventHandler(mHandler, fd) == kResultTrue;
  return kResultTrue;
}

void IPlugVST3View::Detach() {
  if (mRunLoop && mTimerRegistered)
    mRunLoop->unregisterTimer(mHandler);
  if (mRunLoop && mHandlerRegistered)
    mRunLoop->unregisterEventHandler(mHandler);
  mTimerRegistered = mHandlerRegistered = false;
  if (mHandler) {
    mHandler->Disconnect();
    mHandler->release();
    mHandler = nullptr;
  }
  mPlugin.Editor().Close(); // the one editor of the instance, also when attaching failed half-way
  mAttached = false;
  // The last idle call until the next attach: what has ended by now is not left a zombie.
  ReapFinishedChildren();
}

void IPlugVST3View::OnEvents() {
  Guarded([&] {
    mPlugin.Editor().OnEvents();
    return kResultTrue;
  });
}

// The only main-thread call a VST3 host gives on Linux: idle work and the editor's frame.
void IPlugVST3View::OnTimer() {
  Guarded([&] {
    mPlugin.OnMainThreadIdle();
    mPlugin.Editor().OnFrame();
    return kResultTrue;
  });
}

} // namespace iplug
