#pragma once

#include <atomic>

#include "vst3/IPlugView.h"

namespace iplug {

class IPlugVST3;

// The editor view a VST3 host embeds: on Linux in an X11 window ("X11EmbedWindowID"), with its
// timer and the X connection's events through the host's IRunLoop, which the frame offers
// (without one it refuses to attach); on Windows in an HWND ("HWND"), whose window needs no run
// loop. It holds a reference to the plug-in, so the plug-in outlives it. Main thread.
class IPlugVST3View final : public Steinberg::IPlugView, public Steinberg::IPlugViewContentScaleSupport {
public:
  using tresult = Steinberg::tresult;

  explicit IPlugVST3View(IPlugVST3& plugin);
  IPlugVST3View(const IPlugVST3View&) = delete;
  IPlugVST3View& operator=(const IPlugVST3View&) = delete;

  // The frame, to ask it for a new size; null while the host gave none.
  Steinberg::IPlugFrame* Frame() const { return mFrame; }
  // Zoom of a resize asked of the host, taken when its onSize comes.
  void SetPendingZoom(float zoom) { mPendingZoom = zoom; }

  // FUnknown
  tresult PLUGIN_API queryInterface(const Steinberg::TUID _iid, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override;
  Steinberg::uint32 PLUGIN_API release() override;

  // IPlugView
  tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
  tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
  tresult PLUGIN_API removed() override;
  tresult PLUGIN_API onWheel(float) override { return Steinberg::kResultFalse; }
  tresult PLUGIN_API onKeyDown(Steinberg::char16, Steinberg::int16, Steinberg::int16) override {
    return Steinberg::kResultFalse; // keys come through the window itself
  }
  tresult PLUGIN_API onKeyUp(Steinberg::char16, Steinberg::int16, Steinberg::int16) override {
    return Steinberg::kResultFalse;
  }
  tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
  tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
  tresult PLUGIN_API onFocus(Steinberg::TBool) override { return Steinberg::kResultOk; }
  tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;
  tresult PLUGIN_API canResize() override { return Steinberg::kResultFalse; }
  tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

  // IPlugViewContentScaleSupport
  tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

  // The run loop's calls, main thread (Linux).
  void OnEvents();
  void OnTimer();

private:
  class RunLoopHandler;

  ~IPlugVST3View();
  tresult Resize(const Steinberg::ViewRect& newSize);
  // By platform (IPlugVST3ViewLinux.cpp, IPlugVST3ViewWin.cpp).
  static Steinberg::FIDString PlatformType();
  bool CanAttach() const;
  void TakeRunLoop(Steinberg::IPlugFrame& frame);
  tresult Attach(void* parent);
  void Detach();

  IPlugVST3& mPlugin;
  std::atomic<Steinberg::uint32> mRefs{1};
  Steinberg::IPlugFrame* mFrame = nullptr; // a reference of ours while set
  // Linux. Kept past setFrame(nullptr): some hosts drop the frame before removed().
  Steinberg::Linux::IRunLoop* mRunLoop = nullptr;
  // What the run loop calls: an object of its own, so that references the host keeps to it do
  // not keep the view alive. Set while attached.
  RunLoopHandler* mHandler = nullptr;
  bool mAttached = false;
  bool mTimerRegistered = false;
  bool mHandlerRegistered = false;
  float mPendingZoom = 0.f; // 0: none
};

} // namespace iplug
