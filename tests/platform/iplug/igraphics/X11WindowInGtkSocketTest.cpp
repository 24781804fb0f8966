// The window layer in a GTK socket, the XEmbed embedder that GTK hosts (Ardour's plug-in windows
// among them) hand a plug-in as its parent. The socket keeps the X focus and passes keys on; a
// click must still get them to the editor.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtk/gtkx.h>
#include <poll.h>
// After gtest: Xlib defines macros (None, Bool) that gtest's own names would meet.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "iplug/igraphics/linux/X11Window.h"
#include "support/XvfbServer.h"

using iplug::igraphics::X11Event;
using iplug::igraphics::X11Window;

// GTK and the libraries below it are not built with the sanitizers: what they keep for the
// process's life shows as leaks, and their own locking as races. The window layer stays checked.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
         "leak:libgdk-3.so\nleak:libgtk-3.so\nleak:libfontconfig.so\nleak:libpango-1.0.so\n";
}
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() {
  return "race:libglib-2.0.so\nrace:libgobject-2.0.so\nrace:libgio-2.0.so\nrace:libgdk-3.so\n"
         "race:libgtk-3.so\nrace:libfontconfig.so\nrace:libpango-1.0.so\nrace:libdbus-1.so\n"
         "called_from_lib:libfontconfig.so.1\n";
}

namespace {

class X11WindowInGtkSocketTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    sServer = new testing_support::XvfbServer();
    if (sServer->Running()) {
      gdk_set_allowed_backends("x11");
      setenv("DISPLAY", sServer->Display().c_str(), 1);
      sGtk = gtk_init_check(nullptr, nullptr);
    }
  }
  static void TearDownTestSuite() {
    delete sServer;
    sServer = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(sServer->Running()) << sServer->Error();
    ASSERT_TRUE(sGtk);
    mPointer = XOpenDisplay(sServer->Display().c_str());
    ASSERT_NE(mPointer, nullptr);
  }
  void TearDown() override {
    mWindow.reset();
    if (mToplevel)
      gtk_widget_destroy(mToplevel);
    Pump([] { return false; }, std::chrono::milliseconds(20));
    if (mPointer)
      XCloseDisplay(mPointer);
  }

  // Runs GTK's loop and the editor's window until `done` holds or the time is up.
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(2)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
      if (mWindow) {
        pollfd ready{mWindow->ConnectionFd(), POLLIN, 0};
        poll(&ready, 1, 5);
        mWindow->ProcessEvents();
      }
    }
    return true;
  }
  bool SawKey(KeySym keysym) const {
    for (const X11Event& e : mEvents)
      if (e.kind == X11Event::Kind::KeyDown && e.keysym == keysym)
        return true;
    return false;
  }

  static testing_support::XvfbServer* sServer;
  static bool sGtk;
  GtkWidget* mToplevel = nullptr;
  Display* mPointer = nullptr; // the user's pointer and keyboard, through XTEST
  std::unique_ptr<X11Window> mWindow;
  std::vector<X11Event> mEvents;
};

testing_support::XvfbServer* X11WindowInGtkSocketTest::sServer = nullptr;
bool X11WindowInGtkSocketTest::sGtk = false;

TEST_F(X11WindowInGtkSocketTest, AClickAsksTheSocketForTheFocusAndKeysThenArrive) {
  mToplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_move(GTK_WINDOW(mToplevel), 0, 0);
  GtkWidget* socket = gtk_socket_new();
  gtk_widget_set_size_request(socket, 200, 100);
  gtk_container_add(GTK_CONTAINER(mToplevel), socket);
  gtk_widget_show_all(mToplevel);
  gtk_window_present(GTK_WINDOW(mToplevel)); // without a window manager, GTK sets the focus itself
  bool plugged = false;
  g_signal_connect(socket, "plug-added",
                   G_CALLBACK(+[](GtkSocket*, gpointer flag) { *static_cast<bool*>(flag) = true; }),
                   &plugged);
  Pump([] { return false; }, std::chrono::milliseconds(100));

  std::string error;
  X11Window::Options options;
  options.parent = gtk_socket_get_id(GTK_SOCKET(socket));
  options.width = 200;
  options.height = 100;
  mWindow = X11Window::Create(
      options,
      [this](const X11Event& e) {
        mEvents.push_back(e);
        return e.kind == X11Event::Kind::KeyDown;
      },
      error);
  ASSERT_NE(mWindow, nullptr) << error;
  ASSERT_TRUE(Pump([&] { return plugged; })) << "the socket took the window in";

  // The user clicks into the editor, waits a moment and types.
  XTestFakeMotionEvent(mPointer, -1, 50, 40, CurrentTime);
  XTestFakeButtonEvent(mPointer, 1, True, CurrentTime);
  XTestFakeButtonEvent(mPointer, 1, False, CurrentTime);
  XSync(mPointer, False);
  Pump([] { return false; }, std::chrono::milliseconds(200));
  const KeyCode escape = XKeysymToKeycode(mPointer, XK_Escape);
  XTestFakeKeyEvent(mPointer, escape, True, CurrentTime);
  XTestFakeKeyEvent(mPointer, escape, False, CurrentTime);
  XSync(mPointer, False);
  EXPECT_TRUE(Pump([&] { return SawKey(XK_Escape); }));
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(mPointer, &focus, &revert);
  EXPECT_NE(focus, mWindow->Id()) << "the socket keeps the X focus";
}

} // namespace
