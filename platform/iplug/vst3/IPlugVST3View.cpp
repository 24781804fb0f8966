#include "iplug/vst3/IPlugVST3View.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "iplug/ChildProcesses.h"
#include "iplug/vst3/IPlugVST3.h"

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

IPlugVST3View::IPlugVST3View(IPlugVST3& plugin) : mPlugin(plugin) {
  mPlugin.addRef();
}

IPlugVST3View::~IPlugVST3View() {
  // A host that releases the view without removed() still gets its run loop back clean.
  Detach();
  if (mRunLoop)
    mRunLoop->release();
  if (mFrame)
    mFrame->release();
  mPlugin.ViewGone(this);
  mPlugin.release();
}

tresult PLUGIN_API IPlugVST3View::queryInterface(const TUID _iid, void** obj) {
  if (!obj)
    return kInvalidArgument;
  *obj = nullptr;
  if (iidEqual(_iid, FUnknown::iid) || iidEqual(_iid, IPlugView::iid))
    *obj = static_cast<IPlugView*>(this);
  else if (iidEqual(_iid, IPlugViewContentScaleSupport::iid))
    *obj = static_cast<IPlugViewContentScaleSupport*>(this);
  else
    return kNoInterface;
  addRef();
  return kResultOk;
}

uint32 PLUGIN_API IPlugVST3View::addRef() {
  return ++mRefs;
}

uint32 PLUGIN_API IPlugVST3View::release() {
  const uint32 left = --mRefs;
  if (left == 0)
    delete this;
  return left;
}

tresult PLUGIN_API IPlugVST3View::isPlatformTypeSupported(FIDString type) {
  return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

// No exception may reach the host: a failed allocation on the way answers with the refusal.
template <typename F> tresult Guarded(F&& call) noexcept {
  try {
    return call();
  } catch (...) {
    return kResultFalse;
  }
}

tresult PLUGIN_API IPlugVST3View::attached(void* parent, FIDString type) {
  if (mAttached || !parent || isPlatformTypeSupported(type) != kResultTrue || !mRunLoop)
    return kResultFalse;
  const tresult result = Guarded([&] { return Attach(parent); });
  if (result != kResultTrue)
    Detach();
  return result;
}

tresult IPlugVST3View::Attach(void* parent) {
  igraphics::HostedEditor& editor = mPlugin.Editor();
  // With no editor the host gave us no main-thread call: let go of what waited meanwhile, so
  // that the first frame shows levels and lamps as they are now.
  mPlugin.OnMainThreadIdle();
  if (!editor.Open(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent))))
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

tresult PLUGIN_API IPlugVST3View::removed() {
  if (!mAttached)
    return kResultFalse;
  Detach();
  return kResultTrue;
}

tresult PLUGIN_API IPlugVST3View::getSize(ViewRect* size) {
  if (!size)
    return kInvalidArgument;
  int w = 0, h = 0;
  mPlugin.Editor().GetSize(w, h);
  *size = {0, 0, w, h};
  return kResultTrue;
}

// The host's answer to resizeView, or a size of its own: taken when the corner handle could
// have made it.
tresult PLUGIN_API IPlugVST3View::onSize(ViewRect* newSize) {
  return newSize ? Guarded([&] { return Resize(*newSize); }) : kInvalidArgument;
}

tresult IPlugVST3View::Resize(const ViewRect& newSize) {
  igraphics::HostedEditor& editor = mPlugin.Editor();
  int w = 0, h = 0;
  editor.GetSize(w, h);
  if (newSize.getWidth() == w && newSize.getHeight() == h) {
    mPendingZoom = 0.f;
    return kResultTrue;
  }
  float zoom = 0.f;
  if (!editor.ZoomForSize(newSize.getWidth(), newSize.getHeight(), zoom))
    return kResultFalse;
  // The zoom asked for, exactly, when this is the size it makes.
  if (mPendingZoom > 0.f && std::abs(zoom - mPendingZoom) < 0.01f)
    zoom = mPendingZoom;
  mPendingZoom = 0.f;
  editor.ApplyZoom(zoom);
  return kResultTrue;
}

tresult PLUGIN_API IPlugVST3View::setFrame(IPlugFrame* frame) {
  if (frame)
    frame->addRef();
  if (mFrame)
    mFrame->release();
  mFrame = frame;
  if (!frame || mAttached)
    return kResultTrue;
  void* loop = nullptr;
  if (frame->queryInterface(Linux::IRunLoop::iid, &loop) == kResultOk && loop) {
    if (mRunLoop)
      mRunLoop->release();
    mRunLoop = static_cast<Linux::IRunLoop*>(loop);
  }
  return kResultTrue;
}

tresult PLUGIN_API IPlugVST3View::checkSizeConstraint(ViewRect* rect) {
  if (!rect)
    return kInvalidArgument;
  int w = rect->getWidth(), h = rect->getHeight();
  mPlugin.Editor().AdjustSize(w, h);
  rect->right = rect->left + w;
  rect->bottom = rect->top + h;
  return kResultTrue;
}

tresult PLUGIN_API IPlugVST3View::setContentScaleFactor(ScaleFactor factor) {
  return Guarded([&] { return mPlugin.Editor().SetScreenScale(factor) ? kResultTrue : kResultFalse; });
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
