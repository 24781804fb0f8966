/*
 * Connects a host's window calls to the editor that the delegate opens. Graphics() is looked up on
 * each call instead of being stored, so calls made without a window do nothing or return a
 * fallback. Zoom and screen scale are kept here independently of the window, and Open applies them
 * to a new one. Host sizes are editor units times zoom times screen scale.
 */
#include "iplug/igraphics/linux/HostedEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "iplug/igraphics/IGEditorDelegate.h"
#if IPLUG_EDITOR
#include "iplug/igraphics/linux/IGraphicsLinux.h"
#endif

namespace iplug::igraphics {

#if IPLUG_EDITOR
// Gives null both when there is no UI and when it is of another type; the other methods take null
// to mean that no editor is open.
IGraphicsLinux* HostedEditor::Graphics() const {
  return dynamic_cast<IGraphicsLinux*>(mDelegate.GetUI());
}
#else
// Without the graphics layer there is no window to open.
class IGraphicsLinux {
public:
  // These bodies only let the calls below compile: Graphics() returns null in this build, so none
  // of them runs.
  void SetScreenScale(float) {}
  void Resize(int, int, float) {}
  void OnFrame() {}
  void ShowWindow(bool) {}
  void ProcessEvents() {}
  int Width() const { return 0; }
  int Height() const { return 0; }
  int EventFd() const { return -1; }
  int FPS() const { return 60; }
};
IGraphicsLinux* HostedEditor::Graphics() const {
  return nullptr;
}
#endif

bool HostedEditor::Open(unsigned long parent) {
  if (!parent)
    return false;
  void* window = mDelegate.OpenWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)));
  IGraphicsLinux* graphics = Graphics();
  // If either part is missing, whatever was opened is closed again, so a failed Open leaves no
  // half-made editor.
  if (!window || !graphics) {
    mDelegate.CloseWindow();
    return false;
  }
  // The scale is set before the resize, as in SetScreenScale. At zoom 1 and scale 1 neither call
  // is needed.
  if (mScreenScale != 1.0)
    graphics->SetScreenScale(static_cast<float>(mScreenScale));
  if (mZoom != 1.f || mScreenScale != 1.0)
    graphics->Resize(graphics->Width(), graphics->Height(), mZoom);
  // The host's window shows the editor at once, not a frame later.
  graphics->OnFrame();
  return true;
}

void HostedEditor::Close() {
  mDelegate.CloseWindow();
}

bool HostedEditor::IsOpen() const {
  return Graphics() != nullptr;
}

void HostedEditor::SetVisible(bool visible) {
  if (IGraphicsLinux* graphics = Graphics())
    graphics->ShowWindow(visible);
}

void HostedEditor::GetSize(int& width, int& height) const {
  // A 600 by 400 editor at zoom 1.5 and scale 2 reports 1800 by 1200.
  const double scale = mZoom * mScreenScale;
  width = static_cast<int>(std::lround(mConfig.editorWidth * scale));
  height = static_cast<int>(std::lround(mConfig.editorHeight * scale));
}

bool HostedEditor::SetScreenScale(double scale) {
  if (!std::isfinite(scale) || scale < 0.5 || scale > 4.0)
    return false;
  // Stored even when no window is open, so that GetSize and a later Open use it. A rejected scale
  // leaves the old one in place.
  mScreenScale = scale;
  if (IGraphicsLinux* graphics = Graphics()) {
    graphics->SetScreenScale(static_cast<float>(scale));
    graphics->Resize(graphics->Width(), graphics->Height(), mZoom);
  }
  return true;
}

bool HostedEditor::ZoomForSize(int width, int height, float& zoom) const {
  if (width <= 0 || height <= 0 || mConfig.editorWidth <= 0 || mConfig.editorHeight <= 0)
    return false;
  // The width alone sets the zoom and the height must agree within one pixel. For a 600 by 400
  // editor at scale 2, a width of 1800 gives 1.5 and accepts heights from 1199 to 1201. The half
  // unit of slack on the width limits absorbs rounding, and zoom is written only on success.
  const double z = width / (mConfig.editorWidth * mScreenScale);
  const double expectedHeight = mConfig.editorHeight * z * mScreenScale;
  const double units = width / mScreenScale;
  const double minWidth = mConfig.editorMinWidth, maxWidth = mConfig.editorMaxWidth;
  if (std::abs(expectedHeight - height) > 1.0 || units < minWidth - 0.5 || units > maxWidth + 0.5)
    return false;
  zoom = static_cast<float>(z);
  return true;
}

// The incoming height is ignored and rebuilt from the width. With a 600 by 400 editor, a maximum
// width of 1200 and scale 1, a request for 1500 by 500 becomes 1200 by 800. The configured width
// must not be zero, nor the minimum above the maximum, as clamp requires ordered limits.
void HostedEditor::AdjustSize(int& width, int& height) const {
  const double minZoom = static_cast<double>(mConfig.editorMinWidth) / mConfig.editorWidth;
  const double maxZoom = static_cast<double>(mConfig.editorMaxWidth) / mConfig.editorWidth;
  const double z = std::clamp(width / (mConfig.editorWidth * mScreenScale), minZoom, maxZoom);
  width = static_cast<int>(std::lround(mConfig.editorWidth * z * mScreenScale));
  height = static_cast<int>(std::lround(mConfig.editorHeight * z * mScreenScale));
}

void HostedEditor::ApplyZoom(float zoom) {
  mZoom = zoom;
  // The qualified name calls the IGEditorDelegate version directly, bypassing any override in a
  // derived delegate.
  if (IGraphicsLinux* graphics = Graphics())
    mDelegate.IGEditorDelegate::EditorResizeFromUI(graphics->Width(), graphics->Height(), zoom);
}

int HostedEditor::EventFd() const {
  IGraphicsLinux* graphics = Graphics();
  return graphics ? graphics->EventFd() : -1;
}

void HostedEditor::OnEvents() {
  if (IGraphicsLinux* graphics = Graphics())
    graphics->ProcessEvents();
}

void HostedEditor::OnFrame() {
  if (IGraphicsLinux* graphics = Graphics())
    graphics->OnFrame();
}

int HostedEditor::FramePeriodMs() const {
  IGraphicsLinux* graphics = Graphics();
  const int fps = graphics && graphics->FPS() > 0 ? graphics->FPS() : 60;
  // Whole milliseconds, rounded down: 60 frames per second give 16. The minimum of 1 keeps rates
  // above 1000 from giving a period of zero.
  return std::max(1, 1000 / fps);
}

} // namespace iplug::igraphics
