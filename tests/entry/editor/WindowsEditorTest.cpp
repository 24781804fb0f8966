// Both modules' editors in a Windows host's window (plughost's editor session), under Wine: input
// goes to the editor's window as the system would deliver it, at the places the host knows.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ClapPlugin.h"
#include "EditorSession.h"
#include "Vst3Plugin.h"
#include "iplug/igraphics/PngFile.h"
#include "support/ThreadCount.h"

namespace {

using namespace std::chrono_literals;

constexpr size_t kOutputParam = 24; // its knob: 90 × 90 around (500, 457)
constexpr int kOutputX = 500, kOutputY = 457;
constexpr size_t kPressureParam = 0; // its help button: (73.5, 0.5) to (96.5, 23.5)

struct ModuleCase {
  const char* name;
  const char* path;
};

void PrintTo(const ModuleCase& c, std::ostream* os) {
  *os << c.name;
}

std::string CaseName(const testing::TestParamInfo<ModuleCase>& info) {
  return info.param.name;
}

class WindowsEditorTest : public testing::TestWithParam<ModuleCase> {
protected:
  // Each test calls this itself, since scale and silence have to be in the settings before the
  // session starts.
  void Start(double scale = 1.0, bool silent = false) {
    // The real pointer stays off the host's window: the system's own moves under it would be
    // mixed with the ones posted here.
    SetCursorPos(1900, 1190);
    plughost::EditorSession::Settings settings;
    settings.pluginPath = GetParam().path;
    settings.host.scale = scale;
    settings.silent = silent;
    std::string error;
    mSession = plughost::EditorSession::Start(settings, error);
    ASSERT_TRUE(mSession) << error;
    ASSERT_TRUE(mSession->OpenEditor(error)) << error;
  }
  void TearDown() override { mSession.reset(); }

  HWND Host() { return static_cast<HWND>(mSession->Window().Parent()); }
  // Looked up at each call, so that after a reopening it gives the new window. It is null while no
  // editor is open.
  HWND Editor() { return GetWindow(Host(), GW_CHILD); }
  SIZE EditorSize() {
    // A client rectangle starts at (0, 0), so right and bottom are the width and height.
    RECT r{};
    GetClientRect(Editor(), &r);
    return {r.right, r.bottom};
  }
  void Run(std::chrono::milliseconds time) { mSession->RunFor(time); }
  double Value(size_t index) { return mSession->Plugin().Parameters()[index].value; }

  // Posted, not sent, so that the message passes through the queue and the host's loop; the short
  // run then delivers it. The coordinates are relative to the editor's window.
  void Mouse(UINT message, int x, int y, WPARAM keys) {
    PostMessageW(Editor(), message, keys, MAKELPARAM(x, y));
    Run(20ms);
  }
  void Drag(int x, int y, int dx, int dy, int steps) {
    Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    // Multiplying before dividing spreads the rounding and lands the last step exactly on the
    // target: 66 over 10 steps gives 6, 13, 19 and so on to 66.
    for (int i = 1; i <= steps; ++i)
      Mouse(WM_MOUSEMOVE, x + dx * i / steps, y + dy * i / steps, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, x + dx, y + dy, 0);
  }

  // What the host heard of editor gestures on a parameter: 'b', 'v' and 'e' in order.
  std::string Gestures(size_t index) {
    std::string kinds;
    // The logs are kept by parameter id, which need not equal the index.
    const uint32_t id = mSession->Plugin().Parameters()[index].id;
    if (auto* clap = dynamic_cast<plughost::ClapPlugin*>(&mSession->Plugin())) {
      // A run of values counts once, while each begin and end is kept: b, v, v, v, e becomes
      // "bve".
      for (const auto& g : clap->GestureLog())
        if (g.paramId == id && (kinds.empty() || kinds.back() != g.kind || g.kind != 'v'))
          kinds += g.kind;
    } else if (auto* vst3 = dynamic_cast<plughost::Vst3Plugin*>(&mSession->Plugin())) {
      // VST3 logs a value as 'p'. It is written as 'v', so both formats can be held to the same
      // expected string.
      for (const auto& e : vst3->Handler().Edits())
        if (e.id == id && (kinds.empty() || kinds.back() != 'v' || e.kind != 'p'))
          kinds += e.kind == 'p' ? 'v' : e.kind;
    }
    return kinds;
  }

  std::unique_ptr<plughost::EditorSession> mSession;
};

std::vector<uint32_t> Capture(plughost::EditorSession& session, int& w, int& h) {
  std::vector<uint32_t> pixels;
  w = session.Window().Width();
  h = session.Window().Height();
  session.Window().Capture(pixels);
  return pixels;
}

TEST_P(WindowsEditorTest, OpensInTheHostsWindowDrawnAtOnce) {
  Start();
  ASSERT_TRUE(Editor());
  const SIZE size = EditorSize();
  EXPECT_EQ(size.cx, 800);
  EXPECT_EQ(size.cy, 534);
  // Nothing has run the loop since the editor opened: what shows was drawn while opening.
  mSession->Window().ProcessEvents();
  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = Capture(*mSession, w, h);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * h);
  // Compared without a mask, so the capture has to leave the top byte zero.
  EXPECT_EQ(pixels[10 * w + 400], 0x232323u) << "the panel grey";
  bool redTitle = false; // "Brindlewick" in red around the middle
  for (int y = 250; y < 275; ++y)
    for (int x = 330; x < 470; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
      redTitle |= (p >> 16) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
    }
  EXPECT_TRUE(redTitle);
}

// Both drawn from the same cairo and the same font; the audio is silent on both sides, so that
// the meters show the same levels.
TEST_P(WindowsEditorTest, ShowsThePictureTheLinuxEditorDrawsPixelForPixel) {
  Start(1.0, true);
  Run(300ms);
  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = Capture(*mSession, w, h);
  const iplug::igraphics::PngImage linux = iplug::igraphics::ReadPngFile(LINUX_RENDER_PNG);
  // The sizes must match first, because the loop uses one index for both pictures.
  ASSERT_EQ(w, linux.width) << LINUX_RENDER_PNG;
  ASSERT_EQ(h, linux.height);
  size_t differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      // The mask drops the top byte of the file's pixels, which the capture leaves zero. The count
      // goes up only on a mismatch, and the first one also notes its place for the message.
      if (pixels[i] != (linux.pixels[i] & 0xFFFFFF) && differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  EXPECT_EQ(differing, 0u) << "first at " << firstX << ", " << firstY;
}

TEST_P(WindowsEditorTest, DragWheelAndDoubleClickMoveAKnobAsGesturesTheHostHears) {
  Start();
  // A new session still has the knob at its default, which the double click at the end must bring
  // back.
  const double initial = Value(kOutputParam);
  // Six moves of 10 pixels upwards, which have to raise the value and still be heard as a single
  // gesture.
  Drag(kOutputX, kOutputY, 0, -60, 6);
  Run(100ms);
  const double dragged = Value(kOutputParam);
  EXPECT_GT(dragged, initial);
  EXPECT_EQ(Gestures(kOutputParam), "bve");

  POINT screen{kOutputX, kOutputY};
  // Wheel messages carry screen coordinates, unlike the button messages, which use the window's
  // own.
  ClientToScreen(Editor(), &screen);
  PostMessageW(Editor(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
  Run(100ms);
  EXPECT_LT(Value(kOutputParam), dragged);
  // The log is never cleared, so the drag's "bve" is still in front of the wheel's.
  EXPECT_EQ(Gestures(kOutputParam), "bvebve");

  Mouse(WM_LBUTTONDOWN, kOutputX, kOutputY, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, kOutputX, kOutputY, 0);
  // Windows replaces the second press of a double click with this message, so the full order is
  // down, up, double click, up.
  Mouse(WM_LBUTTONDBLCLK, kOutputX, kOutputY, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, kOutputX, kOutputY, 0);
  Run(100ms);
  EXPECT_DOUBLE_EQ(Value(kOutputParam), initial);
}

// The box runs its own loop on this thread; another thread reads it and presses OK.
TEST_P(WindowsEditorTest, AHelpButtonShowsItsEntryInASystemBoxOwnedByTheHostsWindow) {
  Start();
  std::vector<double> before;
  for (const auto& p : mSession->Plugin().Parameters())
    before.push_back(p.value);
  const HWND host = Host();
  std::atomic<bool> done{false};
  std::string title, text;
  HWND owner = nullptr;
  // Started before the click, because a box opened by it keeps this thread in the box's own loop
  // until someone presses OK. The thread gives up after 10 seconds, sooner than the 15 the main
  // thread waits.
  std::thread reader([&] {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      // This is the system's window class for dialogs, message boxes included.
      HWND box = FindWindowA("#32770", nullptr);
      if (box && IsWindowVisible(box)) {
        char buffer[512] = {};
        GetWindowTextA(box, buffer, sizeof(buffer));
        title = buffer;
        GetDlgItemTextA(box, 0xFFFF, buffer, sizeof(buffer)); // a message box's text
        text = buffer;
        owner = GetWindow(box, GW_OWNER);
        // Presses OK as the button would, by a posted message that the box's loop picks up.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        break;
      }
      std::this_thread::sleep_for(20ms);
    }
    done = true;
  });
  Mouse(WM_LBUTTONDOWN, 85, 12, MK_LBUTTON);
  mSession->RunUntil([&] { return done.load(); }, 15s);
  // The title, text and owner are plain variables, so they may be read only after the join.
  reader.join();
  Mouse(WM_LBUTTONUP, 85, 12, 0);
  Run(200ms);
  EXPECT_EQ(title, "Pressure");
  EXPECT_EQ(text, "Pressure determines at what point the compressor activates, ie the threshold");
  EXPECT_EQ(owner, host);
  EXPECT_FALSE(FindWindowA("#32770", nullptr)) << "OK closed it";
  const auto after = mSession->Plugin().Parameters();
  // Asking for help must leave every parameter alone and, as checked below, start no gesture.
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(after[i].value, before[i]) << "parameter " << i;
  EXPECT_EQ(Gestures(kPressureParam), "");
}

// The host's window procedure, wrapped to note the keys that reach it.
WNDPROC gHostProc = nullptr;
std::vector<std::pair<UINT, WPARAM>> gHostKeys;
LRESULT CALLBACK NoteKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR)
    gHostKeys.emplace_back(message, wParam);
  // Everything is passed on, noted or not, so the host's window goes on working as before.
  return CallWindowProcW(gHostProc, window, message, wParam, lParam);
}

TEST_P(WindowsEditorTest, AClickGivesTheEditorTheKeysAndThoseItHasNoUseForGoToTheHost) {
  Start();
  gHostKeys.clear();
  // The call returns the procedure it replaces, which NoteKeys needs for passing messages on and
  // the test needs for putting it back.
  gHostProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(Host(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NoteKeys)));
  Mouse(WM_LBUTTONDOWN, 400, 200, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 400, 200, 0);
  EXPECT_EQ(GetFocus(), Editor());
  // As the keyboard gives them: the host's loop makes the character of the press.
  PostMessageW(Editor(), WM_KEYDOWN, VK_SPACE, 1);
  Run(50ms);
  // A key release has both top bits set, for "was down" and "is going up"; the 1 is the repeat
  // count.
  PostMessageW(Editor(), WM_KEYUP, VK_SPACE, 1 | (3u << 30));
  Run(50ms);
  // Put back before the session ends, so that closing the window no longer runs through the
  // wrapper.
  SetWindowLongPtrW(Host(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gHostProc));
  // The order matters as well: the character comes from the press, so it stands between press and
  // release.
  const std::vector<std::pair<UINT, WPARAM>> expected{
      {WM_KEYDOWN, VK_SPACE}, {WM_CHAR, L' '}, {WM_KEYUP, VK_SPACE}};
  EXPECT_EQ(gHostKeys, expected);
}

TEST_P(WindowsEditorTest, TheCornerHandleAsksTheHostForABiggerSizeAndTheEditorFollows) {
  Start();
  // From inside the corner handle to (890, 590), in ten steps.
  Drag(790, 524, 100, 66, 10);
  Run(100ms);
  const auto requests = mSession->Editor().ResizeRequests();
  ASSERT_FALSE(requests.empty());
  EXPECT_GT(requests.back().first, 800);
  const SIZE size = EditorSize();
  // The editor must end at the size it last asked for, with no older request left in force.
  EXPECT_EQ(size.cx, requests.back().first);
  EXPECT_EQ(size.cy, requests.back().second);
  EXPECT_EQ(mSession->Window().Width(), size.cx) << "the host's window follows";
}

TEST_P(WindowsEditorTest, TheHostsScaleMakesTheWindowBigger) {
  Start(1.5);
  const SIZE size = EditorSize();
  // 800 x 1.5 is 1200, and 534 x 1.5 is 801.
  EXPECT_EQ(size.cx, 1200);
  EXPECT_EQ(size.cy, 801);
}

// Counts of what an editor makes: windows of this thread (children included), the editor's
// window class, threads, and GDI and USER objects where the system counts them.
struct Footprint {
  int windows = 0;
  int threads = 0;
  DWORD gdi = 0;
  DWORD user = 0;
};

// EnumThreadWindows lists only top-level windows, so each one's descendants are counted here too;
// a host window with one child gives 2. The LPARAM carries the address of the counter, and TRUE
// keeps the listing going.
BOOL CALLBACK CountWindow(HWND window, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  EnumChildWindows(
      window, [](HWND, LPARAM c) -> BOOL { return ++*reinterpret_cast<int*>(c), TRUE; }, count);
  return TRUE;
}

Footprint Measure() {
  Footprint f;
  EnumThreadWindows(GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&f.windows));
  f.threads = testing_support::ThreadCount();
  f.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  f.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  return f;
}

TEST_P(WindowsEditorTest, HundredOpensAndClosesLeaveWindowsClassesThreadsAndObjectsAsTheyWere) {
  Start();
  wchar_t className[128] = {};
  // The class name and module have to be read while the editor is open, because after closing
  // there is no window left to ask.
  GetClassNameW(Editor(), className, 128);
  const auto module = reinterpret_cast<HINSTANCE>(GetClassLongPtrW(Editor(), GCLP_HMODULE));
  const Footprint open = Measure();
  mSession->CloseEditor();
  Run(50ms);
  WNDCLASSEXW info{};
  // Windows needs the structure's size filled in before the call. Without it the lookup could fail
  // for that reason and not because the class is gone.
  info.cbSize = sizeof(info);
  EXPECT_FALSE(GetClassInfoExW(module, className, &info)) << "the class goes with its last window";
  // The base for the comparison is taken after a first open and close, so that things made once
  // for the process don't count as left behind.
  const Footprint before = Measure();
  EXPECT_LT(before.windows, open.windows);
  for (int i = 0; i < 100; ++i) {
    std::string error;
    ASSERT_TRUE(mSession->OpenEditor(error)) << error;
    // A short run lets the open editor handle some messages, so that the cycles cover more than
    // creating and destroying it.
    Run(5ms);
    mSession->CloseEditor();
  }
  Run(50ms);
  const Footprint after = Measure();
  EXPECT_EQ(after.windows, before.windows);
  EXPECT_EQ(after.threads, before.threads);
  EXPECT_FALSE(GetClassInfoExW(module, className, &info));
  // Wine may not count these: trusted only where opening the editor moved them.
  if (open.gdi != before.gdi) {
    EXPECT_EQ(after.gdi, before.gdi);
  }
  if (open.user != before.user) {
    EXPECT_EQ(after.user, before.user);
  }
}

// Every test above runs once for each module format, against the same expectations.
INSTANTIATE_TEST_SUITE_P(Modules, WindowsEditorTest,
                         testing::Values(ModuleCase{"clap", BRINDLEWICK_CLAP_PATH},
                                         ModuleCase{"vst3", BRINDLEWICK_VST3_BUNDLE}),
                         CaseName);

} // namespace
