/*
 * Makes the CLAP gui and VST3 view calls directly, including wrong arguments and unusual orders,
 * where the other tests let the session open the editor. The session supplies the loaded module,
 * the parent window and the loop, while a separate X connection reports which child windows the
 * server really has. The VST3 tests also put their own frame on the session's loop and count what
 * the view registers there. The last test follows a child process from a clicked link to its
 * collection.
 */
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "ClapPlugin.h"
#include "EditorFixture.h"
#include "Vst3EditorFrame.h"
#include "Vst3Plugin.h"
#include "clap/ext/gui.h"
#include "support/TempFolder.h"
// After gtest: Xlib's macros would meet gtest's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace editor_test {
namespace {

using namespace std::chrono_literals;
using namespace Steinberg;
using plughost::EditorSession;

// The calls a host makes around an editor, one by one, with the host's window as the parent.
class GuiCallsTest : public XServerTest {
protected:
  // Called from the derived SetUp once the server is known to run, because each derived fixture
  // picks its own module.
  void Start(const char* module) {
    EditorSession::Settings settings;
    settings.pluginPath = module;
    std::string error;
    mSession = EditorSession::Start(settings, error);
    ASSERT_NE(mSession, nullptr) << error;
    mDisplay = XOpenDisplay(sServer->Display().c_str());
    ASSERT_NE(mDisplay, nullptr);
  }
  // The session goes first, so the plug-in is finished before the observing connection closes. The
  // display is null if Start failed before opening it.
  void TearDown() override {
    mSession.reset();
    if (mDisplay)
      XCloseDisplay(mDisplay);
  }
  unsigned long Parent() {
    // The pointer is not an address: on X11 it carries the window's id as its value.
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(mSession->Window().Parent()));
  }
  // The parent's child windows, as the server sees them.
  std::vector<Window> Children() {
    XSync(mDisplay, False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    std::vector<Window> list;
    // The list is null when there are no children. Xlib allocates it, so it is copied and then
    // freed; a failed query also gives an empty result.
    if (XQueryTree(mDisplay, Parent(), &root, &parent, &children, &n) && children) {
      list.assign(children, children + n);
      XFree(children);
    }
    return list;
  }
  bool Mapped(Window window) {
    // IsViewable also needs every ancestor mapped, so a mapped editor in an unmapped parent counts
    // as not mapped. The window must still exist when this is called.
    XWindowAttributes attributes{};
    return XGetWindowAttributes(mDisplay, window, &attributes) && attributes.map_state == IsViewable;
  }

  std::unique_ptr<EditorSession> mSession;
  Display* mDisplay = nullptr;
};

class ClapGuiTest : public GuiCallsTest {
protected:
  void SetUp() override {
    GuiCallsTest::SetUp();
    Start(BRINDLEWICK_CLAP_PATH);
    mClap = dynamic_cast<plughost::ClapPlugin*>(&mSession->Plugin());
    ASSERT_NE(mClap, nullptr);
    mPlugin = mClap->Raw();
    // The table belongs to the plug-in, so it may be used only while the session lives and is
    // never freed here.
    mGui = static_cast<const clap_plugin_gui_t*>(mPlugin->get_extension(mPlugin, CLAP_EXT_GUI));
    ASSERT_NE(mGui, nullptr);
  }
  bool SetParent(unsigned long window, const char* api = CLAP_WINDOW_API_X11) {
    clap_window_t parent{};
    parent.api = api;
    parent.x11 = window;
    return mGui->set_parent(mPlugin, &parent);
  }
  std::pair<uint32_t, uint32_t> Size() {
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(mGui->get_size(mPlugin, &w, &h));
    return {w, h};
  }

  plughost::ClapPlugin* mClap = nullptr;
  const clap_plugin_t* mPlugin = nullptr;
  const clap_plugin_gui_t* mGui = nullptr;
};

TEST_F(ClapGuiTest, EmbedsInX11OnlyAndOnlyOnce) {
  EXPECT_TRUE(mGui->is_api_supported(mPlugin, CLAP_WINDOW_API_X11, false));
  // Refused are a floating X11 window, two other window systems, and "X11" in capitals, since
  // CLAP's own name is "x11" and the match respects case.
  for (auto [api, floating] :
       {std::pair{CLAP_WINDOW_API_X11, true}, std::pair{CLAP_WINDOW_API_WAYLAND, false},
        std::pair{CLAP_WINDOW_API_WIN32, false}, std::pair{"X11", false}})
    EXPECT_FALSE(mGui->is_api_supported(mPlugin, api, floating)) << api << floating;
  const char* api = nullptr;
  // Starts as true so that the false expected below proves the plug-in wrote it.
  bool floating = true;
  ASSERT_TRUE(mGui->get_preferred_api(mPlugin, &api, &floating));
  EXPECT_STREQ(api, CLAP_WINDOW_API_X11);
  EXPECT_FALSE(floating);

  EXPECT_FALSE(mGui->create(mPlugin, CLAP_WINDOW_API_X11, true));
  // No editor has been created yet, and the parent is null as well.
  EXPECT_FALSE(mGui->set_parent(mPlugin, nullptr));
  ASSERT_TRUE(mGui->create(mPlugin, CLAP_WINDOW_API_X11, false));
  EXPECT_FALSE(mGui->create(mPlugin, CLAP_WINDOW_API_X11, false));
  EXPECT_FALSE(mGui->can_resize(mPlugin));
  // Both refusals must leave no window behind and must not use up the one parent allowed: the
  // proper call below still has to work.
  EXPECT_FALSE(SetParent(Parent(), CLAP_WINDOW_API_WIN32));
  EXPECT_FALSE(SetParent(0x3FFFFFF)) << "a window nobody made";
  EXPECT_TRUE(Children().empty());

  ASSERT_TRUE(SetParent(Parent()));
  const std::vector<Window> children = Children();
  ASSERT_EQ(children.size(), 1u) << "made, reparented and mapped by set_parent itself";
  EXPECT_TRUE(Mapped(children[0]));
  EXPECT_FALSE(SetParent(Parent())) << "a second parent";

  // Hiding keeps the window: the same id becomes unmapped and then viewable again.
  EXPECT_TRUE(mGui->hide(mPlugin));
  EXPECT_FALSE(Mapped(children[0]));
  EXPECT_TRUE(mGui->show(mPlugin));
  EXPECT_TRUE(Mapped(children[0]));
  mGui->destroy(mPlugin);
  EXPECT_TRUE(Children().empty());
  // After destroy there is nothing to show, and the call has to say so instead of reaching for the
  // old window.
  EXPECT_FALSE(mGui->show(mPlugin));
}

TEST_F(ClapGuiTest, SizesFollowTheDisplayScaleAndTheCornerHandlesRange) {
  ASSERT_TRUE(mGui->create(mPlugin, CLAP_WINDOW_API_X11, false));
  EXPECT_EQ(Size(), std::pair(800u, 534u));
  // NaN is in the list because every ordered comparison with it is false, so a test like "scale <=
  // 0" alone would let it through.
  for (double bad : {0.0, -1.0, 100.0, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_FALSE(mGui->set_scale(mPlugin, bad)) << bad;
  ASSERT_TRUE(mGui->set_scale(mPlugin, 2.0));
  EXPECT_EQ(Size(), std::pair(1600u, 1068u));
  // Back to 1, so that the sizes below are measured against 800 x 534.
  ASSERT_TRUE(mGui->set_scale(mPlugin, 1.0));

  // What the corner handle could have made is taken, anything else refused.
  EXPECT_TRUE(mGui->set_size(mPlugin, 1000, 668));
  EXPECT_EQ(Size(), std::pair(1000u, 668u));
  // The first has the wrong shape. The next two have the right one but are too small and too big:
  // 200 gives 133.5, so 134, and 4000 gives 2670. The last two try zero and the largest value.
  for (auto [w, h] : {std::pair{1000u, 400u}, std::pair{200u, 134u}, std::pair{4000u, 2670u},
                      std::pair{0u, 0u}, std::pair{0xFFFFFFFFu, 0xFFFFFFFFu}})
    EXPECT_FALSE(mGui->set_size(mPlugin, w, h)) << w << " x " << h;
  // A refused size leaves the last accepted one in place.
  EXPECT_EQ(Size(), std::pair(1000u, 668u));

  // Changed in place: 3000 x 10 comes back as twice the base size, in the right shape.
  uint32_t w = 3000, h = 10;
  ASSERT_TRUE(mGui->adjust_size(mPlugin, &w, &h));
  EXPECT_EQ(std::pair(w, h), std::pair(1600u, 1068u));
  clap_gui_resize_hints_t hints{};
  ASSERT_TRUE(mGui->get_resize_hints(mPlugin, &hints));
  EXPECT_FALSE(hints.can_resize_horizontally || hints.can_resize_vertically);

  // An editor opened after set_size keeps that size.
  ASSERT_TRUE(SetParent(Parent()));
  const std::vector<Window> children = Children();
  ASSERT_EQ(children.size(), 1u);
  XWindowAttributes attributes{};
  // Asks the server, not the plug-in, so the window's real size is checked.
  ASSERT_TRUE(XGetWindowAttributes(mDisplay, children[0], &attributes));
  EXPECT_EQ(attributes.width, 1000);
  EXPECT_EQ(attributes.height, 668);
  mGui->destroy(mPlugin);
}

TEST_F(ClapGuiTest, DestroyingThePluginClosesAnOpenEditor) {
  // A parent of the test's own, to look at once the host and its plug-in are gone.
  const Window parent = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 800, 534, 0, 0, 0);
  XMapWindow(mDisplay, parent);
  XSync(mDisplay, False);
  ASSERT_TRUE(mGui->create(mPlugin, CLAP_WINDOW_API_X11, false));
  ASSERT_TRUE(SetParent(parent));
  mSession->RunFor(50ms);
  EXPECT_EQ(mSession->Loop().FdCount(), 2u) << "the host's own window and the editor's";
  // Counts the parent's children through the test's connection. The sync comes first, and n stays
  // 0 if the query fails.
  auto children = [&] {
    XSync(mDisplay, False);
    Window root = 0, up = 0, *list = nullptr;
    unsigned n = 0;
    XQueryTree(mDisplay, parent, &root, &up, &list, &n);
    if (list)
      XFree(list);
    return n;
  };
  ASSERT_EQ(children(), 1u);
  // The host ends the instance without gui destroy, the editor still open.
  mSession.reset();
  // mClap, mPlugin and mGui must not be used from here on, as the session behind them has ended.
  EXPECT_EQ(children(), 0u);
}

class Vst3ViewTest : public GuiCallsTest {
protected:
  void SetUp() override {
    GuiCallsTest::SetUp();
    Start(BRINDLEWICK_VST3_BUNDLE);
    mVst3 = dynamic_cast<plughost::Vst3Plugin*>(&mSession->Plugin());
    ASSERT_NE(mVst3, nullptr);
    mFrame = std::make_unique<plughost::Vst3EditorFrame>(mSession->Loop());
  }
  // The frame was built on the session's loop, so it has to go before the base class ends the
  // session.
  void TearDown() override {
    mFrame.reset();
    GuiCallsTest::TearDown();
  }
  // The caller owns the reference and must release it; while the view lives, another call gives
  // null.
  IPlugView* MakeView() { return mVst3->Controller()->createView("editor"); }
  // The view expects the window id itself as the pointer's value, not the address of a variable
  // holding it.
  void* ParentValue() { return reinterpret_cast<void*>(static_cast<uintptr_t>(Parent())); }

  plughost::Vst3Plugin* mVst3 = nullptr;
  std::unique_ptr<plughost::Vst3EditorFrame> mFrame;
};

TEST_F(Vst3ViewTest, OneViewAtATimeForX11WithSizesItCanMake) {
  IPlugView* view = MakeView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(MakeView(), nullptr) << "a second view while the first lives";
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
  EXPECT_EQ(view->canResize(), kResultFalse);

  ViewRect rect{};
  ASSERT_EQ(view->getSize(&rect), kResultTrue);
  EXPECT_EQ(rect.getWidth(), 800);
  EXPECT_EQ(rect.getHeight(), 534);
  void* scaleSupport = nullptr;
  // A successful queryInterface adds a reference, which the release below gives back; without it
  // the view would outlive its own release and block the next one.
  ASSERT_EQ(view->queryInterface(IPlugViewContentScaleSupport::iid, &scaleSupport), kResultOk);
  auto* scale = static_cast<IPlugViewContentScaleSupport*>(scaleSupport);
  EXPECT_EQ(scale->setContentScaleFactor(2.f), kResultTrue);
  ASSERT_EQ(view->getSize(&rect), kResultTrue);
  EXPECT_EQ(rect.getWidth(), 1600);
  // A refused factor must not end the view's use: the next call sets it back to 1, on which the
  // sizes below rest.
  EXPECT_EQ(scale->setContentScaleFactor(0.f), kResultFalse);
  EXPECT_EQ(scale->setContentScaleFactor(1.f), kResultTrue);
  scale->release();

  // Like adjust_size in CLAP, the call corrects the rectangle in place and reports success.
  ViewRect odd{0, 0, 3000, 20};
  ASSERT_EQ(view->checkSizeConstraint(&odd), kResultTrue);
  EXPECT_EQ(odd.getWidth(), 1600);
  EXPECT_EQ(odd.getHeight(), 1068);

  // The frame has to be set before attaching, because the view gets the host's run loop through
  // it.
  view->setFrame(mFrame.get());
  EXPECT_EQ(view->attached(ParentValue(), kPlatformTypeHWND), kResultFalse);
  ASSERT_EQ(view->attached(ParentValue(), kPlatformTypeX11EmbedWindowID), kResultTrue);
  EXPECT_EQ(mFrame->Registrations(), 2u) << "a timer and the X connection";
  ASSERT_EQ(Children().size(), 1u);
  // One and a half times the base size: 800 x 1.5 is 1200 and 534 x 1.5 is 801. The squashed one
  // is refused, and the width read afterwards is still 1200.
  ViewRect bigger{0, 0, 1200, 801};
  EXPECT_EQ(view->onSize(&bigger), kResultTrue);
  ViewRect squashed{0, 0, 1200, 300};
  EXPECT_EQ(view->onSize(&squashed), kResultFalse);
  ASSERT_EQ(view->getSize(&rect), kResultTrue);
  EXPECT_EQ(rect.getWidth(), 1200);

  // As the interface's example host does it: the frame goes first.
  view->setFrame(nullptr);
  EXPECT_EQ(view->removed(), kResultTrue);
  // The frame was already withdrawn, so the view must have kept its own hold on the run loop to
  // unregister from it.
  EXPECT_EQ(mFrame->Registrations(), 0u);
  EXPECT_TRUE(Children().empty());
  view->release();
  IPlugView* next = MakeView();
  ASSERT_NE(next, nullptr) << "the first view is gone";
  next->release();
}

TEST_F(Vst3ViewTest, ViewOutlivesTheComponentsTerminate) {
  IPlugView* view = MakeView();
  ASSERT_NE(view, nullptr);
  view->setFrame(mFrame.get());
  ASSERT_EQ(view->attached(ParentValue(), kPlatformTypeX11EmbedWindowID), kResultTrue);
  mSession->RunFor(50ms);
  // Processing stops and the component is deactivated before terminate, the order VST3 asks for;
  // only the view is left attached.
  mSession->StopAudio();
  mSession->Plugin().Deactivate();
  EXPECT_EQ(mVst3->Component()->terminate(), kResultOk);
  mSession->RunFor(50ms); // the view's timer still runs, on an instance that has ended
  EXPECT_EQ(view->removed(), kResultTrue);
  view->release();
  EXPECT_EQ(mFrame->Registrations(), 0u);
}

TEST_F(Vst3ViewTest, ViewReleasedWithoutRemovedGivesTheRunLoopBack) {
  IPlugView* view = MakeView();
  ASSERT_NE(view, nullptr);
  view->setFrame(mFrame.get());
  ASSERT_EQ(view->attached(ParentValue(), kPlatformTypeX11EmbedWindowID), kResultTrue);
  view->setFrame(nullptr);
  // With no call to removed, the last release has to take down the window, the timer and the
  // connection's registration by itself.
  view->release();
  EXPECT_EQ(mFrame->Registrations(), 0u);
  EXPECT_TRUE(Children().empty());
}

// This process's children that have ended and that nobody collected.
int ZombieChildren() {
  // Walks every entry of /proc. Those without a readable stat file, such as plain files or a
  // process that has just ended, fail the read below and are skipped.
  int zombies = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream file(entry.path() / "stat");
    std::string stat;
    if (!std::getline(file, stat) || stat.rfind(')') == std::string::npos)
      continue;
    // "pid (name) state ppid ...": the name may hold anything, so read after its last ')'.
    std::istringstream rest(stat.substr(stat.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0;
    if (rest >> state >> parent && state == 'Z' && parent == getpid())
      ++zombies;
  }
  return zombies;
}

// With the editor closed a VST3 host calls nothing the module could idle on.
TEST_F(Vst3ViewTest, TheLinksOpenerEndingAfterTheEditorClosedIsReapedAtTerminate) {
  testing_support::TempFolder folder;
  const std::string opened = folder.File("opened");
  const std::string script = folder.File("xdg-open");
  // Stands in for the system's opener. The empty file tells the test that it has started, and the
  // sleep keeps it alive while the editor closes.
  std::ofstream(script) << "#!/bin/sh\n: > '" << opened << "'\nsleep 0.5\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // Copied into a string, because setenv may invalidate what getenv returned. An unset PATH counts
  // as empty.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The folder goes in front, so that a search for xdg-open finds the script before an installed
  // one.
  setenv("PATH", (folder.Path() + ":" + oldPath).c_str(), 1);

  IPlugView* view = MakeView();
  ASSERT_NE(view, nullptr);
  view->setFrame(mFrame.get());
  ASSERT_EQ(view->attached(ParentValue(), kPlatformTypeX11EmbedWindowID), kResultTrue);
  mSession->RunFor(100ms);
  // The link, clicked; the host's window is the top-level at the screen's origin.
  Display* pointer = XOpenDisplay(sServer->Display().c_str());
  ASSERT_NE(pointer, nullptr);
  XTestFakeMotionEvent(pointer, -1, 350, 307, CurrentTime);
  XTestFakeButtonEvent(pointer, 1, True, CurrentTime);
  XTestFakeButtonEvent(pointer, 1, False, CurrentTime);
  XSync(pointer, False);
  XCloseDisplay(pointer);
  const bool clicked = mSession->RunUntil([&] { return std::filesystem::exists(opened); }, 5s);
  // Restored before the assertion, so that a failed click doesn't leave later tests with the
  // changed PATH.
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(clicked) << "the opener did not start";

  // Closed while the opener still runs; it ends afterwards.
  view->setFrame(nullptr);
  EXPECT_EQ(view->removed(), kResultTrue);
  view->release();
  const auto start = std::chrono::steady_clock::now();
  // Waits without running the host's loop until the ended child shows up. Seeing exactly one here
  // gives the zero after terminate its meaning.
  while (ZombieChildren() == 0 && std::chrono::steady_clock::now() - start < 5s)
    std::this_thread::sleep_for(10ms);
  ASSERT_EQ(ZombieChildren(), 1) << "the opener ended";

  mSession->StopAudio();
  mSession->Plugin().Deactivate();
  EXPECT_EQ(mVst3->Component()->terminate(), kResultOk);
  EXPECT_EQ(ZombieChildren(), 0);
}

} // namespace
} // namespace editor_test
