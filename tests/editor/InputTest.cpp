/*
 * Sends mouse input to an open editor and checks parameter values, calls to the host and what is
 * drawn. A knob or toggle changed with the mouse must reach the host as a gesture, that is a
 * begin, one or more values and an end, which Calls turns into a string such as bve. The link
 * tests swap PATH for a private directory, so that a script of their own, or no opener at all,
 * answers the click.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "EditorFixture.h"
#include "editor/ControlTags.h"
#include "iplug/igraphics/controls/IMessageBoxControl.h"
#include "iplug/igraphics/controls/IURLControl.h"

using namespace iplug::igraphics;

namespace {

// The knob widget of Pressure L/M lies between its label and its value: centre (50, 48).
constexpr float kKnobX = 50.f, kKnobY = 48.f;
constexpr float kLinkToggleX = 350.f, kLinkToggleY = 377.f;

std::string Calls(const EditorPlugin& plugin) {
  std::string s;
  for (const auto& c : plugin.hostCalls)
    s += c.kind;
  return s;
}

} // namespace

TEST(Input, KnobDragReachesTheHostAsAGestureAndTheEngineOnTheMainThread) {
  const struct {
    const char* name;
    bool shift;
    float dy;
    // A fraction of the whole range: 45 / (90 × 4) = 0.125 for a control 90 high with a gearing of
    // 4. The -1 only stands for more than the range left below 0.5, since the result is clamped.
    double expectedMove;
  } cases[] = {
      {"up half the height: an eighth of the range", false, -45.f, 0.125},
      {"shift: ten times finer", true, -45.f, 0.0125},
      {"down past the end stops at it", false, 400.f, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditorPlugin plugin;
    // Set before Open and then cleared from the notices, so that the list does not hold this
    // change beside those of the drag.
    plugin.SetParameterNormalizedFromHost(kPressureL, 0.5, iplug::kHost);
    plugin.notices.clear();
    plugin.Open();
    const double start = 0.5;
    IMouseMod mod;
    mod.S = c.shift;
    plugin.Down(kKnobX, kKnobY, mod);
    plugin.DragTo(kKnobX, kKnobY + c.dy / 2, mod);
    plugin.DragTo(kKnobX, kKnobY + c.dy, mod);
    plugin.Up(kKnobX, kKnobY + c.dy);

    const double expected = std::clamp(start + c.expectedMove, 0.0, 1.0);
    EXPECT_NEAR(plugin.GetParam(kPressureL)->GetNormalized(), expected, 1e-9);
    ASSERT_GE(plugin.hostCalls.size(), 3u);
    EXPECT_EQ(plugin.hostCalls.front().kind, 'b');
    EXPECT_EQ(plugin.hostCalls.back().kind, 'e');
    for (size_t i = 1; i + 1 < plugin.hostCalls.size(); ++i)
      EXPECT_EQ(plugin.hostCalls[i].kind, 'v');
    for (const auto& call : plugin.hostCalls)
      EXPECT_EQ(call.paramIdx, kPressureL);
    // The last call is the end, so the one before it carries the final value; host and parameter
    // must agree on it.
    EXPECT_NEAR(plugin.hostCalls[plugin.hostCalls.size() - 2].normalized, expected, 1e-9);
    ASSERT_FALSE(plugin.notices.empty());
    for (const auto& n : plugin.notices) {
      EXPECT_EQ(n.paramIdx, kPressureL);
      EXPECT_EQ(n.source, iplug::kUI);
      EXPECT_EQ(n.thread, std::this_thread::get_id());
    }
  }
}

TEST(Input, WheelStepsAndDoubleClickRestoresTheDefault) {
  EditorPlugin plugin;
  IGraphicsCairo& g = plugin.Open();
  const double start = plugin.GetParam(kPressureL)->GetNormalized();
  // Three wheel units move the knob by 0.03 of its range, and the turn is a complete gesture by
  // itself.
  g.OnMouseWheel(kKnobX, kKnobY, {}, 3.f);
  EXPECT_NEAR(plugin.GetParam(kPressureL)->GetNormalized(), start + 0.03, 1e-9);
  EXPECT_EQ(Calls(plugin), "bve");

  plugin.hostCalls.clear();
  g.OnMouseDblClick(kKnobX, kKnobY, {});
  g.OnMouseUp(kKnobX, kKnobY, {});
  EXPECT_EQ(plugin.Value(kPressureL), plugin.GetParam(kPressureL)->GetDefault());
  EXPECT_EQ(Calls(plugin), "bve");
}

TEST(Input, LinkedKnobMovesItsTwinOnScreen) {
  EditorPlugin plugin;
  IGraphicsCairo& g = plugin.Open();
  plugin.Click(kLinkToggleX, kLinkToggleY);
  plugin.Down(kKnobX, kKnobY);
  plugin.DragTo(kKnobX, kKnobY - 90.f);
  plugin.Up(kKnobX, kKnobY - 90.f);
  EXPECT_EQ(plugin.Value(kPressureR), plugin.Value(kPressureL));
  // Control 10 is the right Pressure knob. No idle call comes before this check, so the twin has
  // to be moved during the drag.
  EXPECT_EQ(g.GetControl(10)->GetValue(), plugin.GetParam(kPressureR)->GetNormalized());
}

TEST(Input, ToggleClickSwitchesBetweenZeroAndOne) {
  EditorPlugin plugin;
  plugin.Open();
  plugin.Click(kLinkToggleX, kLinkToggleY);
  EXPECT_EQ(plugin.Value(kLink), 1.0);
  EXPECT_EQ(Calls(plugin), "bve");
  EXPECT_EQ(plugin.ControlValue(kTagLinkLED), 1.0); // the lamp follows at once on the main thread
  plugin.Click(kLinkToggleX, kLinkToggleY);
  EXPECT_EQ(plugin.Value(kLink), 0.0);
}

TEST(Input, ShownBoxKeepsInputFromTheRestOfTheEditor) {
  EditorPlugin plugin;
  IGraphicsCairo& g = plugin.Open();
  g.ShowMessageBox("Some text", "Title", kMB_OK);
  plugin.Click(kLinkToggleX, kLinkToggleY);
  g.OnMouseWheel(kKnobX, kKnobY, {}, 5.f);
  EXPECT_FALSE(g.OnMouseOver(kKnobX, kKnobY, {}) && !g.IsShowingMessageBox());
  EXPECT_EQ(plugin.Value(kLink), 0.0);
  EXPECT_TRUE(plugin.hostCalls.empty());
  const IRECT ok = g.GetMessageBox()->GetButtonRECT(g, 0);
  plugin.Click(ok.MW(), ok.MH());
  EXPECT_FALSE(g.IsShowingMessageBox());
  plugin.Click(kLinkToggleX, kLinkToggleY);
  EXPECT_EQ(plugin.Value(kLink), 1.0);
}

class LinkTest : public testing::Test {
protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // directories.
    mDir = std::filesystem::temp_directory_path() /
           ("editor-link-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(mDir);
    mLog = mDir / "opened";
    // getenv returns null for a variable that is not set, and a std::string must not be built from
    // null.
    mOldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  }
  void TearDown() override {
    ::setenv("PATH", mOldPath.c_str(), 1);
    std::filesystem::remove_all(mDir);
  }
  // An opener on PATH that writes each argument it gets to a line of the log.
  void InstallFakeOpener() {
    const auto script = mDir / "xdg-open";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is made executable and run.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << mLog.string()
                          << "'; done\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ::setenv("PATH", mDir.c_str(), 1);
  }
  // Waits up to 500 × 10 ms for the log to appear, then 50 ms more so that a second opener could
  // still add its line. Without a log it returns an empty string.
  std::string WaitForLog() {
    for (int i = 0; i < 500 && !std::filesystem::exists(mLog); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(mLog);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Draws everything, then looks for one nearly pure blue pixel inside the link's bounds. One is
  // enough, as the edges of the letters blend with what lies behind them.
  bool LinkDrawnBlue(EditorPlugin& plugin) {
    plugin.DrawAll();
    for (float y = 300; y < 317; ++y)
      for (float x = 300; x < 400; ++x) {
        const unsigned p = plugin.Pixel(x, y);
        if (Blue(p) > 200 && Red(p) < 60 && Green(p) < 60)
          return true;
      }
    return false;
  }

  std::filesystem::path mDir, mLog;
  std::string mOldPath;
};

TEST_F(LinkTest, ClickOpensTheAddressOnceAndTurnsTheLinkBlue) {
  InstallFakeOpener();
  EditorPlugin plugin;
  IGraphicsCairo& g = plugin.Open();
  EXPECT_FALSE(LinkDrawnBlue(plugin));
  g.OnMouseOver(350, 307, {});
  plugin.Click(350, 307);
  g.OnMouseOut();
  auto* link = dynamic_cast<IURLControl*>(g.GetControl(67));
  EXPECT_EQ(WaitForLog(), link->GetURL() + "\n");
  EXPECT_TRUE(LinkDrawnBlue(plugin));
  EXPECT_TRUE(plugin.hostCalls.empty());
}

TEST_F(LinkTest, ADoubleClickOpensTheAddressOnce) {
  InstallFakeOpener();
  EditorPlugin plugin;
  IGraphicsCairo& g = plugin.Open();
  // The second press of a double-click arrives as one of its own.
  plugin.Click(350, 307);
  g.OnMouseDblClick(350, 307, {});
  plugin.Up(350, 307);
  auto* link = dynamic_cast<IURLControl*>(g.GetControl(67));
  EXPECT_EQ(WaitForLog(), link->GetURL() + "\n");
}

TEST_F(LinkTest, FailedSpawnChangesNothingOnScreen) {
  ::setenv("PATH", mDir.c_str(), 1); // no opener there
  EditorPlugin plugin;
  IGraphicsCairo& g = plugin.Open();
  plugin.Click(350, 307);
  // No process could be started, so the link must not count as clicked, nor take the clicked
  // colour.
  EXPECT_FALSE(dynamic_cast<IURLControl*>(g.GetControl(67))->GetClicked());
  EXPECT_FALSE(LinkDrawnBlue(plugin));
}

TEST(Input, APressWithoutReleaseEndsItsGestureAtTheNextPressOrAtClosing) {
  EditorPlugin plugin;
  plugin.Open();
  plugin.Down(kKnobX, kKnobY);
  plugin.DragTo(kKnobX, kKnobY - 20.f);
  plugin.Down(kLinkToggleX, kLinkToggleY); // the release of the knob never came
  plugin.Up(kLinkToggleX, kLinkToggleY);
  // The press on the toggle first ends the knob's gesture, so call 2 is that end and call 3 begins
  // the one of kLink.
  EXPECT_EQ(Calls(plugin), "bvebve");
  EXPECT_EQ(plugin.hostCalls[3].paramIdx, kLink);

  plugin.hostCalls.clear();
  plugin.Down(kKnobX, kKnobY);
  plugin.CloseWindow();
  // Nothing was dragged, so there is no value between the begin and the end that closing sends.
  EXPECT_EQ(Calls(plugin), "be");
}
