#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawRecorder.h"
#include "EditorFixture.h"
#include "editor/ControlTags.h"
#include "editor/EditorFunctions.h"
#include "iplug/igraphics/controls/IVPeakAvgMeterControl.h"

using namespace iplug::igraphics;

namespace {

using Meter = IVPeakAvgMeterControl<2>;

// A fresh editor at 800 × 534 drawn into a recorder; controls are counted as the attach table
// counts them (the background is control 0).
struct RecordedEditor {
  EditorPlugin plugin;
  DrawRecorder g{plugin};
  RecordedEditor() { LayoutEditor(plugin, &g); }
  IControl& Row(int row) { return *g.GetControl(row); }
};

// A centred, unrotated "Roboto-Regular" record of this size and colour.
void ExpectRecord(const IText& t, float size, const IColor& color) {
  EXPECT_STREQ(t.mFont, "Roboto-Regular");
  EXPECT_EQ(t.mSize, size);
  EXPECT_EQ(t.mFGColor, color);
  EXPECT_EQ(t.mAlign, kCenter);
  EXPECT_EQ(t.mAngle, 0.f);
}

} // namespace

// Each meter's range and marks; the marks inside the range are written at their place on the
// track, those outside it not at all.
TEST(MeterScale, RangesAndMarksOfTheThreeMeters) {
  struct Written {
    std::string text;
    float x; // centre of its box
  };
  const std::vector<Written> levelMarks = {
      {"0 dB", 500}, {"-6 dB", 464}, {"-18 dB", 392}, {"-30 dB", 320}, {"-42 dB", 248}};
  const struct {
    int row, tag;
    float low, high;
    std::vector<int> marks;
    std::vector<Written> written;
  } cases[] = {
      {33, kTagInputMeter, -50, 0, {0, -6, -18, -30, -42}, levelMarks},
      {34, kTagOutputMeter, -50, 0, {0, -6, -18, -30, -42}, levelMarks},
      {35, kTagGRMeter, -50, -24, {-21, -8, -4, -2, -1}, {}},
  };
  RecordedEditor editor;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    auto* meter = dynamic_cast<Meter*>(&editor.Row(c.row));
    ASSERT_TRUE(meter);
    EXPECT_EQ(meter->GetTag(), c.tag);
    EXPECT_EQ(meter->GetLowDB(), c.low);
    EXPECT_EQ(meter->GetHighDB(), c.high);
    EXPECT_EQ(meter->GetMarks(), c.marks);
    EXPECT_EQ(meter->GetDirection(), kHorizontal);
    std::vector<Written> written;
    for (const DrawRecorder::Call& call : editor.g.Record(*meter)) {
      if (call.kind != 't' || call.text.mFGColor.A == 0)
        continue; // the meter's own caption is drawn transparent
      ExpectRecord(call.text, 14, IColor(255, 0, 0, 0));
      written.push_back({call.str, call.bounds.MW()});
    }
    ASSERT_EQ(written.size(), c.written.size());
    for (size_t i = 0; i < written.size(); ++i) {
      EXPECT_EQ(written[i].text, c.written[i].text);
      EXPECT_EQ(written[i].x, c.written[i].x) << c.written[i].text;
    }
  }
}

// What each frame draws, in order: for the gain-reduction frame a grey tick and then its label
// per mark, for the two level frames the labels alone.
TEST(MeterScale, FramesDrawTheirTicksAndLabelsInPlace) {
  struct Mark {
    const char* label;
    float boxL, boxR;
    float tickL = 0, tickR = 0; // no tick where both are 0
  };
  const std::vector<Mark> levelMarks = {
      {"-42dB", 236, 256}, {"-30dB", 301, 321}, {"-18dB", 370, 390}, {"-6dB", 445, 465}, {"0dB", 482, 502}};
  const struct {
    int row;
    const char* over;
    float boxT, boxB;
    std::vector<Mark> marks;
  } frames[] = {
      {59,
       "gain reduction",
       172,
       182,
       {{"-1dB", 236, 256, 242, 244},
        {"-2dB", 301, 321, 307, 309},
        {"-4dB", 355, 375, 367, 369},
        {"-8dB", 404, 424, 416, 418},
        {"-21dB", 445, 465, 457, 459}}},
      {60, "output", 92, 102, levelMarks},
      {61, "input", 12, 22, levelMarks},
  };
  const IColor tickGrey(255, 127, 127, 127);
  RecordedEditor editor;
  for (const auto& f : frames) {
    SCOPED_TRACE(f.over);
    const std::vector<DrawRecorder::Call> calls = editor.g.Record(editor.Row(f.row));
    size_t next = 0;
    for (const Mark& m : f.marks) {
      SCOPED_TRACE(m.label);
      if (m.tickL != 0 || m.tickR != 0) {
        ASSERT_LT(next, calls.size());
        const DrawRecorder::Call& tick = calls[next++];
        EXPECT_EQ(tick.kind, 'f');
        EXPECT_EQ(tick.color, tickGrey);
        EXPECT_EQ(tick.bounds, IRECT(m.tickL, 181.5f, m.tickR, 208.5f));
      }
      ASSERT_LT(next, calls.size());
      const DrawRecorder::Call& label = calls[next++];
      EXPECT_EQ(label.kind, 't');
      EXPECT_EQ(label.str, m.label);
      EXPECT_EQ(label.bounds, IRECT(m.boxL, f.boxT, m.boxR, f.boxB));
      ExpectRecord(label.text, 13, IColor(255, 255, 255, 255));
      EXPECT_EQ(label.text.mVAlign, kBottom);
    }
    EXPECT_EQ(next, calls.size()); // nothing else
  }
}
