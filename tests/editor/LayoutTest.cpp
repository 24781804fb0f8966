/*
 * Holds the whole layout of the editor as a table of expected rows and compares it with what is
 * attached. ExpectLayout walks the controls in attach order, finds the kind of each with Kind, and
 * checks bounds, parameter, tag, shown text and look against the row at the same position. The
 * tests use it for an opened editor, for one of another size and for one scaled by its handle.
 * Position is the only link between table and controls, so a control added or moved in the layout
 * needs the same change in kRows and in the fixed counts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <tuple>

#include "DrawRecorder.h"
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
  // This cast has to come before the one to ITextControl, because a link is a text control as well
  // and would be reported as X.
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
  // No row has this kind, so an unknown control fails the comparison in ExpectLayout.
  return '?';
}

// The colours of the editor, by name.
const IColor transparent(0, 0, 0, 0), black(255, 0, 0, 0), white(255, 255, 255, 255),
    amber(255, 246, 213, 49), red(255, 255, 0, 0), blue(255, 0, 0, 255), green(255, 0, 255, 0),
    grey(255, 127, 127, 127), lightGrey(255, 240, 240, 240), midGrey(255, 200, 200, 200),
    darkGrey(255, 70, 70, 70), levelGreen(255, 116, 254, 0), levelOrange(255, 255, 147, 0),
    reductionRed(255, 232, 43, 0), translucent(10, 0, 0, 0), shadow(60, 0, 0, 0);

// A text record in "Roboto-Regular", centred, unrotated, its text entry black on white.
IText Text(float size, const IColor& color, EVAlign valign) {
  IText t;
  std::snprintf(t.mFont, sizeof(t.mFont), "%s", "Roboto-Regular");
  t.mSize = size;
  t.mFGColor = color;
  t.mTextEntryBGColor = white;
  t.mTextEntryFGColor = black;
  t.mAngle = 0.f;
  t.mAlign = kCenter;
  t.mVAlign = valign;
  return t;
}

// A style with the framework's flags and measures; labels draw neither frame nor shadows.
IVStyle Style(const IVColorSpec& colors, const IText& label, const IText& value,
              bool frameAndShadows = true) {
  IVStyle s;
  s.hideCursor = s.showLabel = s.showValue = true;
  // The two flags go together here: both are on for knobs, toggles, buttons and meters, and off
  // for labels.
  s.drawFrame = s.drawShadows = frameAndShadows;
  s.emboss = false;
  s.roundness = 0.f;
  s.frameThickness = 1.f;
  s.shadowOffset = 3.f;
  s.widgetFrac = 1.f;
  s.angle = 0.f;
  s.colorSpec = colors;
  s.labelText = label;
  s.valueText = value;
  return s;
}

// The colours fill the roles by position, the same order that ExpectStyle counts through. Objects
// at namespace scope in one file are initialised from top to bottom, so the colours and kLabel16
// must stay above the styles that copy them.
const IVColorSpec kBaseColors = {transparent, black, black, amber, translucent, shadow, white, green, blue};
const IVColorSpec kFrameworkColors = {transparent, midGrey, lightGrey, darkGrey, translucent,
                                      shadow,      black,   green,     blue};
const IText kLabel16 = Text(16, white, kTop);
// The knob, toggle and help button styles differ only in their value text: 14 amber, 18 white and
// 8 white.
const IVStyle baseStyle = Style(kBaseColors, kLabel16, Text(14, amber, kBottom));
const IVStyle toggleStyle = Style(kBaseColors, kLabel16, Text(18, white, kBottom));
const IVStyle helpButtonStyle = Style(kBaseColors, kLabel16, Text(8, white, kBottom));
// Both texts of the meter are transparent, so the name is set but not seen; the label rows further
// down show it instead. The value text is 13 here and 14 in the gain reduction meter.
const IVStyle inputMeterStyle =
    Style({transparent, levelGreen, lightGrey, grey, white, white, amber, green, blue},
          Text(16, transparent, kTop), Text(13, transparent, kBottom));
const IVStyle outputMeterStyle =
    Style({transparent, levelOrange, lightGrey, grey, white, white, amber, green, blue},
          Text(16, transparent, kTop), Text(13, transparent, kBottom));
const IVStyle grMeterStyle =
    Style({transparent, reductionRed, lightGrey, grey, transparent, transparent, transparent, green, blue},
          Text(16, transparent, kTop), Text(14, transparent, kBottom));
const IVStyle captionStyle = Style(kFrameworkColors, Text(19, black, kTop), Text(16, amber, kBottom), false);
const IVStyle titleStyle = Style(kFrameworkColors, Text(19, black, kTop), Text(24, red, kBottom), false);
const IVStyle creditStyle = Style(kFrameworkColors, Text(19, black, kTop), Text(16, white, kBottom), false);
const IText kHelpTextRecord = kLabel16;
const IText kLinkRecord = Text(16, white, kBottom);

// One expected control. A parameter or tag of -1 means none and is still compared, so a control
// may not carry one by accident. A null style or record makes ExpectLook skip that check. Styles
// and records are held by address, so they must live as long as the table.
struct Row {
  char kind;
  IRECT bounds;
  int param = -1;
  int tag = -1;
  const char* text = nullptr;     // none
  const IVStyle* style = nullptr; // the vector controls
  IColor color;                   // the lamps
  const IText* record = nullptr;  // the text control and the link
};

Row Knob(IRECT r, int param, const char* text, const IVStyle& style) {
  return {'K', r, param, -1, text, &style, {}, nullptr};
}
Row Toggle(IRECT r, int param, const char* text, const IVStyle& style) {
  return {'T', r, param, -1, text, &style, {}, nullptr};
}
Row Lamp(IRECT r, const IColor& color, int tag) {
  return {'L', r, -1, tag, nullptr, nullptr, color, nullptr};
}
Row Meter(IRECT r, const char* text, const IVStyle& style, int tag) {
  return {'M', r, -1, tag, text, &style, {}, nullptr};
}
// The 22 help buttons share one look and carry neither tag nor parameter; only the place tells
// them apart.
Row Help(IRECT r) {
  return {'H', r, -1, -1, "?", &helpButtonStyle, {}, nullptr};
}
Row Label(IRECT r, const char* text, const IVStyle& style) {
  return {'B', r, -1, -1, text, &style, {}, nullptr};
}
// A meter frame, 'G' or 'S': no parameter, tag, text or style of the layout's.
Row Frame(char kind, IRECT r) {
  return {kind, r, -1, -1, nullptr, nullptr, {}, nullptr};
}

// The attach table at 800 × 534, in attach order.
const Row kRows[] = {
    Knob({5, 2, 95, 92}, kPressureL, "Pressure", baseStyle),
    Knob({105, 2, 195, 92}, kSpeedL, "Speed", baseStyle),
    Knob({5, 122, 95, 212}, kMewinessL, "Mewiness", baseStyle),
    Knob({105, 122, 195, 212}, kPawClawL, "PawClaw", baseStyle),
    Knob({5, 242, 95, 332}, kMakeupL, "Makeup", baseStyle),
    Knob({105, 242, 195, 332}, kGRLimitL, "GR Limit", baseStyle),
    Lamp({137.5, 220.5, 162.5, 245.5}, amber, kTagGRLimitLEDL),
    Toggle({50, 359, 150, 395}, kSideBypassL, "Left/Mid IN", toggleStyle),
    Lamp({89.5, 332.5, 114.5, 357.5}, amber, kTagLeftActiveLED),
    Knob({505, 2, 595, 92}, kPressureR, "Pressure", baseStyle),
    Knob({605, 2, 695, 92}, kSpeedR, "Speed", baseStyle),
    Knob({505, 122, 595, 212}, kMewinessR, "Mewiness", baseStyle),
    Knob({605, 122, 695, 212}, kPawClawR, "PawClaw", baseStyle),
    Knob({505, 242, 595, 332}, kMakeupR, "Makeup", baseStyle),
    Knob({605, 242, 695, 332}, kGRLimitR, "GR Limit", baseStyle),
    Lamp({637.5, 220.5, 662.5, 245.5}, amber, kTagGRLimitLEDR),
    Toggle({545, 359, 655, 395}, kSideBypassR, "Right/Side IN", toggleStyle),
    Lamp({589.5, 332.5, 614.5, 357.5}, amber, kTagRightActiveLED),
    Toggle({320, 359, 380, 395}, kLink, "Link", toggleStyle),
    Lamp({339.5, 332.5, 364.5, 357.5}, amber, kTagLinkLED),
    Toggle({707.5, 29, 782.5, 65}, kBypass, "Bypass", toggleStyle),
    Lamp({734.5, 2.5, 759.5, 27.5}, red, kTagBypassLED),
    Toggle({700, 396, 790, 432}, kSoftClip, "Soft Clip", toggleStyle),
    Lamp({734.5, 369.5, 759.5, 394.5}, amber, kTagSoftClipLED),
    Lamp({734.5, 427.5, 759.5, 452.5}, red, kTagClipLED),
    Knob({155, 412, 245, 502}, kSidechainHP, "SC Filter", baseStyle),
    Toggle({255, 454, 345, 490}, kExtSidechain, "Ext. SC", toggleStyle),
    Lamp({289.5, 427.5, 314.5, 452.5}, amber, kTagExtSidechainLED),
    Toggle({355, 454, 445, 490}, kMidSide, "Mid/Side", toggleStyle),
    Lamp({389.5, 427.5, 414.5, 452.5}, amber, kTagMidSideLED),
    Knob({455, 412, 545, 502}, kOutput, "Output", baseStyle),
    Knob({555, 412, 645, 502}, kDryWet, "Dry-Wet", baseStyle),
    Meter({200, 4.5, 500, 49.5}, "Input", inputMeterStyle, kTagInputMeter),
    Meter({200, 84.5, 500, 129.5}, "Output", outputMeterStyle, kTagOutputMeter),
    Meter({200, 164.5, 500, 209.5}, "Gain Reduction", grMeterStyle, kTagGRMeter),
    {'X', {-150, 217, 650, 317}, -1, kTagHelpText, "", nullptr, {}, &kHelpTextRecord},
    Help({73.5, 0.5, 96.5, 23.5}),
    Help({573.5, 0.5, 596.5, 23.5}),
    Help({171.5, 0.5, 194.5, 23.5}),
    Help({671.5, 0.5, 694.5, 23.5}),
    Help({73.5, 120.5, 96.5, 143.5}),
    Help({573.5, 120.5, 596.5, 143.5}),
    Help({171.5, 120.5, 194.5, 143.5}),
    Help({671.5, 120.5, 694.5, 143.5}),
    Help({68.5, 240.5, 91.5, 263.5}),
    Help({568.5, 240.5, 591.5, 263.5}),
    Help({171.5, 240.5, 194.5, 263.5}),
    Help({671.5, 240.5, 694.5, 263.5}),
    Help({223.5, 410.5, 246.5, 433.5}),
    Help({517.5, 410.5, 540.5, 433.5}),
    Help({621.5, 410.5, 644.5, 433.5}),
    Help({318.5, 489.5, 341.5, 512.5}),
    Help({418.5, 489.5, 441.5, 512.5}),
    Help({763.5, 431.5, 786.5, 454.5}),
    Help({122.5, 394.5, 145.5, 417.5}),
    Help({643.5, 394.5, 666.5, 417.5}),
    Help({353.5, 394.5, 376.5, 417.5}),
    Help({753.5, 64.5, 776.5, 87.5}),
    Frame('G', {200, 164.5, 500, 209.5}),
    Frame('S', {200, 84.5, 500, 129.5}),
    Frame('S', {200, 4.5, 500, 49.5}),
    Label({300, 52, 400, 72}, "Input", captionStyle),
    Label({300, 132, 400, 152}, "Output", captionStyle),
    Label({300, 212, 400, 232}, "Gain Reduction", captionStyle),
    Label({250, 229.5, 450, 274.5}, "Brindlewick", titleStyle),
    Label({300, 272, 400, 292}, "v1.1 by", creditStyle),
    {'U', {300, 297, 400, 317}, -1, -1, "Quillfen DSP", nullptr, {}, &kLinkRecord},
};

// Every expected row in attach order, shifted by (dx, dy); the text control's width follows W.
std::vector<Row> ExpectedRows(float dx, float dy, float w) {
  std::vector<Row> rows;
  for (Row r : kRows) {
    // The text control is as wide as the editor but starts 150 to the left: 800 gives -150 to 650
    // as in the table, 1000 gives -150 to 850. The other rows just move, so the first knob at (5,
    // 2) lands at (105, 85) for a shift of (100, 83).
    r.bounds =
        r.kind == 'X' ? IRECT(-150.f, 217.f + dy, w - 150.f, 317.f + dy) : r.bounds.GetTranslated(dx, dy);
    rows.push_back(r);
  }
  return rows;
}

void ExpectText(const IText& actual, const IText& expected) {
  EXPECT_STREQ(actual.mFont, expected.mFont);
  EXPECT_EQ(actual.mSize, expected.mSize);
  EXPECT_EQ(actual.mFGColor, expected.mFGColor);
  EXPECT_EQ(actual.mTextEntryBGColor, expected.mTextEntryBGColor);
  EXPECT_EQ(actual.mTextEntryFGColor, expected.mTextEntryFGColor);
  EXPECT_EQ(actual.mAngle, expected.mAngle);
  EXPECT_EQ(actual.mAlign, expected.mAlign);
  EXPECT_EQ(actual.mVAlign, expected.mVAlign);
}

void ExpectStyle(const IVStyle& actual, const IVStyle& expected) {
  // Flags and measures are compared as two tuples; a failure prints both sides in the order given
  // here, so that order tells which member differs.
  EXPECT_EQ(std::tie(actual.hideCursor, actual.showLabel, actual.showValue, actual.drawFrame,
                     actual.drawShadows, actual.emboss),
            std::tie(expected.hideCursor, expected.showLabel, expected.showValue, expected.drawFrame,
                     expected.drawShadows, expected.emboss));
  EXPECT_EQ(
      std::tie(actual.roundness, actual.frameThickness, actual.shadowOffset, actual.widgetFrac, actual.angle),
      std::tie(expected.roundness, expected.frameThickness, expected.shadowOffset, expected.widgetFrac,
               expected.angle));
  for (int role = 0; role < kNumVColors; ++role)
    EXPECT_EQ(actual.colorSpec[role], expected.colorSpec[role]) << "colour " << role;
  SCOPED_TRACE("label text");
  ExpectText(actual.labelText, expected.labelText);
  SCOPED_TRACE("value text");
  ExpectText(actual.valueText, expected.valueText);
}

// What the control shows as its text, by kind; a toggle shows the same text off and on.
void ExpectShownText(DrawRecorder& recorder, IControl* c, const Row& row) {
  // Lamps and meter frames have no case: their rows carry no text, and a null pointer must not be
  // compared with a string.
  switch (row.kind) {
  case 'T': {
    // A toggle leaves its label empty and draws its name as the text of its state, so the name can
    // only be seen by drawing it. The recorder does that for both states.
    EXPECT_EQ(dynamic_cast<IVectorBase*>(c)->GetLabelStr(), "");
    const double value = c->GetValue();
    for (double state : {0.0, 1.0}) {
      c->SetValue(state);
      EXPECT_EQ(recorder.VisibleTexts(*c), std::vector<std::string>{row.text}) << "value " << state;
    }
    // Put back, or the toggle would stay at 1 and might no longer match its parameter.
    c->SetValue(value);
    break;
  }
  case 'H':
    EXPECT_EQ(dynamic_cast<IVButtonControl*>(c)->GetShape(), EVShape::Rectangle);
    [[fallthrough]];
  case 'K':
  case 'M':
    EXPECT_EQ(dynamic_cast<IVectorBase*>(c)->GetLabelStr(), row.text);
    break;
  case 'B':
    EXPECT_EQ(dynamic_cast<IVLabelControl*>(c)->GetStr(), row.text);
    break;
  case 'X':
  case 'U':
    EXPECT_EQ(dynamic_cast<ITextControl*>(c)->GetStr(), row.text);
    break;
  }
}

void ExpectLook(IControl* c, const Row& row) {
  if (row.style)
    ExpectStyle(dynamic_cast<IVectorBase*>(c)->GetStyle(), *row.style);
  if (row.kind == 'L') {
    EXPECT_EQ(dynamic_cast<ILEDControl*>(c)->GetColor(), row.color);
  }
  if (row.record)
    ExpectText(dynamic_cast<ITextControl*>(c)->GetText(), *row.record);
}

void ExpectLayout(IGraphics& g, float dx, float dy) {
  const float W = static_cast<float>(g.Width()), H = static_cast<float>(g.Height());
  // A failed ASSERT leaves this function, so that the loop never asks for a control past the end;
  // the calling test goes on.
  ASSERT_EQ(g.NControls(), 68); // the background and the 67 controls
  EXPECT_TRUE(dynamic_cast<IPanelControl*>(g.GetControl(0)));
  EXPECT_EQ(g.GetControl(0)->GetRECT(), IRECT(0, 0, W, H));
  ASSERT_TRUE(g.GetCornerResizer());
  // An 18 by 18 box one unit inside the corner: at 800 × 534 it runs from (781, 515) to (799,
  // 533).
  EXPECT_EQ(g.GetCornerResizer()->GetRECT(), IRECT(W - 19, H - 19, W - 1, H - 1));
  // Scale mode without a new layout on resize means that dragging the handle enlarges the drawing
  // and leaves the bounds as they are.
  EXPECT_EQ(g.GetResizerMode(), EUIResizerMode::Scale);
  EXPECT_FALSE(g.GetLayoutOnResize());
  DrawRecorder recorder(*g.GetDelegate());
  const std::vector<Row> rows = ExpectedRows(dx, dy, W);
  ASSERT_EQ(rows.size(), 67u);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "row " << i + 1 << " " << (rows[i].text ? rows[i].text : ""));
    // The row at index 0 belongs to control 1, since the background is control 0.
    IControl* c = g.GetControl(static_cast<int>(i) + 1);
    // This must come first and end the function on failure, since the checks below cast the
    // control to the type its kind stands for.
    ASSERT_EQ(Kind(c), rows[i].kind);
    EXPECT_EQ(c->GetRECT(), rows[i].bounds);
    EXPECT_EQ(c->GetParamIdx(), rows[i].param);
    EXPECT_EQ(c->GetTag(), rows[i].tag);
    ExpectShownText(recorder, c, rows[i]);
    ExpectLook(c, rows[i]);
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
  // Half of the extra size goes on each side: (1000 - 800) / 2 = 100 and (700 - 534) / 2 = 83.
  ExpectLayout(*g, 100.f, 83.f);
}

TEST(Layout, KnobsTurnAndTheLinkOpensTheMakersAddress) {
  EditorPlugin plugin;
  IGraphics& g = plugin.Open();
  auto* knob = dynamic_cast<IVKnobControl*>(g.GetControl(1));
  ASSERT_TRUE(knob);
  EXPECT_EQ(knob->GetA1(), -135.f);
  EXPECT_EQ(knob->GetA2(), 135.f);
  EXPECT_EQ(knob->GetGearing(), 4.0);
  EXPECT_EQ(knob->GetTrackSize(), 2.f);
  EXPECT_EQ(knob->GetDirection(), kVertical);
  auto* link = dynamic_cast<IURLControl*>(g.GetControl(67));
  ASSERT_TRUE(link);
  // A backward search from position 0 can only match at the start, so 0 means that the address
  // begins with the scheme.
  EXPECT_EQ(link->GetURL().rfind("https://", 0), 0u);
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
  // The lamp is lit without an idle call or another change, so opening itself has to send the
  // current state to the new controls.
  EXPECT_EQ(plugin.ControlValue(kTagLinkLED), 1.0);
  EXPECT_TRUE(plugin.Graphics().GetControlWithTag(kTagLinkLED));
}

TEST(Layout, ScalingByTheHandleKeepsTheLayoutAndScalesTheImage) {
  EditorPlugin plugin;
  IGraphicsCairo& g = plugin.Open();
  // Drag the handle from its box to twice the editor's size.
  g.OnMouseDown(790, 524, {});
  // The press was at (790, 524), the middle of the handle's box, so the deltas are 1600 - 790 =
  // 810 and 1068 - 524 = 544.
  g.OnMouseDrag(1600, 1068, 810, 544, {});
  g.OnMouseUp(1600, 1068, {});
  EXPECT_EQ(g.GetDrawScale(), 2.f);
  EXPECT_EQ(g.WindowWidth(), 1600);
  EXPECT_EQ(g.WindowHeight(), 1068);
  // Bounds stay in the units of 800 × 534 at scale 2, so the shift is still 0 and the same table
  // applies.
  ExpectLayout(g, 0.f, 0.f);
  // The configuration's limits hold: at most 1600 × 1068, at least 400 × 267.
  for (const auto& [x, y, scale] : {std::tuple{3000.f, 2000.f, 2.f}, std::tuple{100.f, 60.f, 0.5f}}) {
    // These are window pixels: at scale 2, ten pixels from the corner is (795, 529) in layout
    // units, still inside the handle's box. Both rounds start at scale 2, because the first one is
    // held at that limit.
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
  // A missing font must not cut the attaching short, so LayoutEditor still has to give all 68
  // controls.
  EXPECT_FALSE(g->GetFont("Roboto-Regular"));
  EXPECT_EQ(g->NControls(), 68);
}
