/*
 * Ties the drawing context to an X11 child window: the window's events arrive through one handler
 * and become control input, and drawn pixels go out as blits. Exposed areas are only queued when
 * their events arrive. OnFrame reads events first, draws what is dirty, shows those regions and
 * then the queued ones, and flushes at the end. ShowPixels uses mWindow unchecked and relies on
 * OnFrame having tested it.
 */
#include "iplug/igraphics/linux/IGraphicsLinux.h"

#include <X11/keysym.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace iplug::igraphics {

namespace {

// Keys outside this list, letters included, give kVK_NONE; their characters travel in the event's
// text instead.
int VirtualKeyOf(uint32_t keysym) {
  switch (keysym) {
  case XK_Return:
  case XK_KP_Enter:
    return kVK_RETURN;
  case XK_Escape:
    return kVK_ESCAPE;
  case XK_BackSpace:
    return kVK_BACK;
  case XK_Tab:
    return kVK_TAB;
  case XK_space:
    return kVK_SPACE;
  case XK_Left:
    return kVK_LEFT;
  case XK_Right:
    return kVK_RIGHT;
  case XK_Up:
    return kVK_UP;
  case XK_Down:
    return kVK_DOWN;
  default:
    return kVK_NONE;
  }
}

} // namespace

IGraphicsLinux::IGraphicsLinux(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphicsCairo(dlg, w, h, fps, scale) {}

IGraphicsLinux::~IGraphicsLinux() = default;

void* IGraphicsLinux::OpenWindow(void* parent) {
  // Dropping the old window comes before the parent test, so a null parent also closes an open
  // editor.
  mWindow.reset();
  if (!parent)
    return nullptr;
  X11Window::Options options;
  options.parent = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent));
  options.width = WindowWidth();
  options.height = WindowHeight();
  std::string error;
  // No event reaches the handler during Create; they wait in the connection until ProcessEvents
  // runs.
  mWindow = X11Window::Create(
      options, [this](const X11Event& e) { return OnWindowEvent(e); }, error);
  return GetWindow();
}

void IGraphicsLinux::CloseWindow() {
  mWindow.reset();
  mExposed.clear();
}

void* IGraphicsLinux::GetWindow() {
  return mWindow ? reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow->Id())) : nullptr;
}

void IGraphicsLinux::PlatformResize() {
  if (mWindow)
    mWindow->Resize(WindowWidth(), WindowHeight());
}

void IGraphicsLinux::ShowWindow(bool visible) {
  if (!mWindow)
    return;
  if (visible) {
    mWindow->Show();
  } else {
    mWindow->Hide();
    ReleaseMouseCapture(); // a hidden window gets no release of a press it holds
  }
}

int IGraphicsLinux::EventFd() const {
  return mWindow ? mWindow->ConnectionFd() : -1;
}

void IGraphicsLinux::ProcessEvents() {
  if (mWindow)
    mWindow->ProcessEvents();
}

void IGraphicsLinux::OnFrame() {
  if (!mWindow)
    return;
  // Events go first so that changes and exposures they cause are shown in this same frame.
  ProcessEvents();
  IRECTList dirty;
  if (IsDirty(dirty)) {
    Draw(dirty);
    for (const IRECT& region : dirty)
      ShowPixels(PixelBounds(region));
  }
  // These are already in window pixels, so they skip PixelBounds.
  for (const IRECT& r : mExposed)
    ShowPixels(r);
  mExposed.clear();
  mWindow->Flush();
}

void IGraphicsLinux::ShowPixels(const IRECT& r) {
  // Rounds outward so that partly covered pixels are shown too: L 10.4 and R 20.2 give x 10 and
  // width 11.
  const int x = static_cast<int>(std::floor(r.L)), y = static_cast<int>(std::floor(r.T));
  const int right = static_cast<int>(std::ceil(r.R)), bottom = static_cast<int>(std::ceil(r.B));
  mWindow->Blit(GetPixels(), GetStride(), WindowWidth(), WindowHeight(), x, y, right - x, bottom - y);
}

bool IGraphicsLinux::OnWindowEvent(const X11Event& e) {
  const float x = static_cast<float>(e.x), y = static_cast<float>(e.y);
  switch (e.kind) {
  case X11Event::Kind::Exposed:
    mExposed.push_back(IRECT(x, y, x + static_cast<float>(e.width), y + static_cast<float>(e.height)));
    break;
  case X11Event::Kind::MouseDown:
    mPointer.Down(*this, x, y, e);
    break;
  case X11Event::Kind::MouseUp:
    OnMouseUp(x, y, WindowPointer::ModOf(e));
    break;
  case X11Event::Kind::MouseMove:
    mPointer.Move(*this, x, y, e);
    break;
  case X11Event::Kind::MouseLeave:
    OnMouseOut();
    break;
  case X11Event::Kind::Wheel:
    OnMouseWheel(x, y, WindowPointer::ModOf(e), e.wheel);
    break;
  case X11Event::Kind::KeyDown: {
    IKeyPress key(nullptr, VirtualKeyOf(e.keysym), e.shift, e.control, e.alt);
    static_assert(sizeof(key.utf8) == sizeof(e.text));
    std::memcpy(key.utf8, e.text, sizeof(key.utf8) - 1);
    // The key goes to the last pointer position. A false result lets X11Window forward the key to
    // the parent window.
    return OnKeyDown(mPointer.LastX(), mPointer.LastY(), key);
  }
  case X11Event::Kind::Resized:
  case X11Event::Kind::CloseRequest:
  case X11Event::Kind::FocusLost:
    break;
  }
  // X11Window reads the result for key presses only, so this value decides nothing.
  return true;
}

} // namespace iplug::igraphics
