/*
 * Ties the cairo context to a Win32Window: the context draws into memory, and the window shows
 * that memory and reports input. OpenWindow makes the window and hands it the pixels; from then on
 * events arrive at OnWindowEvent, which passes them to the context's mouse, key and scale methods
 * or, for a timer tick, to OnFrame. OnFrame draws the dirty regions first and then has the window
 * paint them. With no window open, OnFrame, PlatformResize, ShowWindow and HideMouseCursor return
 * without effect.
 */
#include "iplug/igraphics/win/IGraphicsWin.h"

#include "iplug/win/WideText.h"

#include <shellapi.h>
#include <wininet.h>

#include <cmath>
#include <cstring>
#include <string>

namespace iplug::igraphics {

IGraphicsWin::IGraphicsWin(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphicsCairo(dlg, w, h, fps, scale) {}

IGraphicsWin::~IGraphicsWin() = default;

// An earlier window goes first, so there is at most one. The handler captures this, which holds
// because the window is a member and cuts off its messages when it is destroyed.
void* IGraphicsWin::OpenWindow(void* parent) {
  mWindow.reset();
  if (!parent)
    return nullptr;
  Win32Window::Options options;
  options.parent = static_cast<HWND>(parent);
  options.module = static_cast<HINSTANCE>(GetWinModuleHandle());
  options.width = WindowWidth();
  options.height = WindowHeight();
  // Whole milliseconds, rounded down: 60 frames a second gives 16.
  options.framePeriodMs = FPS() > 0 ? 1000 / FPS() : 16;
  std::string error;
  mWindow = Win32Window::Create(
      options, [this](const Win32Event& e) { return OnWindowEvent(e); }, error);
  if (mWindow)
    mWindow->SetImage(GetPixels(), GetStride(), WindowWidth(), WindowHeight());
  return GetWindow();
}

void IGraphicsWin::CloseWindow() {
  mWindow.reset();
}

void* IGraphicsWin::GetWindow() {
  return mWindow ? mWindow->Handle() : nullptr;
}

// The image goes first: the size change can bring a paint, which must read the current pixels with
// the current stride.
void IGraphicsWin::PlatformResize() {
  if (!mWindow)
    return;
  mWindow->SetImage(GetPixels(), GetStride(), WindowWidth(), WindowHeight());
  mWindow->Resize(WindowWidth(), WindowHeight());
}

void IGraphicsWin::HideMouseCursor(bool hide) {
  if (mWindow)
    mWindow->SetCursorHidden(hide);
}

void IGraphicsWin::ShowWindow(bool visible) {
  if (!mWindow)
    return;
  if (!visible)
    ReleaseMouseCapture(); // a hidden window gets no release of a press it holds
  mWindow->Show(visible);
}

// One click, one open: the system's handler for the address, the address as the file itself,
// no command line built.
bool IGraphicsWin::OpenURL(const char* url) {
  if (!url || !*url)
    return false;
  DWORD flags = 0;
  if (!InternetGetConnectedState(&flags, 0))
    return false;
  const std::wstring address = Widen(url);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success as a number above 32 and failure as a code up to 32.
  return result > 32;
}

EMsgBoxResult IGraphicsWin::ShowMessageBox(const char* str, const char* title, EMsgBoxType type,
                                           IMsgBoxCompletionHandlerFunc completionHandler) {
  if (!mWindow)
    return IGraphicsCairo::ShowMessageBox(str, title, type, std::move(completionHandler));
  // The box takes the mouse: a press that opened it ends here, not at a release we never get.
  ReleaseMouseCapture();
  mWindow->ReleaseMouse();
  HWND owner = GetAncestor(mWindow->Handle(), GA_ROOT);
  const int answer = MessageBoxA(owner, str ? str : "", title ? title : "", static_cast<UINT>(type));
  // Stays kNoResult for an answer outside the four below, such as the 0 of a box that could not be
  // shown.
  EMsgBoxResult result = kNoResult;
  switch (answer) {
  case IDOK:
    result = kOK;
    break;
  case IDCANCEL:
    result = kCANCEL;
    break;
  case IDYES:
    result = kYES;
    break;
  case IDNO:
    result = kNO;
    break;
  default:
    break;
  }
  if (completionHandler)
    completionHandler(result);
  return result;
}

void IGraphicsWin::OnFrame() {
  if (!mWindow)
    return;
  IRECTList dirty;
  if (IsDirty(dirty)) {
    Draw(dirty);
    // Rounds outwards so that partly covered pixels are repainted too: edges at 10.4 and 20.2 give
    // x 10 and width 21 - 10 = 11.
    for (const IRECT& region : dirty) {
      const IRECT r = PixelBounds(region);
      const int x = static_cast<int>(std::floor(r.L)), y = static_cast<int>(std::floor(r.T));
      mWindow->Invalidate(x, y, static_cast<int>(std::ceil(r.R)) - x, static_cast<int>(std::ceil(r.B)) - y);
    }
  }
  // Runs with nothing dirty as well, so areas the system itself marked are painted now.
  mWindow->Update();
}

// The answer matters for KeyDown: false there makes the window send the key on to its parent.
bool IGraphicsWin::OnWindowEvent(const Win32Event& e) {
  const float x = static_cast<float>(e.x), y = static_cast<float>(e.y);
  switch (e.kind) {
  case Win32Event::Kind::Frame:
    OnFrame();
    break;
  case Win32Event::Kind::MouseDown:
    mPointer.Down(*this, x, y, e);
    break;
  case Win32Event::Kind::MouseUp:
    OnMouseUp(x, y, WindowPointer::ModOf(e));
    break;
  // A repeat is dropped only while a button is held; without one it still reaches mPointer.
  case Win32Event::Kind::MouseMove:
    // Windows repeats a move at the same place (a window shown or scrolled under the pointer).
    if (x == mPointer.LastX() && y == mPointer.LastY() && (e.leftHeld || e.rightHeld))
      break;
    mPointer.Move(*this, x, y, e);
    break;
  case Win32Event::Kind::MouseLeave:
    OnMouseOut();
    break;
  case Win32Event::Kind::Wheel:
    OnMouseWheel(x, y, WindowPointer::ModOf(e), e.wheel);
    break;
  case Win32Event::Kind::CaptureLost:
    ReleaseMouseCapture();
    break;
  case Win32Event::Kind::KeyDown: {
    IKeyPress key(nullptr, e.virtualKey, e.shift, e.control, e.alt);
    static_assert(sizeof(key.utf8) == sizeof(e.text));
    std::memcpy(key.utf8, e.text, sizeof(key.utf8) - 1);
    return OnKeyDown(mPointer.LastX(), mPointer.LastY(), key);
  }
  case Win32Event::Kind::DpiChanged:
    // 96 is Windows' DPI at scale 1, so 144 gives 1.5.
    DisplayScaleChanged(e.dpi / 96.0);
    break;
  }
  return true;
}

} // namespace iplug::igraphics
