#include <windows.h>

#include "iplug/igraphics/IHostedWindow.h"

namespace iplug::igraphics {

namespace {

// Windows 10's per-window DPI, looked up at run time: older systems lack it.
UINT DpiOfWindow(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return getDpi && window ? getDpi(window) : 0;
}

} // namespace

// The window's DPI where the system tells it, else the screen's, over Windows' 96.
double SystemDisplayScale(void* parent) {
  UINT dpi = DpiOfWindow(static_cast<HWND>(parent));
  if (!dpi) {
    HDC screen = GetDC(nullptr);
    dpi = screen ? static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX)) : 96;
    if (screen)
      ReleaseDC(nullptr, screen);
  }
  return dpi > 0 ? dpi / 96.0 : 1.0;
}

} // namespace iplug::igraphics
