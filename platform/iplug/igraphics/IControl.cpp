/*
 * Keeps a control's value, dirty state and animation. Values from the delegate only mark the
 * control for drawing, while values from the user also go out through SetDirty to the parameter
 * and the action function. Animations advance when Animate is called with the current time, and
 * the splash functions at the end are built on that.
 */
#include "iplug/igraphics/IControl.h"

#include <algorithm>
#include <cmath>

#include "iplug/IParam.h"
#include "iplug/igraphics/IGEditorDelegate.h"
#include "iplug/igraphics/IGraphics.h"
#include "iplug/igraphics/controls/IVectorBase.h"

namespace iplug::igraphics {

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
    : mRECT(bounds), mTargetRECT(bounds), mParamIdx(paramIdx), mActionFunc(std::move(actionFunc)) {}

IGEditorDelegate* IControl::GetDelegate() const {
  return mGraphics ? mGraphics->GetDelegate() : nullptr;
}

const IParam* IControl::GetParam() const {
  IGEditorDelegate* delegate = GetDelegate();
  return delegate && mParamIdx > kNoParameter ? delegate->GetParam(mParamIdx) : nullptr;
}

void IControl::SetValue(double value) {
  // Infinities and NaN keep the old value; std::clamp alone would let NaN through.
  mValue = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : mValue;
}

// A control that a press holds keeps its own value: the user is moving it.
void IControl::SetValueFromDelegate(double value) {
  if (mGraphics && mGraphics->GetCapturedControl() == this)
    return;
  const double old = mValue;
  SetValue(value);
  if (mValue != old)
    SetDirty(false);
}

void IControl::SetValueFromUserInput(double value) {
  const double old = mValue;
  SetValue(value);
  // Compared after clamping, so a drag on past the end, say to 1.2 with the value at 1.0, sends
  // nothing.
  if (mValue != old)
    SetDirty(true);
}

void IControl::SetDirty(bool triggerAction) {
  MarkDirty();
  if (!triggerAction)
    return;
  // The parameter is sent before the action runs.
  if (mParamIdx > kNoParameter)
    if (IGEditorDelegate* delegate = GetDelegate())
      delegate->SendParameterValueFromUI(mParamIdx, mValue);
  if (mActionFunc)
    mActionFunc(this);
}

// Later parts widen one joint rectangle. If the whole control is already marked, the part is
// ignored, as it is covered.
void IControl::SetDirtyPart(const IRECT& part) {
  if (!mDirty) {
    mDirty = true;
    mPartOnly = true;
    mDirtyPart = part;
  } else if (mPartOnly) {
    mDirtyPart = mDirtyPart.Union(part);
  }
}

void IControl::Hide(bool hide) {
  if (mHide != hide) {
    mHide = hide;
    MarkDirty();
  }
}

void IControl::OnMouseOver(float, float, const IMouseMod&) {
  if (!mMouseIsOver) {
    mMouseIsOver = true;
    MarkDirty();
  }
}

void IControl::OnMouseOut() {
  if (mMouseIsOver) {
    mMouseIsOver = false;
    MarkDirty();
  }
}

void IControl::SetAnimation(IAnimationFunction f, int durationMs) {
  mAnimationFunc = std::move(f);
  mAnimationStartMs = mGraphics ? mGraphics->GetTimeMs() : 0.0;
  // At least 1 ms, because Animate divides by it.
  mAnimationDurationMs = std::max(1, durationMs);
  mAnimationProgress = 0.0;
  MarkDirty();
}

void IControl::Animate(double nowMs) {
  if (!mAnimationFunc)
    return;
  // A start at 1000 ms with a duration of 100 gives 0.4 at 1040.
  mAnimationProgress = std::clamp((nowMs - mAnimationStartMs) / mAnimationDurationMs, 0.0, 1.0);
  // The function is not called with progress 1; OnEndAnimation takes that step and resets progress
  // to 0.
  if (mAnimationProgress >= 1.0) {
    OnEndAnimation();
    return;
  }
  // The copy keeps the function alive while it runs, even if it replaces or ends the animation
  // itself.
  IAnimationFunction f = mAnimationFunc;
  f(this);
  MarkDirty();
}

void IControl::OnEndAnimation() {
  mAnimationFunc = nullptr;
  mAnimationProgress = 0.0;
  MarkDirty();
}

void SplashClickActionFunc(IControl* caller) {
  if (!caller || !caller->GetUI())
    return;
  if (auto* vector = dynamic_cast<IVectorBase*>(caller)) {
    float x = 0.f, y = 0.f;
    caller->GetUI()->GetMouseDownPoint(x, y);
    vector->SetSplashPoint(x, y);
  }
  caller->SetAnimation(SplashAnimationFunc, DEFAULT_ANIMATION_DURATION);
}

void SplashAnimationFunc(IControl* caller) {
  if (auto* vector = dynamic_cast<IVectorBase*>(caller))
    vector->SetSplashRadius(static_cast<float>(caller->GetAnimationProgress()));
}

} // namespace iplug::igraphics
