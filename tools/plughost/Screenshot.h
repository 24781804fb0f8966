#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plughost {

// Writes 32-bit RGB words, row by row, as an 8-bit RGB PNG.
bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height);

// True once the picture holds more than one colour: something has been drawn into it.
bool HasContent(const std::vector<uint32_t>& pixels);

} // namespace plughost
