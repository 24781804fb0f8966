/*
 * Feeds blocks of audio and parameter changes to the VST3 module and compares what comes out with
 * a reference: the engine driven directly, a second instance, or the input itself. The comparisons
 * are mostly exact, which works because both sides get the same samples, settings and block
 * lengths. An instance is created on the shared context, set up and activated with a sample size,
 * block size and rate, then given blocks; normalised settings travel as change points along with
 * the audio. Engine state carries over from block to block, so where a reference needs a clean
 * start the test creates another instance and terminates it itself.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "Vst3Fixture.h"
#include "engine/Brindlewick.h"
#include "support/Signals.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3test;

namespace {

constexpr int kFrames = 4800;
constexpr double kRate = 48000.0;

// Called once for the render and again for the expectation, so the comparisons rely on TestSignal
// giving equal samples for equal arguments.
std::vector<std::vector<double>> Signal() {
  return {TestSignal(kFrames, 0), TestSignal(kFrames, 1)};
}

// Settings that compress the test signal hard, as normalised values by parameter index.
std::vector<std::pair<ParamID, double>> Squeeze() {
  // The two pressures differ, so exchanging the left and right settings would alter the output.
  // The :: on kOutput picks the global parameter index; Steinberg::Vst has a kOutput of its own,
  // the bus direction.
  return {{kPressureL, PercentNormalized(70)},
          {kPressureR, PercentNormalized(55)},
          {kSpeedL, PercentNormalized(60)},
          {::kOutput, OutputDbNormalized(-3.0)}};
}

// Puts each value at sample offset 0, so that it belongs to the start of the block it is sent
// with.
void AddAll(Vst3ParameterChanges& changes, const std::vector<std::pair<ParamID, double>>& values) {
  for (auto [id, value] : values)
    changes.Add(id, 0, value);
}

// The engine run directly, as the framework's standalone wrapper drives it.
std::vector<std::vector<double>> EngineRender(const std::vector<std::vector<double>>& signal, int blockSize,
                                              const std::vector<std::pair<ParamID, double>>& values) {
  // A new engine for each call, so no filter or detector state reaches one reference from another.
  Brindlewick engine{iplug::PluginCreationInfo{}};
  // The stream starts before the values are set, the order the module sees too: it is started
  // first and gets its changes with the audio.
  engine.AppStartStream(kRate, blockSize);
  for (auto [id, value] : values)
    engine.SetParameterNormalizedFromHost(static_cast<int>(id), value, iplug::kHost);
  // The first channel's length stands for both, so the second must be at least as long.
  const int frames = static_cast<int>(signal[0].size());
  std::vector<std::vector<double>> out(2, std::vector<double>(frames));
  for (int start = 0; start < frames; start += blockSize) {
    // The last block may be short: 4800 frames in blocks of 256 leave 192 for the block starting
    // at 4608.
    const int n = std::min(blockSize, frames - start);
    const double* in[2] = {signal[0].data() + start, signal[1].data() + start};
    double* o[2] = {out[0].data() + start, out[1].data() + start};
    engine.AppProcess(in, 2, o, 2, n);
  }
  return out;
}

// Gives 0 for an empty channel. A NaN is passed over, as std::max keeps its first argument when
// the comparison is false, so a test that must rule NaN out checks for it separately.
double Peak(const std::vector<double>& x) {
  double peak = 0.0;
  for (double v : x)
    peak = std::max(peak, std::fabs(v));
  return peak;
}

class Vst3Process : public ::testing::Test {
protected:
  // Creates the instance but does not start it: each test picks its own sample size, block size
  // and rate.
  void SetUp() override { instance = Create(&context); }
  void TearDown() override { instance.component->terminate(); }

  // Declared before the instance: members are destroyed in reverse order, so the context outlives
  // what was created on it.
  plughost::Vst3HostApplication context;
  Instance instance;
};

} // namespace

// No tolerance is allowed: a detour through float anywhere in the module's 64-bit path would show
// as a difference.
TEST_F(Vst3Process, SixtyFourBitOutputIsTheEnginesOwn) {
  instance.Start(kSample64, 256, kRate);
  Vst3ParameterChanges changes;
  AddAll(changes, Squeeze());
  auto ours = Render<double>(instance, Signal(), 256, &changes);
  auto engine = EngineRender(Signal(), 256, Squeeze());
  EXPECT_EQ(ours, engine);
  EXPECT_LT(Peak(ours[0]), 0.8 * Peak(Signal()[0])); // and it did compress
}

TEST_F(Vst3Process, ThirtyTwoAndSixtyFourBitsAgree) {
  // Inputs that floats hold exactly, so both runs see the same numbers.
  auto signal = Signal();
  for (auto& channel : signal)
    for (double& v : channel)
      v = static_cast<float>(v);
  instance.Start(kSample32, 256, kRate);
  Vst3ParameterChanges changes;
  AddAll(changes, Squeeze());
  // Blocks longer than the set-up size too: the host is not trusted with it.
  auto narrow = Render<float>(instance, signal, 300, &changes);

  // A second instance rather than a second run of the first, whose engine state would carry over
  // from the 32-bit render.
  Instance other = Create(&context);
  other.Start(kSample64, 256, kRate);
  Vst3ParameterChanges same;
  AddAll(same, Squeeze());
  auto wide = Render<double>(other, signal, 300, &same);
  // The 32-bit output must equal the 64-bit one rounded to float once, at the very end; rounding
  // at an earlier stage could change the last bits.
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < kFrames; ++i)
      ASSERT_EQ(narrow[c][i], static_cast<float>(wide[c][i])) << c << " " << i;
  other.component->terminate();
}

// Blocks are read in the sample size agreed at set-up: one flagged otherwise may carry buffers
// of the other width, so it is refused and its outputs stay as they were.
TEST_F(Vst3Process, ABlockFlaggedWithAnotherSampleSizeIsRefusedUntouched) {
  for (int32 agreed : {kSample32, kSample64}) {
    SCOPED_TRACE(agreed);
    Instance i = Create(&context);
    i.Start(agreed, 256, kRate);
    const int32 flagged = agreed == kSample32 ? kSample64 : kSample32;
    // Generic, as it takes a rig of either width. Input at 0.5 and output at 0.25 differ, so
    // passing the block through or clearing the outputs would both show against the copy taken
    // before the call.
    auto check = [&](auto& rig) {
      for (int c = 0; c < 2; ++c) {
        std::fill(rig.main[c].begin(), rig.main[c].end(), 0.5f);
        std::fill(rig.out[c].begin(), rig.out[c].end(), 0.25f);
      }
      const auto before = rig.out;
      // Travels with the refused block and must be dropped with it: the renders further down send
      // no changes, so a gain of 6 dB kept from here would set this instance apart from the fresh
      // one.
      rig.changes.Add(::kOutput, 0, OutputDbNormalized(6.0));
      ProcessData& data = rig.Data();
      data.symbolicSampleSize = flagged;
      EXPECT_EQ(i.processor->process(data), kInvalidArgument);
      EXPECT_EQ(rig.out, before);
    };
    // The rig's type follows the agreed size, so the flag alone is wrong and the buffers really
    // have the agreed width.
    if (agreed == kSample32) {
      Rig<float> narrow(256);
      check(narrow);
    } else {
      Rig<double> wide(256);
      check(wide);
    }
    // The refused block left nothing behind: the next proper one is a fresh instance's.
    auto out = agreed == kSample32 ? Render<float>(i, Signal(), 256) : Render<double>(i, Signal(), 256);
    Instance fresh = Create(&context);
    fresh.Start(agreed, 256, kRate);
    EXPECT_EQ(out, agreed == kSample32 ? Render<float>(fresh, Signal(), 256)
                                       : Render<double>(fresh, Signal(), 256));
    fresh.component->terminate();
    i.component->terminate();
  }
}

TEST_F(Vst3Process, HostBypassTurnsOnAboveOneHalf) {
  instance.Start(kSample64, 512, kRate);
  auto signal = Signal();
  struct Case {
    double value;
    bool bypassed;
  };
  // The cases run in order on one instance: 0.5 lies on the limit and must not bypass, 0.6 must,
  // and 0.2 then shows that bypass switches off again.
  for (const Case& c : {Case{0.5, false}, Case{0.6, true}, Case{0.2, false}}) {
    Vst3ParameterChanges changes;
    // Settings that alter the signal, so that output equal to the input can be put down to bypass.
    AddAll(changes, Squeeze());
    changes.Add(kHostBypassId, 0, c.value);
    auto out = Render<double>(instance, signal, 512, &changes);
    EXPECT_EQ(out == signal, c.bypassed) << c.value;
  }
}

TEST_F(Vst3Process, OnlyTheLastPointOfAQueueCounts) {
  instance.Start(kSample64, 512, kRate);
  Vst3ParameterChanges changes;
  // All three offsets lie within one block of 512. The reference has -6 dB set before its first
  // frame, so the value given at offset 400 must hold for the whole block, not from frame 400 on.
  changes.Add(::kOutput, 0, OutputDbNormalized(12.0));
  changes.Add(::kOutput, 100, OutputDbNormalized(-12.0));
  changes.Add(::kOutput, 400, OutputDbNormalized(-6.0));
  auto out = Render<double>(instance, Signal(), 512, &changes);
  EXPECT_EQ(out, EngineRender(Signal(), 512, {{::kOutput, OutputDbNormalized(-6.0)}}));
}

TEST_F(Vst3Process, ABlockWithoutFramesOrBuffersStillDeliversItsChanges) {
  instance.Start(kSample32, 512, kRate);
  // Value-initialised: no frames, no buses and no buffers, only the change list set below.
  ProcessData flush{};
  flush.symbolicSampleSize = kSample32;
  Vst3ParameterChanges changes;
  changes.Add(kBypass, 0, 1.0); // the engine's own Bypass
  flush.inputParameterChanges = &changes;
  EXPECT_EQ(instance.processor->process(flush), kResultOk);

  // The other form of an empty block: the rig's buses are there, but the frame count is 0.
  Rig<float> rig(0);
  rig.changes.Add(::kOutput, 0, OutputDbNormalized(6.0));
  EXPECT_EQ(instance.processor->process(rig.Data(0)), kResultOk);

  auto out = Render<float>(instance, Signal(), 512);
  auto signal = Signal();
  // Output equal to input shows that the Bypass sent without audio took hold. The expected sample
  // is narrowed because the 32-bit render carries the input as float.
  for (int i = 0; i < kFrames; ++i)
    ASSERT_EQ(out[0][i], static_cast<float>(signal[0][i])) << i;
}

TEST_F(Vst3Process, SilentOutputIsFlagged) {
  instance.Start(kSample32, 256, kRate);
  Rig<float> rig(256);
  ProcessData& quiet = rig.Data();
  // Cleared first, so that the bits found afterwards were set by the module.
  rig.outputBus.silenceFlags = 0;
  ASSERT_EQ(instance.processor->process(quiet), kResultOk);
  // One bit per channel, bit 0 for left and bit 1 for right: both silent gives 1 + 2 = 3.
  EXPECT_EQ(rig.outputBus.silenceFlags, 3u);

  std::fill(rig.main[1].begin(), rig.main[1].end(), 0.25f);
  ASSERT_EQ(instance.processor->process(rig.Data()), kResultOk);
  EXPECT_EQ(rig.outputBus.silenceFlags, 1u); // left still silent, right not
}

TEST_F(Vst3Process, LeavesItsInputsAloneAndWorksInPlace) {
  instance.Start(kSample64, 512, kRate);
  auto signal = Signal();
  Rig<double> rig(512);
  for (int c = 0; c < 2; ++c)
    std::copy(signal[c].begin(), signal[c].begin() + 512, rig.main[c].begin());
  const auto inputs = rig.main;
  ASSERT_EQ(instance.processor->process(rig.Data()), kResultOk);
  EXPECT_EQ(rig.main, inputs);

  // Starts from the same fresh state as the first instance had, so the two single blocks can be
  // compared exactly.
  Instance inPlace = Create(&context);
  inPlace.Start(kSample64, 512, kRate);
  Rig<double> shared(512);
  shared.main = inputs;
  ProcessData& data = shared.Data();
  // The output bus now points at the input's own buffers, so the result overwrites shared.main and
  // is read from there.
  shared.outputBus.channelBuffers64 = shared.inputBuses[0].channelBuffers64;
  ASSERT_EQ(inPlace.processor->process(data), kResultOk);
  EXPECT_EQ(shared.main, rig.out);
  inPlace.component->terminate();
}

TEST_F(Vst3Process, TheSidechainCountsOnlyOnceTheHostSwitchesItOn) {
  // External sidechain on, detector fed a loud sidechain: only an active aux bus may reach it.
  auto runWith = [&](bool auxActive) {
    // Set up by hand instead of through Start, because the state of the aux bus, input 1, is what
    // the two runs vary.
    Instance i = Create(&context);
    i.component->activateBus(kAudio, kInput, 0, true);
    i.component->activateBus(kAudio, BusDirections::kOutput, 0, true);
    i.component->activateBus(kAudio, kInput, 1, auxActive);
    ProcessSetup setup{kRealtime, kSample64, 512, kRate};
    i.processor->setupProcessing(setup);
    i.component->setActive(true);
    Rig<double> rig(512);
    // The sidechain peaks at ten times the main signal's level, so a detector that hears it turns
    // the main signal down much further.
    auto quiet = testing_support::Sine(512, 300.0, kRate, 0.1);
    for (int c = 0; c < 2; ++c) {
      rig.main[c] = quiet;
      rig.sidechain[c] = testing_support::Sine(512, 50.0, kRate, 1.0);
    }
    rig.changes.Add(kExtSidechain, 0, 1.0);
    rig.changes.Add(kPressureL, 0, PercentNormalized(60));
    rig.changes.Add(kPressureR, 0, PercentNormalized(60));
    // Four blocks make 2048 frames, about 43 ms, for the detector to respond. The changes go out
    // with the first block only, and the peak returned is that of the last one, as each block
    // overwrites rig.out.
    for (int block = 0; block < 4; ++block) {
      EXPECT_EQ(i.processor->process(rig.Data()), kResultOk);
      rig.changes.Clear();
    }
    i.component->terminate();
    return Peak(rig.out[0]);
  };
  // The runs differ in the aux bus alone, so a peak lower by more than a fifth comes from the
  // sidechain.
  EXPECT_LT(runWith(true), 0.8 * runWith(false));
}

// The buses' channel counts are taken when processing is switched on: a layout the host
// changes between activations must be the one the next blocks use.
TEST_F(Vst3Process, EachActivationRoutesTheLayoutAgreedBeforeIt) {
  instance.Start(kSample64, 512, kRate);
  Rig<double> rig(512);
  const auto signal = Signal();
  for (int c = 0; c < 2; ++c)
    std::copy(signal[c].begin(), signal[c].begin() + 512, rig.main[c].begin());
  // Tells whether a block wrote to the right channel, by looking for samples that lost their
  // marker. The left must sound each time, or an untouched right could just mean that nothing was
  // processed.
  auto rightWritten = [&] {
    std::fill(rig.out[1].begin(), rig.out[1].end(), 7.0); // a value the module never writes here
    EXPECT_EQ(instance.processor->process(rig.Data()), kResultOk);
    EXPECT_GT(Peak(rig.out[0]), 0.0);
    return std::any_of(rig.out[1].begin(), rig.out[1].end(), [](double x) { return x != 7.0; });
  };
  // The arrangement is changed while the component is inactive, then taken up by the activation.
  // The aux input stays empty throughout. ASSERT needs a function returning void, which is why the
  // lambda above, returning bool, uses EXPECT.
  auto relayout = [&](SpeakerArrangement arr) {
    ASSERT_EQ(instance.component->setActive(false), kResultOk);
    SpeakerArrangement ins[] = {arr, SpeakerArr::kEmpty};
    ASSERT_EQ(instance.processor->setBusArrangements(ins, 2, &arr, 1), kResultTrue);
    ASSERT_EQ(instance.component->setActive(true), kResultOk);
  };
  EXPECT_TRUE(rightWritten());
  relayout(SpeakerArr::kMono);
  EXPECT_FALSE(rightWritten()) << "a mono output has no second channel";
  // Back to two channels, so a count kept from the mono activation would show as well.
  relayout(SpeakerArr::kStereo);
  EXPECT_TRUE(rightWritten());
}

TEST_F(Vst3Process, ControllerSideSettingsAreStoredWithoutTheChangeHook) {
  instance.Start(kSample64, 512, kRate);
  // The engine's Bypass set on the controller alone: stored, so the state saves it, but the
  // change hook does not run, so the engine still processes.
  EXPECT_EQ(instance.controller->setParamNormalized(kBypass, 1.0), kResultOk);
  EXPECT_EQ(instance.controller->setParamNormalized(::kOutput, 0.25), kResultOk);
  EXPECT_EQ(instance.controller->getParamNormalized(kBypass), 1.0);
  std::vector<uint8_t> state = instance.State();
  double bypass = -1.0, output = 0.0;
  // The state holds plain values as 8-byte doubles in parameter order, so the normalised 0.25
  // reads back as -6.0. The copy avoids reading a double through a byte pointer.
  std::memcpy(&bypass, state.data() + 8 * kBypass, 8);
  std::memcpy(&output, state.data() + 8 * ::kOutput, 8);
  EXPECT_EQ(bypass, 1.0);
  EXPECT_EQ(output, -6.0);
  Vst3ParameterChanges changes;
  AddAll(changes, Squeeze());
  auto out = Render<double>(instance, Signal(), 512, &changes);
  // Had the change hook run, Bypass would have handed the input through unchanged.
  EXPECT_NE(out, Signal());
}

TEST_F(Vst3Process, RunsAtTheRatesHostsUse) {
  for (double rate : {22050.0, 96000.0, 1.0e6}) {
    Instance at = Create(&context);
    at.Start(kSample32, 1024, rate);
    Vst3ParameterChanges changes;
    AddAll(changes, Squeeze());
    // Made for the rate under test: 8192 frames last about 0.37 s at 22050 Hz but only some 8 ms
    // at a million.
    std::vector<std::vector<double>> signal = {TestSignal(8192, 0, rate), TestSignal(8192, 1, rate)};
    auto out = Render<float>(at, signal, 1024, &changes);
    // Checked before the peaks are compared, as Peak would pass over a NaN.
    for (const auto& channel : out)
      for (double x : channel)
        ASSERT_TRUE(std::isfinite(x)) << rate;
    EXPECT_LT(Peak(out[0]), Peak(signal[0])) << rate;
    at.component->terminate();
  }
}

// Each call that starts a new stream leaves nothing of the last one behind: after a loud,
// clipping stretch the output equals that of a fresh instance.
TEST_F(Vst3Process, ANewStreamStartsFromAFreshState) {
  std::vector<std::vector<double>> loud = Signal();
  for (auto& channel : loud)
    for (double& x : channel)
      x *= 4.0;
  // The rate is the one the new stream runs at; it shapes both the signal and the fresh instance
  // compared against.
  struct Restart {
    const char* what;
    double rate;
    std::function<void(Instance&)> run;
  };
  auto dirty = [&](Instance& i) { Render<double>(i, loud, 512); };
  const Restart restarts[] = {
      {"processing off and on", kRate,
       [&](Instance& i) {
         ASSERT_EQ(i.processor->setProcessing(false), kResultOk);
         ASSERT_EQ(i.processor->setProcessing(true), kResultOk);
       }},
      {"deactivate and activate", kRate,
       [&](Instance& i) {
         ASSERT_EQ(i.processor->setProcessing(false), kResultOk);
         dirty(i); // processing off resets too: only the activation can clear this
         ASSERT_EQ(i.component->setActive(false), kResultOk);
         ASSERT_EQ(i.component->setActive(true), kResultOk);
       }},
      {"set up at a new rate", 44100.0,
       [&](Instance& i) {
         // A new set-up is made only between deactivation and activation.
         ASSERT_EQ(i.component->setActive(false), kResultOk);
         ProcessSetup setup{kRealtime, kSample64, 512, 44100.0};
         ASSERT_EQ(i.processor->setupProcessing(setup), kResultOk);
         ASSERT_EQ(i.component->setActive(true), kResultOk);
       }},
  };
  for (const Restart& restart : restarts) {
    SCOPED_TRACE(restart.what);
    Instance used = Create(&context);
    used.Start(kSample64, 512, kRate);
    Vst3ParameterChanges changes;
    AddAll(changes, Squeeze());
    Render<double>(used, loud, 512, &changes);
    // An ASSERT failing inside the lambda leaves the lambda alone, so the comparison below still
    // runs.
    restart.run(used);
    const std::vector<std::vector<double>> signal = {TestSignal(kFrames, 0, restart.rate),
                                                     TestSignal(kFrames, 1, restart.rate)};
    // Sent without changes, while the fresh instance gets the settings anew: equality therefore
    // also requires that the restart keep the parameter values and clear only the audio state.
    const auto again = Render<double>(used, signal, 512);

    Instance fresh = Create(&context);
    fresh.Start(kSample64, 512, restart.rate);
    Vst3ParameterChanges same;
    AddAll(same, Squeeze());
    EXPECT_EQ(again, Render<double>(fresh, signal, 512, &same));
    used.component->terminate();
    fresh.component->terminate();
  }
}
