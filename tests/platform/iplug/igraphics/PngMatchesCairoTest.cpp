/*
 * Draws a picture with cairo, saves it both with cairo's PNG writer and with WritePngFile, and
 * compares the two. Both files go through the same reader, so a difference comes from the writing.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "iplug/igraphics/PngFile.h"
#include "support/TempFolder.h"

namespace {

using iplug::igraphics::PngPixels;
using iplug::igraphics::ReadPngFile;
using iplug::igraphics::WritePngFile;

// PNG files used to come from cairo's own writer: the pixels must stay exactly as they were.
TEST(PngMatchesCairo, SamePixelsAsCairosWriter) {
  // The first picture is opaque throughout; the second keeps translucent pixels, whose colours
  // must be un-premultiplied with the same rounding as cairo's.
  for (const double alpha : {1.0, 0.6}) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 61, 37);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, alpha);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 0.9, 0.1, 0.3, 0.5);
    cairo_arc(cr, 30.3, 18.7, 14.2, 0, 6.2831853);
    cairo_fill(cr);
    cairo_destroy(cr);
    // cairo asks for a flush before the surface's memory is read directly.
    cairo_surface_flush(surface);

    testing_support::TempFolder folder;
    const std::string ours = folder.File("ours.png"), cairos = folder.File("cairo.png");
    ASSERT_EQ(cairo_surface_write_to_png(surface, cairos.c_str()), CAIRO_STATUS_SUCCESS);
    ASSERT_TRUE(WritePngFile(
        ours.c_str(), reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)), 61, 37,
        static_cast<size_t>(cairo_image_surface_get_stride(surface)), PngPixels::kPremultiplied));
    // The pixel pointer belongs to the surface, so it may go only after both files are written.
    cairo_surface_destroy(surface);
    const auto expected = ReadPngFile(cairos.c_str()), actual = ReadPngFile(ours.c_str());
    // Two failed reads would both be empty and compare equal; the size check rules that out.
    ASSERT_EQ(expected.pixels.size(), size_t{61 * 37}) << "alpha " << alpha;
    EXPECT_EQ(actual.pixels, expected.pixels) << "alpha " << alpha;
  }
}

} // namespace
