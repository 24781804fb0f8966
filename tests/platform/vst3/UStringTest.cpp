/*
 * Checks the conversions between UTF-8 and UTF-16, including the fixed 128-unit arrays of VST3.
 * Malformed input becomes U+FFFD and null reads as empty text.
 */
#include <gtest/gtest.h>

#include <string>

#include "vst3/UString.h"

using namespace Steinberg::Vst;

TEST(Vst3Strings, Utf8BecomesZeroFilledUtf16) {
  struct Case {
    const char* in;
    std::u16string out;
  };
  const Case cases[] = {
      {"Highpass SC", u"Highpass SC"},
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
      {"\xF0\x9F\x8E\xB5", u"\U0001F3B5"},
      {"a\xFF"
       "b",
       u"a\uFFFDb"},                           // a byte that never starts a sequence
      {"\xC3", u"\uFFFD"},                     // a sequence cut short by the end
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"}, // an overlong form
      {nullptr, u""},
  };
  for (const Case& c : cases) {
    String128 text;
    // Filled with x so that units the conversion leaves unwritten show up in the zero check.
    std::fill(std::begin(text), std::end(text), u'x');
    Utf8ToString128(c.in, text);
    EXPECT_EQ(std::u16string(text), c.out) << (c.in ? c.in : "null");
    for (size_t i = c.out.size(); i < 128; ++i)
      ASSERT_EQ(text[i], 0) << i;
  }
}

TEST(Vst3Strings, LongTextIsCutWithoutSplittingAPair) {
  // The array holds 127 units plus a terminator. After 126 letters the pair does not fit, so it is
  // dropped whole and the text ends at 126 units.
  std::string in(126, 'a');
  in += "\xF0\x9F\x8E\xB5"; // needs two units where only one is left
  String128 text;
  Utf8ToString128(in.c_str(), text);
  EXPECT_EQ(std::u16string(text), std::u16string(126, u'a'));
  EXPECT_EQ(text[127], 0);
}

TEST(Vst3Strings, Utf16ReadsBackAsUtf8) {
  EXPECT_EQ(Utf16ToUtf8(u"\u00E9\U0001F3B5z"), "\xC3\xA9\xF0\x9F\x8E\xB5z");
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(Utf16ToUtf8(lone), "a\xEF\xBF\xBD"
                               "b");
  const char16_t unterminated[] = {u'a', u'b', u'c'};
  // The length bounds the read, since the array has no terminator.
  EXPECT_EQ(Utf16ToUtf8(unterminated, 2), "ab");
  EXPECT_EQ(Utf16ToUtf8(nullptr), "");
}
