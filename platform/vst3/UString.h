#pragma once

#include <string>

#include "vst3/VstTypes.h"

namespace Steinberg::Vst {

// Writes UTF-8 text into a 128-unit UTF-16 field: truncated to 127 units without splitting a
// surrogate pair, zero-terminated and zero-filled. Invalid bytes become U+FFFD; null is empty.
void Utf8ToString128(const char* utf8, String128 out);

// Reads zero-terminated UTF-16 text, at most maxUnits units, as UTF-8. Unpaired surrogates
// become U+FFFD; null is empty.
std::string Utf16ToUtf8(const TChar* text, size_t maxUnits = 128);

// Copies 8-bit text into 16-bit units, one unit per byte, up to the terminating zero or the
// field's size, and zero-fills the rest of the field.
void WidenBytes(const char8* in, size_t inSize, char16* out, size_t outSize);

} // namespace Steinberg::Vst
