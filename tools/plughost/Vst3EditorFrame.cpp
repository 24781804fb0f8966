/*
 * Serves a plug-in's editor view as its host frame: it answers resize requests and forwards file
 * descriptors and timers to the host's run loop. Two maps link a handler to its loop
 * registrations, and a reference is held for each registration. Unregistering drops the loop entry
 * before the reference, so the loop does not call a released handler.
 */
#include "Vst3EditorFrame.h"

namespace plughost {

using namespace Steinberg;

Vst3EditorFrame::~Vst3EditorFrame() {
  // A view that forgot to unregister: the loop must not call into it any more.
  while (!mHandlers.empty())
    unregisterEventHandler(mHandlers.begin()->first);
  while (!mTimers.empty())
    unregisterTimer(mTimers.begin()->first);
}

tresult PLUGIN_API Vst3EditorFrame::queryInterface(const TUID _iid, void** obj) {
  // When withheld, the run loop looks unsupported to the view, so its absence can be presented on
  // demand.
  if (mWithholdRunLoop && obj && iidEqual(_iid, Linux::IRunLoop::iid)) {
    *obj = nullptr;
    return kNoInterface;
  }
  return Vst3HostObject::queryInterface(_iid, obj);
}

tresult PLUGIN_API Vst3EditorFrame::resizeView(IPlugView* view, ViewRect* newSize) {
  if (!view || !newSize)
    return kInvalidArgument;
  // Recorded before the outcome is known, so refused requests are kept too. mResizeHandler must
  // then accept the size before the view is told of it through onSize.
  mResizeRequests.push_back(*newSize);
  if (!mResizeHandler || !mResizeHandler(newSize->getWidth(), newSize->getHeight()))
    return kResultFalse;
  return view->onSize(newSize) == kResultTrue ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API Vst3EditorFrame::registerEventHandler(Linux::IEventHandler* handler,
                                                         Linux::FileDescriptor fd) {
  // AddFd comes before addRef, so a refused descriptor leaves no reference behind. The lambda
  // holds a bare pointer, which that reference keeps valid.
  if (!handler ||
      !mLoop.AddFd(fd, EditorRunLoop::kRead, [handler](int ready, uint32_t) { handler->onFDIsSet(ready); }))
    return kInvalidArgument;
  handler->addRef();
  mHandlers.emplace(handler, fd);
  return kResultTrue;
}

tresult PLUGIN_API Vst3EditorFrame::unregisterEventHandler(Linux::IEventHandler* handler) {
  auto [first, last] = mHandlers.equal_range(handler);
  if (first == last)
    return kInvalidArgument;
  for (auto it = first; it != last; ++it) {
    mLoop.RemoveFd(it->second);
    handler->release();
  }
  mHandlers.erase(first, last);
  return kResultTrue;
}

tresult PLUGIN_API Vst3EditorFrame::registerTimer(Linux::ITimerHandler* handler,
                                                  Linux::TimerInterval milliseconds) {
  if (!handler || milliseconds == 0)
    return kInvalidArgument;
  handler->addRef();
  mTimers.emplace(handler, mLoop.AddTimer(static_cast<uint32_t>(milliseconds),
                                          [handler](uint32_t) { handler->onTimer(); }));
  return kResultTrue;
}

tresult PLUGIN_API Vst3EditorFrame::unregisterTimer(Linux::ITimerHandler* handler) {
  auto [first, last] = mTimers.equal_range(handler);
  if (first == last)
    return kInvalidArgument;
  // Stops every timer registered under this handler, with one release to match each addRef.
  for (auto it = first; it != last; ++it) {
    mLoop.RemoveTimer(it->second);
    handler->release();
  }
  mTimers.erase(first, last);
  return kResultTrue;
}

} // namespace plughost
