#pragma once

#include <functional>

#include "iplug/igraphics/IGraphicsStructs.h"

namespace iplug {
class IParam;
}

namespace iplug::igraphics {

class IGraphics;
class IGEditorDelegate;
class IControl;

using IActionFunction = std::function<void(IControl*)>;
using IAnimationFunction = std::function<void(IControl*)>;

inline constexpr int DEFAULT_ANIMATION_DURATION = 100; // ms

// Plays the splash click animation on the control: centred where the mouse went down, 100 ms.
void SplashClickActionFunc(IControl* caller);
// Advances a splash: its radius grows with the animation's progress.
void SplashAnimationFunc(IControl* caller);
inline const IActionFunction EmptyClickActionFunc = nullptr;

// A rectangle with a value, a draw routine, mouse hooks and a dirty flag. Bound to at most one
// parameter, whose normalised value it holds. Main thread only.
class IControl {
public:
  IControl(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr);
  IControl(const IRECT& bounds, IActionFunction actionFunc)
      : IControl(bounds, kNoParameter, std::move(actionFunc)) {}
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;
  virtual ~IControl() = default;

  virtual void Draw(IGraphics& g) = 0;
  // Whether Draw paints every pixel wholly inside the rectangle with opaque colour.
  virtual bool IsOpaque() const { return false; }

  // Mouse and keys, in editor units. The defaults do nothing; a double-click counts as a press.
  virtual void OnMouseDown(float /*x*/, float /*y*/, const IMouseMod& /*mod*/) {}
  virtual void OnMouseUp(float /*x*/, float /*y*/, const IMouseMod& /*mod*/) {}
  virtual void OnMouseDrag(float /*x*/, float /*y*/, float /*dX*/, float /*dY*/, const IMouseMod& /*mod*/) {}
  virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod) { OnMouseDown(x, y, mod); }
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();
  virtual void OnMouseWheel(float /*x*/, float /*y*/, const IMouseMod& /*mod*/, float /*d*/) {}
  virtual bool OnKeyDown(float /*x*/, float /*y*/, const IKeyPress& /*key*/) { return false; }

  // Data addressed to this control's tag (meter messages and the like).
  virtual void OnMsgFromDelegate(int /*msgTag*/, int /*dataSize*/, const void* /*data*/) {}
  // A value from the plug-in side: stored, and marked for drawing, only when it differs.
  virtual void SetValueFromDelegate(double value);
  // A value from the user: stored and passed on as the bound parameter's new value.
  virtual void SetValueFromUserInput(double value);

  // After attaching, and when the context is resized.
  virtual void OnAttached() {}
  virtual void OnResize() {}
  virtual void OnEndAnimation();

  double GetValue() const { return mValue; }
  void SetValue(double value);
  int GetParamIdx() const { return mParamIdx; }
  void SetParamIdx(int paramIdx) { mParamIdx = paramIdx; }
  const IParam* GetParam() const;
  int GetTag() const { return mTag; }
  const IRECT& GetRECT() const { return mRECT; }
  void SetRECT(const IRECT& r) {
    mRECT = r;
    mTargetRECT = r;
  }
  const IRECT& GetTargetRECT() const { return mTargetRECT; }
  void SetTargetRECT(const IRECT& r) { mTargetRECT = r; }

  bool IsHidden() const { return mHide; }
  void Hide(bool hide);
  bool GetIgnoreMouse() const { return mIgnoreMouse; }
  void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
  bool GetMouseIsOver() const { return mMouseIsOver; }
  bool GetMouseDblAsSingleClick() const { return mDblAsSingleClick; }

  // Marks the control for drawing; with triggerAction, the value goes to the parameter and the
  // action runs.
  virtual void SetDirty(bool triggerAction = true);
  // Marks only a part of the control (editor units) for drawing: a frame draws the bounds of the
  // parts marked since the last one, unless the whole control was marked as well.
  void SetDirtyPart(const IRECT& part);
  void SetClean() {
    mDirty = false;
    mPartOnly = false;
  }
  bool IsDirty() const { return mDirty; }
  // What a frame draws of this control while it is dirty, widened by padding.
  IRECT DirtyRECT(float padding) const { return (mPartOnly ? mDirtyPart : mRECT).GetPadded(padding); }

  void SetActionFunction(IActionFunction f) { mActionFunc = std::move(f); }
  const IActionFunction& GetActionFunction() const { return mActionFunc; }

  void SetAnimation(IAnimationFunction f, int durationMs);
  bool IsAnimating() const { return mAnimationFunc != nullptr; }
  // 0 at the start of the running animation, 1 at its end.
  double GetAnimationProgress() const { return mAnimationProgress; }
  // Frame call: advances the running animation to the given time.
  void Animate(double nowMs);

  IGraphics* GetUI() const { return mGraphics; }
  IGEditorDelegate* GetDelegate() const;
  // The context sets these when it attaches the control.
  void SetGraphics(IGraphics* g) { mGraphics = g; }
  void SetTag(int tag) { mTag = tag; }

protected:
  IRECT mRECT;
  IRECT mTargetRECT;
  double mValue = 0.0;
  bool mDblAsSingleClick = false;

private:
  IGraphics* mGraphics = nullptr;
  int mParamIdx;
  int mTag = kNoTag;
  void MarkDirty() {
    mDirty = true;
    mPartOnly = false;
  }

  bool mDirty = true;
  bool mPartOnly = false; // dirty through SetDirtyPart alone
  IRECT mDirtyPart;
  bool mHide = false;
  bool mIgnoreMouse = false;
  bool mMouseIsOver = false;
  IActionFunction mActionFunc;
  IAnimationFunction mAnimationFunc;
  double mAnimationStartMs = 0.0;
  double mAnimationDurationMs = 0.0;
  double mAnimationProgress = 0.0;
};

} // namespace iplug::igraphics
