#pragma once

#include <functional>
#include <map>
#include <vector>

#include "EditorRunLoop.h"
#include "Vst3HostObjects.h"
#include "vst3/IPlugView.h"

namespace plughost {

// The host's side of a VST3 editor view: the frame that takes the view's resize requests and,
// on Linux, the run loop through which the view gets its timers and descriptor events. The run
// loop can be withheld, as a frame without IRunLoop. Main thread.
class Vst3EditorFrame final : public Vst3HostObject<Steinberg::IPlugFrame, Steinberg::Linux::IRunLoop> {
public:
  explicit Vst3EditorFrame(EditorRunLoop& loop) : mLoop(loop) {}
  ~Vst3EditorFrame();

  void WithholdRunLoop(bool withhold) { mWithholdRunLoop = withhold; }
  // Decides on a resize request; on yes the frame tells the view through onSize, as hosts do.
  void SetResizeHandler(std::function<bool(int, int)> handler) { mResizeHandler = std::move(handler); }
  const std::vector<Steinberg::ViewRect>& ResizeRequests() const { return mResizeRequests; }
  size_t Registrations() const { return mTimers.size() + mHandlers.size(); }

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID _iid, void** obj) override;

  // IPlugFrame
  Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

  // Linux::IRunLoop
  Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                     Steinberg::Linux::FileDescriptor fd) override;
  Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
  Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                              Steinberg::Linux::TimerInterval milliseconds) override;
  Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

private:
  EditorRunLoop& mLoop;
  bool mWithholdRunLoop = false;
  std::function<bool(int, int)> mResizeHandler;
  std::vector<Steinberg::ViewRect> mResizeRequests;
  // Each registration holds a reference to its handler until it is unregistered.
  std::multimap<Steinberg::Linux::IEventHandler*, int> mHandlers;
  std::multimap<Steinberg::Linux::ITimerHandler*, uint32_t> mTimers;
};

} // namespace plughost
