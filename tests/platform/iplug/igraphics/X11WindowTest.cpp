#include <gtest/gtest.h>
#include <poll.h>
// After gtest: Xlib defines macros (None, Bool) that gtest's own names would meet.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "iplug/igraphics/linux/X11Window.h"
#include "support/ProcessResources.h"
#include "support/XvfbServer.h"

using iplug::igraphics::X11Event;
using iplug::igraphics::X11Window;

namespace {

// The test plays the host: a top-level window of its own connection that takes the editor in.
class X11WindowTest : public testing::Test {
protected:
  static void SetUpTestSuite() { sServer = new testing_support::XvfbServer(); }
  static void TearDownTestSuite() {
    delete sServer;
    sServer = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(sServer->Running()) << sServer->Error();
    mHost = XOpenDisplay(sServer->Display().c_str());
    ASSERT_NE(mHost, nullptr);
    mParent = XCreateSimpleWindow(mHost, DefaultRootWindow(mHost), 0, 0, 400, 300, 0, 0, 0);
    XMapWindow(mHost, mParent);
    XSync(mHost, False);
  }
  void TearDown() override {
    mWindow.reset();
    if (mHost)
      XCloseDisplay(mHost);
  }

  void Embed(int width = 200, int height = 100, bool sharedMemory = true) {
    std::string error;
    X11Window::Options options;
    options.parent = mParent;
    options.width = width;
    options.height = height;
    options.sharedMemory = sharedMemory;
    mWindow = X11Window::Create(
        options,
        [this](const X11Event& e) {
          mEvents.push_back(e);
          return mUses && mUses(e);
        },
        error);
    ASSERT_NE(mWindow, nullptr) << error;
  }

  // Lets the window read its events until `done` holds or the time is up.
  bool PumpUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(1)) {
    XSync(mHost, False);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      pollfd ready{mWindow->ConnectionFd(), POLLIN, 0};
      poll(&ready, 1, 10);
      mWindow->ProcessEvents();
    }
    return true;
  }

  bool Saw(X11Event::Kind kind, const std::function<bool(const X11Event&)>& match = nullptr) {
    for (const X11Event& e : mEvents)
      if (e.kind == kind && (!match || match(e)))
        return true;
    return false;
  }

  void FakeClick(int x, int y, unsigned button = 1) {
    XTestFakeMotionEvent(mHost, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(mHost, button, True, CurrentTime);
    XTestFakeButtonEvent(mHost, button, False, CurrentTime);
    XSync(mHost, False);
  }

  // The host's side: events that reached its windows, read while the editor's window runs.
  bool HostEventsUntil(std::vector<XEvent>& events, const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(1)) {
    return PumpUntil(
        [&] {
          while (XPending(mHost) > 0) {
            XEvent e;
            XNextEvent(mHost, &e);
            events.push_back(e);
          }
          return done();
        },
        limit);
  }
  bool HostKeysUntil(std::vector<XKeyEvent>& keys, const std::function<bool()>& done) {
    std::vector<XEvent> events;
    return HostEventsUntil(events, [&] {
      for (const XEvent& e : events)
        if (e.type == KeyPress || e.type == KeyRelease)
          keys.push_back(e.xkey);
      events.clear();
      return done();
    });
  }

  Window HostFocus() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(mHost, &focus, &revert);
    return focus;
  }

  // The host as an XEmbed embedder: one message to the editor's window.
  void SendXEmbed(long message, unsigned long data1 = 0) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = mWindow->Id();
    e.xclient.message_type = XInternAtom(mHost, "_XEMBED", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = message;
    e.xclient.data.l[3] = static_cast<long>(data1);
    XSendEvent(mHost, mWindow->Id(), False, NoEventMask, &e);
    XSync(mHost, False);
  }
  static constexpr long kEmbeddedNotify = 0, kRequestFocus = 3, kFocusIn = 4;

  void TypeKey(KeySym keysym) {
    const KeyCode code = XKeysymToKeycode(mHost, keysym);
    XTestFakeKeyEvent(mHost, code, True, CurrentTime);
    XTestFakeKeyEvent(mHost, code, False, CurrentTime);
    XSync(mHost, False);
  }

  static testing_support::XvfbServer* sServer;
  std::function<bool(const X11Event&)> mUses; // which events the editor takes; none without it
  Display* mHost = nullptr;
  Window mParent = 0;
  std::unique_ptr<X11Window> mWindow;
  std::vector<X11Event> mEvents;
};

testing_support::XvfbServer* X11WindowTest::sServer = nullptr;

TEST_F(X11WindowTest, IsAMappedChildOfItsParentWithEmbeddingInfoWhenCreateReturns) {
  Embed();
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_TRUE(XQueryTree(mHost, mWindow->Id(), &root, &parent, &children, &count));
  if (children)
    XFree(children);
  EXPECT_EQ(parent, mParent);

  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(mHost, mWindow->Id(), &attributes));
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_EQ(attributes.width, 200);
  EXPECT_EQ(attributes.height, 100);

  const Atom xembedInfo = XInternAtom(mHost, "_XEMBED_INFO", False);
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(mHost, mWindow->Id(), xembedInfo, 0, 2, False, AnyPropertyType, &type, &format,
                               &n, &after, &data),
            Success);
  ASSERT_EQ(n, 2u);
  ASSERT_EQ(format, 32);
  const long* info = reinterpret_cast<const long*>(data);
  EXPECT_EQ(info[0], 0); // version
  EXPECT_EQ(info[1], 1); // mapped
  XFree(data);
}

TEST_F(X11WindowTest, BlitPutsTheRectangleOnScreenAndClipsTheRest) {
  for (bool sharedMemory : {true, false}) {
    SCOPED_TRACE(sharedMemory ? "shared memory" : "plain");
    Embed(200, 100, sharedMemory);
    const int w = 200, h = 100;
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), 0xFF102030u);
    for (int y = 10; y < 20; ++y)
      for (int x = 30; x < 40; ++x)
        pixels[static_cast<size_t>(y * w + x)] = 0xFFC08040u;
    // Three frames, the later ones while the server may still be showing the first.
    for (int frame = 0; frame < 3; ++frame) {
      pixels[0] = 0xFF000000u + static_cast<uint32_t>(frame);
      mWindow->Blit(reinterpret_cast<const uint8_t*>(pixels.data()), w * 4, w, h, 0, 0, w, h);
      // Reaching past every edge is cut, not an error.
      mWindow->Blit(reinterpret_cast<const uint8_t*>(pixels.data()), w * 4, w, h, -50, -50, 500, 500);
      mWindow->Flush();
      mWindow->ProcessEvents();
    }
    XSync(mHost, False);
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));

    XImage* shot = XGetImage(mHost, mWindow->Id(), 0, 0, w, h, AllPlanes, ZPixmap);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(XGetPixel(shot, 0, 0) & 0xFFFFFF, 2u) << "the last frame";
    EXPECT_EQ(XGetPixel(shot, 5, 5) & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(XGetPixel(shot, 35, 15) & 0xFFFFFF, 0xC08040u);
    EXPECT_EQ(XGetPixel(shot, 199, 99) & 0xFFFFFF, 0x102030u);
    XDestroyImage(shot);
  }
}

TEST_F(X11WindowTest, PointerAndKeysArriveAsRecordsInWindowPixels) {
  Embed();
  FakeClick(50, 40);
  ASSERT_TRUE(PumpUntil([&] { return Saw(X11Event::Kind::MouseUp); }));
  EXPECT_TRUE(Saw(X11Event::Kind::MouseDown, [](const X11Event& e) {
    return e.x == 50 && e.y == 40 && e.button == X11Event::kLeft && !e.doubleClick;
  }));

  mEvents.clear();
  FakeClick(51, 41);
  ASSERT_TRUE(PumpUntil([&] { return Saw(X11Event::Kind::MouseUp); }));
  EXPECT_TRUE(Saw(X11Event::Kind::MouseDown, [](const X11Event& e) { return e.doubleClick; }));

  mEvents.clear();
  XTestFakeButtonEvent(mHost, 1, True, CurrentTime);
  XTestFakeMotionEvent(mHost, -1, 80, 70, CurrentTime);
  XTestFakeButtonEvent(mHost, 1, False, CurrentTime);
  FakeClick(80, 70, 4);
  ASSERT_TRUE(PumpUntil([&] { return Saw(X11Event::Kind::Wheel); }));
  EXPECT_TRUE(
      Saw(X11Event::Kind::MouseMove, [](const X11Event& e) { return e.leftHeld && e.x == 80 && e.y == 70; }));
  EXPECT_TRUE(Saw(X11Event::Kind::Wheel, [](const X11Event& e) { return e.wheel == 1.f; }));
  EXPECT_FALSE(Saw(X11Event::Kind::MouseDown, [](const X11Event& e) { return e.button == 4; }));

  // The clicks gave the window the focus, so keys come to it.
  mEvents.clear();
  const KeyCode escape = XKeysymToKeycode(mHost, XK_Escape);
  XTestFakeKeyEvent(mHost, escape, True, CurrentTime);
  XTestFakeKeyEvent(mHost, escape, False, CurrentTime);
  ASSERT_TRUE(PumpUntil([&] { return Saw(X11Event::Kind::KeyDown); }));
  EXPECT_TRUE(Saw(X11Event::Kind::KeyDown, [](const X11Event& e) { return e.keysym == XK_Escape; }));
}

TEST_F(X11WindowTest, KeysTheEditorDoesNotUseGoOnToTheParentPressAndRelease) {
  // The editor takes Escape (as an open help box does) and nothing else.
  mUses = [](const X11Event& e) { return e.kind == X11Event::Kind::KeyDown && e.keysym == XK_Escape; };
  XSelectInput(mHost, mParent, KeyPressMask | KeyReleaseMask);
  Embed();
  // A click gives the focus; keys typed before the server has moved it would go elsewhere.
  FakeClick(50, 40);
  ASSERT_TRUE(PumpUntil([&] { return Saw(X11Event::Kind::MouseUp) && HostFocus() == mWindow->Id(); }));

  TypeKey(XK_Escape);
  XTestFakeKeyEvent(mHost, XKeysymToKeycode(mHost, XK_Control_L), True, CurrentTime);
  TypeKey(XK_q);
  XTestFakeKeyEvent(mHost, XKeysymToKeycode(mHost, XK_Control_L), False, CurrentTime);
  const KeyCode q = XKeysymToKeycode(mHost, XK_q);
  const KeyCode control = XKeysymToKeycode(mHost, XK_Control_L);
  // Control goes on as well and is let go last: wait for its release, so that nothing of this
  // part arrives late in the next one.
  std::vector<XKeyEvent> keys;
  ASSERT_TRUE(HostKeysUntil(keys, [&] {
    return std::any_of(keys.begin(), keys.end(),
                       [&](const XKeyEvent& k) { return k.type == KeyRelease && k.keycode == control; });
  }));
  EXPECT_TRUE(Saw(X11Event::Kind::KeyDown, [](const X11Event& e) { return e.keysym == XK_Escape; }));

  const KeyCode escape = XKeysymToKeycode(mHost, XK_Escape);
  std::vector<int> qTypes;
  for (const XKeyEvent& k : keys) {
    EXPECT_NE(k.keycode, escape) << "a key the editor used";
    EXPECT_EQ(k.window, mParent);
    EXPECT_TRUE(k.send_event);
    if (k.keycode == q) {
      qTypes.push_back(k.type);
      EXPECT_TRUE(k.state & ControlMask);
    }
  }
  EXPECT_EQ(qTypes, (std::vector<int>{KeyPress, KeyRelease}));

  // A key the host itself sends the editor does not come back to it.
  mEvents.clear();
  keys.clear();
  XEvent sent{};
  sent.xkey.type = KeyPress;
  sent.xkey.window = mWindow->Id();
  sent.xkey.root = DefaultRootWindow(mHost);
  sent.xkey.keycode = q;
  sent.xkey.same_screen = True;
  XSendEvent(mHost, mWindow->Id(), False, KeyPressMask, &sent);
  EXPECT_TRUE(HostKeysUntil(keys, [&] { return Saw(X11Event::Kind::KeyDown); }));
  PumpUntil([] { return false; }, std::chrono::milliseconds(100));
  HostKeysUntil(keys, [] { return true; });
  EXPECT_TRUE(keys.empty());
}

// An embedder keeps the X focus and passes keys on: a click asks it for the focus, once, and
// takes none from it.
TEST_F(X11WindowTest, InAnXEmbedEmbedderAClickAsksForTheFocusAndForcesNone) {
  Embed();
  XSetInputFocus(mHost, mParent, RevertToParent, CurrentTime);
  SendXEmbed(kEmbeddedNotify, mParent);
  const Atom xembed = XInternAtom(mHost, "_XEMBED", False);
  auto focusRequests = [&](const std::vector<XEvent>& events) {
    return std::count_if(events.begin(), events.end(), [&](const XEvent& e) {
      return e.type == ClientMessage && e.xclient.window == mParent && e.xclient.message_type == xembed &&
             e.xclient.data.l[1] == kRequestFocus;
    });
  };

  std::vector<XEvent> events;
  FakeClick(50, 40);
  EXPECT_TRUE(HostEventsUntil(events, [&] { return focusRequests(events) > 0; }));
  EXPECT_EQ(HostFocus(), mParent);

  // Once it has the focus, further clicks ask nothing.
  SendXEmbed(kFocusIn);
  events.clear();
  FakeClick(60, 40);
  FakeClick(90, 40);
  HostEventsUntil(
      events, [] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(focusRequests(events), 0);
  EXPECT_EQ(HostFocus(), mParent);
}

int gHostErrors = 0;
int CountHostError(Display*, XErrorEvent*) {
  ++gHostErrors;
  return 0;
}

// Xlib's handler is the process's: between the window's calls it is the host's, and inside one
// (the host's own code runs there, in the event handler) the host's failed requests still reach
// it. The window's own go nowhere else.
TEST_F(X11WindowTest, TheErrorHandlerIsTheWindowsOnlyDuringItsCalls) {
  const XErrorHandler previous = XSetErrorHandler(&CountHostError);
  gHostErrors = 0;
  Embed();
  EXPECT_EQ(XSetErrorHandler(&CountHostError), &CountHostError);

  mUses = [this](const X11Event& e) {
    if (e.kind == X11Event::Kind::MouseDown) {
      XMapWindow(mHost, 0x3FFFFFF); // nobody's window
      XSync(mHost, False);
    }
    return true;
  };
  FakeClick(50, 40);
  ASSERT_TRUE(PumpUntil([&] { return Saw(X11Event::Kind::MouseUp); }));
  EXPECT_EQ(gHostErrors, 1);

  XDestroyWindow(mHost, mParent);
  XSync(mHost, False);
  std::vector<uint32_t> pixels(200 * 100);
  mWindow->Blit(reinterpret_cast<const uint8_t*>(pixels.data()), 800, 200, 100, 0, 0, 200, 100);
  mWindow->Flush();
  mWindow->Resize(10, 10);
  mWindow->ProcessEvents();
  mWindow.reset();
  EXPECT_EQ(gHostErrors, 1);
  EXPECT_EQ(XSetErrorHandler(previous), &CountHostError);
}

// A request of the window's that fails on its own is no failure of the shared-memory image made
// after it: here the focus a click takes, when the host has hidden the window meanwhile.
TEST_F(X11WindowTest, AnEarlierFailedRequestLeavesFramesOnSharedMemory) {
  Embed();
  FakeClick(50, 40);
  XUnmapWindow(mHost, mParent);
  XSync(mHost, False);
  ASSERT_TRUE(PumpUntil([&] { return Saw(X11Event::Kind::MouseUp); }));

  const int attachedBefore = testing_support::AttachedSharedMemoryCount();
  std::vector<uint32_t> pixels(200 * 100, 0xFF405060u);
  mWindow->Blit(reinterpret_cast<const uint8_t*>(pixels.data()), 800, 200, 100, 0, 0, 200, 100);
  mWindow->Flush();
  EXPECT_EQ(testing_support::AttachedSharedMemoryCount(), attachedBefore + 1);
  mWindow.reset();
  EXPECT_EQ(testing_support::AttachedSharedMemoryCount(), attachedBefore);
}

TEST_F(X11WindowTest, ExposureAndResizeAreReported) {
  Embed();
  ASSERT_TRUE(PumpUntil([&] { return Saw(X11Event::Kind::Exposed); }));
  // A resize the host makes reaches the handler; one of our own does not come back as news.
  XResizeWindow(mHost, mWindow->Id(), 300, 150);
  ASSERT_TRUE(PumpUntil([&] { return Saw(X11Event::Kind::Resized); }));
  EXPECT_EQ(mWindow->Width(), 300);
  mEvents.clear();
  mWindow->Resize(120, 60);
  PumpUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_FALSE(Saw(X11Event::Kind::Resized));
  EXPECT_EQ(mWindow->Height(), 60);
}

TEST_F(X11WindowTest, RefusesWhatItCannotEmbedIn) {
  struct Case {
    const char* what;
    unsigned long parent;
    int width;
    const char* display;
  };
  const Case cases[] = {
      {"a window id nobody made", 0x3FFFFFF, 200, nullptr},
      {"no size", 0, 0, nullptr},
      {"a display that is not there", 0, 200, ":4093"},
  };
  for (const Case& c : cases) {
    std::string error;
    X11Window::Options options;
    options.parent = c.parent;
    options.width = c.width;
    options.height = 100;
    options.display = c.display;
    EXPECT_EQ(X11Window::Create(options, nullptr, error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST_F(X11WindowTest, OutlivesAParentTheHostDestroyedFirst) {
  Embed();
  XDestroyWindow(mHost, mParent);
  XSync(mHost, False);
  mWindow->Blit(nullptr, 0, 0, 0, 0, 0, 1, 1);
  std::vector<uint32_t> pixels(200 * 100);
  mWindow->Blit(reinterpret_cast<const uint8_t*>(pixels.data()), 800, 200, 100, 0, 0, 200, 100);
  mWindow->Resize(10, 10);
  mWindow->ProcessEvents();
  mWindow.reset(); // destroys a window the server no longer has
  SUCCEED();
}

TEST_F(X11WindowTest, TopLevelWindowReportsTheUsersClose) {
  std::string error;
  X11Window::Options options;
  options.width = 100;
  options.height = 80;
  options.title = "test";
  mWindow = X11Window::Create(
      options,
      [this](const X11Event& e) {
        mEvents.push_back(e);
        return true;
      },
      error);
  ASSERT_NE(mWindow, nullptr) << error;
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = mWindow->Id();
  close.xclient.message_type = XInternAtom(mHost, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(mHost, "WM_DELETE_WINDOW", False));
  XSendEvent(mHost, mWindow->Id(), False, NoEventMask, &close);
  EXPECT_TRUE(PumpUntil([&] { return Saw(X11Event::Kind::CloseRequest); }));
}

} // namespace
