/*
 * Drives ProcessBuffers with a small recording processor and checks what reaches its ProcessBlock
 * hook: the block sizes, which channels count as connected, and what unconnected or unread inputs
 * contain. Output 1 sums inputs 1 to 3, so a single value shows which of them arrived with their
 * signal. Float and double buffers are both used, because inputs left unread are treated
 * differently for the two.
 */
#include <gtest/gtest.h>

#include <array>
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
    // Overwritten on each call, so a test sees the flags of the last block.
    connected = {IsChannelConnected(iplug::kInput, 0), IsChannelConnected(iplug::kInput, 1),
                 IsChannelConnected(iplug::kInput, 2), IsChannelConnected(iplug::kInput, 3)};
    for (int i = 0; i < nFrames; ++i) {
      // The hook reads four inputs and writes two outputs without checking for null, so the base
      // class must supply buffers for channels the host leaves out.
      out[0][i] = in[0][i];
      out[1][i] = in[1][i] + in[2][i] + in[3][i];
    }
  }
  // The main pair is declared as read in all cases; the flag decides for channels 2 and 3.
  bool ReadsInput(int channel) const override { return channel < 2 || readsSidechain; }
  std::vector<int> calls;
  std::vector<bool> connected;
  bool readsSidechain = true;
};

} // namespace

TEST(IPlugProcessor, HugeAnnouncedBlocksRunInPiecesOfBoundedBuffers) {
  PassThrough p;
  // The announced size is reported back as given, although processing works in pieces of at most
  // kMaxBufferFrames.
  p.SetBlockSize(1 << 30);
  EXPECT_EQ(p.GetBlockSize(), 1 << 30);
  const int frames = iplug::IPlugProcessor::kMaxBufferFrames + 100;
  // The 9.0 fill shows that output 1 is really written, since silence is expected there.
  std::vector<float> in(frames, 0.5f), out0(frames), out1(frames, 9.0f);
  const float* inputs[1] = {in.data()};
  float* outputs[2] = {out0.data(), out1.data()};
  p.ProcessBuffers(inputs, 1, outputs, 2, frames);
  // The last frame of output 0, checked next, lies in the second piece, so it also proves that the
  // host pointers advance between pieces.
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
  // The null input 1 adds 0 and the sidechain adds 0.25 twice, which makes 0.5 even though output
  // 0 is null.
  EXPECT_EQ(out[3], 0.5);
  // A bare nullptr cannot tell the sample type, hence the casts. The negative frame count reaches
  // the hook as 0.
  p.ProcessBuffers(static_cast<const double* const*>(nullptr), 0, static_cast<double* const*>(nullptr), 0,
                   -5);
  EXPECT_EQ(p.calls.back(), 0);
}

// 32-bit inputs the hook will not read are not widened; they stay connected, and 64-bit ones
// are handed over as they are.
TEST(IPlugProcessor, InputsTheHookLeavesUnreadAreNotWidened) {
  PassThrough p;
  p.readsSidechain = false;
  std::vector<float> main(8, 1.0f), sidechain(8, 0.25f), out0(8), out1(8);
  const float* inputs[4] = {main.data(), main.data(), sidechain.data(), sidechain.data()};
  float* outputs[2] = {out0.data(), out1.data()};
  p.ProcessBuffers(inputs, 4, outputs, 2, 8);
  // The hook still adds channels 2 and 3, but they read as silence: 1 + 0 + 0.
  EXPECT_EQ(out1[7], 1.0f);
  EXPECT_EQ(p.connected, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(p.InputsLeftOut(), (std::array<bool, iplug::kMaxInputChannels>{false, false, true, true}));

  p.readsSidechain = true;
  p.ProcessBuffers(inputs, 4, outputs, 2, 8);
  // Now the sidechain is converted as well: 1 + 0.25 + 0.25. The marks of the previous call must
  // be gone, so the expected array is all false.
  EXPECT_EQ(out1[7], 1.5f);
  EXPECT_EQ(p.InputsLeftOut(), (std::array<bool, iplug::kMaxInputChannels>{}));

  p.readsSidechain = false;
  std::vector<double> wideMain(8, 1.0), wideSidechain(8, 0.25), wideOut0(8), wideOut1(8);
  const double* wideInputs[4] = {wideMain.data(), wideMain.data(), wideSidechain.data(),
                                 wideSidechain.data()};
  double* wideOutputs[2] = {wideOut0.data(), wideOut1.data()};
  p.ProcessBuffers(wideInputs, 4, wideOutputs, 2, 8);
  // The flag is off again, yet doubles need no conversion, so the real sidechain arrives and
  // nothing is marked as left out.
  EXPECT_EQ(wideOut1[7], 1.5);
  EXPECT_EQ(p.InputsLeftOut(), (std::array<bool, iplug::kMaxInputChannels>{}));
}
