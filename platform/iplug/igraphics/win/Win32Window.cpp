/*
 * Carries a child window from creation to teardown: Create makes it and starts its timer, Proc
 * finds the object stored with the window, and OnMessage sorts the messages. Input, timer and DPI
 * messages leave through Send, whose answer decides for keys whether ForwardToParent passes them
 * on. Pixels take another path: SetImage stores a pointer, Invalidate marks areas, and Paint
 * copies them when WM_PAINT comes. Flags kept between messages tie a key's characters and release
 * to its press, and tell a capture given up here from one taken away.
 */
#include "iplug/igraphics/win/Win32Window.h"

#include <windowsx.h>

#include <algorithm>

namespace iplug::igraphics {

namespace {

constexpr UINT_PTR kFrameTimer = 1;
#ifndef WM_DPICHANGED_AFTERPARENT
constexpr UINT WM_DPICHANGED_AFTERPARENT = 0x02E3;
#endif

// Windows 10's per-window DPI, looked up at run time: older systems lack it.
UINT WindowDpi(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  // 0 makes Dpi fall back to the screen's value.
  return getDpi && window ? getDpi(window) : 0;
}

void SetModifiers(Win32Event& e, WPARAM keyState) {
  e.shift = (keyState & MK_SHIFT) != 0;
  e.control = (keyState & MK_CONTROL) != 0;
  // The message's own key state has no bit for Alt, so it is asked for separately; a negative
  // GetKeyState means the key is down.
  e.alt = GetKeyState(VK_MENU) < 0;
  e.leftHeld = (keyState & MK_LBUTTON) != 0;
  e.rightHeld = (keyState & MK_RBUTTON) != 0;
}

// A pointer message's place in the window and its buttons and modifiers.
Win32Event PointerEvent(Win32Event::Kind kind, WPARAM keyState, LPARAM lParam) {
  Win32Event e;
  e.kind = kind;
  // These macros keep the sign. While a press holds the mouse, the pointer can be left of or above
  // the window, and -5 must not become 65531.
  e.x = GET_X_LPARAM(lParam);
  e.y = GET_Y_LPARAM(lParam);
  SetModifiers(e, keyState);
  return e;
}

void SetKeyModifiers(Win32Event& e) {
  e.shift = GetKeyState(VK_SHIFT) < 0;
  e.control = GetKeyState(VK_CONTROL) < 0;
  e.alt = GetKeyState(VK_MENU) < 0;
}

// One UTF-16 unit as UTF-8; surrogate halves give nothing.
void ToUtf8(wchar_t c, char (&out)[5]) {
  // Writes no terminator, so out must come in zeroed, as Win32Event's text does. 0xE9 gives the
  // bytes C3 A9, and 0x20AC gives E2 82 AC.
  const unsigned u = c;
  if (u >= 0xD800 && u <= 0xDFFF)
    return;
  if (u < 0x80) {
    out[0] = static_cast<char>(u);
  } else if (u < 0x800) {
    out[0] = static_cast<char>(0xC0 | (u >> 6));
    out[1] = static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out[0] = static_cast<char>(0xE0 | (u >> 12));
    out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (u & 0x3F));
  }
}

} // namespace

// CS_DBLCLKS is what makes Windows send the double-click messages OnMessage handles. The period is
// raised to at least 1 ms.
Win32Window::Win32Window(Handler handler, const Options& options)
    : mHandler(std::move(handler)), mClass(L"IGraphicsWin", &Win32Window::Proc, CS_DBLCLKS, options.module),
      mWidth(options.width), mHeight(options.height), mFramePeriodMs(std::max(1, options.framePeriodMs)) {}

std::unique_ptr<Win32Window> Win32Window::Create(const Options& options, Handler handler,
                                                 std::string& error) {
  if (!options.parent || !IsWindow(options.parent)) {
    error = "the parent is not a window";
    return nullptr;
  }
  if (options.width <= 0 || options.height <= 0) {
    error = "the window's size is not positive";
    return nullptr;
  }
  std::unique_ptr<Win32Window> w(new Win32Window(std::move(handler), options));
  if (!w->mClass.IsRegistered()) {
    error = "the window class could not be registered";
    return nullptr;
  }
  // The last argument comes back to Proc in WM_NCCREATE. mWindow stays null until this call
  // returns, so Proc leaves the messages sent during creation to DefWindowProcW.
  w->mWindow =
      CreateWindowExW(0, w->mClass.Name(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, options.width,
                      options.height, options.parent, nullptr, w->mClass.Module(), w.get());
  if (!w->mWindow) {
    error = "the window could not be made";
    return nullptr;
  }
  SetTimer(w->mWindow, kFrameTimer, static_cast<UINT>(w->mFramePeriodMs), nullptr);
  return w;
}

Win32Window::~Win32Window() {
  // Null when Create gave up before it had a window.
  if (!mWindow)
    return;
  KillTimer(mWindow, kFrameTimer);
  ReleaseMouse();
  // Nothing reaches the handler from here on, not even the messages DestroyWindow sends.
  SetWindowLongPtrW(mWindow, GWLP_USERDATA, 0);
  DestroyWindow(mWindow);
}

int Win32Window::Dpi() const {
  if (const UINT dpi = WindowDpi(mWindow))
    return static_cast<int>(dpi);
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen)
    ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// Copies nothing and marks nothing for painting; a changed image shows once Invalidate or the
// system marks the area. The stride is in bytes.
void Win32Window::SetImage(const uint8_t* pixels, int stride, int width, int height) {
  mPixels = pixels;
  mStride = stride;
  mImageWidth = width;
  mImageHeight = height;
}

void Win32Window::Invalidate(int x, int y, int w, int h) {
  // The right and bottom edges are exclusive: x 10 and w 11 cover columns 10 to 20.
  const RECT r{x, y, x + w, y + h};
  InvalidateRect(mWindow, &r, FALSE);
}

void Win32Window::Update() {
  // Sends WM_PAINT straight to Proc, past the queue, and does nothing when no area is marked.
  UpdateWindow(mWindow);
}

void Win32Window::Resize(int width, int height) {
  // A size that is not positive is ignored and the last one stays.
  if (width <= 0 || height <= 0)
    return;
  mWidth = width;
  mHeight = height;
  SetWindowPos(mWindow, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::Show(bool visible) {
  // SW_SHOWNA shows the window without activating it, so the host keeps its active window.
  ShowWindow(mWindow, visible ? SW_SHOWNA : SW_HIDE);
}

void Win32Window::SetCursorHidden(bool hidden) {
  mCursorHidden = hidden;
  // Changes the pointer at once; the stored flag lets WM_SETCURSOR give the same answer on later
  // moves.
  SetCursor(hidden ? nullptr : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
}

void Win32Window::ReleaseMouse() {
  if (GetCapture() != mWindow)
    return;
  // ReleaseCapture sends WM_CAPTURECHANGED before it returns. The flag makes OnMessage keep that
  // one from the handler, which would otherwise see a CaptureLost.
  mReleasingCapture = true;
  ReleaseCapture();
  mReleasingCapture = false;
}

// Each invalid rectangle's rows of the image go out as a DIB of their own, so that the source
// rectangle starts at the DIB's first row, where top-down and bottom-up origins agree.
void Win32Window::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(mWindow, &ps);
  if (dc && mPixels) {
    // Clips to the image as well as to the invalid area, so a window larger than its image never
    // reads past the pixels.
    const int left = std::max<int>(0, ps.rcPaint.left), top = std::max<int>(0, ps.rcPaint.top);
    const int right = std::min<int>(mImageWidth, ps.rcPaint.right);
    const int bottom = std::min<int>(mImageHeight, ps.rcPaint.bottom);
    if (right > left && bottom > top) {
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      // The width in pixels of a whole stride, padding included, so that rows step correctly
      // through memory.
      info.bmiHeader.biWidth = mStride / 4;
      // Negative means top-down. To paint rows 40 to 59 the height is -20 and the source starts 40
      // strides into the image.
      info.bmiHeader.biHeight = -(bottom - top);
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      StretchDIBits(dc, left, top, right - left, bottom - top, left, 0, right - left, bottom - top,
                    mPixels + static_cast<size_t>(top) * static_cast<size_t>(mStride), &info, DIB_RGB_COLORS,
                    SRCCOPY);
    }
  }
  // Needed even when nothing was drawn: it closes the BeginPaint that marked the area as painted.
  EndPaint(mWindow, &ps);
}

bool Win32Window::Send(const Win32Event& event) {
  try {
    // With no handler the answer is false, so keys go to the parent; a handler that throws counts
    // as having used the event.
    return mHandler && mHandler(event);
  } catch (...) { // nothing may unwind into the system's dispatch
    return true;
  }
}

void Win32Window::ForwardToParent(UINT message, WPARAM wParam, LPARAM lParam) {
  if (HWND parent = GetParent(mWindow))
    SendMessageW(parent, message, wParam, lParam);
}

LRESULT CALLBACK Win32Window::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // No object is found before WM_NCCREATE or once the destructor has cleared the pointer.
  if (!self || !self->mWindow)
    return DefWindowProcW(window, message, wParam, lParam);
  return self->OnMessage(message, wParam, lParam);
}

LRESULT Win32Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  Win32Event e;
  switch (message) {
  case WM_PAINT:
    Paint();
    return 0;
  case WM_ERASEBKGND:
    return 1; // the image covers everything
  case WM_TIMER:
    if (wParam != kFrameTimer)
      break;
    e.kind = Win32Event::Kind::Frame;
    Send(e);
    return 0;
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDBLCLK:
    // A click gives the editor the keys; the press keeps the mouse while it lasts.
    if (GetFocus() != mWindow)
      SetFocus(mWindow);
    if (GetCapture() != mWindow)
      SetCapture(mWindow);
    e = PointerEvent(Win32Event::Kind::MouseDown, wParam, lParam);
    e.button =
        message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ? Win32Event::kLeft : Win32Event::kRight;
    e.doubleClick = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
    Send(e);
    return 0;
  case WM_LBUTTONUP:
  case WM_RBUTTONUP:
    e = PointerEvent(Win32Event::Kind::MouseUp, wParam, lParam);
    e.button = message == WM_LBUTTONUP ? Win32Event::kLeft : Win32Event::kRight;
    Send(e);
    // wParam names the buttons still down after this release, so with both pressed the mouse is
    // held until the second goes up.
    if (!(wParam & (MK_LBUTTON | MK_RBUTTON)))
      ReleaseMouse();
    return 0;
  case WM_MOUSEMOVE:
    // Tracking ends with one WM_MOUSELEAVE, so it is asked for again at the next move; a failed
    // request is retried then too.
    if (!mTrackingLeave) {
      TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, mWindow, 0};
      mTrackingLeave = TrackMouseEvent(&track) != FALSE;
    }
    Send(PointerEvent(Win32Event::Kind::MouseMove, wParam, lParam));
    return 0;
  case WM_MOUSELEAVE:
    mTrackingLeave = false;
    e.kind = Win32Event::Kind::MouseLeave;
    Send(e);
    return 0;
  case WM_CAPTURECHANGED:
    // lParam is the window that gains the mouse.
    if (!mReleasingCapture && reinterpret_cast<HWND>(lParam) != mWindow) {
      e.kind = Win32Event::Kind::CaptureLost;
      Send(e);
    }
    return 0;
  case WM_MOUSEWHEEL: {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; // screen coordinates
    ScreenToClient(mWindow, &p);
    e.kind = Win32Event::Kind::Wheel;
    e.x = p.x;
    e.y = p.y;
    // One notch is 120, so a delta of -60 from a finer wheel gives -0.5.
    e.wheel = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
    SetModifiers(e, GET_KEYSTATE_WPARAM(wParam));
    Send(e);
    return 0;
  }
  case WM_SETCURSOR:
    if (LOWORD(lParam) == HTCLIENT) {
      SetCursor(mCursorHidden ? nullptr : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
      return TRUE;
    }
    break;
  case WM_GETDLGCODE:
    // Keeps a dialog around the window from taking Tab, Enter and the arrows for its own
    // navigation.
    return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN: {
    const int vk = static_cast<int>(wParam & 0xFF);
    e.kind = Win32Event::Kind::KeyDown;
    e.virtualKey = vk;
    SetKeyModifiers(e);
    // Kept twice: the flag for the characters that follow, and the key's bit for its release,
    // which may come after other presses.
    mLastKeyForwarded = !Send(e);
    mForwardedKeys[static_cast<size_t>(vk)] = mLastKeyForwarded;
    if (mLastKeyForwarded)
      ForwardToParent(message, wParam, lParam);
    return 0;
  }
  case WM_CHAR:
  case WM_SYSCHAR:
    // A character whose press went to the parent skips the editor. Otherwise the editor gets it as
    // a KeyDown with text and virtualKey 0, and the parent gets it if unused.
    if (!mLastKeyForwarded) {
      e.kind = Win32Event::Kind::KeyDown;
      ToUtf8(static_cast<wchar_t>(wParam), e.text);
      SetKeyModifiers(e);
      if (Send(e))
        return 0;
    }
    ForwardToParent(message, wParam, lParam);
    return 0;
  case WM_KEYUP:
  case WM_SYSKEYUP: {
    const size_t vk = static_cast<size_t>(wParam & 0xFF);
    // The release of a key the editor used stops here, so the parent sees no release without a
    // press.
    if (mForwardedKeys[vk]) {
      mForwardedKeys[vk] = false;
      ForwardToParent(message, wParam, lParam);
    }
    return 0;
  }
  case WM_DPICHANGED:
  case WM_DPICHANGED_AFTERPARENT:
    e.kind = Win32Event::Kind::DpiChanged;
    // Asked of the window afresh, because WM_DPICHANGED_AFTERPARENT does not carry the new value.
    e.dpi = Dpi();
    Send(e);
    return 0;
  default:
    break;
  }
  return DefWindowProcW(mWindow, message, wParam, lParam);
}

} // namespace iplug::igraphics
