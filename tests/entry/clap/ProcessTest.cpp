/*
 * Runs audio through the module and compares the samples with those of the engine called directly,
 * of a fresh instance, of other block sizes and of the other sample format. The ClapProcess tests
 * open the module through plughost, dial settings and then render a whole signal, which activates
 * and deactivates the plug-in each time. The ClapBlockTest tests call process themselves on a
 * started instance, with hand-built blocks for cases such as missing ports, null channels and late
 * events. Where samples are compared for equality there is no tolerance, so both sides need
 * identical input, settings and order of calls.
 */
#include <cmath>

#include "ClapModuleFixture.h"
#include "ClapPlugin.h"
#include "Render.h"
#include "engine/Brindlewick.h"
#include "iplug/ScopedDenormalFlush.h"
#include "support/AllocationGuard.h"
#include "support/Signals.h"

namespace clap_module_test {
namespace {

using plughost::AudioData;

// Float-representable samples, so that 32-bit and 64-bit hosts feed the engine the same values.
AudioData TestSignal(int channels, int frames, uint32_t seed, double rate = 48000.0) {
  AudioData data;
  data.sampleRate = rate;
  for (int c = 0; c < channels; ++c) {
    // Each channel gets its own pitch (110 Hz, then 220 Hz) and its own noise seed, so exchanged
    // channels cannot go unnoticed. With zero channels the result is simply empty, which the
    // layouts without a sidechain rely on.
    std::vector<double> sine = testing_support::Sine(frames, 110.0 * (c + 1), rate, 0.7);
    std::vector<double> noise = testing_support::Noise(frames, 0.2, seed + c);
    data.channels.emplace_back(frames);
    for (int i = 0; i < frames; ++i)
      data.channels[c][i] = static_cast<float>(sine[i] + noise[i]);
  }
  return data;
}

// Returns null after recording a failure, so callers assert on the result before they use it.
// Every call gives a separate plug-in, which lets tests compare a used one with a fresh one.
std::unique_ptr<plughost::ClapPlugin> OpenModule() {
  std::string error;
  auto plugin = plughost::ClapPlugin::Open(kModulePath, kPluginId, error);
  EXPECT_TRUE(plugin) << error;
  if (plugin)
    plugin->Host().SetLogQuiet(true);
  return plugin;
}

// Settings away from the defaults, as host values (continuous ones normalised).
struct Setting {
  int index;
  double hostValue;
};
// The two sides get different values, so that settings applied to the wrong side change the
// output. Tests that need mid/side or the external sidechain append those switches to a copy.
const std::vector<Setting> kCompressing = {
    {kPressureL, 0.7}, {kSpeedL, 0.35},     {kMewinessL, 0.6}, {kPawClawL, 0.2},  {kMakeupL, 0.25},
    {kGRLimitL, 0.3},  {kPressureR, 0.5},   {kSpeedR, 0.8},    {kMewinessR, 0.9}, {kPawClawR, 0.75},
    {kDryWet, 0.85},   {kSidechainHP, 0.4}, {kOutput, 0.45},   {kSoftClip, 1.0},
};

// A refused value is fatal only for this function: it skips the settings that remain, and the
// calling test goes on with the failure recorded.
void Dial(plughost::LoadedPlugin& plugin, const std::vector<Setting>& settings) {
  for (const Setting& s : settings)
    ASSERT_TRUE(plugin.SetParameterValue(static_cast<size_t>(s.index), s.hostValue));
}

// `wide` selects 64-bit buffers. A null `sidechain` renders without one. The check on success is
// not fatal, because a function that returns a value cannot use ASSERT.
AudioData Render(plughost::LoadedPlugin& plugin, const AudioData& input, const AudioData* sidechain,
                 int block, bool wide, const std::string& layout = "") {
  plughost::RenderSettings settings;
  settings.blockSize = block;
  settings.doublePrecision = wide;
  settings.layoutName = layout;
  AudioData output;
  std::string error;
  EXPECT_TRUE(plughost::Render(plugin, input, sidechain, settings, output, error)) << error;
  return output;
}

TEST(ClapProcess, MatchesTheEngineRunDirectly) {
  for (bool midSide : {false, true}) {
    SCOPED_TRACE(midSide ? "mid/side" : "left/right");
    std::vector<Setting> settings = kCompressing;
    settings.push_back({kMidSide, midSide ? 1.0 : 0.0});
    const AudioData input = TestSignal(2, 3000, 11);

    auto module = OpenModule();
    ASSERT_TRUE(module);
    Dial(*module, settings);
    const AudioData viaModule = Render(*module, input, nullptr, 700, true);

    // The engine as the framework starts it on activation: rate and block size, the activation
    // reset, the reset notice, the stream reset. Host values arrive as the wrapper applies them.
    Brindlewick engine{iplug::PluginCreationInfo{}};
    // Type decides the call just as in the module's listing: normalised values for continuous
    // parameters, plain ones for the others. The values are set before activation, since Dial also
    // ran before Render activated the module.
    for (const Setting& s : settings) {
      if (engine.GetParam(s.index)->Type() == iplug::IParam::kTypeDouble)
        engine.SetParameterNormalizedFromHost(s.index, s.hostValue, iplug::kHost);
      else
        engine.SetParameterValueFromHost(s.index, s.hostValue, iplug::kHost);
    }
    engine.SetSampleRate(48000.0);
    engine.SetBlockSize(700);
    engine.OnActivate(true);
    engine.OnParamReset(iplug::kReset);
    engine.OnReset();
    // The module was rendered without a sidechain, so the engine's third and fourth inputs get
    // silence here.
    std::vector<double> silence(700, 0.0), left(3000), right(3000);
    // The blocks must be cut as Render cut them: four of 700 frames from offsets 0 to 2100, then
    // min(700, 3000 - 2800) = 200.
    for (int offset = 0; offset < 3000; offset += 700) {
      const int frames = std::min(700, 3000 - offset);
      // The engine's input array holds pointers to non-const samples, hence the casts. `input` is
      // compared with the output further down, so its samples must still be the original ones by
      // then.
      iplug::sample* in[4] = {const_cast<double*>(input.channels[0].data()) + offset,
                              const_cast<double*>(input.channels[1].data()) + offset, silence.data(),
                              silence.data()};
      iplug::sample* out[2] = {left.data() + offset, right.data() + offset};
      iplug::ScopedDenormalFlush flush; // as the framework runs every block
      engine.ProcessAudio(in, out, frames);
    }
    ASSERT_EQ(viaModule.channels.size(), 2u);
    EXPECT_EQ(viaModule.channels[0], left);
    EXPECT_EQ(viaModule.channels[1], right);
    EXPECT_NE(left, input.channels[0]); // it did compress
  }
}

// Every render activates and deactivates: after a loud, clipping stretch, at the same rate or
// at a new one, the output equals that of a fresh instance.
TEST(ClapProcess, ReactivationStartsFromAFreshState) {
  // Built once at 48000 Hz, so the second round of the loop below also changes the rate between
  // the two renders of the used instance.
  AudioData loud = TestSignal(2, 4000, 21);
  for (auto& channel : loud.channels)
    for (double& x : channel)
      x *= 4.0;
  for (double rate : {48000.0, 44100.0}) {
    SCOPED_TRACE(rate);
    const AudioData input = TestSignal(2, 3000, 11, rate);
    auto used = OpenModule(), fresh = OpenModule();
    ASSERT_TRUE(used && fresh);
    Dial(*used, kCompressing);
    Dial(*fresh, kCompressing);
    // The output is dropped; this render matters only for the state it leaves in the engine.
    Render(*used, loud, nullptr, 512, true);
    EXPECT_EQ(Render(*used, input, nullptr, 512, true).channels,
              Render(*fresh, input, nullptr, 512, true).channels);
  }
}

TEST(ClapProcess, ThirtyTwoAndSixtyFourBitBuffersAgree) {
  const AudioData input = TestSignal(2, 2500, 3);
  const AudioData sidechain = TestSignal(2, 2500, 5);
  std::vector<Setting> settings = kCompressing;
  // Without this switch the detectors would not listen to the sidechain, and its conversion
  // between the formats would go untested.
  settings.push_back({kExtSidechain, 1.0});
  auto narrow = OpenModule(), wide = OpenModule();
  ASSERT_TRUE(narrow && wide);
  Dial(*narrow, settings);
  Dial(*wide, settings);
  // 333 does not divide 2500: seven full blocks are followed by one of 169 frames.
  const AudioData out32 = Render(*narrow, input, &sidechain, 333, false);
  const AudioData out64 = Render(*wide, input, &sidechain, 333, true);
  ASSERT_EQ(out32.channels.size(), 2u);
  ASSERT_EQ(out64.channels.size(), 2u);
  // The 64-bit result is rounded to float before the comparison, which then is exact. The
  // assertion stops at the first wrong sample instead of reporting thousands.
  for (size_t c = 0; c < 2; ++c)
    for (size_t i = 0; i < input.Frames(); ++i)
      ASSERT_EQ(out32.channels[c][i], static_cast<float>(out64.channels[c][i])) << c << " " << i;
}

TEST(ClapProcess, BlockSizeDoesNotChangeTheOutput) {
  const AudioData input = TestSignal(2, 2000, 9);
  std::vector<AudioData> outputs;
  // The first size takes the whole signal in one block and gives the reference, so that round
  // compares the output with itself. 17 leaves a last block of 11 frames, and 4096 is more than
  // the signal holds.
  for (int block : {2000, 1, 17, 512, 513, 4096}) {
    auto module = OpenModule();
    ASSERT_TRUE(module);
    Dial(*module, kCompressing);
    outputs.push_back(Render(*module, input, nullptr, block, true));
    EXPECT_EQ(outputs.back().channels, outputs.front().channels) << "block " << block;
  }
}

// The detectors follow the sidechain only when both of its channels are there.
TEST(ClapProcess, SidechainDrivesTheDetectorsOnlyInTwoChannelSidechainLayouts) {
  struct Layout {
    const char* name;
    int mainIn, sidechain, out;
  };
  // The names read main inputs, then sidechain channels after a dot, then outputs: "2.1-2" has two
  // inputs, one sidechain channel and two outputs.
  for (const Layout& layout : {Layout{"1-1", 1, 0, 1}, Layout{"1.1-1", 1, 1, 1}, Layout{"1.2-1", 1, 2, 1},
                               Layout{"1.2-2", 1, 2, 2}, Layout{"2.1-1", 2, 1, 1}, Layout{"2.1-2", 2, 1, 2},
                               Layout{"2-2", 2, 0, 2}, Layout{"2.2-2", 2, 2, 2}}) {
    SCOPED_TRACE(layout.name);
    const AudioData input = TestSignal(layout.mainIn, 1500, 21);
    AudioData loud = TestSignal(layout.sidechain, 1500, 33);
    for (auto& channel : loud.channels)
      for (double& x : channel)
        x *= 1.4;
    // A silent copy, not a missing sidechain, so both renders use the same ports and only the
    // samples differ.
    AudioData quiet = loud;
    for (auto& channel : quiet.channels)
      std::fill(channel.begin(), channel.end(), 0.0);

    // Opens a new module for each call, so the second render cannot inherit anything from the
    // first. High pressure and speed on both sides make a detector that follows the sidechain show
    // in the output.
    auto render = [&](const AudioData& sidechain) {
      auto module = OpenModule();
      EXPECT_TRUE(module);
      Dial(*module,
           {{kExtSidechain, 1.0}, {kPressureL, 0.9}, {kPressureR, 0.9}, {kSpeedL, 0.9}, {kSpeedR, 0.9}});
      return Render(*module, input, layout.sidechain ? &sidechain : nullptr, 256, true, layout.name);
    };
    const AudioData withLoud = render(loud), withQuiet = render(quiet);
    ASSERT_EQ(withLoud.channels.size(), static_cast<size_t>(layout.out));
    // One check for both directions: the outputs must differ with two sidechain channels and be
    // identical with none or one.
    EXPECT_EQ(withLoud.channels != withQuiet.channels, layout.sidechain == 2);
  }
}

// Passes blocks straight to the plug-in's process function, without plughost's renderer in
// between.
class ClapBlockTest : public ClapInstanceTest {
protected:
  clap_process_status Run(const clap_process_t* process) { return Plugin()->process(Plugin(), process); }
};

TEST_F(ClapBlockTest, ReturnsTailForEveryBlockWhateverItsLength) {
  ASSERT_TRUE(instance->Start(48000.0, 1024));
  for (uint32_t frames : {1u, 0u, 64u, 1000u, 1024u}) {
    // The three counts are the channels of main input, sidechain and output; a sidechain count of
    // -1 leaves that port out.
    ClapBlock<float> block(frames, 2, 2, 2);
    for (auto& channel : block.main)
      for (size_t i = 0; i < frames; ++i)
        channel[i] = 0.3f * std::sin(0.01f * i);
    EXPECT_EQ(Run(block.Process()), CLAP_PROCESS_TAIL) << frames;
  }
  instance->Stop();
}

// The audio thread's calls, with parameter changes that reset the engine and blocks longer than
// the engine's pieces, in both sample formats.
TEST_F(ClapBlockTest, AudioThreadCallsAllocateNothing) {
  ASSERT_TRUE(instance->Start(48000.0, 2048));
  ClapBlock<float> narrow(2048, 2, 2, 2);
  ClapBlock<double> wide(300, 2, 2, 2);
  for (auto* block : {&narrow.main, &narrow.sidechain})
    for (auto& channel : *block)
      for (size_t i = 0; i < channel.size(); ++i)
        channel[i] = 0.5f * std::sin(0.03f * i);
  narrow.events.AddParamValue(kExtSidechain, 1.0);
  narrow.events.AddParamValue(kLink, 1.0, 100);
  narrow.events.AddParamValue(kPressureL, 0.8, 200);
  wide.events.AddParamValue(kBypass, 1.0);
  plughost::ClapInputEventList flushed;
  flushed.AddParamValue(kMidSide, 1.0);
  // The process structures and extension pointers are fetched before the guard starts, so that no
  // allocation of the test's own can be counted.
  const clap_process_t* first = narrow.Process();
  const clap_process_t* second = wide.Process();
  const clap_plugin_params_t* params = instance->Params();
  const clap_plugin_tail_t* tail = instance->Extension<clap_plugin_tail_t>(CLAP_EXT_TAIL);

  testing_support::AllocationGuard guard;
  EXPECT_EQ(Run(first), CLAP_PROCESS_TAIL);
  EXPECT_EQ(Run(second), CLAP_PROCESS_TAIL);
  params->flush(Plugin(), flushed.List(), nullptr);
  // Bypass is still on from the second block, and the flush has switched to mid/side, so this
  // repeat takes the same block through a different state.
  EXPECT_EQ(Run(first), CLAP_PROCESS_TAIL);
  tail->get(Plugin());
  Plugin()->reset(Plugin());
  // Read before Stop, so that whatever stopping does stays out of the count.
  EXPECT_EQ(guard.Count(), 0u);
  instance->Stop();

  // The guard does see what the module allocates: saving builds a chunk.
  clap_ostream_t discard{nullptr, [](const clap_ostream_t*, const void*, uint64_t size) -> int64_t {
                           return static_cast<int64_t>(size);
                         }};
  testing_support::AllocationGuard seen;
  EXPECT_TRUE(instance->State()->save(Plugin(), &discard));
  EXPECT_GT(seen.Count(), 0u);
}

TEST_F(ClapBlockTest, AppliesEveryParameterEventBeforeAnyAudio) {
  ASSERT_TRUE(instance->Start(48000.0, 256));
  ClapBlock<double> block(256, 2, 2, 2);
  for (size_t i = 0; i < 256; ++i) {
    block.main[0][i] = 0.9 * std::sin(0.02 * i);
    block.main[1][i] = -0.8 * std::sin(0.03 * i);
  }
  block.events.AddParamValue(kPressureL, 1.0, 10);
  block.events.AddParamValue(kBypass, 1.0, 200); // late in the block, yet for all of it
  ASSERT_EQ(Run(block.Process()), CLAP_PROCESS_TAIL);
  // Bypass gives output equal to input. Had the event taken effect at its own time, the first 200
  // samples would have been processed with the pressure change from frame 10.
  EXPECT_EQ(block.output[0], block.main[0]);
  EXPECT_EQ(block.output[1], block.main[1]);
  EXPECT_EQ(instance->Value(kBypass), 1.0);
  EXPECT_EQ(instance->Value(kPressureL), 1.0);
  instance->Stop();
}

TEST_F(ClapBlockTest, CopesWithPortsAndChannelsTheHostLeavesOut) {
  ASSERT_TRUE(instance->Start(48000.0, 128));
  auto finite = [](const std::vector<std::vector<double>>& channels) {
    for (const auto& channel : channels)
      for (double x : channel)
        if (!std::isfinite(x))
          return false;
    return true;
  };
  // Only the main input port, as some hosts give it.
  ClapBlock<double> mainOnly(128, 2, -1, 2);
  mainOnly.main[0].assign(128, 0.5);
  EXPECT_EQ(Run(mainOnly.Process()), CLAP_PROCESS_TAIL);
  EXPECT_TRUE(finite(mainOnly.output));

  // No audio at all, only a parameter change.
  ClapBlock<double> eventsOnly(128, 0, -1, 0);
  eventsOnly.events.AddParamValue(kSpeedL, 1.0);
  // Works on a copy of the structure, so the port counts can be set to zero without touching the
  // block's own.
  clap_process_t none = *eventsOnly.Process();
  none.audio_inputs_count = none.audio_outputs_count = 0;
  EXPECT_EQ(Run(&none), CLAP_PROCESS_TAIL);
  EXPECT_EQ(instance->Value(kSpeedL), 1.0);

  // A third output channel and a null channel pointer: the first gets silence, the second is skipped.
  ClapBlock<double> odd(128, 2, 2, 3);
  // Filled with 7 beforehand, so the zeros expected below must have been written by the module.
  odd.output[2].assign(128, 7.0);
  const clap_process_t* process = odd.Process();
  // The port descriptors are const, but the channel table they point to is not, so one channel can
  // be taken away in place.
  process->audio_inputs[0].data64[1] = nullptr;
  EXPECT_EQ(Run(process), CLAP_PROCESS_TAIL);
  EXPECT_EQ(odd.output[2], std::vector<double>(128, 0.0));
  EXPECT_TRUE(finite(odd.output));
  instance->Stop();
}

TEST_F(ClapBlockTest, BuffersInTheOtherSampleFormatCountAsNotConnected) {
  ASSERT_TRUE(instance->Start(48000.0, 64));
  ClapBlock<double> block(64, 2, 2, 2);
  ClapBlock<float> narrow(64, 2, 2, 2);
  for (auto& channel : narrow.main)
    channel.assign(64, 0.5f);
  for (auto& channel : narrow.output)
    channel.assign(64, 3.0f);
  // 64-bit output with 32-bit inputs: the inputs read as silence.
  const clap_process_t* wideOut = block.Process();
  // The copy keeps the 64-bit output port of `block`; just the input ports are replaced by the
  // 32-bit ones of `narrow`.
  clap_process_t mixed = *wideOut;
  clap_audio_buffer_t inputs[2] = {narrow.Process()->audio_inputs[0], narrow.Process()->audio_inputs[1]};
  mixed.audio_inputs = inputs;
  EXPECT_EQ(Run(&mixed), CLAP_PROCESS_TAIL);
  // The 32-bit inputs hold 0.5, so zeros here show that they were neither converted nor misread as
  // doubles.
  EXPECT_EQ(block.output[0], std::vector<double>(64, 0.0));
  instance->Stop();
}

} // namespace
} // namespace clap_module_test
