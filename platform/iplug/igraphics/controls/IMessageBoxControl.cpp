/*
 * Lays out, draws and answers a modal box over the whole editor. No layout is stored: drawing and
 * hit testing both derive the wrapped lines, the box and the button places again from the text,
 * the type and the current bounds, so they agree after a resize. A click or key becomes a button
 * index, ButtonResult turns that into an answer, and the context's DismissMessageBox receives it.
 * That call deletes the control, so it must be the last use of the object.
 */
#include "iplug/igraphics/controls/IMessageBoxControl.h"

#include <algorithm>

namespace iplug::igraphics {

namespace {

const IText kTitleText{19.f, COLOR_WHITE, "Roboto-Regular", kNear, kTop};
const IText kBodyText{15.f, IColor(255, 222, 222, 222), "Roboto-Regular", kNear, kTop};
const IText kButtonText{15.f, COLOR_WHITE, "Roboto-Regular", kCenter, kMiddle};
constexpr IColor kScrim(150, 0, 0, 0);
constexpr IColor kBoxFill(255, 48, 48, 48);
constexpr IColor kBoxEdge(255, 246, 213, 49);
constexpr float kPadding = 18.f;
constexpr float kMaxBoxWidth = 460.f;
constexpr float kButtonW = 84.f, kButtonH = 28.f, kButtonGap = 10.f;

float LineHeight(const IText& t) {
  return t.mSize * 1.3f;
}

// Greedy wrapping of one paragraph at spaces; a word wider than the line is split where it
// stops fitting.
void WrapParagraph(IGraphics& g, const std::string& paragraph, float width, std::vector<std::string>& lines) {
  std::string line;
  size_t pos = 0;
  auto fits = [&](const std::string& s) { return g.MeasureText(kBodyText, s.c_str()) <= width; };
  // The test is <= so that an empty paragraph still makes one pass; pos ends at size + 1, which
  // stops the loop.
  while (pos <= paragraph.size()) {
    size_t end = paragraph.find(' ', pos);
    if (end == std::string::npos)
      end = paragraph.size();
    std::string word = paragraph.substr(pos, end - pos);
    // An empty word comes from doubled spaces; within a line the extra space is kept, at a line's
    // start it vanishes.
    std::string candidate = line.empty() ? word : line + " " + word;
    if (fits(candidate)) {
      line = std::move(candidate);
    } else {
      if (!line.empty())
        lines.push_back(line);
      line.clear();
      // Each round takes at least one byte, even if that alone is too wide, so the loop ends for
      // any width. The rest of the word starts the next line and may be joined by later words.
      while (!word.empty() && !fits(word)) {
        size_t n = word.size();
        while (n > 1 && !fits(word.substr(0, n)))
          --n;
        lines.push_back(word.substr(0, n));
        word.erase(0, n);
      }
      line = word;
    }
    pos = end + 1;
  }
  // Pushed even when empty, which keeps blank lines of the text as blank lines in the box.
  lines.push_back(line);
}

} // namespace

IMessageBoxControl::IMessageBoxControl(const IRECT& bounds, std::string text, std::string title,
                                       EMsgBoxType type, IMsgBoxCompletionHandlerFunc completionHandler)
    : IControl(bounds), mText(std::move(text)), mTitle(std::move(title)), mType(type),
      mCompletionHandler(std::move(completionHandler)) {}

int IMessageBoxControl::NButtons() const {
  switch (mType) {
  case kMB_OKCANCEL:
  case kMB_YESNO:
    return 2;
  case kMB_YESNOCANCEL:
    return 3;
  default:
    return 1;
  }
}

// Index 0 is the leftmost button and the agreeing answer, the last index the declining one if
// there are several. OnKeyDown relies on this order for Return and Escape, and the cases must
// match the counts in NButtons.
EMsgBoxResult IMessageBoxControl::ButtonResult(int index) const {
  switch (mType) {
  case kMB_OKCANCEL:
    return index == 0 ? kOK : kCANCEL;
  case kMB_YESNO:
    return index == 0 ? kYES : kNO;
  case kMB_YESNOCANCEL:
    return index == 0 ? kYES : index == 1 ? kNO : kCANCEL;
  default:
    return kOK;
  }
}

const char* IMessageBoxControl::ButtonText(int index) const {
  switch (ButtonResult(index)) {
  case kCANCEL:
    return "Cancel";
  case kYES:
    return "Yes";
  case kNO:
    return "No";
  default:
    return "OK";
  }
}

std::vector<std::string> IMessageBoxControl::GetLines(IGraphics& g) const {
  // The box width of GetBoxRECT less the padding on both sides; the two must change together.
  // Bounds 800 wide give min(460, 760) - 36 = 424.
  const float width = std::min(kMaxBoxWidth, mRECT.W() - 40.f) - 2.f * kPadding;
  std::vector<std::string> lines;
  size_t start = 0;
  // A trailing line feed leaves an empty last paragraph, hence one more blank line; empty text
  // gives one line.
  while (true) {
    const size_t feed = mText.find('\n', start);
    WrapParagraph(g, mText.substr(start, feed == std::string::npos ? std::string::npos : feed - start), width,
                  lines);
    if (feed == std::string::npos)
      break;
    start = feed + 1;
  }
  return lines;
}

IRECT IMessageBoxControl::GetBoxRECT(IGraphics& g) const {
  const float width = std::min(kMaxBoxWidth, mRECT.W() - 40.f);
  // Two body lines without a title need 36 + 2 × 19.5 + 16 + 28 = 119; a title adds 24.7 + 6. The
  // height is capped to stay 8 units below that of the bounds.
  float height =
      2.f * kPadding + static_cast<float>(GetLines(g).size()) * LineHeight(kBodyText) + 16.f + kButtonH;
  if (!mTitle.empty())
    height += LineHeight(kTitleText) + 6.f;
  return mRECT.GetCentredInside(width, std::min(height, mRECT.H() - 8.f));
}

IRECT IMessageBoxControl::GetButtonRECT(IGraphics& g, int index) const {
  const IRECT box = GetBoxRECT(g);
  // Buttons are placed from the right edge inwards. With three of them, index 2 ends at box.R - 18
  // and index 0 at box.R - 18 - 2 × 94 = box.R - 206.
  const int fromRight = NButtons() - 1 - index;
  const float r = box.R - kPadding - fromRight * (kButtonW + kButtonGap);
  return {r - kButtonW, box.B - kPadding - kButtonH, r, box.B - kPadding};
}

// Returns -1 off the buttons, and also without a context, since measuring the text needs one.
int IMessageBoxControl::ButtonAt(float x, float y) const {
  if (!GetUI())
    return -1;
  for (int i = 0; i < NButtons(); ++i)
    if (GetButtonRECT(*GetUI(), i).Contains(x, y))
      return i;
  return -1;
}

void IMessageBoxControl::Draw(IGraphics& g) {
  g.FillRect(kScrim, mRECT);
  const IRECT box = GetBoxRECT(g);
  g.FillRoundRect(IColor(90, 0, 0, 0), box.GetTranslated(0.f, 4.f).GetPadded(2.f), 8.f);
  g.FillRoundRect(kBoxFill, box, 6.f);
  g.DrawRoundRect(kBoxEdge, box, 6.f, 1.f);

  // These steps down the box repeat the heights GetBoxRECT adds up; a change to one needs the
  // other.
  float y = box.T + kPadding;
  const float left = box.L + kPadding, right = box.R - kPadding;
  if (!mTitle.empty()) {
    g.DrawText(kTitleText, mTitle.c_str(), {left, y, right, y + LineHeight(kTitleText)});
    y += LineHeight(kTitleText) + 6.f;
  }
  for (const std::string& line : GetLines(g)) {
    g.DrawText(kBodyText, line.c_str(), {left, y, right, y + LineHeight(kBodyText)});
    y += LineHeight(kBodyText);
  }
  for (int i = 0; i < NButtons(); ++i) {
    const IRECT b = GetButtonRECT(g, i);
    // A pressed button shifts its fill down by one unit; its frame, label and hit area stay put.
    const bool pressed = mPressedButton == i;
    g.FillVerticalGradient(IColor(255, 30, 30, 30), IColor(255, 8, 8, 8), pressed ? b.GetTranslated(0, 1) : b,
                           3.f);
    if (mHoverButton == i)
      g.FillRoundRect(IColor(24, 255, 255, 255), b, 3.f);
    g.DrawRoundRect(kBoxEdge, b, 3.f, 1.f);
    g.DrawText(kButtonText, ButtonText(i), b);
  }
}

void IMessageBoxControl::OnMouseDown(float x, float y, const IMouseMod&) {
  mPressedButton = ButtonAt(x, y);
  SetDirty(false);
}

void IMessageBoxControl::OnMouseUp(float x, float y, const IMouseMod&) {
  // Copied and cleared first, because the dismissal below ends the object's life. Releasing on
  // another button, or off them all, answers nothing.
  const int pressed = mPressedButton;
  mPressedButton = -1;
  SetDirty(false);
  if (pressed >= 0 && pressed == ButtonAt(x, y) && GetUI())
    GetUI()->DismissMessageBox(ButtonResult(pressed)); // deletes this control
}

void IMessageBoxControl::OnMouseOver(float x, float y, const IMouseMod&) {
  const int hover = ButtonAt(x, y);
  // Redraws only when the pointer enters or leaves a button, not on each move.
  if (hover != mHoverButton) {
    mHoverButton = hover;
    SetDirty(false);
  }
}

// Return answers with the first button, Escape with the last (OK for a box with one). Other keys
// are left to the host, whose shortcuts should not die while a box is up.
bool IMessageBoxControl::OnKeyDown(float, float, const IKeyPress& key) {
  if (key.VK != kVK_RETURN && key.VK != kVK_ESCAPE)
    return false;
  // For kMB_YESNO Return gives kYES and Escape kNO. Nothing after the call may touch a member.
  if (GetUI())
    GetUI()->DismissMessageBox(ButtonResult(key.VK == kVK_RETURN ? 0 : NButtons() - 1));
  return true;
}

// Follows the full editor bounds, so the scrim keeps covering everything and the box is centred
// anew.
void IMessageBoxControl::OnResize() {
  if (GetUI())
    SetRECT(GetUI()->GetBounds());
}

// The mouse and key handlers do not call this; they just pass the result to the context. A box
// without a handler is allowed.
void IMessageBoxControl::RunCompletionHandler(EMsgBoxResult result) {
  if (mCompletionHandler)
    mCompletionHandler(result);
}

} // namespace iplug::igraphics
