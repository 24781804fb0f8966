#include "iplug/igraphics/linux/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

#include "iplug/igraphics/linux/X11Errors.h"
#include "iplug/igraphics/linux/X11ShmImage.h"

namespace iplug::igraphics {

namespace {

constexpr unsigned long kDoubleClickMs = 400;
constexpr int kDoubleClickDistance = 4;
constexpr long kXEmbedVersion = 0;
constexpr long kXEmbedMapped = 1;
// The XEmbed messages we speak, by their numbers in the protocol.
constexpr long kXEmbedEmbeddedNotify = 0;
constexpr long kXEmbedRequestFocus = 3;
constexpr long kXEmbedFocusIn = 4;
constexpr long kXEmbedFocusOut = 5;

Display* Dpy(void* display) {
  return static_cast<Display*>(display);
}

// cairo's 32-bit RGB words map onto this visual's pixels one to one.
bool IsPlainTrueColor(Display* display, int screen) {
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  return (depth == 24 || depth == 32) && visual->c_class == TrueColor && visual->red_mask == 0xFF0000 &&
         visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
}

void ReadModifiers(unsigned int state, X11Event& event) {
  event.shift = (state & ShiftMask) != 0;
  event.control = (state & ControlMask) != 0;
  event.alt = (state & Mod1Mask) != 0;
}

} // namespace

X11Window::X11Window(void* display, Handler handler) : mDisplay(display), mHandler(std::move(handler)) {}

std::unique_ptr<X11Window> X11Window::Create(const Options& options, Handler handler, std::string& error) {
  X11ErrorScope scope;
  if (options.width <= 0 || options.height <= 0) {
    error = "the window size is not positive";
    return nullptr;
  }
  Display* display = XOpenDisplay(options.display);
  if (!display) {
    error = "no X display can be opened";
    return nullptr;
  }
  std::unique_ptr<X11Window> window(new X11Window(display, std::move(handler)));
  window->mTrap = std::make_unique<X11ErrorTrap>(display);
  window->mShmAllowed = options.sharedMemory;
  const int screen = DefaultScreen(display);
  if (!IsPlainTrueColor(display, screen)) {
    error = "the screen has no 24-bit true-colour visual";
    return nullptr;
  }
  const Window parent = options.parent ? options.parent : RootWindow(display, screen);
  window->mXEmbedAtom = XInternAtom(display, "_XEMBED", False);

  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None; // we paint every pixel ourselves
  attributes.border_pixel = 0;
  attributes.bit_gravity = NorthWestGravity;
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                          LeaveWindowMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask |
                          FocusChangeMask;
  unsigned long mark = window->mTrap->Mark();
  window->mWindow =
      XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(options.width),
                    static_cast<unsigned>(options.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWBackPixmap | CWBorderPixel | CWBitGravity | CWEventMask, &attributes);
  window->mParent = options.parent;
  window->mWidth = options.width;
  window->mHeight = options.height;
  if (!window->mTrap->SyncWithoutError(mark)) {
    error = "the parent is not a window of this display";
    window->mWindow = 0;
    return nullptr;
  }
  window->mGC = XCreateGC(display, window->mWindow, 0, nullptr);

  if (options.parent) {
    // Hosts look for this before they take a child window in; set it before mapping.
    const Atom xembedInfo = XInternAtom(display, "_XEMBED_INFO", False);
    const long info[2] = {kXEmbedVersion, kXEmbedMapped};
    XChangeProperty(display, window->mWindow, xembedInfo, xembedInfo, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(info), 2);
  } else {
    if (options.title)
      XStoreName(display, window->mWindow, options.title);
    window->mDeleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom protocols[] = {window->mDeleteAtom};
    XSetWMProtocols(display, window->mWindow, protocols, 1);
  }
  mark = window->mTrap->Mark();
  XMapWindow(display, window->mWindow);
  // Some hosts give up on an editor whose window the server has not seen mapped yet.
  if (!window->mTrap->SyncWithoutError(mark)) {
    error = "the window could not be mapped";
    return nullptr;
  }
  return window;
}

X11Window::~X11Window() {
  X11ErrorScope scope;
  Display* display = Dpy(mDisplay);
  mShm.reset();
  if (mGC)
    XFreeGC(display, static_cast<GC>(mGC));
  // The host may have destroyed its parent, and ours with it, already: the trap takes the error.
  if (mWindow)
    XDestroyWindow(display, mWindow);
  XCloseDisplay(display);
  mTrap.reset();
}

int X11Window::ConnectionFd() const {
  return ConnectionNumber(Dpy(mDisplay));
}

void X11Window::ProcessEvents() {
  X11ErrorScope scope;
  Display* display = Dpy(mDisplay);
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    // Only the newest of a run of pointer moves matters.
    if (event.type == MotionNotify && XEventsQueued(display, QueuedAlready) > 0) {
      XEvent next;
      XPeekEvent(display, &next);
      if (next.type == MotionNotify && next.xmotion.window == event.xmotion.window)
        continue;
    }
    if (mShm && mShm->TakeCompletion(event))
      continue;
    Dispatch(&event);
  }
}

void X11Window::Dispatch(void* xevent) {
  const XEvent& e = *static_cast<XEvent*>(xevent);
  if (e.xany.window != mWindow || !mHandler)
    return;
  X11Event event;
  switch (e.type) {
  case Expose:
    event.kind = X11Event::Kind::Exposed;
    event.x = e.xexpose.x;
    event.y = e.xexpose.y;
    event.width = e.xexpose.width;
    event.height = e.xexpose.height;
    break;
  case ButtonPress:
  case ButtonRelease: {
    const unsigned button = e.xbutton.button;
    event.x = e.xbutton.x;
    event.y = e.xbutton.y;
    ReadModifiers(e.xbutton.state, event);
    if (button >= 4 && button <= 7) {
      if (e.type == ButtonRelease || button >= 6)
        return; // one wheel notch is one press; sideways scrolling means nothing here
      event.kind = X11Event::Kind::Wheel;
      event.wheel = button == 4 ? 1.f : -1.f;
      break;
    }
    event.button = static_cast<int>(button);
    if (e.type == ButtonRelease) {
      event.kind = X11Event::Kind::MouseUp;
      break;
    }
    event.kind = X11Event::Kind::MouseDown;
    event.doubleClick = event.button == mLastPressButton &&
                        e.xbutton.time - mLastPressTime <= kDoubleClickMs &&
                        std::abs(event.x - mLastPressX) <= kDoubleClickDistance &&
                        std::abs(event.y - mLastPressY) <= kDoubleClickDistance;
    // A third press starts a new pair.
    mLastPressButton = event.doubleClick ? 0 : event.button;
    mLastPressTime = e.xbutton.time;
    mLastPressX = event.x;
    mLastPressY = event.y;
    TakeFocus(e.xbutton.time);
    break;
  }
  case MotionNotify:
    event.kind = X11Event::Kind::MouseMove;
    event.x = e.xmotion.x;
    event.y = e.xmotion.y;
    event.leftHeld = (e.xmotion.state & Button1Mask) != 0;
    event.rightHeld = (e.xmotion.state & Button3Mask) != 0;
    ReadModifiers(e.xmotion.state, event);
    break;
  case LeaveNotify:
    if (e.xcrossing.mode != NotifyNormal)
      return;
    event.kind = X11Event::Kind::MouseLeave;
    break;
  case KeyPress: {
    event.kind = X11Event::Kind::KeyDown;
    KeySym keysym = NoSymbol;
    XKeyEvent key = e.xkey;
    const int n = XLookupString(&key, event.text, sizeof(event.text) - 1, &keysym, nullptr);
    event.text[std::clamp(n, 0, static_cast<int>(sizeof(event.text)) - 1)] = '\0';
    event.keysym = static_cast<uint32_t>(keysym);
    ReadModifiers(e.xkey.state, event);
    // A key some client sent us, the host passing its own keys on perhaps, does not go back:
    // the two of us would toss it to and fro.
    const bool forward = !mHandler(event) && mParent != 0 && !e.xkey.send_event;
    mForwardedKeys[e.xkey.keycode & 0xFF] = forward;
    if (forward)
      ForwardKey(xevent);
    return;
  }
  case KeyRelease:
    // The editor has no use for releases: one goes where its press went.
    if (mForwardedKeys[e.xkey.keycode & 0xFF]) {
      mForwardedKeys[e.xkey.keycode & 0xFF] = false;
      ForwardKey(xevent);
    }
    return;
  case ConfigureNotify:
    mX = e.xconfigure.x;
    mY = e.xconfigure.y;
    if (e.xconfigure.width == mWidth && e.xconfigure.height == mHeight)
      return;
    mWidth = e.xconfigure.width;
    mHeight = e.xconfigure.height;
    event.kind = X11Event::Kind::Resized;
    event.width = mWidth;
    event.height = mHeight;
    break;
  case ClientMessage:
    if (e.xclient.message_type == mXEmbedAtom && e.xclient.format == 32) {
      if (!OnXEmbedMessage(e.xclient.data.l[1], static_cast<unsigned long>(e.xclient.data.l[3])))
        return;
      event.kind = X11Event::Kind::FocusLost;
      break;
    }
    if (!mDeleteAtom || static_cast<Atom>(e.xclient.data.l[0]) != mDeleteAtom)
      return;
    event.kind = X11Event::Kind::CloseRequest;
    break;
  case FocusIn:
    if (e.xfocus.detail != NotifyPointer)
      mFocused = true;
    return;
  case FocusOut:
    // A grab (a host's menu) or a move to the pointer's window leaves the focus ours to come back.
    if (e.xfocus.mode != NotifyGrab && e.xfocus.detail != NotifyPointer && e.xfocus.detail != NotifyInferior)
      mFocused = false;
    event.kind = X11Event::Kind::FocusLost;
    break;
  default:
    return;
  }
  mHandler(event);
}

// Embedded windows get keys only with the focus, which a click gives them. An XEmbed embedder
// keeps the X focus itself and passes keys on: it is asked, and answers with XEMBED_FOCUS_IN.
// Taking the X focus from under it sends the host focus events it does not expect (one host
// crashes on them while it closes). Elsewhere the window takes the focus itself, when it lacks it.
void X11Window::TakeFocus(unsigned long time) {
  if (mFocused)
    return;
  Display* display = Dpy(mDisplay);
  if (!mEmbedder) {
    XSetInputFocus(display, mWindow, RevertToParent, CurrentTime);
    return;
  }
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = mEmbedder;
  request.xclient.message_type = mXEmbedAtom;
  request.xclient.format = 32;
  request.xclient.data.l[0] = static_cast<long>(time);
  request.xclient.data.l[1] = kXEmbedRequestFocus;
  XSendEvent(display, mEmbedder, False, NoEventMask, &request);
  XFlush(display);
}

bool X11Window::OnXEmbedMessage(long message, unsigned long data1) {
  switch (message) {
  case kXEmbedEmbeddedNotify:
    // data1 names the embedder's window; where it is missing, the embedder is the parent.
    mEmbedder = data1 ? data1 : mParent;
    return false;
  case kXEmbedFocusIn:
    mFocused = true;
    return false;
  case kXEmbedFocusOut:
    mFocused = false;
    return true;
  default:
    return false;
  }
}

// Sent as the server would have propagated it had we not selected keys: to whoever listens for
// them on the parent, or else on its nearest ancestor that someone listens on. The host's
// toolkit sees its own window in the event. Toolkits that take keys only through the input
// extension, as GTK 3 does, ignore core events sent this way unless they look for them.
void X11Window::ForwardKey(void* xevent) {
  XEvent forwarded = *static_cast<XEvent*>(xevent);
  forwarded.xkey.window = mParent;
  forwarded.xkey.subwindow = mWindow;
  forwarded.xkey.x += mX;
  forwarded.xkey.y += mY;
  const long mask = forwarded.type == KeyPress ? KeyPressMask : KeyReleaseMask;
  XSendEvent(Dpy(mDisplay), mParent, True, mask, &forwarded);
  XFlush(Dpy(mDisplay));
}

void X11Window::Blit(const uint8_t* pixels, int stride, int imageWidth, int imageHeight, int x, int y, int w,
                     int h) {
  X11ErrorScope scope;
  if (!pixels || stride < imageWidth * 4)
    return;
  const int left = std::max({x, 0}), top = std::max({y, 0});
  const int right = std::min({x + w, imageWidth, mWidth}), bottom = std::min({y + h, imageHeight, mHeight});
  if (right <= left || bottom <= top)
    return;
  if (!mFrameStarted) {
    mFrameStarted = true;
    mFrameShm = FrameUsesSharedMemory(imageWidth, imageHeight);
  }
  if (mFrameShm) {
    mShm->Put(mWindow, static_cast<GC>(mGC), pixels, stride, left, top, right - left, bottom - top);
    return;
  }
  Display* display = Dpy(mDisplay);
  // The image only describes the caller's pixels; nothing is copied on our side.
  XImage image{};
  image.width = imageWidth;
  image.height = imageHeight;
  image.format = ZPixmap;
  image.data = const_cast<char*>(reinterpret_cast<const char*>(pixels));
  image.byte_order = LSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = LSBFirst;
  image.bitmap_pad = 32;
  image.depth = DefaultDepth(display, DefaultScreen(display));
  image.bytes_per_line = stride;
  image.bits_per_pixel = 32;
  image.red_mask = 0xFF0000;
  image.green_mask = 0x00FF00;
  image.blue_mask = 0x0000FF;
  if (!XInitImage(&image))
    return;
  XPutImage(display, mWindow, static_cast<GC>(mGC), &image, left, top, left, top,
            static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top));
}

bool X11Window::Capture(std::vector<uint32_t>& pixels) {
  X11ErrorScope scope;
  Display* display = Dpy(mDisplay);
  XSync(display, False);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, mWindow, &attributes) || attributes.map_state != IsViewable)
    return false;
  XImage* image = XGetImage(display, mWindow, 0, 0, static_cast<unsigned>(mWidth),
                            static_cast<unsigned>(mHeight), AllPlanes, ZPixmap);
  if (!image)
    return false;
  pixels.resize(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight));
  for (int y = 0; y < mHeight; ++y)
    for (int x = 0; x < mWidth; ++x)
      pixels[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)] =
          static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
  XDestroyImage(image);
  return true;
}

// A frame the server has not finished showing from the shared image still goes out, the plain
// way, rather than waiting.
bool X11Window::FrameUsesSharedMemory(int imageWidth, int imageHeight) {
  if (!mShmAllowed)
    return false;
  if (mShm && (mShm->Width() < imageWidth || mShm->Height() < imageHeight) && !mShm->Busy())
    mShm.reset();
  if (!mShm) {
    mShm = X11ShmImage::Create(Dpy(mDisplay), *mTrap, imageWidth, imageHeight);
    mShmAllowed = mShm != nullptr;
  }
  return mShm && !mShm->Busy() && mShm->Width() >= imageWidth && mShm->Height() >= imageHeight;
}

void X11Window::Flush() {
  X11ErrorScope scope;
  mFrameStarted = false;
  XFlush(Dpy(mDisplay));
}

void X11Window::ScreenSize(int& width, int& height) const {
  Display* display = Dpy(mDisplay);
  width = DisplayWidth(display, DefaultScreen(display));
  height = DisplayHeight(display, DefaultScreen(display));
}

void X11Window::Resize(int width, int height) {
  if (width <= 0 || height <= 0)
    return;
  X11ErrorScope scope;
  mWidth = width;
  mHeight = height;
  XResizeWindow(Dpy(mDisplay), mWindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(Dpy(mDisplay));
}

// Synced, not only flushed: the host may look at the window through its own connection next.
void X11Window::Show() {
  X11ErrorScope scope;
  XMapWindow(Dpy(mDisplay), mWindow);
  XSync(Dpy(mDisplay), False);
}

void X11Window::Hide() {
  X11ErrorScope scope;
  XUnmapWindow(Dpy(mDisplay), mWindow);
  XSync(Dpy(mDisplay), False);
}

} // namespace iplug::igraphics
