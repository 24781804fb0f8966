/*
 * Runs the plugin's audio path on short noise, sine and constant blocks and checks what comes out:
 * samples, meter records and the clip lamp. A test builds its own TestPlugin, sets parameters
 * through Change, fills a StereoBlock and hands it to Run, or straight to ProcessBuffers or
 * ProcessAudio where the buffer layout matters. Meter records reach the test through ForwardMeters
 * and lamp messages through OnIdle, so those calls must come before the collected messages are
 * checked. Soft clip delays the output by a frame, so tests that compare output with input sample
 * by sample switch it off or allow for the shift.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EngineFixture.h"
#include "editor/ControlTags.h"

using testing_support::Noise;
using testing_support::Sine;
using testing_support::StereoBlock;

namespace {

// The two channels get different noise (seed and seed + 7). Assigning a new vector can move its
// storage, so the input pointers are taken again after each fill.
void FillMain(StereoBlock& block, double amplitude, uint32_t seed = 1) {
  block.in[0] = Noise(block.frames, amplitude, seed);
  block.in[1] = Noise(block.frames, amplitude, seed + 7);
  block.inputs[0] = block.in[0].data();
  block.inputs[1] = block.in[1].data();
}

void FillSidechain(StereoBlock& block, double amplitude) {
  block.in[2] = Sine(block.frames, 220, 48000, amplitude);
  block.in[3] = Sine(block.frames, 330, 48000, amplitude);
  block.inputs[2] = block.in[2].data();
  block.inputs[3] = block.in[3].data();
}

// Compares bytes instead of using ==, so 0.0 and -0.0 count as different and two NaNs with the
// same bits as equal.
bool SameSamples(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) {
           return std::memcmp(&x, &y, sizeof(double)) == 0;
         });
}

// Starting at from skips the part where the compressor is still settling. An empty range gives 0,
// and a NaN sample is passed over because std::max keeps p when the comparison fails.
double Peak(const std::vector<double>& v, size_t from = 0) {
  double p = 0;
  for (size_t i = from; i < v.size(); ++i)
    p = std::max(p, std::fabs(v[i]));
  return p;
}

} // namespace

TEST(ProcessAudio, BypassCopiesBitExactAndFeedsOnlyLevelMeters) {
  TestPlugin plugin;
  plugin.Change(kPressureL, 90);
  StereoBlock warmup(512);
  FillMain(warmup, 0.8);
  plugin.Run(warmup);
  // Set by hand so that the check further down can tell a bypassed block that leaves the flag
  // alone from one that clears it.
  plugin.mClipping = true;
  plugin.Change(kBypass, 1);
  plugin.Run(warmup); // consumes the reset the switch asked for
  const CompressorSide before = plugin.mCompL;
  // Forwarding and then forgetting empties the queue of warm-up records. A meter window is 240
  // frames here, so the 480-frame block below adds exactly two records per fed meter.
  plugin.ForwardMeters();
  plugin.Forget();

  StereoBlock block(480);
  FillMain(block, 0.7, 99);
  plugin.Run(block);
  EXPECT_TRUE(SameSamples(block.out[0], block.in[0]));
  EXPECT_TRUE(SameSamples(block.out[1], block.in[1]));
  EXPECT_EQ(std::memcmp(&before, &plugin.mCompL, sizeof(before)), 0);
  EXPECT_TRUE(plugin.mClipping);
  plugin.ForwardMeters();
  EXPECT_EQ(plugin.MetersWithTag(kTagOutputMeter), 2);
  EXPECT_EQ(plugin.MetersWithTag(kTagInputMeter), 2);
  EXPECT_EQ(plugin.MetersWithTag(kTagGRMeter), 0);
}

TEST(ProcessAudio, SidechainDrivesTheDetectorsOnlyWithBothChannelsConnected) {
  struct Case {
    const char* name;
    int connected;
    bool midSide;
    bool expectReduction;
  } cases[] = {
      {"main only", 2, false, false},
      {"one sidechain channel", 3, false, false},
      {"two sidechain channels", 4, false, true},
      {"two sidechain channels, mid/side", 4, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlugin plugin;
    plugin.Change(kPressureL, 90);
    // Pressure 90 gives a threshold of 0.145 by the reference model's formula. The detector is
    // scaled by 1/0.145 first, so main noise at 0.005 reaches about 0.034 and stays below it,
    // while a 0.9 sidechain peak reaches about 6.2.
    plugin.Change(kPressureR, 90);
    plugin.Change(kExtSidechain, 1);
    plugin.Change(kSoftClip, 0);
    plugin.Change(kMidSide, c.midSide ? 1 : 0);
    StereoBlock block(4096);
    FillMain(block, 0.005); // quiet main input: no reduction of its own
    FillSidechain(block, 0.9);
    plugin.Run(block, c.connected);
    EXPECT_EQ(plugin.mInputConnected[2], c.connected > 2);
    EXPECT_EQ(plugin.mInputConnected[3], c.connected > 3);
    const double ratio = Peak(block.out[0], 3072) / Peak(block.in[0], 3072); // once the attack has settled
    if (c.expectReduction)
      EXPECT_LT(ratio, 0.7);
    else
      EXPECT_GT(ratio, 0.9);
  }
}

TEST(ProcessAudio, FixedLowpassesRunOnlyAboveFortyEightKilohertz) {
  for (double rate : {44100.0, 48000.0, 88200.0, 192000.0}) {
    SCOPED_TRACE(rate);
    TestPlugin plugin(rate);
    StereoBlock block(256);
    FillMain(block, 0.5);
    plugin.Run(block);
    // The filters run while 24000 / rate is below 0.4999, which means above about 48009.6 Hz:
    // 48000 gives 0.5 and skips them, 88200 gives 0.27 and runs them. A filter state that has left
    // zero shows that the filter ran.
    const bool runs = rate > 24000.0 / 0.4999;
    EXPECT_EQ(plugin.mDetectorLowpass.stateL1 != 0.0, runs);
    EXPECT_EQ(plugin.mOutputLowpass.stateR1 != 0.0, runs);
  }
}

TEST(ProcessAudio, DryWetAndSideEnablesPassTheRawInput) {
  struct Case {
    const char* name;
    int param;
    double value;
    bool left, right; // which channels must equal their input
  } cases[] = {
      {"dry/wet 0", kDryWet, 0, true, true},
      {"left side off", kSideBypassL, 1, true, false},
      {"right side off", kSideBypassR, 1, false, true},
  };
  for (bool midSide : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + std::string(midSide ? " mid/side" : ""));
      TestPlugin plugin;
      plugin.Change(kPressureL, 95);
      plugin.Change(kPressureR, 95);
      // With soft clip on, even a passed-through side would come out one frame late and fail the
      // bitwise comparison.
      plugin.Change(kSoftClip, 0);
      plugin.Change(kMidSide, midSide);
      plugin.Change(c.param, c.value);
      StereoBlock block(1024);
      FillMain(block, 0.9);
      plugin.Run(block);
      // Checks both directions: a side that is still on must differ from its input, which pressure
      // 95 on noise at 0.9 ensures.
      EXPECT_EQ(SameSamples(block.out[0], block.in[0]), c.left);
      EXPECT_EQ(SameSamples(block.out[1], block.in[1]), c.right);
    }
}

TEST(ProcessAudio, SoftClipDelaysAPassedThroughSideByOneFrame) {
  TestPlugin plugin;
  plugin.Change(kSideBypassL, 1);
  StereoBlock block(64);
  FillMain(block, 0.5);
  plugin.Run(block);
  // The clipper hands out the sample it held from the frame before, and after a reset that is 0.
  // Noise at 0.5 stays under its limit of about 0.955, so the later samples arrive unshaped.
  EXPECT_EQ(block.out[0][0], 0.0);
  for (int i = 1; i < 64; ++i)
    ASSERT_EQ(block.out[0][i], block.in[0][i - 1]) << i;
}

TEST(ProcessAudio, LongBlocksEqualTheSameAudioInPiecesOf512) {
  // 513 leaves a last piece of one frame, 4096 divides evenly into eight, and 1500 ends with 476
  // frames.
  for (int frames : {513, 4096, 1500}) {
    SCOPED_TRACE(frames);
    TestPlugin whole, pieces;
    for (TestPlugin* p : {&whole, &pieces}) {
      p->Change(kPressureL, 70);
      p->Change(kPawClawR, 80);
      p->Change(kSidechainHP, 150);
    }
    StereoBlock block(frames);
    FillMain(block, 0.9);
    whole.ProcessAudio(block.inputs, block.outputs, frames);
    std::vector<double> left(frames), right(frames);
    for (int offset = 0; offset < frames; offset += 512) {
      const int n = std::min(512, frames - offset);
      double* in[4] = {block.inputs[0] + offset, block.inputs[1] + offset, block.inputs[2] + offset,
                       block.inputs[3] + offset};
      double* out[2] = {left.data() + offset, right.data() + offset};
      pieces.ProcessAudio(in, out, n);
    }
    EXPECT_TRUE(SameSamples(block.out[0], left));
    EXPECT_TRUE(SameSamples(block.out[1], right));
  }
}

TEST(ProcessAudio, ZeroFrameBlockClearsClippingWhileSoftClipIsOn) {
  TestPlugin plugin;
  // An empty block has no clipped frame, so with soft clip on the flag must go back to false even
  // though no sample was processed.
  plugin.mClipping = true;
  StereoBlock block(0);
  plugin.Run(block);
  EXPECT_FALSE(plugin.mClipping);
  plugin.OnIdle();
  EXPECT_EQ(plugin.lamps.size(), 10u); // the block asked for a lamp refresh
  EXPECT_TRUE(plugin.meters.empty());
}

TEST(ProcessAudio, LoudInputClipsAndTheLampFollowsAtIdle) {
  TestPlugin plugin;
  StereoBlock block(256);
  FillMain(block, 3.0);
  plugin.Run(block);
  EXPECT_TRUE(plugin.mClipping);
  EXPECT_TRUE(plugin.lamps.empty()); // never from the audio side
  plugin.OnIdle();
  EXPECT_EQ(plugin.lamps.size(), 10u);
  EXPECT_EQ(plugin.lamps[1], std::make_pair(int(kTagClipLED), 1.0));
  for (double v : block.out[0])
    ASSERT_LE(std::fabs(v), 4.0);
}

TEST(ProcessAudio, GainReductionMeterIsReferencedToTheRawInput) {
  TestPlugin plugin;
  plugin.Change(kPressureL, 80);
  plugin.Change(kPressureR, 80);
  plugin.Change(kSoftClip, 0);
  StereoBlock block(240);
  block.in[0].assign(240, 0.8);
  // A silent channel would mean dividing by zero in the meter formula, so its meter value is
  // defined as 0.
  block.in[1].assign(240, 0.0); // silence: meter values of 0
  plugin.Run(block);
  plugin.ForwardMeters();
  const double minGain = std::exp(-2.7631021115928);
  double expectedPeak = 0;
  for (int i = 0; i < 240; ++i)
    expectedPeak = std::max(expectedPeak, std::fabs((minGain / 0.8) * (0.8 - block.out[0][i])));
  ASSERT_EQ(plugin.MetersWithTag(kTagGRMeter), 1);
  const auto& gr = plugin.meters.back();
  EXPECT_EQ(gr.ctrlTag, kTagGRMeter);
  EXPECT_GT(expectedPeak, 0.0);
  EXPECT_FLOAT_EQ(gr.vals[0].peak, static_cast<float>(expectedPeak));
  EXPECT_EQ(gr.vals[1].peak, 0.0f);
}

TEST(ProcessAudio, InPlaceProcessingMetersTheInput) {
  TestPlugin plugin;
  plugin.Change(kMakeupL, 12);
  plugin.Change(kMakeupR, 12);
  plugin.Change(kSoftClip, 0);
  StereoBlock block(240);
  block.in[0].assign(240, 0.1);
  block.in[1].assign(240, 0.1);
  // Input and output share memory, so the samples are overwritten during the block. Makeup of 12
  // dB multiplies by about 3.98, so a meter that read the buffer afterwards would show nearly 0.4
  // instead of 0.1.
  double* inPlace[2] = {block.inputs[0], block.inputs[1]};
  plugin.ProcessBuffers(block.inputs, 2, inPlace, 2, 240);
  EXPECT_GT(block.in[0][100], 0.3); // the buffer now holds the output
  plugin.ForwardMeters();
  bool sawInput = false;
  for (const auto& m : plugin.meters)
    if (m.ctrlTag == kTagInputMeter) {
      sawInput = true;
      EXPECT_FLOAT_EQ(m.vals[0].peak, 0.1f);
    }
  EXPECT_TRUE(sawInput);
}

TEST(ProcessAudio, NonFiniteInputDoesNotOutliveItsBlock) {
  TestPlugin plugin;
  // The high-pass is recursive: once a NaN gets into its state it stays there until a reset, which
  // makes the second block a real test.
  plugin.Change(kSidechainHP, 100);
  StereoBlock block(128);
  FillMain(block, 0.5);
  block.in[0][10] = NAN;
  block.in[1][20] = INFINITY;
  plugin.Run(block);
  EXPECT_TRUE(plugin.DspResetPending());
  // Fresh noise replaces the poisoned samples, so a non-finite output now could come only from
  // state kept from the first block.
  FillMain(block, 0.5, 3);
  plugin.Run(block);
  for (int c = 0; c < 2; ++c)
    for (double v : block.out[c])
      ASSERT_TRUE(std::isfinite(v));
}

TEST(ProcessAudio, TwoInstancesShareNoState) {
  StereoBlock a(2048), b(2048), alone(2048);
  FillMain(a, 0.9, 5);
  FillMain(b, 0.3, 6);
  FillMain(alone, 0.9, 5);
  TestPlugin first, second, reference;
  for (TestPlugin* p : {&first, &second, &reference})
    p->Change(kPressureL, 60);
  // The runs are interleaved, so that state leaking from second, which has other noise at another
  // level, would bend a away from alone.
  for (int i = 0; i < 3; ++i) {
    first.Run(a);
    second.Run(b);
    reference.Run(alone);
  }
  EXPECT_TRUE(SameSamples(a.out[0], alone.out[0]));
  EXPECT_TRUE(SameSamples(a.out[1], alone.out[1]));
}

// After a tone the three meters fall to silence and then stop: each one's last record shows a
// level below -90 dB, and no record follows it. Forwarded every 20 ms, as the idle timer does.
TEST(ProcessAudio, MetersFallToSilenceAndThenStop) {
  TestPlugin plugin;
  plugin.Change(kPressureL, 80);
  plugin.Change(kPressureR, 80);
  StereoBlock block(960);
  auto run = [&](int blocks, double amplitude) {
    for (int b = 0; b < blocks; ++b) {
      FillMain(block, amplitude, b + 1);
      plugin.Run(block);
      plugin.ForwardMeters();
    }
  };
  // 25 blocks of 960 frames are 24000 frames, or 100 windows of 240.
  run(25, 0.7);
  for (int tag : {kTagOutputMeter, kTagInputMeter, kTagGRMeter})
    ASSERT_GT(plugin.MetersWithTag(tag), 90) << tag; // of 100 windows
  plugin.Forget();
  run(200, 0.0); // 4 s
  // Copied because Forget clears the plugin's list, while last below points into these records.
  const auto records = plugin.meters;
  plugin.Forget();
  run(50, 0.0);
  EXPECT_TRUE(plugin.meters.empty());
  for (int tag : {kTagOutputMeter, kTagInputMeter, kTagGRMeter}) {
    SCOPED_TRACE(tag);
    const TestPlugin::Message* last = nullptr;
    int count = 0;
    for (const auto& m : records)
      if (m.ctrlTag == tag)
        last = &m, ++count;
    ASSERT_TRUE(last);
    EXPECT_GT(count, 100); // the peak alone is held for 500 ms
    // A value of exactly 0 gives minus infinity and passes as well.
    for (const iplug::PeakAvg& v : last->vals) {
      EXPECT_LT(20.0 * std::log10(v.peak), -90.0);
      EXPECT_LT(20.0 * std::log10(v.avg), -90.0);
    }
  }
}
