#pragma once

#include <memory>
#include <vector>

#include "iplug/igraphics/IGraphicsCairo.h"
#include "iplug/igraphics/IHostedWindow.h"
#include "iplug/igraphics/WindowPointer.h"
#include "iplug/igraphics/linux/X11Window.h"

namespace iplug::igraphics {

// The graphics context in a window of a host's: the cairo image shown in an X11 child window,
// the window's events turned into the context's input. Without a parent it stays offscreen.
// The host's main loop drives it (EventFd, ProcessEvents, OnFrame); all of it on that thread.
class IGraphicsLinux : public IGraphicsCairo, public IHostedWindow {
public:
  IGraphicsLinux(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  ~IGraphicsLinux() override;

  // parent is an X11 window id carried in the pointer. Returns the editor's window id the same
  // way, or null when there is no parent or no window could be made.
  void* OpenWindow(void* parent) override;
  void CloseWindow() override;
  void* GetWindow() override;
  void PlatformResize() override;
  void ShowWindow(bool visible) override;

  // The X connection's descriptor, readable when events wait; -1 without a window.
  int EventFd() const override;
  // Hands the window's waiting events to the controls; never waits.
  void ProcessEvents() override;
  // One frame: advances animations, draws what is dirty and shows it with what the server asked
  // to see again.
  void OnFrame() override;

private:
  // Whether the editor used the event; keys it did not use go on to the host.
  bool OnWindowEvent(const X11Event& event);
  void ShowPixels(const IRECT& pixelRect);

  std::unique_ptr<X11Window> mWindow;
  std::vector<IRECT> mExposed; // pixel rectangles to show again at the next frame
  WindowPointer mPointer;
};

} // namespace iplug::igraphics
