/*
 * Checks how state moves from the engine and from host automation to the controls of an open
 * editor. Changes sent with kHost show in the lamps at once, while those sent with kHostAudio, and
 * the clip flag cleared when processing stops, reach the controls when OnMainThreadIdle runs. The
 * last test runs both sides together on two threads. Controls are read only after Open, which
 * builds them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EditorFixture.h"
#include "editor/ControlTags.h"
#include "iplug/igraphics/controls/IVPeakAvgMeterControl.h"

using namespace iplug::igraphics;

namespace {

constexpr int kLampTags[] = {kTagSoftClipLED, kTagClipLED,    kTagBypassLED,     kTagExtSidechainLED,
                             kTagMidSideLED,  kTagLinkLED,    kTagLeftActiveLED, kTagRightActiveLED,
                             kTagGRLimitLEDL, kTagGRLimitLEDR};

// Returns the lit lamps in the order of kLampTags, so an expected list must name its tags in that
// order too: the Link tag comes before the left one.
std::vector<int> LitLamps(EditorPlugin& plugin) {
  std::vector<int> lit;
  for (int tag : kLampTags)
    if (plugin.ControlValue(tag) == 1.0)
      lit.push_back(tag);
  return lit;
}

} // namespace

TEST(Handover, LampsFollowTheEngineThroughTheOpenEditor) {
  EditorPlugin plugin;
  plugin.Open();
  EXPECT_EQ(LitLamps(plugin), (std::vector<int>{kTagSoftClipLED, kTagLeftActiveLED, kTagRightActiveLED}));
  const struct {
    int param;
    double value;
    std::vector<int> lit;
  } steps[] = {
      {kLink, 1, {kTagSoftClipLED, kTagLinkLED, kTagLeftActiveLED, kTagRightActiveLED}},
      {kSideBypassL, 1, {kTagSoftClipLED, kTagLinkLED, kTagRightActiveLED}},
      {kExtSidechain, 1, {kTagSoftClipLED, kTagExtSidechainLED, kTagLinkLED, kTagRightActiveLED}},
      {kBypass, 1, {kTagBypassLED}},
      {kBypass, 0, {kTagSoftClipLED, kTagExtSidechainLED, kTagLinkLED, kTagRightActiveLED}},
      {kSoftClip, 0, {kTagExtSidechainLED, kTagLinkLED, kTagRightActiveLED}},
  };
  // The steps build on each other: external sidechain is still on in the last row, and clearing
  // kBypass brings back the four lamps that it had put out.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.param);
    plugin.SetParameterValueFromHost(step.param, step.value, iplug::kHost);
    EXPECT_EQ(LitLamps(plugin), step.lit);
  }
}

TEST(Handover, AudioThreadChangesReachTheControlsAtTheNextIdleCall) {
  EditorPlugin plugin;
  plugin.Open();
  IControl* dryWet = plugin.Graphics().GetControl(32);
  ASSERT_EQ(dryWet->GetParamIdx(), kDryWet);
  plugin.SetParameterValueFromHost(kDryWet, 30.0, iplug::kHostAudio);
  plugin.SetParameterValueFromHost(kBypass, 1.0, iplug::kHostAudio);
  EXPECT_NE(dryWet->GetValue(), plugin.GetParam(kDryWet)->GetNormalized());
  EXPECT_EQ(plugin.ControlValue(kTagBypassLED), 0.0);
  plugin.OnMainThreadIdle();
  EXPECT_EQ(dryWet->GetValue(), plugin.GetParam(kDryWet)->GetNormalized());
  EXPECT_EQ(plugin.ControlValue(kTagBypassLED), 1.0);
}

TEST(Handover, ProcessingStoppedOnTheAudioThreadLeavesTheLampsToIdle) {
  EditorPlugin plugin;
  plugin.Open();
  plugin.mClipping = true;
  plugin.UpdateIndicators();
  ASSERT_EQ(plugin.ControlValue(kTagClipLED), 1.0);
  // Stopping clears the flag but not the lamp, so the two differ until the idle call brings them
  // together.
  plugin.OnProcessingStopped();
  EXPECT_FALSE(plugin.mClipping);
  EXPECT_EQ(plugin.ControlValue(kTagClipLED), 1.0);
  plugin.OnMainThreadIdle();
  EXPECT_EQ(plugin.ControlValue(kTagClipLED), 0.0);
}

TEST(Handover, MetersTakeWhatForwardingSends) {
  EditorPlugin plugin;
  plugin.Open();
  plugin.RunTone(20, 0.5);
  plugin.OnMainThreadIdle();
  auto* input = dynamic_cast<IVPeakAvgMeterControl<2>*>(plugin.Graphics().GetControlWithTag(kTagInputMeter));
  ASSERT_TRUE(input);
  EXPECT_NEAR(input->GetLevel(0).peak, 0.5f, 0.01f);
  EXPECT_GT(input->GetLevel(0).avg, 0.2f);
}

// Audio and host automation run on their own thread while the main thread opens, draws and
// closes editors; ThreadSanitizer reports any control touched off the main thread.
TEST(Handover, AudioAndAutomationBesideAnOpenEditor) {
  EditorPlugin plugin;
  std::atomic<bool> stop{false};
  // The thread holds plugin and stop by reference, so it must be joined before either goes out of
  // scope.
  std::thread audio([&] {
    int n = 0;
    while (!stop.load()) {
      // Odd passes switch soft clip, giving 0 at n = 1 and 1 at n = 3; even ones sweep dry-wet
      // from 0 to 98. Bypass flips every seven passes.
      plugin.SetParameterValueFromHost(n % 2 ? kSoftClip : kDryWet, n % 2 ? (n / 2) % 2 : n % 100,
                                       iplug::kHostAudio);
      plugin.SetParameterValueFromHost(kBypass, (n / 7) % 2, iplug::kHostAudio);
      plugin.RunTone(1, 1.5);
      ++n;
    }
  });
  for (int opening = 0; opening < 3; ++opening) {
    plugin.Open();
    for (int frame = 0; frame < 15; ++frame) {
      plugin.OnMainThreadIdle();
      plugin.Frame();
    }
    // The audio thread keeps running across the close and the next opening, so changes can also
    // arrive while there is no editor.
    plugin.CloseWindow();
  }
  stop = true;
  audio.join();
  SUCCEED();
}
