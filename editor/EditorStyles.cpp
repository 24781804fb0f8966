/*
 * Builds the editor's style records from the shared colours and the framework's default texts. The
 * knob and meter styles are spelled out in full; the others are copies with one property changed,
 * so an edit to a base style reaches its copies too.
 */
#include "editor/EditorStyles.h"

using namespace iplug::igraphics;
using namespace EditorColors;

// In the order the editor builds them: the knob style and its two copies, then the meters.
EditorStyles MakeEditorStyles() {
  EditorStyles s;
  s.baseStyle =
      IVStyle({kTransparent, kBlack, kBlack, kAmber, kTranslucent, kShadow, kWhite, kGreen, kBlue},
              DEFAULT_LABEL_TEXT.WithSize(16.f).WithFGColor(kWhite), DEFAULT_VALUE_TEXT.WithFGColor(kAmber));
  s.toggleStyle = s.baseStyle.WithValueText(DEFAULT_VALUE_TEXT.WithSize(18.f).WithFGColor(kWhite));
  s.helpButtonStyle = s.baseStyle.WithValueText(DEFAULT_VALUE_TEXT.WithSize(8.f).WithFGColor(kWhite));
  s.outputMeterStyle =
      IVStyle({kTransparent, kLevelOrange, kLightGrey, kGrey, kWhite, kWhite, kAmber, kGreen, kBlue},
              DEFAULT_LABEL_TEXT.WithSize(16.f).WithFGColor(kTransparent),
              DEFAULT_VALUE_TEXT.WithSize(13.f).WithFGColor(kTransparent));
  // Differs from the output meter only in the kFG slot, green instead of orange.
  s.inputMeterStyle = s.outputMeterStyle.WithColor(kFG, kLevelGreen);
  s.grMeterStyle = IVStyle({kTransparent, kReductionRed, kLightGrey, kGrey, kTransparent, kTransparent,
                            kTransparent, kGreen, kBlue},
                           DEFAULT_LABEL_TEXT.WithSize(16.f).WithFGColor(kTransparent),
                           DEFAULT_VALUE_TEXT.WithFGColor(kTransparent));
  return s;
}

IVStyle MakeLabelStyle(float size, const IColor& color) {
  return DEFAULT_STYLE.WithDrawFrame(false).WithDrawShadows(false).WithValueText(
      DEFAULT_VALUE_TEXT.WithSize(size).WithFGColor(color));
}
