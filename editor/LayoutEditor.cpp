/*
 * Fills the editor by attaching its controls to the graphics context one after another. The
 * context draws them in the order of attachment, so the background comes first and the printed
 * scales come after the meters they cover. Positions are offsets from the editor's centre, turned
 * into rectangles by one placer. Knobs and switches are bound to parameters, while lamps and
 * meters are reached by tag, so the lamps must be attached before the engine sets them.
 */
#include "editor/ControlTags.h"
#include "editor/EditorFunctions.h"
#include "editor/EditorStyles.h"
#include "editor/HelpButtons.h"
#include "editor/MeterFrames.h"
#include "engine/Brindlewick.h"
#include "engine/BrindlewickConfig.h"
#include "iplug/igraphics/IGraphics.h"
#include "iplug/igraphics/controls/ICornerResizerControl.h"
#include "iplug/igraphics/controls/ILEDControl.h"
#include "iplug/igraphics/controls/IPanelControl.h"
#include "iplug/igraphics/controls/ITextControl.h"
#include "iplug/igraphics/controls/IURLControl.h"
#include "iplug/igraphics/controls/IVButtonControl.h"
#include "iplug/igraphics/controls/IVKnobControl.h"
#include "iplug/igraphics/controls/IVLabelControl.h"
#include "iplug/igraphics/controls/IVPeakAvgMeterControl.h"

using namespace iplug::igraphics;
using namespace EditorColors;

namespace {

// The box w × h centred on the editor's centre and moved by (dx, dy).
struct BoxPlacer {
  float cx, cy;
  IRECT operator()(float w, float h, float dx, float dy) const {
    // Positive dy goes down. In an 800 × 534 editor the centre is (400, 267), so box(90, 90, -350,
    // -220) starts from l = 355, t = 222 and gives left 5, top 2, right 95, bottom 92.
    const float l = cx - w / 2.f, t = cy - h / 2.f;
    return {l + dx, t + dy, (l + w) + dx, (t + h) + dy};
  }
};

void AttachKnob(IGraphics& g, const IRECT& r, int paramIdx, const char* label, const IVStyle& style) {
  g.AttachControl(
      new IVKnobControl(r, paramIdx, label, style, false, false, -135.f, 135.f, -135.f, kVertical, 4.0, 2.f));
}

void AttachToggle(IGraphics& g, const IRECT& r, int paramIdx, const char* text, const IVStyle& style) {
  g.AttachControl(new IVToggleControl(r, paramIdx, "", style, text, text));
}

// A lamp is bound to no parameter: UpdateIndicators sets it through its tag, so the tag must match
// the one sent there.
void AttachLamp(IGraphics& g, const IRECT& r, const IColor& color, int tag) {
  g.AttachControl(new ILEDControl(r, color), tag);
}

using Meter = IVPeakAvgMeterControl<2>;

} // namespace

void LayoutEditor(Brindlewick& plugin, IGraphics* graphics) {
  if (!graphics)
    return;
  IGraphics& g = *graphics;
  const float W = static_cast<float>(g.Width()), H = static_cast<float>(g.Height());
  const BoxPlacer box{(0.f + W) * 0.5f, (0.f + H) * 0.5f};

  g.AttachCornerResizer(new ICornerResizerControl(g.GetBounds(), 20.f, kTranslucent, kBlack, kBlack),
                        EUIResizerMode::Scale, false);
  g.AttachBackground(new IPanelControl({0.f, 0.f, W, H}, kPanelGrey, false));
  // Registers the file under the name that the library's default text asks for, so text built from
  // DEFAULT_VALUE_TEXT finds a font; load it before such text is drawn.
  g.LoadFont("Roboto-Regular", "FreeSans.ttf");
  const EditorStyles s = MakeEditorStyles();

  // Left/mid side.
  AttachKnob(g, box(90, 90, -350, -220), kPressureL, "Pressure", s.baseStyle);
  AttachKnob(g, box(90, 90, -250, -220), kSpeedL, "Speed", s.baseStyle);
  AttachKnob(g, box(90, 90, -350, -100), kMewinessL, "Mewiness", s.baseStyle);
  AttachKnob(g, box(90, 90, -250, -100), kPawClawL, "PawClaw", s.baseStyle);
  AttachKnob(g, box(90, 90, -350, +20), kMakeupL, "Makeup", s.baseStyle);
  AttachKnob(g, box(90, 90, -250, +20), kGRLimitL, "GR Limit", s.baseStyle);
  // Overlaps the knob's top edge: the lamp reaches down to -34 + 12.5 = -21.5, the knob's box
  // starts at 20 - 45 = -25. Attached later, the lamp is drawn on top.
  AttachLamp(g, box(25, 25, -250, -34), kAmber, kTagGRLimitLEDL);
  AttachToggle(g, box(100, 36, -300, +110), kSideBypassL, "Left/Mid IN", s.toggleStyle);
  // A switch's lamp sits 2 units right of the switch's centre and 32 above it, here (-300 + 2, 110
  // - 32). This one is lit while the bypass parameter is 0, that is, while the side is in.
  AttachLamp(g, box(25, 25, -298, +78), kAmber, kTagLeftActiveLED);

  // Right/side side.
  AttachKnob(g, box(90, 90, +150, -220), kPressureR, "Pressure", s.baseStyle);
  // The right-hand knobs repeat the left ones 500 units further right, which leaves the meters'
  // column at -50 midway between the groups.
  AttachKnob(g, box(90, 90, +250, -220), kSpeedR, "Speed", s.baseStyle);
  AttachKnob(g, box(90, 90, +150, -100), kMewinessR, "Mewiness", s.baseStyle);
  AttachKnob(g, box(90, 90, +250, -100), kPawClawR, "PawClaw", s.baseStyle);
  AttachKnob(g, box(90, 90, +150, +20), kMakeupR, "Makeup", s.baseStyle);
  AttachKnob(g, box(90, 90, +250, +20), kGRLimitR, "GR Limit", s.baseStyle);
  AttachLamp(g, box(25, 25, +250, -34), kAmber, kTagGRLimitLEDR);
  AttachToggle(g, box(110, 36, +200, +110), kSideBypassR, "Right/Side IN", s.toggleStyle);
  AttachLamp(g, box(25, 25, +202, +78), kAmber, kTagRightActiveLED);

  // Shared switches and knobs.
  AttachToggle(g, box(60, 36, -50, +110), kLink, "Link", s.toggleStyle);
  AttachLamp(g, box(25, 25, -48, +78), kAmber, kTagLinkLED);
  AttachToggle(g, box(75, 36, +345, -220), kBypass, "Bypass", s.toggleStyle);
  AttachLamp(g, box(25, 25, +347, -252), kRed, kTagBypassLED);
  AttachToggle(g, box(90, 36, +345, +147), kSoftClip, "Soft Clip", s.toggleStyle);
  AttachLamp(g, box(25, 25, +347, +115), kAmber, kTagSoftClipLED);
  AttachLamp(g, box(25, 25, +347, +173), kRed, kTagClipLED);
  AttachKnob(g, box(90, 90, -200, +190), kSidechainHP, "SC Filter", s.baseStyle);
  AttachToggle(g, box(90, 36, -100, +205), kExtSidechain, "Ext. SC", s.toggleStyle);
  AttachLamp(g, box(25, 25, -98, +173), kAmber, kTagExtSidechainLED);
  AttachToggle(g, box(90, 36, 0, +205), kMidSide, "Mid/Side", s.toggleStyle);
  AttachLamp(g, box(25, 25, +2, +173), kAmber, kTagMidSideLED);
  AttachKnob(g, box(90, 90, +100, +190), kOutput, "Output", s.baseStyle);
  AttachKnob(g, box(90, 90, +200, +190), kDryWet, "Dry-Wet", s.baseStyle);

  // The meters.
  g.AttachControl(new Meter(box(300, 45, -50, -240), "Input", s.inputMeterStyle, kHorizontal, {}, 0, -50.f,
                            0.f, {0, -6, -18, -30, -42}),
                  kTagInputMeter);
  // Keeps the same size and range as the input meter, because StdMeterFrame prints one fixed scale
  // over both.
  g.AttachControl(new Meter(box(300, 45, -50, -160), "Output", s.outputMeterStyle, kHorizontal, {}, 0, -50.f,
                            0.f, {0, -6, -18, -30, -42}),
                  kTagOutputMeter);
  g.AttachControl(new Meter(box(300, 45, -50, -80), "Gain Reduction", s.grMeterStyle, kHorizontal, {}, 0,
                            -50.f, -24.f, {-21, -8, -4, -2, -1}),
                  kTagGRMeter);

  // Gives the new lamps their present state. It finds them by tag, so it has to run after the last
  // AttachLamp.
  plugin.UpdateIndicators();

  g.AttachControl(new ITextControl(box(W, 100, -150, 0), "", s.baseStyle.labelText, kTransparent, false),
                  kTagHelpText);
  AttachHelpButtons(g, s.helpButtonStyle);

  // Each frame takes exactly the box of its meter, since it places its marks from the box's
  // centre; move the two together.
  g.AttachControl(new GRMeterFrame(box(300, 45, -50, -80)));
  g.AttachControl(new StdMeterFrame(box(300, 45, -50, -160)));
  g.AttachControl(new StdMeterFrame(box(300, 45, -50, -240)));

  // Each caption is centred 35 units below its meter's centre: -240 + 35 = -205.
  g.AttachControl(new IVLabelControl(box(100, 20, -50, -205), "Input", MakeLabelStyle(16.f, kAmber)));
  g.AttachControl(new IVLabelControl(box(100, 20, -50, -125), "Output", MakeLabelStyle(16.f, kAmber)));
  g.AttachControl(new IVLabelControl(box(100, 20, -50, -45), "Gain Reduction", MakeLabelStyle(16.f, kAmber)));
  g.AttachControl(new IVLabelControl(box(200, 45, -50, -15), "Brindlewick", MakeLabelStyle(24.f, kRed)));
  g.AttachControl(new IVLabelControl(box(100, 20, -50, +15), "v1.1 by", MakeLabelStyle(16.f, kWhite)));
  g.AttachControl(new IURLControl(box(100, 20, -50, +40), "Quillfen DSP", kBrindlewickWebAddress,
                                  DEFAULT_VALUE_TEXT.WithSize(16.f).WithFGColor(kWhite), kTransparent, kWhite,
                                  kBlue));
}
