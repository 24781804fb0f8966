/*
 * Tests writing 32-bit pixels to PNG files and reading them back, in temporary folders. A table of
 * cases runs through one parametrised test, which compares the pixels and also looks at the file's
 * header to see whether alpha was stored. The other tests cover a path beyond ASCII, arguments the
 * writer must refuse and input that the reader must answer with an empty image.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "iplug/igraphics/PngFile.h"
#include "support/TempFolder.h"

namespace {

using iplug::igraphics::PngPixels;
using iplug::igraphics::ReadPngFile;
using iplug::igraphics::WritePngFile;

// The colour type byte of the file's header: 2 for RGB, 6 for RGBA.
int ColourType(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // The colour type is at offset 25: 8 bytes of signature, 4 of chunk length, 4 of chunk type, 4
  // each of width and height and 1 of bit depth come first. A missing or shorter file fails the
  // read and gives -1.
  std::vector<char> head(26);
  file.read(head.data(), 26);
  return file ? static_cast<unsigned char>(head[25]) : -1;
}

struct RoundTrip {
  const char* name;
  PngPixels kind;
  std::vector<uint32_t> written; // two pixels, then one padding word per row
  // Two rows of two pixels without padding, alpha in the top byte and colours not premultiplied.
  std::vector<uint32_t> read;
  int colourType;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of RoundTrip.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) {
  *os << c.name;
}

class PngRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(PngRoundTrip, ReadsBackWhatWasMeant) {
  const RoundTrip& c = GetParam();
  testing_support::TempFolder folder;
  const std::string path = folder.File(std::string(c.name) + ".png");
  // A row is 2 pixels wide but 3 words, 12 bytes, long. A writer that took rows as packed would
  // put the padding word into the picture.
  ASSERT_TRUE(WritePngFile(path.c_str(), c.written.data(), 2, 2, 3 * 4, c.kind));
  const auto image = ReadPngFile(path.c_str());
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  // Opaque input has its top byte ignored, so 0x00112233 reads back as 0xFF112233. At alpha 1 a
  // premultiplied 1 becomes 255, which turns 0x01010101 into 0x01FFFFFF.
  EXPECT_EQ(image.pixels, c.read);
  // Premultiplied pixels that are all at alpha 0xFF are stored as RGB. The padding words of that
  // case have alpha 0 or 0xFF and must not count when the writer looks for translucency.
  EXPECT_EQ(ColourType(path), c.colourType);
}

// Premultiplied colours come back un-premultiplied with cairo's rounding: 0x40 at alpha 0x80 is
// (64 * 255 + 64) / 128 = 128, 0x20 gives 64, 0x10 gives 32; nothing is left at alpha 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PngRoundTrip,
    testing::Values(RoundTrip{"opaque",
                              PngPixels::kOpaque,
                              {0x00112233, 0x7F445566, 0xDEADBEEF, 0xFFFFFFFF, 0x01020304, 0xDEADBEEF},
                              {0xFF112233, 0xFF445566, 0xFFFFFFFF, 0xFF020304},
                              2},
                    RoundTrip{"translucent",
                              PngPixels::kPremultiplied,
                              {0x80402010, 0x00FFFFFF, 0xDEADBEEF, 0xFF102030, 0x01010101, 0xDEADBEEF},
                              {0x80804020, 0x00000000, 0xFF102030, 0x01FFFFFF},
                              6},
                    RoundTrip{"premultiplied_but_opaque",
                              PngPixels::kPremultiplied,
                              {0xFF000000, 0xFF123456, 0x00000000, 0xFFABCDEF, 0xFFFFFFFF, 0x00000000},
                              {0xFF000000, 0xFF123456, 0xFFABCDEF, 0xFFFFFFFF},
                              2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngFile, PathsAreUtf8) {
  testing_support::TempFolder folder;
  // Joined by hand: MinGW's std::filesystem would take the name's bytes for another code page.
  const std::string path = folder.Path() + "/Bild-\xC3\xA4\xE2\x82\xAC.png"; // "ä€" in UTF-8
  const uint32_t pixel = 0xFF336699;
  ASSERT_TRUE(WritePngFile(path.c_str(), &pixel, 1, 1, 4, PngPixels::kOpaque));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder.Path()) / u8"Bild-\u00E4\u20AC.png"))
      << "the file's name is the one meant, not its bytes read in another code page";
  EXPECT_EQ(ReadPngFile(path.c_str()).pixels, std::vector<uint32_t>{pixel});
}

TEST(PngFile, RefusesWhatCannotBeWritten) {
  testing_support::TempFolder folder;
  const std::string path = folder.File("x.png");
  const std::vector<uint32_t> pixels(4, 0xFF000000);
  // The refusals up to the overlapping rows each spoil one argument of a call that is otherwise
  // valid: 2 by 2 pixels with 8 bytes a row, the least that holds two pixels.
  EXPECT_FALSE(WritePngFile(nullptr, pixels.data(), 2, 2, 8, PngPixels::kOpaque));
  EXPECT_FALSE(WritePngFile(path.c_str(), nullptr, 2, 2, 8, PngPixels::kOpaque));
  EXPECT_FALSE(WritePngFile(path.c_str(), pixels.data(), 0, 2, 8, PngPixels::kOpaque));
  EXPECT_FALSE(WritePngFile(path.c_str(), pixels.data(), 2, -1, 8, PngPixels::kOpaque));
  EXPECT_FALSE(WritePngFile(path.c_str(), pixels.data(), 2, 2, 4, PngPixels::kOpaque)) << "rows overlap";
  // 16384 by 8192 pixels of 4 bytes make 512 MiB, with a row length that fits. The buffer holds
  // four pixels, so the size must be refused before any are read.
  EXPECT_FALSE(
      WritePngFile(path.c_str(), pixels.data(), 1 << 14, 1 << 13, size_t{4} << 14, PngPixels::kOpaque));
  // A refused call leaves no file behind, not even an empty one.
  EXPECT_FALSE(std::ifstream(path).good());
  const std::string noFolder = folder.File("missing/x.png");
  EXPECT_FALSE(WritePngFile(noFolder.c_str(), pixels.data(), 2, 2, 8, PngPixels::kOpaque));
}

TEST(PngFile, ReadsNothingFromWhatIsNoPng) {
  testing_support::TempFolder folder;
  const std::string text = folder.File("text.png");
  // The first four bytes are those of a real PNG signature, so a check of only these would be
  // fooled.
  std::ofstream(text) << "\x89PNG but not really";
  for (const std::string& path : {text, folder.File("missing.png")}) {
    const auto image = ReadPngFile(path.c_str());
    EXPECT_EQ(image.width, 0) << path;
    EXPECT_TRUE(image.pixels.empty()) << path;
  }
  EXPECT_TRUE(ReadPngFile(nullptr).pixels.empty());
}

} // namespace
