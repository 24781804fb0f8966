#pragma once

#include <windows.h>

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "iplug/igraphics/win/Win32Event.h"
#include "iplug/win/ModuleWindowClass.h"

namespace iplug::igraphics {

// An editor's window on Windows: a child window of a host's window, of a class of the module's
// own. Knows nothing of what it shows: it paints 32-bit pixels handed to it on WM_PAINT, runs a
// frame timer, and turns window messages into Win32Event records for one handler. Every call,
// and the handler, on the thread that created it (the host's main thread).
class Win32Window {
public:
  // Answers whether it used the event. A key it did not use is sent on to the parent window,
  // with its characters and its release, so that the host's own shortcuts keep working.
  using Handler = std::function<bool(const Win32Event&)>;

  struct Options {
    HWND parent = nullptr;
    HINSTANCE module = nullptr; // whose window class; null: the module of this code
    int width = 0;
    int height = 0;
    int framePeriodMs = 16;
  };

  // Null, with the reason in error, when the parent is no window, a size is not positive or the
  // system refuses the class or the window. The window shows at once.
  static std::unique_ptr<Win32Window> Create(const Options& options, Handler handler, std::string& error);
  ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  HWND Handle() const { return mWindow; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  // The window's DPI (96 where the system tells none).
  int Dpi() const;

  // What WM_PAINT shows: an image in cairo's 32-bit layout (native-endian words, B G R x in
  // memory), whose origin lies at the window's. The caller keeps it alive while it is set.
  void SetImage(const uint8_t* pixels, int stride, int width, int height);
  // Marks a rectangle to paint again; Update paints everything marked, now.
  void Invalidate(int x, int y, int w, int h);
  void Update();

  void Resize(int width, int height);
  void Show(bool visible);
  void SetCursorHidden(bool hidden);
  // Lets go of the mouse a press holds, without telling the handler.
  void ReleaseMouse();

private:
  Win32Window(Handler handler, const Options& options);
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();
  bool Send(const Win32Event& event);
  // Keys and characters the editor did not use go to the parent.
  void ForwardToParent(UINT message, WPARAM wParam, LPARAM lParam);

  Handler mHandler;
  win::ModuleWindowClass mClass;
  HWND mWindow = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  int mFramePeriodMs = 16;
  const uint8_t* mPixels = nullptr;
  int mStride = 0;
  int mImageWidth = 0;
  int mImageHeight = 0;
  bool mTrackingLeave = false;
  bool mReleasingCapture = false;
  bool mCursorHidden = false;
  bool mLastKeyForwarded = false;  // the characters of a key go where its press went
  std::bitset<256> mForwardedKeys; // key codes whose press went to the parent, so their release does
};

} // namespace iplug::igraphics
