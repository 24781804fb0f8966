#include <gtest/gtest.h>

#include <vector>

#include "iplug/IPlugProcessor.h"

namespace {

constexpr iplug::Config kConfig{.paramCount = 0, .channelIOs = "2.2-2"};

// Passes input 0 to output 0 and the sum of the sidechain to output 1, recording each call.
class PassThrough : public iplug::IPlugProcessor {
public:
  PassThrough() : IPlugProcessor(kConfig) {}
  void ProcessBlock(iplug::sample** in, iplug::sample** out, int nFrames) override {
    calls.push_back(nFrames);
    connected = {IsChannelConnected(iplug::kInput, 0), IsChannelConnected(iplug::kInput, 1),
                 IsChannelConnected(iplug::kInput, 2), IsChannelConnected(iplug::kInput, 3)};
    for (int i = 0; i < nFrames; ++i) {
      out[0][i] = in[0][i];
      out[1][i] = in[1][i] + in[2][i] + in[3][i];
    }
  }
  std::vector<int> calls;
  std::vector<bool> connected;
};

} // namespace

TEST(IPlugProcessor, HugeAnnouncedBlocksRunInPiecesOfBoundedBuffers) {
  PassThrough p;
  p.SetBlockSize(1 << 30);
  EXPECT_EQ(p.GetBlockSize(), 1 << 30);
  const int frames = iplug::IPlugProcessor::kMaxBufferFrames + 100;
  std::vector<float> in(frames, 0.5f), out0(frames), out1(frames, 9.0f);
  const float* inputs[1] = {in.data()};
  float* outputs[2] = {out0.data(), out1.data()};
  p.ProcessBuffers(inputs, 1, outputs, 2, frames);
  EXPECT_EQ(p.calls, (std::vector<int>{iplug::IPlugProcessor::kMaxBufferFrames, 100}));
  EXPECT_EQ(out0.back(), 0.5f);
  EXPECT_EQ(out1.front(), 0.0f); // unconnected inputs read as silence
  EXPECT_EQ(p.connected, (std::vector<bool>{true, false, false, false}));
}

TEST(IPlugProcessor, NullEntriesAreUnconnectedAndEmptyBlocksStillReachTheHook) {
  PassThrough p;
  std::vector<double> main(8, 1.0), sidechain(8, 0.25), out(8);
  const double* inputs[4] = {main.data(), nullptr, sidechain.data(), sidechain.data()};
  double* outputs[2] = {nullptr, out.data()};
  p.ProcessBuffers(inputs, 4, outputs, 2, 8);
  EXPECT_EQ(p.connected, (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(out[3], 0.5);
  p.ProcessBuffers(static_cast<const double* const*>(nullptr), 0, static_cast<double* const*>(nullptr), 0,
                   -5);
  EXPECT_EQ(p.calls.back(), 0);
}
