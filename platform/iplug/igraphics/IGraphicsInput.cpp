/*
 * Turns window mouse and key events into calls on controls. Positions arrive in window pixels and
 * are divided by the total scale before any control sees them; only a corner drag works on the raw
 * pixels. BeginPress starts both kinds of press, CaptureControlUnder stores the target in
 * mCapturedControl, drags follow that pointer, and EndCapture clears it. Resizing changes no size
 * here: it asks the delegate for one.
 */
#include "iplug/igraphics/IGraphics.h"

#include <algorithm>
#include <cmath>

#include "iplug/igraphics/IGEditorDelegate.h"
#include "iplug/igraphics/IGraphicsLimits.h"
#include "iplug/igraphics/controls/ICornerResizerControl.h"
#include "iplug/igraphics/controls/IMessageBoxControl.h"

// The context's input routing: a shown message box takes everything, the corner handle its
// drags, a press captures its control until the release, and a control bound to a parameter
// brackets what the user does with it in a gesture for the host.
namespace iplug::igraphics {

void IGraphics::ToEditor(float& x, float& y) const {
  const float s = GetTotalScale();
  x /= s;
  y /= s;
}

// The topmost control that takes the mouse there: later controls lie over earlier ones.
IControl* IGraphics::ControlUnder(float x, float y) const {
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it) {
    IControl& c = **it;
    if (!c.IsHidden() && !c.GetIgnoreMouse() && c.GetTargetRECT().Contains(x, y))
      return &c;
  }
  return nullptr;
}

void IGraphics::ReleaseMouseCapture() {
  mResizing = false;
  EndCapture(-1.f, -1.f, {});
}

void IGraphics::EndCapture(float x, float y, const IMouseMod& mod) {
  IControl* control = mCapturedControl;
  if (!control)
    return;
  // Cleared before the control is called, so that a release triggered from inside OnMouseUp finds
  // nothing captured and cannot close the gesture twice.
  mCapturedControl = nullptr;
  control->OnMouseUp(x, y, mod);
  if (control->GetParamIdx() > kNoParameter)
    mDelegate.EndInformHostOfParamChangeFromUI(control->GetParamIdx());
  HideMouseCursor(false);
}

// Ends any capture still open first, so a press whose release never arrived does not leave its
// gesture running. x and y come back in editor units, and true means the message box has taken the
// press.
bool IGraphics::BeginPress(float& x, float& y, const IMouseMod& mod) {
  ReleaseMouseCapture();
  ToEditor(x, y);
  mMouseDownX = x;
  mMouseDownY = y;
  if (!mMessageBox)
    return false;
  mMessageBox->OnMouseDown(x, y, mod);
  return true;
}

IControl* IGraphics::CaptureControlUnder(float x, float y) {
  IControl* control = ControlUnder(x, y);
  if (!control)
    return nullptr;
  mCapturedControl = control;
  // The gesture opens before the caller passes the press on, so a value changed by the press
  // itself falls inside it. Parameter 0 counts, as kNoParameter is -1.
  if (control->GetParamIdx() > kNoParameter)
    mDelegate.BeginInformHostOfParamChangeFromUI(control->GetParamIdx());
  return control;
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod) {
  if (BeginPress(x, y, mod))
    return;
  // Tested before the controls, so the handle wins over one lying beneath it.
  if (mCornerResizer && !mCornerResizer->IsHidden() && mCornerResizer->GetRECT().Contains(x, y)) {
    mResizing = true;
    mCornerResizer->OnMouseDown(x, y, mod);
    return;
  }
  if (IControl* control = CaptureControlUnder(x, y))
    control->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseDblClick(float x, float y, const IMouseMod& mod) {
  if (BeginPress(x, y, mod))
    return;
  if (IControl* control = CaptureControlUnder(x, y))
    control->OnMouseDblClick(x, y, mod);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod) {
  ToEditor(x, y);
  if (mResizing) {
    mResizing = false;
    if (mCornerResizer)
      mCornerResizer->OnMouseUp(x, y, mod);
    return;
  }
  // A press that began before a box came up still ends where it began.
  if (mCapturedControl) {
    EndCapture(x, y, mod);
    return;
  }
  if (mMessageBox)
    mMessageBox->OnMouseUp(x, y, mod);
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) {
  if (mResizing) {
    // Passed on unconverted, because DragCornerResizer divides by the scales itself.
    DragCornerResizer(x, y);
    return;
  }
  ToEditor(x, y);
  const float s = GetTotalScale();
  if (mCapturedControl)
    mCapturedControl->OnMouseDrag(x, y, dX / s, dY / s, mod);
}

bool IGraphics::OnMouseOver(float x, float y, const IMouseMod& mod) {
  ToEditor(x, y);
  IControl* over = nullptr;
  if (mMessageBox)
    over = mMessageBox.get();
  else if (mCornerResizer && mCornerResizer->GetRECT().Contains(x, y))
    over = mCornerResizer.get();
  else
    over = ControlUnder(x, y);
  // The control being left hears of it before the new one is told the mouse is over it.
  if (over != mMouseOverControl && mMouseOverControl)
    mMouseOverControl->OnMouseOut();
  mMouseOverControl = over;
  if (over)
    over->OnMouseOver(x, y, mod);
  return over != nullptr;
}

void IGraphics::OnMouseOut() {
  if (mMouseOverControl)
    mMouseOverControl->OnMouseOut();
  mMouseOverControl = nullptr;
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float delta) {
  ToEditor(x, y);
  if (mMessageBox || !std::isfinite(delta))
    return;
  IControl* control = ControlUnder(x, y);
  if (!control)
    return;
  // Read once, so the gesture is closed for the same parameter it was opened for. Each wheel event
  // is a gesture of its own.
  const int paramIdx = control->GetParamIdx();
  if (paramIdx > kNoParameter)
    mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
  control->OnMouseWheel(x, y, mod, delta);
  if (paramIdx > kNoParameter)
    mDelegate.EndInformHostOfParamChangeFromUI(paramIdx);
}

bool IGraphics::OnKeyDown(float x, float y, const IKeyPress& key) {
  ToEditor(x, y);
  if (mMessageBox)
    return mMessageBox->OnKeyDown(x, y, key);
  // During a press the keys stay with the captured control, even when the mouse has moved off it.
  IControl* control = mCapturedControl ? mCapturedControl : ControlUnder(x, y);
  return control && control->OnKeyDown(x, y, key);
}

// Zero means no limit, and negative values are stored as zero.
void IGraphics::SetSizeLimits(int minWidth, int maxWidth, int minHeight, int maxHeight) {
  mMinWidth = std::max(0, minWidth);
  mMaxWidth = std::max(0, maxWidth);
  mMinHeight = std::max(0, minHeight);
  mMaxHeight = std::max(0, maxHeight);
}

// The corner follows the mouse within the size limits: in scale mode the whole editor zooms,
// in size mode it grows.
void IGraphics::DragCornerResizer(float x, float y) {
  const float screen = mScreenScale;
  if (mResizerMode == EUIResizerMode::Scale) {
    float lowest = kMinDrawScale, highest = kMaxDrawScale;
    if (mMinWidth > 0)
      lowest = std::max(lowest, static_cast<float>(mMinWidth) / mWidth);
    if (mMinHeight > 0)
      lowest = std::max(lowest, static_cast<float>(mMinHeight) / mHeight);
    if (mMaxWidth > 0)
      highest = std::min(highest, static_cast<float>(mMaxWidth) / mWidth);
    if (mMaxHeight > 0)
      highest = std::min(highest, static_cast<float>(mMaxHeight) / mHeight);
    // The smaller ratio keeps the corner within the mouse on both axes: 600 by 400 at screen scale
    // 2 with the mouse at 1500, 1200 gives min(1.25, 1.5) = 1.25.
    const float wanted = std::min(x / (mWidth * screen), y / (mHeight * screen));
    // When the limits contradict each other the lower one wins; std::clamp needs its bounds in
    // order.
    const float scale = std::clamp(wanted, lowest, std::max(lowest, highest));
    if (std::fabs(scale - mDrawScale) > 0.001f)
      mDelegate.EditorResizeFromUI(mWidth, mHeight, scale);
  } else {
    const float s = GetTotalScale();
    // Limits apply to the size after the editor's zoom, so they are divided by it: a maximum of
    // 1200 at zoom 1.5 allows 800 units. kMinEditorSize comes last and beats even a smaller
    // maximum.
    auto limit = [this](float v, int lo, int hi) {
      const int units = static_cast<int>(v);
      const int low = static_cast<int>(lo / mDrawScale), high = static_cast<int>(hi / mDrawScale);
      return std::max(kMinEditorSize,
                      hi > 0 ? std::clamp(units, low, std::max(low, high)) : std::max(units, low));
    };
    const int w = limit(x / s, mMinWidth, mMaxWidth);
    const int h = limit(y / s, mMinHeight, mMaxHeight);
    if (w != mWidth || h != mHeight)
      mDelegate.EditorResizeFromUI(w, h, mDrawScale);
  }
}

} // namespace iplug::igraphics
