/*
 * Tests the graphics context by attaching controls, feeding it mouse events and delegate values,
 * and reading back pixels, draw counts and control state. Drawing goes through Frame, which
 * collects the dirty rectangles and draws just those, so a test decides when a frame happens. Most
 * tests own their context, while those about opening, closing and layout let the delegate make it
 * through its maker function. Time comes from a variable where an animation is tested.
 */
#include <gtest/gtest.h>

#include "GraphicsFixture.h"
#include "iplug/igraphics/controls/ICornerResizerControl.h"
#include "iplug/igraphics/controls/IPanelControl.h"
#include "iplug/igraphics/controls/IVButtonControl.h"

using namespace iplug::igraphics;

TEST(GraphicsContext, TagsAreUniqueTheBackgroundLeadsAndOneResizerIsKept) {
  TestDelegate d;
  auto g = MakeContext(d);
  int deletions = 0;
  IControl* first = g->AttachControl(new SpillControl({0, 0, 10, 10}, kNoParameter, &deletions), 7);
  EXPECT_TRUE(first);
  EXPECT_FALSE(g->AttachControl(new SpillControl({0, 0, 10, 10}, kNoParameter, &deletions), 7));
  // Ownership passes with the call even when the tag is taken: the refused control is deleted at
  // once, and its pointer must not be used again.
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(g->NControls(), 1);
  EXPECT_EQ(g->GetControlWithTag(7), first);
  EXPECT_FALSE(g->GetControlWithTag(8));

  // The background goes to index 0 although it is attached later, which moves the first control to
  // index 1.
  g->AttachBackground(new IPanelControl(g->GetBounds(), COLOR_BLACK));
  EXPECT_TRUE(dynamic_cast<IPanelControl*>(g->GetControl(0)));
  EXPECT_EQ(g->GetControl(1), first);

  g->AttachCornerResizer(new ICornerResizerControl(g->GetBounds(), 20.f), EUIResizerMode::Scale, false);
  ICornerResizerControl* kept = g->GetCornerResizer();
  // The second resizer is turned down as a whole: its mode and layout flag are dropped along with
  // the control.
  g->AttachCornerResizer(new ICornerResizerControl(g->GetBounds(), 30.f), EUIResizerMode::Size, true);
  EXPECT_EQ(g->GetCornerResizer(), kept);
  EXPECT_EQ(g->GetResizerMode(), EUIResizerMode::Scale);
  EXPECT_FALSE(g->GetLayoutOnResize());
  // The background and the first control make two; the resizer is not counted among the controls.
  EXPECT_EQ(g->NControls(), 2);
}

TEST(GraphicsContext, DelegateValuesStoreAndRedrawOnlyOnAChangeAndNotUnderAPress) {
  TestDelegate d;
  d.OpenWindow(nullptr); // no context maker: stays closed
  EXPECT_FALSE(d.GetUI());
  // release() gives up the test's ownership, so the context outlives the maker's unique_ptr.
  d.mMakeGraphicsFunc = [&d] { return MakeContext(d).release(); };
  d.OpenWindow(nullptr);
  IGraphics& g = *d.GetUI();
  auto* c = static_cast<SpillControl*>(g.AttachControl(new SpillControl({10, 10, 50, 50}), 3));
  // A new control starts dirty. Drawing it once clears that, so the checks below see only what the
  // sent values do.
  Frame(g);
  // The control already holds 0.0, so sending it again asks for no redraw.
  d.SendControlValueFromDelegate(3, 0.0);
  EXPECT_FALSE(c->IsDirty());
  d.SendControlValueFromDelegate(3, 0.5);
  EXPECT_TRUE(c->IsDirty());
  EXPECT_EQ(c->GetValue(), 0.5);
  Frame(g);
  // The press at 20, 20 lands inside the control. Until it is released a value from the delegate
  // is ignored, so that it cannot pull the control away from the user's hand.
  g.OnMouseDown(20, 20, {});
  d.SendControlValueFromDelegate(3, 0.9);
  EXPECT_EQ(c->GetValue(), 0.5);
  g.OnMouseUp(20, 20, {});
  d.SendControlValueFromDelegate(3, 0.9);
  EXPECT_EQ(c->GetValue(), 0.9);
  d.SendControlValueFromDelegate(99, 1.0); // no such tag: nothing happens
  d.CloseWindow();
  d.SendControlValueFromDelegate(3, 0.1); // closed: nothing happens
}

// Each control draws inside its rectangle widened by 0.75 and rounded outward to whole pixels.
TEST(GraphicsContext, DrawingIsClippedToTheWidenedWholePixelRectangle) {
  // First case: 10.3 - 0.75 = 9.55 rounds down to 9, and 20.3 + 0.75 = 21.05 rounds up to 22, so
  // the last pixel inside is 21. At scale 2 the widening comes before scaling: (10 - 0.75) * 2 =
  // 18.5 gives 18, and (20 + 0.75) * 2 = 41.5 gives 42, so 41 is the last.
  const struct {
    float scale;
    IRECT bounds;
    int firstPixel, lastPixel; // in x, in image pixels
  } cases[] = {
      {1.f, {10.3f, 10.3f, 20.3f, 20.3f}, 9, 21},
      {1.f, {10.f, 10.f, 20.f, 20.f}, 9, 20},
      {2.f, {10.f, 10.f, 20.f, 20.f}, 18, 41},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    TestDelegate d;
    auto g = MakeContext(d, 200, 100, c.scale);
    g->AttachControl(new SpillControl(c.bounds));
    Frame(*g);
    // Row 15 in layout units runs through the middle of the rectangles, away from their upper and
    // lower clip edges.
    const int y = static_cast<int>(15 * c.scale);
    EXPECT_EQ(g->GetPixel(c.firstPixel, y), 0xFFFF0000u);
    EXPECT_EQ(g->GetPixel(c.lastPixel, y), 0xFFFF0000u);
    // The control paints 5 units past its rectangle, so an untouched pixel just outside shows that
    // the clip held, not that the control stopped there.
    EXPECT_EQ(g->GetPixel(c.firstPixel - 1, y), 0u);
    EXPECT_EQ(g->GetPixel(c.lastPixel + 1, y), 0u);
  }
}

TEST(GraphicsContext, AFrameDrawsOnlyWhatIsDirty) {
  TestDelegate d;
  auto g = MakeContext(d);
  auto* a = static_cast<SpillControl*>(g->AttachControl(new SpillControl({10, 10, 30, 30})));
  auto* b = static_cast<SpillControl*>(g->AttachControl(new SpillControl({100, 10, 120, 30})));
  Frame(*g);
  EXPECT_EQ(a->draws, 1);
  EXPECT_EQ(b->draws, 1);
  EXPECT_TRUE(Frame(*g).Empty());
  b->SetDirty(false);
  const IRECTList drawn = Frame(*g);
  ASSERT_EQ(drawn.Size(), 1);
  EXPECT_EQ(a->draws, 1);
  EXPECT_EQ(b->draws, 2);
  // 100 - 0.75 = 99.25 goes down to 99 and 120 + 0.75 = 120.75 up to 121; likewise 10 and 30
  // become 9 and 31.
  EXPECT_EQ(g->PixelBounds(drawn.Get(0)), IRECT(99, 9, 121, 31));
}

TEST(GraphicsContext, ButtonSplashesFromThePressAndLetsGoAfterItsAnimation) {
  TestDelegate d;
  auto g = MakeContext(d);
  // The animation reads this variable instead of a clock, so its progress is exact: it lasts 100,
  // and 50 is half way.
  double now = 1000.0;
  g->SetTimeSource([&] { return now; });
  int actions = 0;
  auto* button = static_cast<IVButtonControl*>(g->AttachControl(new IVButtonControl(
      {10, 10, 60, 40}, [&](IControl* c) { ++actions, SplashClickActionFunc(c); }, "Go")));
  g->OnMouseDown(20, 30, {});
  g->OnMouseUp(20, 30, {});
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(button->GetValue(), 1.0);
  now += 50.0;
  Frame(*g);
  EXPECT_NEAR(button->GetSplashProgress(), 0.5, 1e-6);
  EXPECT_EQ(button->GetValue(), 1.0);
  // 101 since the press is past the end. The value falls back to 0 in the frame that finds the
  // animation over, so a frame has to follow the time step.
  now += 51.0;
  Frame(*g);
  EXPECT_EQ(button->GetValue(), 0.0);
  EXPECT_FALSE(button->IsAnimating());
}

TEST(GraphicsContext, FontsComeFromTheModulesResources) {
  TestDelegate d;
  auto g = MakeContext(d);
  EXPECT_TRUE(g->LoadFont("Roboto-Regular", "FreeSans.ttf"));
  EXPECT_FALSE(g->LoadFont("Other", "Missing.ttf"));
  EXPECT_GT(g->MeasureText(DEFAULT_TEXT, "Brindle"), 20.f);
  // Widths grow in step with the text size, without rounding to whole pixels: 28 is twice the
  // default size and gives exactly twice the width.
  EXPECT_EQ(g->MeasureText(DEFAULT_TEXT.WithSize(28.f), "Brindle"),
            2.f * g->MeasureText(DEFAULT_TEXT, "Brindle"));
  TestDelegate other;
  // Built without MakeContext, which would set the handle. The font that loaded above is then not
  // found.
  auto none = std::make_unique<IGraphicsCairo>(other, 10, 10); // no module handle
  EXPECT_FALSE(none->LoadFont("Roboto-Regular", "FreeSans.ttf"));
}

TEST(GraphicsContext, ResizeLaysOutAgainOnlyWhileTheResizerAsksForIt) {
  for (bool layoutOnResize : {false, true}) {
    SCOPED_TRACE(layoutOnResize);
    TestDelegate d;
    int layouts = 0;
    d.mMakeGraphicsFunc = [&d] { return MakeContext(d).release(); };
    d.mLayoutFunc = [&](IGraphics* g) {
      // Opening the window lays out once; the resize adds a second run only if the flag is set.
      ++layouts;
      g->AttachCornerResizer(new ICornerResizerControl(g->GetBounds(), 20.f), EUIResizerMode::Size,
                             layoutOnResize);
      g->AttachControl(new SpillControl({0, 0, 10, 10}), 1);
    };
    d.OpenWindow(nullptr);
    IGraphics& g = *d.GetUI();
    // Drag the corner handle out by 100 × 50.
    g.OnMouseDown(195, 95, {});
    g.OnMouseDrag(300, 150, 105, 55, {});
    g.OnMouseUp(300, 150, {});
    // The handle was grabbed 5 inside the corner. The new size is where the pointer ends, 300 by
    // 150, not the old size plus the drag of 105 by 55.
    EXPECT_EQ(g.Width(), 300);
    EXPECT_EQ(g.Height(), 150);
    // The 20 unit square in the new corner is 280 to 300 by 130 to 150, taken in by 1 on each
    // side. The resizer follows the corner with or without a new layout.
    EXPECT_EQ(g.GetCornerResizer()->GetRECT(), IRECT(281, 131, 299, 149));
    EXPECT_EQ(layouts, layoutOnResize ? 2 : 1);
    EXPECT_EQ(g.NControls(), 1);
    d.CloseWindow();
  }
}

// Every draw scale rasterises new glyphs, so a drag through many scales makes the glyph cache
// start over, often in the middle of laying out a line: the line must keep its glyphs.
TEST(GraphicsContext, TextDrawsAtEveryScaleOfALongResizeDrag) {
  class TextControl : public IControl {
  public:
    using IControl::IControl;
    void Draw(IGraphics& g) override {
      for (float size : {8.f, 14.f, 19.f})
        g.DrawText(IText(size, COLOR_BLACK, "Roboto-Regular", kNear, kTop),
                   "Pressure Speed Mewiness PawClaw, GR Limit: -12 dB 0.5 ms (Dry/Wet) 789?", mRECT);
    }
  };
  TestDelegate d;
  auto g = MakeContext(d, 400, 60);
  ASSERT_TRUE(g->LoadFont("Roboto-Regular", "FreeSans.ttf"));
  g->AttachControl(new TextControl({0, 0, 400, 60}));
  for (int step = 0; step <= 150; ++step) {
    const float scale = 1.f + 0.01f * step;
    // The layout size stays 400 by 60 and only the scale moves, from 1.00 to 2.50, so the three
    // text sizes need new glyphs at each step.
    g->Resize(400, 60, scale);
    Frame(*g);
    // Ink at the start of the line, dark on nothing.
    bool inked = false;
    // Black ink and the empty image both have colour 0, so only the alpha in the top byte tells
    // them apart.
    for (int x = 0; x < static_cast<int>(20 * scale) && !inked; ++x)
      for (int y = 0; y < static_cast<int>(20 * scale) && !inked; ++y)
        inked = (g->GetPixel(x, y) >> 24) != 0;
    ASSERT_TRUE(inked) << scale;
  }
}
