/*
 * Runs the engine behind BlockCutter with several device buffer sizes and compares the result,
 * sample for sample, with the engine fed straight. CountingPlugin notes each block size before
 * passing the call on, which shows how the cutter divided the stream. Each run uses a new plugin
 * and a new cutter, because both carry state from one buffer to the next. The later tests cover
 * missing channels and a buffer size that changes while the stream runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Brindlewick.h"
#include "iplug/app/BlockCutter.h"
#include "support/Signals.h"

using iplug::BlockCutter;
using testing_support::Sine;

namespace {

// The engine as the program runs it, noting the size of every block it is given.
class CountingPlugin : public Brindlewick {
public:
  // The stream is started here, so every instance is ready to process and begins from the same
  // state.
  CountingPlugin() : Brindlewick(iplug::PluginCreationInfo{}) {
    AppStartStream(48000.0, BlockCutter::kBlockFrames);
  }
  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override {
    blockSizes.push_back(nFrames);
    Brindlewick::ProcessBlock(inputs, outputs, nFrames);
  }
  std::vector<int> blockSizes;
};

// 5120 frames are a whole number of buffers for each tested size except 100, where 51 buffers use
// 5100 frames.
constexpr int kFrames = 64 * 80;

// Four input channels: a loud main pair that the compressor works on, a sidechain pair.
std::vector<std::vector<double>> TestInputs(int frames) {
  // Four different tones, so that a mixed-up channel can show in the comparison.
  return {Sine(frames, 440.0, 48000.0, 0.9), Sine(frames, 660.0, 48000.0, 0.7),
          Sine(frames, 110.0, 48000.0, 0.5), Sine(frames, 220.0, 48000.0, 0.5)};
}

// The engine fed straight in blocks of 64, as the reference.
std::vector<std::vector<double>> Reference(const std::vector<std::vector<double>>& in, int frames) {
  // frames must be a multiple of 64, or the last block would run past the vectors.
  CountingPlugin plugin;
  std::vector<std::vector<double>> out(2, std::vector<double>(frames));
  for (int offset = 0; offset < frames; offset += 64) {
    const double* inputs[4] = {in[0].data() + offset, in[1].data() + offset, in[2].data() + offset,
                               in[3].data() + offset};
    double* outputs[2] = {out[0].data() + offset, out[1].data() + offset};
    plugin.AppProcess(inputs, 4, outputs, 2, 64);
  }
  return out;
}

} // namespace

TEST(BlockCutter, EveryDeviceBufferGivesThePluginBlocksOf64AndTheEnginesOutput) {
  const auto in = TestInputs(kFrames);
  const auto reference = Reference(in, kFrames);
  // Covers a buffer smaller than a block, one equal to it, one that does not divide evenly, and
  // two larger multiples.
  for (int device : {32, 64, 100, 256, 1024}) {
    SCOPED_TRACE(device);
    CountingPlugin plugin;
    BlockCutter cutter;
    cutter.Reset();
    std::vector<std::vector<double>> out(2, std::vector<double>(kFrames));
    int blocksBefore = 0;
    // Whole buffers are passed; a remainder too short for another one is left unprocessed.
    for (int offset = 0; offset + device <= kFrames; offset += device) {
      const double* inputs[4] = {in[0].data() + offset, in[1].data() + offset, in[2].data() + offset,
                                 in[3].data() + offset};
      double* outputs[2] = {out[0].data() + offset, out[1].data() + offset};
      cutter.Process(plugin, inputs, outputs, device, [&] { ++blocksBefore; });
    }
    ASSERT_FALSE(plugin.blockSizes.empty());
    for (int size : plugin.blockSizes)
      ASSERT_EQ(size, 64);
    // The callback must run once per engine block, not once per device buffer: a 256-frame buffer
    // means four calls.
    EXPECT_EQ(blocksBefore, static_cast<int>(plugin.blockSizes.size()));

    // Multiples of 64 run in place; other sizes come out one block later.
    const int delay = device % 64 == 0 ? 0 : 64;
    EXPECT_EQ(cutter.Direct(), delay == 0);
    // With 100-frame buffers, 5100 frames give 79 full blocks, so 5056 frames are compared.
    const int processed = static_cast<int>(plugin.blockSizes.size()) * 64;
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < delay; ++i)
        ASSERT_EQ(out[c][i], 0.0) << "frame " << i;
      // Equality is exact: the queue may shift the samples by 64 frames but must not alter them.
      for (int i = delay; i < processed; ++i)
        ASSERT_EQ(out[c][i], reference[c][i - delay]) << "channel " << c << " frame " << i;
    }
  }
}

TEST(BlockCutter, ChannelsTheDeviceDoesNotFeedReachThePluginAsNotConnected) {
  CountingPlugin plugin;
  BlockCutter cutter;
  const auto in = TestInputs(100);
  std::vector<double> left(100), right(100);
  // Inputs 2 and 3 and the second output are null, as with a device that has fewer channels.
  const double* inputs[4] = {in[0].data(), in[1].data(), nullptr, nullptr};
  double* outputs[2] = {left.data(), nullptr};
  // 100 is no multiple of 64, so the null channels have to pass through the queue as well.
  for (int round = 0; round < 2; ++round)
    cutter.Process(plugin, inputs, outputs, 100, [] {});
  EXPECT_TRUE(plugin.mInputConnected[0] && plugin.mInputConnected[1]);
  EXPECT_FALSE(plugin.mInputConnected[2] || plugin.mInputConnected[3]);
}

TEST(BlockCutter, ABufferOfAnotherSizeMidStreamSwitchesToTheFifoForGood) {
  CountingPlugin plugin;
  BlockCutter cutter;
  const auto in = TestInputs(256);
  std::vector<double> left(256), right(256);
  const double* inputs[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
  double* outputs[2] = {left.data(), right.data()};
  // 128 frames are two whole blocks, so the cutter starts in direct mode.
  cutter.Process(plugin, inputs, outputs, 128, [] {});
  EXPECT_TRUE(cutter.Direct());
  cutter.Process(plugin, inputs, outputs, 50, [] {});
  // The size fits again, but the cutter must stay with the queue; returning to direct mode would
  // change the delay in the middle of the stream.
  cutter.Process(plugin, inputs, outputs, 128, [] {});
  EXPECT_FALSE(cutter.Direct());
  for (int size : plugin.blockSizes)
    EXPECT_EQ(size, 64);
}
