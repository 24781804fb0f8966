/*
 * Clicks each of the 22 help buttons of an open editor and compares the message box that appears
 * with a table of expected titles and texts. The pass goes by attach order, so kButtons must list
 * the buttons in the order in which the layout attaches them; each row then points into kEntries.
 * The boxes are closed in turn by Return, Escape and the OK button. At the end no parameter may
 * have changed and the host must have heard nothing.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "EditorFixture.h"
#include "iplug/igraphics/controls/IMessageBoxControl.h"

using namespace iplug::igraphics;

namespace {

struct Entry {
  std::string title, text;
};

// The help entries, numbered from 1, as the box must show them.
const Entry kEntries[] = {
    {"Pressure", "Pressure determines at what point the compressor activates, ie the threshold"},
    {"Speed", "Speed controls how fast the compressor acts, both attack and release times"},
    {"Mewiness",
     "Mewiness manages the way that the ratio engages, with high levels giving vari-mu like behaviour"},
    {"PawClaw", "PawClaw controls how mewiness acts on transients, the claw end clamps down and the paw end "
                "lets them through more"},
    {"Makeup gain", "Makeup gain is the gain applied after any compression has been done"},
    {"Gain Reduction Limit",
     "The gain reduction limit causes the compressor to have a cap on how much gain reduction it will "
     "do.\nA zero value will cause the gain reduction limit to be disabled."},
    {"Sidechain Filter",
     "This is a high pass filter controlling how the detector responds to low frequencies.\nThis filter is "
     "active in either external or internal sidechain mode ,but disabled at the 30Hz setting"},
    {"Output", "Output controls the main (wet) output level, prior to the dry/wet mix setting"},
    {"Dry-Wet", "Dry wet controls the balance between the dry input signal and the wet output signal"},
    {"External Sidechain", "This switches compressor detection to use the external sidechain"},
    {"Mid/Side", "This changes the channel mode to mid/side mode"},
    {"Soft Clip",
     "Soft Clip activates a soft/safety clipper at the very end of the output chain.\nIf enabled "
     "it will be active at every left/right channel setting"},
    {"", "This allows processing on this side to be enabled or disabled"},
    {"Link", "This causes the controls on each of the left and right (or mid and side) sides to be "
             "linked\nWhen first enabled, the current left side settings are copied to the right side"},
    {"Bypass", "This disables all plugin processing, except for the input and output meters"},
};

// The buttons in attach order, and the entry each one shows.
const struct {
  const char* beside;
  int entry;
} kButtons[] = {
    {"Pressure L/M", 1}, {"Pressure R/S", 1}, {"Speed L/M", 2},   {"Speed R/S", 2},    {"Mewiness L/M", 3},
    {"Mewiness R/S", 3}, {"PawClaw L/M", 4},  {"PawClaw R/S", 4}, {"Makeup L/M", 5},   {"Makeup R/S", 5},
    {"GR Limit L/M", 6}, {"GR Limit R/S", 6}, {"SC Filter", 7},   {"Output", 8},       {"Dry-Wet", 9},
    {"Ext. SC", 10},     {"Mid/Side", 11},    {"Soft Clip", 12},  {"Left/Mid IN", 13}, {"Right/Side IN", 13},
    {"Link", 14},        {"Bypass", 15},
};

// Copies parameters 0 to 25 so that the values before and after the clicks can be compared as a
// whole.
std::array<double, 26> AllValues(const EditorPlugin& plugin) {
  std::array<double, 26> v{};
  for (int i = 0; i < 26; ++i)
    v[i] = plugin.Value(i);
  return v;
}

} // namespace

TEST(HelpButton, EveryButtonShowsItsEntryAndChangesNothing) {
  EditorPlugin plugin;
  IGraphicsCairo& g = plugin.Open();
  double now = 0.0;
  // The lambda reads now by reference, so adding to it moves the editor's clock without any real
  // waiting.
  g.SetTimeSource([&] { return now; });
  const std::array<double, 26> before = AllValues(plugin);
  const IKeyPress closers[] = {{"\r", kVK_RETURN}, {"", kVK_ESCAPE}};
  ASSERT_EQ(std::size(kButtons), 22u);
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    SCOPED_TRACE(kButtons[i].beside);
    // The first button is control 37 and the last, at i = 21, is control 58.
    IControl* button = g.GetControl(37 + static_cast<int>(i)); // the background, then 36 controls
    const float x = button->GetRECT().MW(), y = button->GetRECT().MH();
    plugin.Down(x, y);
    EXPECT_EQ(button->GetValue(), 1.0);
    plugin.Up(x, y);
    // The lines below read the box, so the test stops here if none is shown.
    ASSERT_TRUE(g.IsShowingMessageBox());
    // Entries count from 1, so number 13, shared by both channel switches, is found at index 12.
    const Entry& entry = kEntries[kButtons[i].entry - 1];
    EXPECT_EQ(g.GetMessageBox()->GetTitle(), entry.title);
    EXPECT_EQ(g.GetMessageBox()->GetText(), entry.text);
    EXPECT_EQ(g.GetMessageBox()->NButtons(), 1);
    now += 101.0; // the splash is over: the button is released
    plugin.Frame();
    EXPECT_EQ(button->GetValue(), 0.0);
    // Return closes the box at i = 0, Escape at i = 1 and a click on OK at i = 2, then the cycle
    // repeats. The box must be gone before the next press, which it would otherwise catch.
    if (i % 3 == 2) {
      const IRECT ok = g.GetMessageBox()->GetButtonRECT(g, 0);
      plugin.Click(ok.MW(), ok.MH());
    } else {
      EXPECT_TRUE(g.OnKeyDown(0, 0, closers[i % 3]));
    }
    EXPECT_FALSE(g.IsShowingMessageBox());
  }
  EXPECT_EQ(AllValues(plugin), before);
  // Help buttons carry no parameter, so their presses must not open a gesture at the host or send
  // a notice to the engine.
  EXPECT_TRUE(plugin.hostCalls.empty());
  EXPECT_TRUE(plugin.notices.empty());
}
