#pragma once

#include "iplug/IPlugConfig.h"

namespace iplug::igraphics {

class IGEditorDelegate;

// What a host wrapper keeps of its editor, shared by the CLAP and VST3 wrappers on every OS:
// the display scale and the user's zoom (remembered while the instance lives), the sizes they
// make, the opening into a host's window, and the calls of the host's main loop. Main thread.
class HostedEditor {
public:
  HostedEditor(IGEditorDelegate& delegate, const Config& config) : mDelegate(delegate), mConfig(config) {}

  // parent: the host's window (an X11 window id carried in the pointer, or an HWND). False,
  // with the editor closed, when no window could be made.
  bool Open(void* parent);
  void Close();
  bool IsOpen() const;
  // Maps or unmaps the open editor's window; hidden, it keeps everything.
  void SetVisible(bool visible);

  // The window's size in pixels: the editor's size times zoom times display scale.
  void GetSize(int& width, int& height) const;
  // The display scale (HiDPI) the host tells; refused unless finite and from 0.5 to 4. Until a
  // host tells one, the system's scale for the window is taken.
  bool SetScreenScale(double scale);
  double GetScreenScale() const;

  // The zoom that makes a window of width × height pixels: the editor's aspect ratio kept to a
  // pixel, the size within the configuration's limits. False for any other size.
  bool ZoomForSize(int width, int height, float& zoom) const;
  // Applies a zoom the host has agreed to.
  void ApplyZoom(float zoom);
  float GetZoom() const { return mZoom; }
  // The size nearest to width × height that ZoomForSize takes.
  void AdjustSize(int& width, int& height) const;

  // A host's main loop that serves the window's events (X11): the descriptor to watch (-1
  // while closed, and where the window gets its messages itself), its events, and a frame.
  int EventFd() const;
  void OnEvents();
  void OnFrame();

  // The frame period the context asks for, in milliseconds.
  int FramePeriodMs() const;

private:
  void OnSystemScaleChanged(double scale);

  IGEditorDelegate& mDelegate;
  const Config& mConfig;
  float mZoom = 1.f;
  double mHostScale = 0.0;   // 0 until the host tells one
  double mSystemScale = 0.0; // the system's for the open window; 0: ask the system
};

} // namespace iplug::igraphics
