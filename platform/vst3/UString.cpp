/*
 * Converts text between the UTF-8 used inside the plug-in and the UTF-16 fields of the VST 3
 * interface. Both directions pass through single code points, and malformed input is replaced
 * rather than reported, so the conversions have no failure result.
 */
#include "vst3/UString.h"

#include <cstring>

namespace Steinberg::Vst {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point and advances; malformed input yields U+FFFD and consumes one byte.
char32_t NextCodePoint(const unsigned char*& p) {
  unsigned char lead = *p++;
  if (lead < 0x80)
    return lead;
  // C0, C1 and anything above F4 cannot start a valid sequence.
  int extra = lead >= 0xC2 && lead <= 0xDF   ? 1
              : lead >= 0xE0 && lead <= 0xEF ? 2
              : lead >= 0xF0 && lead <= 0xF4 ? 3
                                             : -1;
  if (extra < 0)
    return kReplacement;
  // Keeps the lead's payload bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t cp = lead & (0x3F >> extra);
  const unsigned char* q = p;
  for (int i = 0; i < extra; ++i, ++q) {
    // The terminating zero fails this test too, so a cut-off sequence cannot run past the text.
    if ((*q & 0xC0) != 0x80)
      return kReplacement;
    cp = (cp << 6) | (*q & 0x3F);
  }
  static const char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, such as E0 80 80 for zero, and encoded surrogates.
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return kReplacement;
  // Advanced only on success; otherwise the bytes after the lead are decoded afresh.
  p = q;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

} // namespace

void Utf8ToString128(const char* utf8, String128 out) {
  std::memset(out, 0, sizeof(String128));
  if (!utf8)
    return;
  constexpr size_t kMaxUnits = 127;
  size_t n = 0;
  auto p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    char32_t cp = NextCodePoint(p);
    if (cp < 0x10000) {
      if (n + 1 > kMaxUnits)
        break;
      out[n++] = static_cast<char16>(cp);
    } else {
      if (n + 2 > kMaxUnits)
        break;
      cp -= 0x10000;
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      out[n++] = static_cast<char16>(0xD800 + (cp >> 10));
      out[n++] = static_cast<char16>(0xDC00 + (cp & 0x3FF));
    }
  }
}

std::string Utf16ToUtf8(const TChar* text, size_t maxUnits) {
  std::string out;
  if (!text)
    return out;
  for (size_t i = 0; i < maxUnits && text[i]; ++i) {
    char32_t unit = text[i];
    // A high surrogate in the last permitted unit counts as unpaired.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < maxUnits && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit < 0xE000) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

// The cast through unsigned char prevents sign extension: byte E9 becomes 00E9, not FFE9.
void WidenBytes(const char8* in, size_t inSize, char16* out, size_t outSize) {
  size_t i = 0;
  for (; i < inSize && i < outSize && in[i]; ++i)
    out[i] = static_cast<char16>(static_cast<unsigned char>(in[i]));
  for (; i < outSize; ++i)
    out[i] = 0;
}

} // namespace Steinberg::Vst
