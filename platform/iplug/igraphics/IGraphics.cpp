/*
 * Keeps the editor's size, scales, fonts and controls, and turns dirty rectangles into clipped
 * drawing on a back end that a subclass supplies. IsDirty animates the controls and gathers their
 * rectangles, and Draw repaints those from the control list up through the corner resizer to the
 * message box, so the box ends on top. Size and scale changes rebuild the backing image and raise
 * mLayerGeneration, which makes cached layers stale. The captured and hovered controls are plain
 * pointers into what the context owns, so code that destroys a control must clear them.
 */
#include "iplug/igraphics/IGraphics.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>

#include "iplug/ChildProcesses.h"
#include "iplug/IParam.h"
#include "iplug/igraphics/IEmbeddedResources.h"
#include "iplug/igraphics/IFont.h"
#include "iplug/igraphics/IGEditorDelegate.h"
#include "iplug/igraphics/IGraphicsLimits.h"
#include "iplug/igraphics/controls/ICornerResizerControl.h"
#include "iplug/igraphics/controls/IMessageBoxControl.h"

namespace iplug::igraphics {

namespace {

// Each control draws inside its rectangle widened by this much, in editor units, so that
// anti-aliased edges on the rectangle's border are not cut.
constexpr float kClipPadding = 0.75f;

} // namespace

IGraphics::IGraphics(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : mDelegate(dlg), mWidth(std::max(1, w)), mHeight(std::max(1, h)), mFPS(std::max(1, fps)),
      mDrawScale(std::clamp(scale, kMinDrawScale, kMaxDrawScale)) {}

IGraphics::~IGraphics() = default;

int IGraphics::WindowWidth() const {
  // Rounded to nearest: 333 units at a total scale of 1.5 are 499.5, so 500 pixels.
  return std::max(1, static_cast<int>(std::lround(mWidth * GetTotalScale())));
}

int IGraphics::WindowHeight() const {
  return std::max(1, static_cast<int>(std::lround(mHeight * GetTotalScale())));
}

// The back end gets its new size before the controls are laid out, and the window hears after
// them. With layout on resize the old controls are destroyed, so pointers to them must not be kept
// across the call; the resizer goes too, since AttachCornerResizer would refuse the layout's new
// one.
void IGraphics::Resize(int w, int h, float drawScale) {
  mWidth = std::max(kMinEditorSize, w);
  mHeight = std::max(kMinEditorSize, h);
  mDrawScale = std::isfinite(drawScale) ? std::clamp(drawScale, kMinDrawScale, kMaxDrawScale) : mDrawScale;
  OnBackingResize();
  ++mLayerGeneration;
  if (mLayoutOnResize) {
    // The layout builds everything anew for the new size.
    RemoveAllControls();
    mDelegate.LayoutUI(this);
  } else {
    for (auto& control : mControls)
      control->OnResize();
  }
  if (mCornerResizer)
    mCornerResizer->OnResize();
  if (mMessageBox)
    mMessageBox->OnResize();
  PlatformResize();
  SetAllControlsDirty();
}

// Editor units stay the same, so controls get no OnResize; only pixels and layers are made anew.
void IGraphics::SetScreenScale(float scale) {
  if (!std::isfinite(scale) || scale <= 0.f || scale == mScreenScale)
    return;
  mScreenScale = std::clamp(scale, 0.25f, 8.f);
  OnBackingResize();
  ++mLayerGeneration;
  PlatformResize();
  SetAllControlsDirty();
}

bool IGraphics::IsDirty(IRECTList& rects) {
  const double now = GetTimeMs();
  ReapFinishedChildren();
  auto collect = [&](IControl& c) {
    // Animating first lets a change made by the animation be drawn in this same frame.
    c.Animate(now);
    if (c.IsDirty())
      rects.Add(c.DirtyRECT(kClipPadding));
  };
  for (auto& control : mControls)
    collect(*control);
  if (mCornerResizer)
    collect(*mCornerResizer);
  if (mMessageBox)
    collect(*mMessageBox);
  return !rects.Empty();
}

IRECT IGraphics::PixelBounds(const IRECT& region) const {
  return PixelBounds(region, PixelFrame{*this});
}

IGraphics::PixelFrame::PixelFrame(const IGraphics& g)
    : image(0.f, 0.f, static_cast<float>(g.WindowWidth()), static_cast<float>(g.WindowHeight())),
      scale(g.GetTotalScale()) {}

IRECT IGraphics::PixelBounds(const IRECT& region, const PixelFrame& frame) {
  return region.GetScaled(frame.scale).GetOutward().Intersect(frame.image);
}

void IGraphics::DrawControl(IControl& control, const IRECT& regionPixels, const PixelFrame& frame) {
  if (control.IsHidden())
    return;
  // Clipping to the region as well keeps a control from painting again over pixels outside it,
  // where the controls above are not being redrawn.
  const IRECT clip = PixelBounds(control.GetRECT().GetPadded(kClipPadding), frame).Intersect(regionPixels);
  if (clip.Empty())
    return;
  PushClip(clip);
  control.Draw(*this);
  PopClip();
}

// Pixels wholly inside the first control's rectangle: an opaque fill leaves nothing of what was
// there before, cleared or not.
bool IGraphics::FirstControlCovers(const IRECT& regionPixels, const PixelFrame& frame) const {
  if (mControls.empty() || mControls.front()->IsHidden() || !mControls.front()->IsOpaque())
    return false;
  const IRECT r = mControls.front()->GetRECT().GetScaled(frame.scale);
  constexpr float kMargin = 1.f / 64.f; // the back end's own rounding of the edges
  // Edges round inwards, as a wrong yes would leave old pixels showing while a no only costs a
  // clear: a left edge at 15.3 gives 16, a right edge at 30.9 gives 30.
  const IRECT whole(std::ceil(r.L + kMargin), std::ceil(r.T + kMargin), std::floor(r.R - kMargin),
                    std::floor(r.B - kMargin));
  return whole.Contains(regionPixels);
}

void IGraphics::Draw(const IRECTList& rects) {
  const PixelFrame frame(*this);
  for (const IRECT& region : rects) {
    const IRECT pixels = PixelBounds(region, frame);
    if (pixels.Empty())
      continue;
    BeginRegion(pixels, !FirstControlCovers(pixels, frame));
    for (auto& control : mControls)
      DrawControl(*control, pixels, frame);
    if (mCornerResizer)
      DrawControl(*mCornerResizer, pixels, frame);
    if (mMessageBox)
      DrawControl(*mMessageBox, pixels, frame);
    EndRegion();
  }
  // Controls turn clean only after the last region, as one may span several. This covers controls
  // outside rects too, so rects must hold all that IsDirty gathered.
  for (auto& control : mControls)
    control->SetClean();
  if (mCornerResizer)
    mCornerResizer->SetClean();
  if (mMessageBox)
    mMessageBox->SetClean();
}

void IGraphics::StartLayer(const IRECT& controlRect) {
  // The same padding as in DrawControl, so the layer holds all that the control's clip can show.
  // The stack lets layers nest; each StartLayer needs its EndLayer.
  const IRECT pixels = PixelBounds(controlRect.GetPadded(kClipPadding));
  mLayerPixels.push_back(pixels);
  BeginLayerImage(pixels);
}

ILayerPtr IGraphics::EndLayer() {
  if (mLayerPixels.empty())
    return nullptr;
  const IRECT pixels = mLayerPixels.back();
  mLayerPixels.pop_back();
  std::shared_ptr<void> image = EndLayerImage();
  // A null image gives a null layer, which CheckLayer rejects, so DrawCachedLayer tries again next
  // time.
  return image ? std::make_unique<ILayer>(std::move(image), pixels, mLayerGeneration) : nullptr;
}

void IGraphics::DrawLayer(const ILayerPtr& layer) {
  if (CheckLayer(layer))
    DrawLayerImage(*layer);
}

void IGraphics::SetAllControlsDirty() {
  for (auto& control : mControls)
    control->SetDirty(false);
  if (mCornerResizer)
    mCornerResizer->SetDirty(false);
  if (mMessageBox)
    mMessageBox->SetDirty(false);
}

// The child is reaped later, on the frame or idle path, even after this editor has closed.
bool IGraphics::OpenURL(const char* url) {
  return OpenWithDesktop(url);
}

void IGraphics::AttachCornerResizer(ICornerResizerControl* control, EUIResizerMode mode,
                                    bool layoutOnResize) {
  if (!control)
    return;
  if (mCornerResizer) {
    delete control;
    return;
  }
  mCornerResizer.reset(control);
  mResizerMode = mode;
  mLayoutOnResize = layoutOnResize;
  control->SetGraphics(this);
  control->OnAttached();
}

void IGraphics::AttachBackground(IControl* control) {
  if (!control)
    return;
  control->SetGraphics(this);
  // First in the list means drawn first and asked by FirstControlCovers; indices of controls
  // already attached shift by one.
  mControls.insert(mControls.begin(), std::unique_ptr<IControl>(control));
  control->OnAttached();
}

IControl* IGraphics::AttachControl(IControl* control, int ctrlTag) {
  if (!control)
    return nullptr;
  // A refused control is deleted here, so callers must go on with the returned pointer.
  if (ctrlTag != kNoTag && GetControlWithTag(ctrlTag)) {
    delete control;
    return nullptr;
  }
  control->SetGraphics(this);
  control->SetTag(ctrlTag);
  // A bound control starts at its parameter's current value.
  if (const IParam* param = control->GetParam())
    control->SetValue(param->GetNormalized());
  mControls.emplace_back(control);
  control->OnAttached();
  return control;
}

IControl* IGraphics::GetControlWithTag(int ctrlTag) const {
  if (ctrlTag == kNoTag)
    return nullptr;
  for (const auto& control : mControls)
    if (control->GetTag() == ctrlTag)
      return control.get();
  return nullptr;
}

void IGraphics::RemoveAllControls() {
  mCapturedControl = nullptr;
  mMouseOverControl = nullptr;
  mMessageBox.reset();
  mControls.clear();
  mCornerResizer.reset();
}

void IGraphics::ForControlWithParam(int paramIdx, const std::function<void(IControl&)>& f) const {
  // f must not attach or remove controls, which would upset this loop over the list.
  for (const auto& control : mControls)
    if (control->GetParamIdx() == paramIdx)
      f(*control);
}

EMsgBoxResult IGraphics::ShowMessageBox(const char* str, const char* title, EMsgBoxType type,
                                        IMsgBoxCompletionHandlerFunc completionHandler) {
  mMessageBox = std::make_unique<IMessageBoxControl>(GetBounds(), str ? str : "", title ? title : "", type,
                                                     std::move(completionHandler));
  mMessageBox->SetGraphics(this);
  if (mMouseOverControl) {
    mMouseOverControl->OnMouseOut();
    mMouseOverControl = nullptr;
  }
  SetAllControlsDirty();
  return kNoResult;
}

void IGraphics::DismissMessageBox(EMsgBoxResult result) {
  // Taking the box out first makes a second dismissal do nothing, lets the handler show a new box,
  // and keeps this one alive until its handler returns. The handler runs last, so no member is
  // touched after it.
  std::unique_ptr<IMessageBoxControl> box = std::move(mMessageBox);
  if (!box)
    return;
  if (mMouseOverControl == box.get())
    mMouseOverControl = nullptr;
  SetAllControlsDirty();
  box->RunCompletionHandler(result);
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName) {
  if (!fontID || !fileName)
    return false;
  std::string name(fileName);
  if (const size_t slash = name.find_last_of('/'); slash != std::string::npos)
    name.erase(0, slash + 1);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  const IEmbeddedResource* resource = FindEmbeddedResource(mModuleHandle, "TTF", name.c_str());
  if (!resource)
    return false;
  std::shared_ptr<IFont> font = IFont::FromMemory(resource->data, resource->size);
  if (!font)
    return false;
  for (FontEntry& entry : mFonts)
    if (entry.id == fontID) {
      // Loading an id again swaps its font, so a pointer from GetFont should not be kept across
      // LoadFont; a failed load leaves the old font in place.
      entry.font = std::move(font);
      return true;
    }
  mFonts.push_back({fontID, std::move(font)});
  return true;
}

IFont* IGraphics::GetFont(const char* fontID) const {
  for (const FontEntry& entry : mFonts)
    if (fontID && entry.id == fontID)
      return entry.font.get();
  return nullptr;
}

double IGraphics::GetTimeMs() const {
  if (mTimeSource)
    return mTimeSource();
  using namespace std::chrono;
  // The clock's start is arbitrary, so just differences between two times mean anything.
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

} // namespace iplug::igraphics
