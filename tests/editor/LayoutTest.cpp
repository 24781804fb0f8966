#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "EditorFixture.h"
#include "editor/ControlTags.h"
#include "editor/EditorFunctions.h"
#include "editor/HelpButtons.h"
#include "editor/MeterFrames.h"
#include "iplug/igraphics/controls/ICornerResizerControl.h"
#include "iplug/igraphics/controls/ILEDControl.h"
#include "iplug/igraphics/controls/IPanelControl.h"
#include "iplug/igraphics/controls/IURLControl.h"
#include "iplug/igraphics/controls/IVButtonControl.h"
#include "iplug/igraphics/controls/IVKnobControl.h"
#include "iplug/igraphics/controls/IVLabelControl.h"
#include "iplug/igraphics/controls/IVPeakAvgMeterControl.h"

using namespace iplug::igraphics;

namespace {

// K knob, T toggle, L lamp, M meter, X text, H help button, G and S meter frames, B label, U link.
char Kind(IControl* c) {
  if (dynamic_cast<IVKnobControl*>(c))
    return 'K';
  if (dynamic_cast<IVToggleControl*>(c))
    return 'T';
  if (dynamic_cast<IVButtonControl*>(c))
    return 'H';
  if (dynamic_cast<ILEDControl*>(c))
    return 'L';
  if (dynamic_cast<IVPeakAvgMeterControl<2>*>(c))
    return 'M';
  if (dynamic_cast<IURLControl*>(c))
    return 'U';
  if (dynamic_cast<ITextControl*>(c))
    return 'X';
  if (dynamic_cast<GRMeterFrame*>(c))
    return 'G';
  if (dynamic_cast<StdMeterFrame*>(c))
    return 'S';
  if (dynamic_cast<IVLabelControl*>(c))
    return 'B';
  return '?';
}

struct Row {
  char kind;
  IRECT bounds;
  int param;
  int tag;
};

// The attach table at 800 × 534, help buttons apart.
const Row kRows[] = {
    {'K', {5, 2, 95, 92}, kPressureL, -1},
    {'K', {105, 2, 195, 92}, kSpeedL, -1},
    {'K', {5, 122, 95, 212}, kMewinessL, -1},
    {'K', {105, 122, 195, 212}, kPawClawL, -1},
    {'K', {5, 242, 95, 332}, kMakeupL, -1},
    {'K', {105, 242, 195, 332}, kGRLimitL, -1},
    {'L', {137.5, 220.5, 162.5, 245.5}, -1, kTagGRLimitLEDL},
    {'T', {50, 359, 150, 395}, kSideBypassL, -1},
    {'L', {89.5, 332.5, 114.5, 357.5}, -1, kTagLeftActiveLED},
    {'K', {505, 2, 595, 92}, kPressureR, -1},
    {'K', {605, 2, 695, 92}, kSpeedR, -1},
    {'K', {505, 122, 595, 212}, kMewinessR, -1},
    {'K', {605, 122, 695, 212}, kPawClawR, -1},
    {'K', {505, 242, 595, 332}, kMakeupR, -1},
    {'K', {605, 242, 695, 332}, kGRLimitR, -1},
    {'L', {637.5, 220.5, 662.5, 245.5}, -1, kTagGRLimitLEDR},
    {'T', {545, 359, 655, 395}, kSideBypassR, -1},
    {'L', {589.5, 332.5, 614.5, 357.5}, -1, kTagRightActiveLED},
    {'T', {320, 359, 380, 395}, kLink, -1},
    {'L', {339.5, 332.5, 364.5, 357.5}, -1, kTagLinkLED},
    {'T', {707.5, 29, 782.5, 65}, kBypass, -1},
    {'L', {734.5, 2.5, 759.5, 27.5}, -1, kTagBypassLED},
    {'T', {700, 396, 790, 432}, kSoftClip, -1},
    {'L', {734.5, 369.5, 759.5, 394.5}, -1, kTagSoftClipLED},
    {'L', {734.5, 427.5, 759.5, 452.5}, -1, kTagClipLED},
    {'K', {155, 412, 245, 502}, kSidechainHP, -1},
    {'T', {255, 454, 345, 490}, kExtSidechain, -1},
    {'L', {289.5, 427.5, 314.5, 452.5}, -1, kTagExtSidechainLED},
    {'T', {355, 454, 445, 490}, kMidSide, -1},
    {'L', {389.5, 427.5, 414.5, 452.5}, -1, kTagMidSideLED},
    {'K', {455, 412, 545, 502}, kOutput, -1},
    {'K', {555, 412, 645, 502}, kDryWet, -1},
    {'M', {200, 4.5, 500, 49.5}, -1, kTagInputMeter},
    {'M', {200, 84.5, 500, 129.5}, -1, kTagOutputMeter},
    {'M', {200, 164.5, 500, 209.5}, -1, kTagGRMeter},
    {'X', {-150, 217, 650, 317}, -1, kTagHelpText},
};

const IRECT kHelpBounds[] = {
    {73.5, 0.5, 96.5, 23.5},      {573.5, 0.5, 596.5, 23.5},    {171.5, 0.5, 194.5, 23.5},
    {671.5, 0.5, 694.5, 23.5},    {73.5, 120.5, 96.5, 143.5},   {573.5, 120.5, 596.5, 143.5},
    {171.5, 120.5, 194.5, 143.5}, {671.5, 120.5, 694.5, 143.5}, {68.5, 240.5, 91.5, 263.5},
    {568.5, 240.5, 591.5, 263.5}, {171.5, 240.5, 194.5, 263.5}, {671.5, 240.5, 694.5, 263.5},
    {223.5, 410.5, 246.5, 433.5}, {517.5, 410.5, 540.5, 433.5}, {621.5, 410.5, 644.5, 433.5},
    {318.5, 489.5, 341.5, 512.5}, {418.5, 489.5, 441.5, 512.5}, {763.5, 431.5, 786.5, 454.5},
    {122.5, 394.5, 145.5, 417.5}, {643.5, 394.5, 666.5, 417.5}, {353.5, 394.5, 376.5, 417.5},
    {753.5, 64.5, 776.5, 87.5},
};

const Row kAfterHelp[] = {
    {'G', {200, 164.5, 500, 209.5}, -1, -1}, {'S', {200, 84.5, 500, 129.5}, -1, -1},
    {'S', {200, 4.5, 500, 49.5}, -1, -1},    {'B', {300, 52, 400, 72}, -1, -1},
    {'B', {300, 132, 400, 152}, -1, -1},     {'B', {300, 212, 400, 232}, -1, -1},
    {'B', {250, 229.5, 450, 274.5}, -1, -1}, {'B', {300, 272, 400, 292}, -1, -1},
    {'U', {300, 297, 400, 317}, -1, -1},
};

// Every expected row in attach order, shifted by (dx, dy); the text control's width follows W.
std::vector<Row> ExpectedRows(float dx, float dy, float w) {
  std::vector<Row> rows;
  for (Row r : kRows) {
    r.bounds =
        r.kind == 'X' ? IRECT(-150.f, 217.f + dy, w - 150.f, 317.f + dy) : r.bounds.GetTranslated(dx, dy);
    rows.push_back(r);
  }
  for (const IRECT& b : kHelpBounds)
    rows.push_back({'H', b.GetTranslated(dx, dy), -1, -1});
  for (Row r : kAfterHelp) {
    r.bounds = r.bounds.GetTranslated(dx, dy);
    rows.push_back(r);
  }
  return rows;
}

void ExpectLayout(IGraphics& g, float dx, float dy) {
  const float W = static_cast<float>(g.Width()), H = static_cast<float>(g.Height());
  ASSERT_EQ(g.NControls(), 68); // the background and the 67 controls
  EXPECT_TRUE(dynamic_cast<IPanelControl*>(g.GetControl(0)));
  EXPECT_EQ(g.GetControl(0)->GetRECT(), IRECT(0, 0, W, H));
  ASSERT_TRUE(g.GetCornerResizer());
  EXPECT_EQ(g.GetCornerResizer()->GetRECT(), IRECT(W - 19, H - 19, W - 1, H - 1));
  EXPECT_EQ(g.GetResizerMode(), EUIResizerMode::Scale);
  EXPECT_FALSE(g.GetLayoutOnResize());
  const std::vector<Row> rows = ExpectedRows(dx, dy, W);
  ASSERT_EQ(rows.size(), 67u);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i + 1);
    IControl* c = g.GetControl(static_cast<int>(i) + 1);
    EXPECT_EQ(Kind(c), rows[i].kind);
    EXPECT_EQ(c->GetRECT(), rows[i].bounds);
    EXPECT_EQ(c->GetParamIdx(), rows[i].param);
    EXPECT_EQ(c->GetTag(), rows[i].tag);
  }
}

} // namespace

TEST(Layout, AttachesEveryControlInOrderWithItsBoundsAndTag) {
  EditorPlugin plugin;
  ExpectLayout(plugin.Open(), 0.f, 0.f);
}

TEST(Layout, AnotherSizePlacesEverythingAroundItsCentre) {
  EditorPlugin plugin;
  std::unique_ptr<IGraphics> g(MakeGraphics(plugin, 1000, 700));
  LayoutEditor(plugin, g.get());
  ExpectLayout(*g, 100.f, 83.f);
}

TEST(Layout, KnobsAndTogglesCarryTheirTextsAndSettings) {
  EditorPlugin plugin;
  IGraphics& g = plugin.Open();
  auto* knob = dynamic_cast<IVKnobControl*>(g.GetControl(1));
  ASSERT_TRUE(knob);
  EXPECT_EQ(knob->GetLabelStr(), "Pressure");
  EXPECT_EQ(knob->GetA1(), -135.f);
  EXPECT_EQ(knob->GetA2(), 135.f);
  EXPECT_EQ(knob->GetGearing(), 4.0);
  EXPECT_EQ(knob->GetTrackSize(), 2.f);
  EXPECT_EQ(knob->GetDirection(), kVertical);
  auto* link = dynamic_cast<IURLControl*>(g.GetControl(67));
  ASSERT_TRUE(link);
  EXPECT_EQ(link->GetStr(), "Quillfen DSP");
  EXPECT_EQ(link->GetURL().rfind("https://", 0), 0u);
  auto* title = dynamic_cast<IVLabelControl*>(g.GetControl(65));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->GetStr(), "Brindlewick");
  EXPECT_EQ(title->GetStyle().valueText.mSize, 24.f);
  EXPECT_EQ(title->GetStyle().valueText.mFGColor, IColor(255, 255, 0, 0));
}

TEST(Layout, EachOpeningBuildsAFreshSetAndTheLampsOfThatMoment) {
  EditorPlugin plugin;
  plugin.Open();
  EXPECT_EQ(plugin.ControlValue(kTagLinkLED), 0.0);
  plugin.CloseWindow();
  EXPECT_FALSE(plugin.GetUI());
  plugin.SetParameterValueFromHost(kLink, 1.0, iplug::kHost); // no editor: nothing to send to
  plugin.Open();
  EXPECT_EQ(plugin.Graphics().NControls(), 68);
  EXPECT_EQ(plugin.ControlValue(kTagLinkLED), 1.0);
  EXPECT_TRUE(plugin.Graphics().GetControlWithTag(kTagLinkLED));
}

TEST(Layout, ScalingByTheHandleKeepsTheLayoutAndScalesTheImage) {
  EditorPlugin plugin;
  IGraphicsCairo& g = plugin.Open();
  // Drag the handle from its box to twice the editor's size.
  g.OnMouseDown(790, 524, {});
  g.OnMouseDrag(1600, 1068, 810, 544, {});
  g.OnMouseUp(1600, 1068, {});
  EXPECT_EQ(g.GetDrawScale(), 2.f);
  EXPECT_EQ(g.WindowWidth(), 1600);
  EXPECT_EQ(g.WindowHeight(), 1068);
  ExpectLayout(g, 0.f, 0.f);
  // The configuration's limits hold: at most 1600 × 1068, at least 400 × 267.
  for (const auto& [x, y, scale] : {std::tuple{3000.f, 2000.f, 2.f}, std::tuple{100.f, 60.f, 0.5f}}) {
    g.OnMouseDown(g.WindowWidth() - 10.f, g.WindowHeight() - 10.f, {});
    g.OnMouseDrag(x, y, 0, 0, {});
    g.OnMouseUp(x, y, {});
    EXPECT_EQ(g.GetDrawScale(), scale);
  }
}

TEST(Layout, WithoutTheFontEveryControlIsStillAttached) {
  EditorPlugin plugin;
  std::unique_ptr<IGraphics> g(MakeGraphics(plugin, 800, 534)); // no module handle: no resources
  LayoutEditor(plugin, g.get());
  EXPECT_FALSE(g->GetFont("Roboto-Regular"));
  EXPECT_EQ(g->NControls(), 68);
}
