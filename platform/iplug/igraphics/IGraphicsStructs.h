/*
 * Small value types for drawing and input: colours, rectangles, text styles, mouse and key state,
 * with their constants. Methods on colours, rectangles and text styles return a changed copy and
 * leave the object as it was; only IRECTList is altered in place, through Clear and Add. The same
 * IRECT serves for editor units and for pixels, with GetScaled leading from one to the other, so
 * callers must know which they hold.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace iplug::igraphics {

inline constexpr int kNoTag = -1;
// Real parameter indices start at 0, so code tests for a bound control with > kNoParameter.
inline constexpr int kNoParameter = -1;

// A colour: opacity and the three channels, each 0 to 255.
struct IColor {
  int A = 255, R = 0, G = 0, B = 0;

  constexpr IColor() = default;
  constexpr IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}

  bool operator==(const IColor&) const = default;
  // Replaces the opacity rather than multiplying it: 0.5 gives 128 whatever A was. alpha is
  // expected within 0 to 1 and is not clamped.
  IColor WithOpacity(float alpha) const { return {static_cast<int>(std::lround(alpha * 255.f)), R, G, B}; }
  // Mixes toward other by t (0 keeps this colour, 1 gives other), every channel including opacity.
  IColor LerpTo(const IColor& other, float t) const;
};

inline constexpr IColor COLOR_TRANSPARENT(0, 0, 0, 0);
inline constexpr IColor COLOR_BLACK(255, 0, 0, 0);
inline constexpr IColor COLOR_WHITE(255, 255, 255, 255);
inline constexpr IColor COLOR_RED(255, 255, 0, 0);
inline constexpr IColor COLOR_GREEN(255, 0, 255, 0);
inline constexpr IColor COLOR_BLUE(255, 0, 0, 255);
inline constexpr IColor COLOR_GRAY(255, 127, 127, 127);
inline constexpr IColor COLOR_LIGHT_GRAY(255, 240, 240, 240);
inline constexpr IColor COLOR_MID_GRAY(255, 200, 200, 200);
inline constexpr IColor COLOR_DARK_GRAY(255, 70, 70, 70);
inline constexpr IColor COLOR_TRANSLUCENT(10, 0, 0, 0);

// A rectangle in editor units: left, top, right, bottom.
struct IRECT {
  float L = 0.f, T = 0.f, R = 0.f, B = 0.f;

  constexpr IRECT() = default;
  constexpr IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  bool operator==(const IRECT&) const = default;
  float W() const { return R - L; }
  float H() const { return B - T; }
  float MW() const { return 0.5f * (L + R); }
  float MH() const { return 0.5f * (T + B); }
  // Negated so that a rectangle with a NaN edge also counts as empty.
  bool Empty() const { return !(R > L && B > T); }
  // Left and top edges belong to the rectangle, right and bottom do not, so a point on the border
  // between two neighbours hits just one of them.
  bool Contains(float x, float y) const { return x >= L && x < R && y >= T && y < B; }
  bool Contains(const IRECT& r) const { return r.L >= L && r.R <= R && r.T >= T && r.B <= B; }
  // Sharing only an edge is no overlap: 0 to 10 and 10 to 20 do not intersect.
  bool Intersects(const IRECT& r) const {
    return !Empty() && !r.Empty() && r.L < R && r.R > L && r.T < B && r.B > T;
  }

  // Without an overlap the result is the all-zero rectangle, never one with its edges crossed.
  IRECT Intersect(const IRECT& r) const {
    IRECT out(std::max(L, r.L), std::max(T, r.T), std::min(R, r.R), std::min(B, r.B));
    return out.Empty() ? IRECT() : out;
  }
  // An empty side is ignored; otherwise a default rectangle would stretch the result to the
  // origin. The result is the bounding box, so it can cover area that neither rectangle had.
  IRECT Union(const IRECT& r) const {
    if (Empty())
      return r;
    if (r.Empty())
      return *this;
    return {std::min(L, r.L), std::min(T, r.T), std::max(R, r.R), std::max(B, r.B)};
  }
  // A negative p shrinks the rectangle on all four sides.
  IRECT GetPadded(float p) const { return {L - p, T - p, R + p, B + p}; }
  // Each amount is added to its edge as it is, so shrinking takes mixed signs: 10, 10, 50, 50
  // padded by 5, 5, -5, -5 becomes 15, 15, 45, 45.
  IRECT GetPadded(float l, float t, float r, float b) const { return {L + l, T + t, R + r, B + b}; }
  IRECT GetTranslated(float x, float y) const { return {L + x, T + y, R + x, B + y}; }
  IRECT GetScaled(float s) const { return {L * s, T * s, R * s, B * s}; }
  // Whole units that cover this rectangle.
  IRECT GetOutward() const { return {std::floor(L), std::floor(T), std::ceil(R), std::ceil(B)}; }
  // The strips taken here and below are not limited to the rectangle: a height above H() reaches
  // past the opposite edge.
  IRECT GetFromTop(float h) const { return {L, T, R, T + h}; }
  IRECT GetFromBottom(float h) const { return {L, B - h, R, B}; }
  IRECT GetFromLeft(float w) const { return {L, T, L + w, B}; }
  IRECT GetReducedFromTop(float h) const { return {L, T + h, R, B}; }
  IRECT GetReducedFromBottom(float h) const { return {L, T, R, B - h}; }
  IRECT GetCentredInside(float w, float h) const {
    return {MW() - 0.5f * w, MH() - 0.5f * h, MW() + 0.5f * w, MH() + 0.5f * h};
  }
};

// Rectangles that need drawing. Adding one that overlaps another merges them, so that no
// area is drawn twice in a frame.
class IRECTList {
public:
  void Clear() { mRects.clear(); }
  int Size() const { return static_cast<int>(mRects.size()); }
  // i must lie from 0 to Size() - 1, and the reference holds only until the next Add or Clear.
  const IRECT& Get(int i) const { return mRects[i]; }
  bool Empty() const { return mRects.empty(); }
  void Add(const IRECT& r);
  auto begin() const { return mRects.begin(); }
  auto end() const { return mRects.end(); }

private:
  std::vector<IRECT> mRects;
};

struct IMouseMod {
  bool L = false, R = false, S = false, C = false, A = false;
};

// A key press: its text (UTF-8) and a key code of the virtual-key set below.
struct IKeyPress {
  // Four bytes, the longest UTF-8 character, and a terminator. The array starts zeroed and the
  // constructor copies at most four bytes, so the text always ends in a zero.
  char utf8[5] = {};
  int VK = 0;
  bool S = false, C = false, A = false;

  IKeyPress() = default;
  IKeyPress(const char* text, int vk, bool s = false, bool c = false, bool a = false)
      : VK(vk), S(s), C(c), A(a) {
    if (text)
      std::strncpy(utf8, text, sizeof(utf8) - 1);
  }
};

inline constexpr int kVK_NONE = 0;
inline constexpr int kVK_BACK = 0x08;
inline constexpr int kVK_TAB = 0x09;
inline constexpr int kVK_RETURN = 0x0D;
inline constexpr int kVK_ESCAPE = 0x1B;
inline constexpr int kVK_SPACE = 0x20;
inline constexpr int kVK_LEFT = 0x25;
inline constexpr int kVK_UP = 0x26;
inline constexpr int kVK_RIGHT = 0x27;
inline constexpr int kVK_DOWN = 0x28;

enum EAlign { kNear = 0, kCenter = 1, kFar = 2 };
enum EVAlign { kTop = 0, kMiddle = 1, kBottom = 2 };
enum EDirection { kVertical = 0, kHorizontal = 1 };

// The text record: font name, size in editor units, colours, angle in degrees, alignments.
struct IText {
  char mFont[64] = "Roboto-Regular";
  float mSize = 14.f;
  IColor mFGColor = COLOR_BLACK;
  IColor mTextEntryBGColor = COLOR_WHITE;
  IColor mTextEntryFGColor = COLOR_BLACK;
  float mAngle = 0.f;
  EAlign mAlign = kCenter;
  EVAlign mVAlign = kMiddle;

  IText() = default;
  IText(float size, const IColor& color, const char* font = nullptr, EAlign align = kCenter,
        EVAlign valign = kMiddle, float angle = 0.f, const IColor& teBG = COLOR_WHITE,
        const IColor& teFG = COLOR_BLACK)
      : mSize(size), mFGColor(color), mTextEntryBGColor(teBG), mTextEntryFGColor(teFG), mAngle(angle),
        mAlign(align), mVAlign(valign) {
    // A null font keeps the default name. Names longer than 63 bytes are cut, and strncpy then
    // writes no terminator, hence the explicit one.
    if (font) {
      std::strncpy(mFont, font, sizeof(mFont) - 1);
      mFont[sizeof(mFont) - 1] = '\0';
    }
  }

  IText WithSize(float size) const {
    IText t = *this;
    t.mSize = size;
    return t;
  }
  IText WithFGColor(const IColor& c) const {
    IText t = *this;
    t.mFGColor = c;
    return t;
  }
  IText WithVAlign(EVAlign a) const {
    IText t = *this;
    t.mVAlign = a;
    return t;
  }
};

inline const IText DEFAULT_LABEL_TEXT{19.f, COLOR_BLACK, "Roboto-Regular", kCenter, kTop};
inline const IText DEFAULT_VALUE_TEXT{14.f, COLOR_BLACK, "Roboto-Regular", kCenter, kBottom};
inline const IText DEFAULT_TEXT{14.f, COLOR_BLACK, "Roboto-Regular", kCenter, kMiddle};

// The values of both enums are those of the Win32 message box constants, which explains the gaps
// in the numbering.
enum EMsgBoxType { kMB_OK = 0, kMB_OKCANCEL = 1, kMB_YESNOCANCEL = 3, kMB_YESNO = 4 };
enum EMsgBoxResult { kNoResult = 0, kOK = 1, kCANCEL = 2, kYES = 6, kNO = 7 };

// How the corner handle changes the editor: scale it as a whole, or give it a new size.
enum class EUIResizerMode { Scale, Size };

} // namespace iplug::igraphics
