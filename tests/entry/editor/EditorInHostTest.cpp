/*
 * Runs the editor inside a test host, once for each way the host can offer its main loop, and
 * judges it mostly by pictures of the host's window. SetUp starts a fresh session for each test;
 * the test opens the editor, lets the loop run, and compares captures, sizes or counts of held
 * resources. Pixel places are those of the editor at 800 x 534. A last test covers a VST3 host
 * without a run loop, where opening has to fail.
 */
#include <chrono>
#include <thread>

#include "EditorFixture.h"
#include "support/ProcessResources.h"
// After gtest: Xlib's macros would meet gtest's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace editor_test {
namespace {

using namespace std::chrono_literals;
using plughost::EditorSession;

constexpr size_t kOutputParam = 24; // the Output knob, 455, 412, 545, 502 in the editor
constexpr size_t kBypassParam = 22; // its lamp lies in 734, 2, 760, 28

// Every window on the server below `window`.
int WindowsBelow(Display* display, Window window) {
  // Counts the direct children and then, by recursion, theirs; the window itself is left out. A
  // root with two children, one of which has a child, gives 3. A failed query counts as 0.
  Window root = 0, parent = 0, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &n))
    return 0;
  int count = static_cast<int>(n);
  for (unsigned i = 0; i < n; ++i)
    count += WindowsBelow(display, children[i]);
  if (children)
    XFree(children);
  return count;
}

// What an editor takes from the process and the server while it is open.
struct Holdings {
  int descriptors;
  int sharedMemory;
  int windows;
  bool operator==(const Holdings&) const = default;
};

// The display's own connection holds a descriptor too, so two results compare only if that
// connection was open for both.
Holdings HoldingsNow(Display* display) {
  XSync(display, False);
  return {testing_support::OpenDescriptorCount(), testing_support::AttachedSharedMemoryCount(),
          WindowsBelow(display, DefaultRootWindow(display))};
}

void PrintTo(const Holdings& h, std::ostream* os) {
  *os << h.descriptors << " descriptors, " << h.sharedMemory << " shared-memory segments, " << h.windows
      << " windows";
}

class EditorInHostTest : public XServerTest, public testing::WithParamInterface<HostCase> {
protected:
  void SetUp() override {
    XServerTest::SetUp();
    EditorSession::Settings settings;
    settings.pluginPath = GetParam().module;
    settings.host = GetParam().options;
    std::string error;
    mSession = EditorSession::Start(settings, error);
    ASSERT_NE(mSession, nullptr) << error;
  }
  // The session ends while the X server still runs; the suite deletes the server after its last
  // test.
  void TearDown() override { mSession.reset(); }

  void Open() {
    std::string error;
    ASSERT_TRUE(mSession->OpenEditor(error)) << error;
  }
  Shot Capture() {
    Shot shot;
    EXPECT_TRUE(mSession->Capture(shot.pixels, shot.width, shot.height));
    return shot;
  }
  // Lets the editor draw a few frames.
  void Frames(std::chrono::milliseconds time = 150ms) { mSession->RunFor(time); }

  std::unique_ptr<EditorSession> mSession;
};

TEST_P(EditorInHostTest, ShowsThePanelAtOnceAndTheMetersMoveWithTheAudio) {
  Open();
  // No pass of the host's loop yet: the editor drew while it was opened.
  const Shot first = Capture();
  ASSERT_EQ(first.width, 800);
  ASSERT_EQ(first.height, 534);
  EXPECT_TRUE(IsPanelGrey(first.At(5, 525)));
  EXPECT_TRUE(first.AnyIn(250, 230, 450, 274, IsTitleRed)) << "the title";

  // The input meter's bar (level green) once the test tone has run a while.
  const auto levelGreen = [](uint32_t p) {
    // For example 0x78DC28 passes, with red 120, green 220 and blue 40.
    return Green(p) > 200 && Red(p) > 80 && Red(p) < 160 && Blue(p) < 60;
  };
  ASSERT_TRUE(mSession->RunUntil([&] { return Capture().AnyIn(200, 5, 500, 49, levelGreen); }, 3s));
  EXPECT_GT(mSession->BlocksProcessed(), 0);
}

TEST_P(EditorInHostTest, CornerHandleDragAsksTheHostForABiggerSizeAndTheEditorFollows) {
  Open();
  Frames();
  // A connection apart from the editor's plays the pointer, so the events reach the editor through
  // the server like real input.
  Display* pointer = XOpenDisplay(sServer->Display().c_str());
  ASSERT_NE(pointer, nullptr);
  // The host's window is the top-level at the screen's origin; the handle is its last 18 pixels.
  XTestFakeMotionEvent(pointer, -1, 790, 524, CurrentTime);
  XTestFakeButtonEvent(pointer, 1, True, CurrentTime);
  XSync(pointer, False);
  Frames(50ms);
  // The pointer ends at (990, 654), 200 right and 130 down of the press. The loop runs between the
  // steps so that the editor and the host can answer while the button is still held.
  for (int step = 1; step <= 10; ++step) {
    XTestFakeMotionEvent(pointer, -1, 790 + 20 * step, 524 + 13 * step, CurrentTime);
    XSync(pointer, False);
    Frames(20ms);
  }
  XTestFakeButtonEvent(pointer, 1, False, CurrentTime);
  XSync(pointer, False);
  XCloseDisplay(pointer);
  Frames();

  const auto requests = mSession->Editor().ResizeRequests();
  ASSERT_FALSE(requests.empty());
  const auto [w, h] = requests.back();
  EXPECT_GT(w, 900);
  // 800 / 534 is about 1.498. The tolerance leaves room for whole pixels: 1000 x 668 gives 1.497.
  EXPECT_NEAR(static_cast<double>(w) / h, 800.0 / 534.0, 0.01);
  int editorW = 0, editorH = 0;
  ASSERT_TRUE(mSession->Editor().Size(editorW, editorH));
  EXPECT_EQ(editorW, w);
  EXPECT_EQ(editorH, h);
  // Drawn at the new size: the panel reaches the new lower-left corner, the title has grown.
  const Shot shot = Capture();
  ASSERT_EQ(shot.width, w);
  // At the first height, 534, this is row 525, the spot the opening test checks.
  EXPECT_TRUE(IsPanelGrey(shot.At(5, h - 9)));
  // The title's box grows with the editor: at width 1000 the zoom is 1.25 and the box runs from
  // (312, 287) to (562, 342).
  const double zoom = w / 800.0;
  EXPECT_TRUE(shot.AnyIn(static_cast<int>(250 * zoom), static_cast<int>(230 * zoom),
                         static_cast<int>(450 * zoom), static_cast<int>(274 * zoom), IsTitleRed));
}

TEST_P(EditorInHostTest, HostAutomationAndRecallMoveTheKnobOnScreen) {
  Open();
  Frames();
  std::vector<uint8_t> saved;
  ASSERT_TRUE(mSession->Plugin().SaveState(saved));
  // Just the knob's 90 x 90 pixels are compared, since the meters elsewhere move with the audio.
  const std::vector<uint32_t> before = Capture().Box(455, 412, 545, 502);

  // This works only if the knob doesn't start at 1.0; otherwise the picture would stay the same
  // and the wait would run out.
  mSession->Automate(kOutputParam, 1.0);
  ASSERT_TRUE(mSession->RunUntil([&] { return Capture().Box(455, 412, 545, 502) != before; }, 2s))
      << "automation did not reach the knob";

  ASSERT_TRUE(mSession->Plugin().LoadState(saved));
  EXPECT_TRUE(mSession->RunUntil([&] { return Capture().Box(455, 412, 545, 502) == before; }, 2s))
      << "recall did not bring the knob back";
}

// A VST3 host gives no main-thread call while the editor is closed: what changed meanwhile shows
// the moment the editor opens all the same.
TEST_P(EditorInHostTest, LampsAreCurrentTheMomentTheEditorOpens) {
  const auto lit = [](uint32_t p) { return Red(p) > 200 && Green(p) < 100 && Blue(p) < 100; };
  Open();
  // Shows that the lamp starts dark, so that the light seen later comes from the automation.
  EXPECT_FALSE(Capture().AnyIn(734, 2, 760, 28, lit));
  mSession->CloseEditor();

  mSession->Automate(kBypassParam, 1.0);
  // Twenty more blocks give the change time to reach the plug-in through the audio. Waiting with
  // Frames would run the host's loop, which this test has to keep still.
  const long blocks = mSession->BlocksProcessed();
  while (mSession->BlocksProcessed() < blocks + 20)
    std::this_thread::sleep_for(5ms); // the host's main loop stands still meanwhile
  Open();
  EXPECT_TRUE(Capture().AnyIn(734, 2, 760, 28, lit));
}

TEST_P(EditorInHostTest, ClosesAndReopensLeavingTheHostsLoopAndTheProcessAsTheyWere) {
  // Stays open through both measurements, and the deleter closes it even when an assertion leaves
  // the test early.
  const std::unique_ptr<Display, int (*)(Display*)> server(XOpenDisplay(sServer->Display().c_str()),
                                                           &XCloseDisplay);
  ASSERT_NE(server, nullptr);
  Open();
  Frames(50ms);
  const size_t timersOpen = mSession->Loop().TimerCount(), fdsOpen = mSession->Loop().FdCount();
  mSession->CloseEditor();
  Frames(50ms);
  const size_t timersClosed = mSession->Loop().TimerCount(), fdsClosed = mSession->Loop().FdCount();
  // Not strictly less, because a host that withholds timers or descriptors may have had nothing
  // registered.
  EXPECT_LE(timersClosed, timersOpen);
  EXPECT_LE(fdsClosed, fdsOpen);

  // Taken after one open and close, so that whatever the first opening sets up once for the
  // process doesn't count as a leak.
  const Holdings closed = HoldingsNow(server.get());
  for (int cycle = 0; cycle < 100; ++cycle) {
    Open();
    if (cycle == 0) {
      // Without this check the final comparison could pass merely because shared memory was never
      // used or never counted.
      ASSERT_GT(testing_support::AttachedSharedMemoryCount(), closed.sharedMemory)
          << "the first frame, drawn at opening, goes through shared memory";
    }
    // One pass open and one pass closed in each cycle let pending work run in both states.
    // Something left behind each time would add up to 100.
    mSession->RunOnce(0ms);
    mSession->CloseEditor();
    mSession->RunOnce(0ms);
  }
  EXPECT_EQ(mSession->Loop().TimerCount(), timersClosed);
  EXPECT_EQ(mSession->Loop().FdCount(), fdsClosed);
  EXPECT_EQ(HoldingsNow(server.get()), closed);

  Open();
  Frames();
  const Shot shot = Capture();
  EXPECT_TRUE(shot.AnyIn(250, 230, 450, 274, IsTitleRed));
}

// True takes the service away: Withholding(false, true) leaves the timers and removes the
// descriptors, which is the timers-only host below.
plughost::EditorHostOptions Withholding(bool timers, bool fds) {
  plughost::EditorHostOptions options;
  options.withholdTimers = timers;
  options.withholdFds = fds;
  return options;
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, EditorInHostTest,
    testing::Values(HostCase{"clap", BRINDLEWICK_CLAP_PATH, {}},
                    HostCase{"clap_without_timers_or_fds", BRINDLEWICK_CLAP_PATH, Withholding(true, true)},
                    HostCase{"clap_timers_only", BRINDLEWICK_CLAP_PATH, Withholding(false, true)},
                    HostCase{"vst3", BRINDLEWICK_VST3_BUNDLE, {}}),
    CaseName);

using Vst3EditorTest = XServerTest;

// The session itself must start, so that the refusal comes from the view; afterwards the editor
// must not count as open.
TEST_F(Vst3EditorTest, ViewRefusesToAttachWithoutTheHostsRunLoop) {
  EditorSession::Settings settings;
  settings.pluginPath = BRINDLEWICK_VST3_BUNDLE;
  settings.host.withholdRunLoop = true;
  std::string error;
  auto session = EditorSession::Start(settings, error);
  ASSERT_NE(session, nullptr) << error;
  EXPECT_FALSE(session->OpenEditor(error));
  EXPECT_FALSE(session->Editor().IsOpen());
}

} // namespace
} // namespace editor_test
