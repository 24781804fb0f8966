#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "EditorFixture.h"
#include "editor/ControlTags.h"

using namespace iplug::igraphics;

namespace {

bool Near(unsigned p, int r, int g, int b, int tolerance = 12) {
  return std::abs(Red(p) - r) <= tolerance && std::abs(Green(p) - g) <= tolerance &&
         std::abs(Blue(p) - b) <= tolerance;
}

bool AnyPixel(EditorPlugin& plugin, const IRECT& r, bool (*test)(unsigned)) {
  for (float y = r.T; y < r.B; y += 1.f)
    for (float x = r.L; x < r.R; x += 1.f)
      if (test(plugin.Pixel(x, y)))
        return true;
  return false;
}

void SendLevel(EditorPlugin& plugin, int tag, float peak, float avg) {
  iplug::PeakAvgMessage<2> m{tag, 2, 0, {{{peak, avg}, {peak, avg}}}};
  plugin.SendControlMsgFromDelegate(tag, 0, sizeof(m), &m);
}

int DifferingPixels(IGraphicsCairo& a, IGraphicsCairo& b) {
  int differing = 0;
  for (int y = 0; y < a.WindowHeight(); ++y)
    for (int x = 0; x < a.WindowWidth(); ++x)
      differing += a.GetPixel(x, y) != b.GetPixel(x, y);
  return differing;
}

} // namespace

TEST(Render, PanelLampsAndTitle) {
  for (float scale : {1.f, 2.f}) {
    SCOPED_TRACE(scale);
    EditorPlugin plugin;
    IGraphicsCairo& g = plugin.Open();
    if (scale != 1.f)
      g.Resize(800, 534, scale);
    plugin.DrawAll();
    EXPECT_EQ(g.WindowWidth(), static_cast<int>(800 * scale));
    // Empty panel between the Link and the right side's switch, and in the far corner.
    EXPECT_EQ(plugin.Pixel(460, 380), 0xFF232323u);
    EXPECT_EQ(plugin.Pixel(3, 530), 0xFF232323u);
    // The left side is processed (lit amber), Link is off (dark).
    const unsigned lit = plugin.Pixel(102, 349);
    EXPECT_TRUE(Near(lit, 246, 213, 49, 40)) << std::hex << lit;
    const unsigned dark = plugin.Pixel(352, 349);
    EXPECT_LT(Red(dark) + Green(dark) + Blue(dark), 200) << std::hex << dark;
    // The title is drawn in red.
    EXPECT_TRUE(AnyPixel(plugin, {300, 235, 400, 272}, [](unsigned p) { return Near(p, 255, 0, 0, 20); }));
  }
}

TEST(Render, MetersShowForwardedLevels) {
  EditorPlugin plugin;
  plugin.Open();
  // -25 dB is the middle of the input meter's -50..0 dB scale: the bar ends at x = 350.
  SendLevel(plugin, kTagInputMeter, 0.1f, 0.0562341f);
  plugin.Frame();
  auto green = [](unsigned p) { return Green(p) > 180 && Red(p) < 170 && Blue(p) < 90; };
  EXPECT_TRUE(green(plugin.Pixel(283, 27))) << std::hex << plugin.Pixel(283, 27);
  EXPECT_TRUE(green(plugin.Pixel(345, 40)));
  EXPECT_FALSE(green(plugin.Pixel(356, 27)));
  EXPECT_FALSE(green(plugin.Pixel(420, 40)));
  // A frame where only a meter moved draws only around that meter.
  SendLevel(plugin, kTagOutputMeter, 0.5f, 0.25f);
  const IRECTList regions = plugin.Frame();
  ASSERT_EQ(regions.Size(), 1);
  EXPECT_TRUE(IRECT(199, 83, 501, 131).Contains(regions.Get(0)));
  EXPECT_GT(Red(plugin.Pixel(300, 107)), 200); // orange bar
}

// What does not move is kept between frames: a meter that moved, also after a rescale, must look
// as a context that drew those levels at once.
TEST(Render, MovedMetersMatchAFreshDrawing) {
  auto sendAll = [](EditorPlugin& plugin, float level) {
    for (int tag : {kTagInputMeter, kTagOutputMeter, kTagGRMeter})
      SendLevel(plugin, tag, level, level * 0.5f);
  };
  EditorPlugin moved;
  IGraphicsCairo& g = moved.Open();
  sendAll(moved, 0.9f);
  moved.DrawAll();
  sendAll(moved, 0.2f);
  moved.Frame();
  g.Resize(800, 534, 1.5f);
  moved.Frame();
  sendAll(moved, 0.4f);
  moved.Frame();

  EditorPlugin fresh;
  fresh.Open().Resize(800, 534, 1.5f);
  sendAll(fresh, 0.4f);
  fresh.DrawAll();
  EXPECT_EQ(DifferingPixels(g, fresh.Graphics()), 0);
}

// Frames that draw only what moved on the meters: bars that grow and shrink, a peak that stays
// while its bar moves, levels that reach zero and the ends of the track, the two channels apart.
// After each frame the editor must equal a context that drew the same levels at once.
TEST(Render, MetersDrawnPartByPartMatchAFreshDrawing) {
  struct Step {
    float peakL, avgL, peakR, avgR;
  };
  const Step steps[] = {
      {0.5f, 0.25f, 0.5f, 0.25f}, {0.5f, 0.3f, 0.2f, 0.25f}, {0.9f, 0.02f, 0.f, 0.f},
      {4.f, 2.f, 1e-5f, 1e-6f},   {0.f, 0.f, 0.7f, 0.1f},    {0.3f, 0.3f, 0.7f, 0.12f},
  };
  auto send = [](EditorPlugin& plugin, const Step& s) {
    for (int tag : {kTagInputMeter, kTagOutputMeter, kTagGRMeter}) {
      iplug::PeakAvgMessage<2> m{tag, 2, 0, {{{s.peakL, s.avgL}, {s.peakR, s.avgR}}}};
      plugin.SendControlMsgFromDelegate(tag, 0, sizeof(m), &m);
    }
  };
  // At 1.25 the panel only half covers the image's last row: a redraw there must clear first.
  for (float scale : {1.f, 1.25f, 2.f}) {
    SCOPED_TRACE(scale);
    EditorPlugin moved;
    IGraphicsCairo& g = moved.Open();
    g.Resize(800, 534, scale);
    moved.DrawAll();
    moved.DrawAll();
    for (const Step& step : steps) {
      SCOPED_TRACE(step.peakL);
      send(moved, step);
      moved.Frame();
      EditorPlugin fresh;
      fresh.Open().Resize(800, 534, scale);
      send(fresh, step);
      fresh.DrawAll();
      EXPECT_EQ(DifferingPixels(g, fresh.Graphics()), 0);
    }
    // Levels sent again as they are move nothing: the frame draws nothing.
    send(moved, steps[std::size(steps) - 1]);
    EXPECT_TRUE(moved.Frame().Empty());
  }
}

// The "0dB" label box reaches 2 units past the frame: the part past x = 501 is cut.
TEST(Render, MeterFrameLabelIsCutAtTheWidenedClip) {
  EditorPlugin plugin;
  plugin.Open();
  plugin.DrawAll();
  auto white = [](unsigned p) { return Red(p) > 150 && Green(p) > 150 && Blue(p) > 150; };
  EXPECT_TRUE(AnyPixel(plugin, {490, 8, 501, 23}, white));
  EXPECT_FALSE(AnyPixel(plugin, {501, 0, 504, 30}, [](unsigned p) { return p != 0xFF232323u; }));
  // The gain-reduction frame's ticks: grey, from y 181.5 to 208.5.
  EXPECT_EQ(plugin.Pixel(243, 190), 0xFF7F7F7Fu);
}

// Each lamp lit in its own colour and dark, read from the pixels of a render: first with every
// source on, then bypassed, where only the bypass lamp is lit.
TEST(Render, LampsShowTheirColoursLitAndDark) {
  struct Rgb {
    int r, g, b;
  };
  const Rgb amber{246, 213, 49}, red{255, 0, 0};
  const struct {
    const char* name;
    int tag;
    float x, y; // centre of its box
    Rgb color;
  } lamps[] = {
      {"soft clip", kTagSoftClipLED, 747, 382, amber},
      {"clip", kTagClipLED, 747, 440, red},
      {"bypass", kTagBypassLED, 747, 15, red},
      {"external sidechain", kTagExtSidechainLED, 302, 440, amber},
      {"mid/side", kTagMidSideLED, 402, 440, amber},
      {"link", kTagLinkLED, 352, 345, amber},
      {"left/mid active", kTagLeftActiveLED, 102, 345, amber},
      {"right/side active", kTagRightActiveLED, 602, 345, amber},
      {"left/mid limit", kTagGRLimitLEDL, 150, 233, amber},
      {"right/side limit", kTagGRLimitLEDR, 650, 233, amber},
  };
  EditorPlugin plugin;
  plugin.Open();
  for (int param : {kSoftClip, kLink, kMidSide, kExtSidechain})
    plugin.SetParameterValueFromHost(param, 1.0, iplug::kHost);
  for (int param : {kGRLimitL, kGRLimitR})
    plugin.SetParameterNormalizedFromHost(param, 0.5, iplug::kHost);
  plugin.mClipping = true;
  plugin.UpdateIndicators();
  for (bool bypassed : {false, true}) {
    if (bypassed)
      plugin.SetParameterValueFromHost(kBypass, 1.0, iplug::kHost);
    plugin.DrawAll();
    for (const auto& lamp : lamps) {
      SCOPED_TRACE(testing::Message() << lamp.name << (bypassed ? ", bypassed" : ""));
      // Inside the lens, off its highlight.
      const unsigned p = plugin.Pixel(lamp.x + 4.5f, lamp.y);
      if ((lamp.tag == kTagBypassLED) == bypassed) {
        EXPECT_TRUE(Near(p, lamp.color.r, lamp.color.g, lamp.color.b, 45)) << std::hex << p;
      } else {
        EXPECT_LT(std::max({Red(p), Green(p), Blue(p)}), 120) << std::hex << p;
      }
    }
  }
}
