#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EditorRunLoop.h"
#include "clap/ext/gui.h"

namespace plughost {

// The host's own top-level window, which takes a plug-in's editor in, on the platform's window
// system (X11, Win32). Everything on the thread that made it, which runs the editor loop.
class HostWindow {
public:
  // The window's events are served from the loop (X11: its descriptor) or by ProcessEvents.
  static std::unique_ptr<HostWindow> Create(const std::string& title, int width, int height,
                                            EditorRunLoop& loop, std::string& error);
  virtual ~HostWindow() = default;

  // What an editor embeds in: an X11 window id carried in the pointer, or an HWND.
  virtual void* Parent() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The client area takes the size, in pixels.
  virtual void Resize(int width, int height) = 0;
  // Handles every event waiting, the editor's own among them where the thread's queue holds
  // them (Win32); never waits.
  virtual void ProcessEvents() = 0;
  // The window's contents as the screen shows them, the editor included, as 32-bit RGB words
  // row by row (Width() × Height()).
  virtual bool Capture(std::vector<uint32_t>& pixels) = 0;
  // The size of the screen the window is on; only what lies on it can be read back.
  virtual void ScreenSize(int& width, int& height) const = 0;
  // The user asked to close it.
  virtual bool Closed() const = 0;

  // The platform's window API as the two plug-in interfaces name it, and a CLAP window record.
  static const char* ClapWindowApi();
  static clap_window_t ClapWindow(void* parent);
  static const char* Vst3PlatformType();
};

} // namespace plughost
