/*
 * Connects a host's window to the editor that the delegate opens, and turns display scale and zoom
 * into pixel sizes. A scale told by the host takes precedence over the system's, and both paths
 * end in the same SetScreenScale and Resize calls on the graphics context. The context and window
 * are looked up afresh on each call, so while the editor is closed the event and frame calls do
 * nothing. Zoom and host scale outlive Close and are applied again by Open.
 */
#include "iplug/igraphics/HostedEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "iplug/igraphics/IGEditorDelegate.h"
#include "iplug/igraphics/IHostedWindow.h"
#if IPLUG_EDITOR
#include "iplug/igraphics/IGraphics.h"
#endif

namespace iplug::igraphics {

namespace {

#if IPLUG_EDITOR
using Context = IGraphics;
Context* ContextOf(IGEditorDelegate& delegate) {
  return delegate.GetUI();
}
IHostedWindow* WindowOf(IGEditorDelegate& delegate) {
  // A null UI casts to null, so this covers a closed editor as well as a context that is no hosted
  // window.
  return dynamic_cast<IHostedWindow*>(delegate.GetUI());
}
#else
// Without the graphics layer there is no window to open.
struct Context {
  void SetScreenScale(float) {}
  void Resize(int, int, float) {}
  int Width() const { return 0; }
  int Height() const { return 0; }
  int FPS() const { return 60; }
};
Context* ContextOf(IGEditorDelegate&) {
  return nullptr;
}
IHostedWindow* WindowOf(IGEditorDelegate&) {
  return nullptr;
}
#endif

} // namespace

bool HostedEditor::Open(void* parent) {
  if (!parent)
    return false;
  void* window = mDelegate.OpenWindow(parent);
  Context* graphics = ContextOf(mDelegate);
  IHostedWindow* hosted = WindowOf(mDelegate);
  // A partial opening is undone through CloseWindow, so a false result leaves no window behind.
  if (!window || !graphics || !hosted) {
    mDelegate.CloseWindow();
    return false;
  }
  // Must come before GetScreenScale, which falls back on this value when the host has told no
  // scale.
  mSystemScale = SystemDisplayScale(parent);
  hosted->SetDisplayScaleListener([this](double scale) { OnSystemScaleChanged(scale); });
  const double scale = GetScreenScale();
  if (scale != 1.0)
    graphics->SetScreenScale(static_cast<float>(scale));
  if (mZoom != 1.f || scale != 1.0)
    graphics->Resize(graphics->Width(), graphics->Height(), mZoom);
  // The host's window shows the editor at once, not a frame later.
  hosted->OnFrame();
  return true;
}

void HostedEditor::Close() {
  mDelegate.CloseWindow();
  // The stored scale belonged to the closed window; at 0, GetScreenScale asks the system again.
  mSystemScale = 0.0;
}

bool HostedEditor::IsOpen() const {
  return ContextOf(mDelegate) != nullptr;
}

void HostedEditor::SetVisible(bool visible) {
  if (IHostedWindow* window = WindowOf(mDelegate))
    window->ShowWindow(visible);
}

double HostedEditor::GetScreenScale() const {
  if (mHostScale > 0.0)
    return mHostScale;
  return mSystemScale > 0.0 ? mSystemScale : SystemDisplayScale(nullptr);
}

void HostedEditor::GetSize(int& width, int& height) const {
  // An 800 by 500 editor at zoom 1.5 and scale 2 gives 2400 by 1500 pixels.
  const double scale = mZoom * GetScreenScale();
  width = static_cast<int>(std::lround(mConfig.editorWidth * scale));
  height = static_cast<int>(std::lround(mConfig.editorHeight * scale));
}

bool HostedEditor::SetScreenScale(double scale) {
  // The finite test is needed for NaN, which would pass both range comparisons.
  if (!std::isfinite(scale) || scale < 0.5 || scale > 4.0)
    return false;
  mHostScale = scale;
  if (Context* graphics = ContextOf(mDelegate)) {
    graphics->SetScreenScale(static_cast<float>(scale));
    graphics->Resize(graphics->Width(), graphics->Height(), mZoom);
  }
  return true;
}

// Only while the host has told no scale of its own; the host is asked for the new size as the
// corner handle asks.
void HostedEditor::OnSystemScaleChanged(double scale) {
  if (mHostScale > 0.0 || !std::isfinite(scale) || scale < 0.5 || scale > 4.0 || scale == mSystemScale)
    return;
  mSystemScale = scale;
  if (Context* graphics = ContextOf(mDelegate)) {
    graphics->SetScreenScale(static_cast<float>(scale));
    graphics->Resize(graphics->Width(), graphics->Height(), mZoom);
    mDelegate.EditorResizeFromUI(graphics->Width(), graphics->Height(), mZoom);
  }
}

// For an 800 by 500 editor at scale 2, a 1200 by 750 window gives z = 1200 / 1600 = 0.75 and an
// expected height of 750, so it is taken. The limits apply to the width without the display scale,
// here 600, with half a unit of slack for rounding. zoom is written only on success.
bool HostedEditor::ZoomForSize(int width, int height, float& zoom) const {
  if (width <= 0 || height <= 0 || mConfig.editorWidth <= 0 || mConfig.editorHeight <= 0)
    return false;
  const double screen = GetScreenScale();
  const double z = width / (mConfig.editorWidth * screen);
  const double expectedHeight = mConfig.editorHeight * z * screen;
  const double units = width / screen;
  const double minWidth = mConfig.editorMinWidth, maxWidth = mConfig.editorMaxWidth;
  if (std::abs(expectedHeight - height) > 1.0 || units < minWidth - 0.5 || units > maxWidth + 0.5)
    return false;
  zoom = static_cast<float>(z);
  return true;
}

// The width alone decides; the incoming height is ignored. With an 800 by 500 editor, a maximum
// width of 1600 and scale 1, a request of 2000 by 900 is clamped to zoom 2 and becomes 1600 by
// 1000. std::clamp requires the minimum width not to exceed the maximum.
void HostedEditor::AdjustSize(int& width, int& height) const {
  const double screen = GetScreenScale();
  const double minZoom = static_cast<double>(mConfig.editorMinWidth) / mConfig.editorWidth;
  const double maxZoom = static_cast<double>(mConfig.editorMaxWidth) / mConfig.editorWidth;
  const double z = std::clamp(width / (mConfig.editorWidth * screen), minZoom, maxZoom);
  width = static_cast<int>(std::lround(mConfig.editorWidth * z * screen));
  height = static_cast<int>(std::lround(mConfig.editorHeight * z * screen));
}

void HostedEditor::ApplyZoom(float zoom) {
  // Stored even while closed, so the next Open uses it.
  mZoom = zoom;
  if (Context* graphics = ContextOf(mDelegate))
    mDelegate.IGEditorDelegate::EditorResizeFromUI(graphics->Width(), graphics->Height(), zoom);
}

int HostedEditor::EventFd() const {
  IHostedWindow* window = WindowOf(mDelegate);
  return window ? window->EventFd() : -1;
}

void HostedEditor::OnEvents() {
  if (IHostedWindow* window = WindowOf(mDelegate))
    window->ProcessEvents();
}

void HostedEditor::OnFrame() {
  if (IHostedWindow* window = WindowOf(mDelegate))
    window->OnFrame();
}

int HostedEditor::FramePeriodMs() const {
  Context* graphics = ContextOf(mDelegate);
  const int fps = graphics && graphics->FPS() > 0 ? graphics->FPS() : 60;
  // Integer division rounds down, so 60 frames a second gives 16 ms; rates above 1000 would give 0
  // and are held at 1.
  return std::max(1, 1000 / fps);
}

} // namespace iplug::igraphics
