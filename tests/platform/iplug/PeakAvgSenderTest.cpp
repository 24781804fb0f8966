#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "iplug/IPeakAvgSender.h"

namespace {

using Sender = iplug::IPeakAvgSender<2, 64>;
using Message = Sender::Message;

// Collects what a sender hands the editor side.
class CollectingDelegate : public iplug::IEditorDelegate {
public:
  void SendControlMsgFromDelegate(int ctrlTag, int msgTag, int dataSize, const void* data) override {
    ASSERT_EQ(msgTag, 0);
    // Guards the memcpy below. 28 bytes are three 4-byte header fields plus peak and avg floats
    // for two channels.
    ASSERT_EQ(dataSize, 28);
    Message m;
    std::memcpy(&m, data, sizeof(m));
    EXPECT_EQ(m.ctrlTag, ctrlTag);
    messages.push_back(m);
  }
  int NParams() const override { return 0; }
  iplug::IParam* GetParam(int) override { return nullptr; }
  const iplug::IParam* GetParam(int) const override { return nullptr; }
  std::vector<Message> messages;
};

void Feed(Sender& sender, double level, int frames, int tag = 16) {
  // The right channel is negated, so equal peaks on both sides show that the peak uses magnitude.
  std::vector<double> left(frames, level), right(frames, -level);
  const double* channels[2] = {left.data(), right.data()};
  sender.ProcessBlock(channels, frames, tag);
}

} // namespace

TEST(PeakAvgSender, WindowLengthFollowsTheRate) {
  Sender sender;
  // Before any Reset the sender works as at 48000 Hz, where 240 samples are 5 ms. At 44100 Hz the
  // same time is 220.5, which becomes 220.
  EXPECT_EQ(sender.WindowSamples(), 240);
  sender.Reset(44100);
  EXPECT_EQ(sender.WindowSamples(), 220);
  EXPECT_EQ(sender.HoldSamples(), 22050);
  sender.Reset(48000);
  EXPECT_EQ(sender.WindowSamples(), 240);
}

TEST(PeakAvgSender, OneMessagePerWindowWithTagAndLevels) {
  Sender sender;
  CollectingDelegate editor;
  // 820 frames complete three windows and leave 100 samples pending.
  Feed(sender, 0.5, 240 * 3 + 100, 17); // blocks need not line up with windows
  sender.TransmitData(editor);
  ASSERT_EQ(editor.messages.size(), 3u);
  const Message& m = editor.messages.back();
  EXPECT_EQ(m.ctrlTag, 17);
  EXPECT_EQ(m.nChans, 2);
  EXPECT_EQ(m.chanOffset, 0);
  EXPECT_FLOAT_EQ(m.vals[0].peak, 0.5f);
  EXPECT_FLOAT_EQ(m.vals[1].peak, 0.5f);
  EXPECT_NEAR(m.vals[0].avg, 0.5f, 1e-3); // RMS of a constant, after a 1 ms attack
  sender.TransmitData(editor);
  EXPECT_EQ(editor.messages.size(), 3u); // the queue was emptied
}

double ShownDb(const Message& m) {
  double shown = 0.0;
  for (const iplug::PeakAvg& v : m.vals)
    shown = std::max({shown, static_cast<double>(v.peak), static_cast<double>(v.avg)});
  return 20.0 * std::log10(shown);
}

// The levels are smoothed and the peak is held, so the meter falls for a while after the tone
// ends: messages go on until one shows it below -90 dB, and then stop.
TEST(PeakAvgSender, SilenceStopsTheFlowOnceTheMeterShowsIt) {
  Sender sender;
  CollectingDelegate editor;
  Feed(sender, 0.25, 240 * 20);
  sender.TransmitData(editor);
  const size_t loud = editor.messages.size();
  ASSERT_EQ(loud, 20u);
  for (int idle = 0; idle < 250; ++idle) { // 5 s of silence, emptied as the idle timer would
    Feed(sender, 0.0, 240 * 4);
    sender.TransmitData(editor);
  }
  ASSERT_GT(editor.messages.size(), loud + 100); // the hold alone is 100 windows
  EXPECT_LT(editor.messages.size(), 600u);       // and the flow did stop
  for (size_t i = loud; i < editor.messages.size(); ++i)
    ASSERT_LE(ShownDb(editor.messages[i]), ShownDb(editor.messages[i - 1])) << i;
  EXPECT_LT(ShownDb(editor.messages.back()), -90.0);
  EXPECT_GE(ShownDb(editor.messages[editor.messages.size() - 2]), -90.0);

  const size_t stopped = editor.messages.size();
  Feed(sender, 0.25, 240 * 2);
  sender.TransmitData(editor);
  EXPECT_EQ(editor.messages.size(), stopped + 1); // the window after silence is gated, the next passes
}

TEST(PeakAvgSender, FullQueueDropsNewMessagesAndResetKeepsQueued) {
  Sender sender;
  CollectingDelegate editor;
  // Window n has level 0.01 * n, so the last peak received tells which window was the last to fit
  // in the queue.
  for (int w = 0; w < 70; ++w)
    Feed(sender, 0.01 * (w + 1), 240);
  sender.Reset(44100);
  sender.TransmitData(editor);
  ASSERT_EQ(editor.messages.size(), 64u);
  EXPECT_FLOAT_EQ(editor.messages.back().vals[0].peak, 0.64f); // windows 65..70 were dropped
}

// One bad sample must not leave the meter at NaN until the next reset: its window counts as
// silent, and the window after it shows the real level again.
TEST(PeakAvgSender, ANonFiniteWindowIsSkippedAndTheNextShowsRealLevels) {
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300}) {
    Sender sender;
    CollectingDelegate editor;
    Feed(sender, 0.5, 240 * 4);
    std::vector<double> left(240, 0.5), right(240, -0.5);
    left[100] = bad;
    const double* channels[2] = {left.data(), right.data()};
    sender.ProcessBlock(channels, 240, 16);
    Feed(sender, 0.5, 240);
    sender.TransmitData(editor);
    ASSERT_EQ(editor.messages.size(), 6u) << bad;
    for (const Message& m : editor.messages)
      for (const iplug::PeakAvg& v : m.vals)
        ASSERT_TRUE(std::isfinite(v.peak) && std::isfinite(v.avg)) << bad;
    EXPECT_FLOAT_EQ(editor.messages.back().vals[0].peak, 0.5f) << bad;
    EXPECT_GT(editor.messages.back().vals[0].avg, 0.4f) << bad;
    EXPECT_FLOAT_EQ(editor.messages.back().vals[1].avg, editor.messages[3].vals[1].avg) << bad;
  }
}

TEST(PeakAvgSender, RatesBeyondWhatItCanCountAreHeldToTheLargest) {
  Sender sender;
  sender.Reset(1.0e12);
  EXPECT_EQ(sender.HoldSamples(), 5000000); // 500 ms at 10 MHz
  EXPECT_EQ(sender.WindowSamples(), 50000);
  sender.Reset(std::nan(""));
  EXPECT_EQ(sender.WindowSamples(), 240);
}
