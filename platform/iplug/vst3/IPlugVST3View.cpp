/*
 * Handles the view's reference count, attachment and size negotiation, leaving window work to the
 * platform's Attach and Detach and sizes to the plug-in's HostedEditor. On Linux setFrame has to
 * come before attached, since the run loop is taken from the frame and CanAttach refuses without
 * it.
 */
#include "iplug/vst3/IPlugVST3View.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "iplug/vst3/IPlugVST3.h"
#include "iplug/vst3/IPlugVST3Guarded.h"

namespace iplug {

using namespace Steinberg;

IPlugVST3View::IPlugVST3View(IPlugVST3& plugin) : mPlugin(plugin) {
  mPlugin.addRef();
}

IPlugVST3View::~IPlugVST3View() {
  // A host that releases the view without removed() still gets its run loop back clean.
  Detach();
  // Kept until Detach is done, which unregisters the timer and event handler through it.
  if (mRunLoop)
    mRunLoop->release();
  if (mFrame)
    mFrame->release();
  // Comes before the release, which may destroy the plug-in if the view held its last reference.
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
  return type && std::strcmp(type, PlatformType()) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API IPlugVST3View::attached(void* parent, FIDString type) {
  if (mAttached || !parent || isPlatformTypeSupported(type) != kResultTrue || !CanAttach())
    return kResultFalse;
  const tresult result = Guarded([&] { return Attach(parent); });
  // Attach may fail or throw with the editor already open; Detach undoes whatever part was done.
  if (result != kResultTrue)
    Detach();
  return result;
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
  // No zoom to apply; a pending one is dropped so that a later, unrelated resize does not pick it
  // up.
  if (newSize.getWidth() == w && newSize.getHeight() == h) {
    mPendingZoom = 0.f;
    return kResultTrue;
  }
  // Sizes are whole pixels, so a zoom worked back from one can be slightly off: 1.497 against a
  // pending 1.5 becomes 1.5.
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
  // Taken before the old frame is released, so that passing the same one again cannot drop its
  // last reference.
  if (frame)
    frame->addRef();
  if (mFrame)
    mFrame->release();
  mFrame = frame;
  // While attached the loop stays as it is, because Detach must unregister from the one Attach
  // registered with.
  if (frame && !mAttached)
    TakeRunLoop(*frame);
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

} // namespace iplug
