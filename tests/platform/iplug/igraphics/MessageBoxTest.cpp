/*
 * Tests the message box drawn inside the graphics context. Showing it returns at once with
 * kNoResult, and the answer comes later through the handler, after a key or a click on a button.
 * Keys and clicks go to the context and not to the box, so the routing of input while a box is up
 * is tested as well.
 */
#include <gtest/gtest.h>

#include "GraphicsFixture.h"
#include "iplug/igraphics/controls/IMessageBoxControl.h"

using namespace iplug::igraphics;

TEST(MessageBox, ReturnsAtOnceAndRunsItsHandlerWhenClosed) {
  // Escape cancels only where there is a Cancel button; with OK alone both keys give kOK.
  const struct {
    EMsgBoxType type;
    int vk;
    EMsgBoxResult expected;
  } cases[] = {
      {kMB_OK, kVK_RETURN, kOK},
      {kMB_OK, kVK_ESCAPE, kOK},
      {kMB_OKCANCEL, kVK_RETURN, kOK},
      {kMB_OKCANCEL, kVK_ESCAPE, kCANCEL},
  };
  for (const auto& c : cases) {
    TestDelegate d;
    auto g = MakeContext(d, 400, 300);
    EMsgBoxResult result = kNoResult;
    EXPECT_EQ(g->ShowMessageBox("Text", "Title", c.type, [&](EMsgBoxResult r) { result = r; }), kNoResult);
    EXPECT_TRUE(g->IsShowingMessageBox());
    EXPECT_FALSE(g->OnKeyDown(0, 0, IKeyPress("a", 'A'))) << "a key the box has no use for goes on";
    EXPECT_TRUE(g->IsShowingMessageBox());
    EXPECT_EQ(result, kNoResult);
    EXPECT_TRUE(g->OnKeyDown(0, 0, IKeyPress("", c.vk)));
    EXPECT_FALSE(g->IsShowingMessageBox());
    EXPECT_EQ(result, c.expected);
  }
}

TEST(MessageBox, TakesAllInputWhileShownAndClosesFromItsButton) {
  TestDelegate d;
  auto g = MakeContext(d, 400, 300);
  // It covers the whole context, so a press that got past the box would be counted wherever it
  // fell.
  auto* under = static_cast<SpillControl*>(g->AttachControl(new SpillControl(g->GetBounds())));
  int closed = 0;
  g->ShowMessageBox("Text", "", kMB_OK, [&](EMsgBoxResult) { ++closed; });
  g->OnMouseDown(5, 5, {});
  g->OnMouseUp(5, 5, {});
  EXPECT_EQ(under->presses, 0);
  EXPECT_TRUE(g->IsShowingMessageBox());
  // The box is asked for the button's place; index 0 is its first button, here the only one.
  const IRECT ok = g->GetMessageBox()->GetButtonRECT(*g, 0);
  g->OnMouseDown(ok.MW(), ok.MH(), {});
  g->OnMouseUp(ok.MW(), ok.MH(), {});
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(g->IsShowingMessageBox());
  // The same point now reaches the control, which shows that it was the box that held back the
  // earlier press.
  g->OnMouseDown(5, 5, {});
  EXPECT_EQ(under->presses, 1);
}

TEST(MessageBox, KeepsLineFeedsAndWrapsLongLinesToFit) {
  TestDelegate d;
  auto g = MakeContext(d, 500, 400);
  ASSERT_TRUE(g->LoadFont("Roboto-Regular", "FreeSans.ttf"));
  const std::string longLine =
      "This causes the controls on each of the left and right (or mid and side) sides to "
      "be linked and goes on well past the width of any box";
  g->ShowMessageBox((longLine + "\nSecond").c_str(), "T", kMB_OK);
  IMessageBoxControl& box = *g->GetMessageBox();
  const std::vector<std::string> lines = box.GetLines(*g);
  // The long line has to break at least once, which with the line after the line feed makes three.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.back(), "Second");
  std::string joined;
  // Wrapping may only swap a space for a break: joining the pieces with single spaces, without the
  // last line, must give the text back.
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    joined += (i ? " " : "") + lines[i];
  EXPECT_EQ(joined, longLine);
  const IRECT boxRect = box.GetBoxRECT(*g);
  // Even the widest line has to leave 36 units of the box's width free.
  for (const std::string& line : lines)
    EXPECT_LE(g->MeasureText(IText(15.f, COLOR_WHITE), line.c_str()), boxRect.W() - 36.f);
  EXPECT_TRUE(g->GetBounds().Contains(boxRect));
}
