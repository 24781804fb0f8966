#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "Vst3Fixture.h"
#include "engine/Brindlewick.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3test;

namespace {

// Index 2, for instance, reads bytes 16 to 23. The caller must pass a state long enough, as
// nothing is checked here; memcpy is used because the bytes need not be aligned for a double.
double ValueAt(const std::vector<uint8_t>& state, int index) {
  double v = 0.0;
  std::memcpy(&v, state.data() + 8 * index, 8);
  return v;
}

// Bytes of a host's own in front of the state.
std::vector<uint8_t> Prefixed(size_t prefix, const std::vector<uint8_t>& state) {
  std::vector<uint8_t> bytes(prefix, 0x55);
  for (uint8_t b : state)
    bytes.push_back(b);
  return bytes;
}

// Overwrites in place and never grows the vector, so the state must already reach past this index.
void PutValue(std::vector<uint8_t>& state, int index, double v) {
  std::memcpy(state.data() + 8 * index, &v, 8);
}

class Vst3State : public ::testing::Test {
protected:
  void SetUp() override {
    instance = Create(&context);
    instance.Start(kSample64, 512, 48000.0);
    // Taken before anything is changed, as the base for Saved and for later comparisons.
    defaults = instance.State();
  }
  void TearDown() override { instance.component->terminate(); }

  // A full state with a few values away from their defaults, and the flag.
  std::vector<uint8_t> Saved(int32 flag) {
    std::vector<uint8_t> state = defaults;
    PutValue(state, kPressureL, 40.0);
    PutValue(state, kSidechainHP, 200.0);
    PutValue(state, ::kOutput, -6.5);
    PutValue(state, kMidSide, 1.0);
    // The flag follows 26 doubles of 8 bytes each, hence offset 208.
    std::memcpy(state.data() + 208, &flag, 4);
    return state;
  }

  void SendHostBypass(double value) {
    // A block without frames delivers the change and processes no audio.
    Rig<double> rig(0);
    rig.changes.Add(kHostBypassId, 0, value);
    ASSERT_EQ(instance.processor->process(rig.Data(0)), kResultOk);
  }

  // Whether one block of a tone comes out unchanged.
  bool PassesThrough() {
    // Goes through the real processor, so it reports the bypass the audio gets, whatever the
    // controller shows. The comparison is exact.
    Rig<double> rig(256);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < 256; ++i)
        rig.main[c][i] = 0.9 * std::sin(0.05 * i + c);
    instance.processor->process(rig.Data());
    return rig.out == rig.main;
  }

  plughost::Vst3HostApplication context;
  Instance instance;
  std::vector<uint8_t> defaults;
};

} // namespace

TEST_F(Vst3State, SavesTheChunkThenTheHostBypassFlag) {
  ASSERT_EQ(defaults.size(), 212u);
  EXPECT_EQ(ValueAt(defaults, kSpeedL), 25.0);
  EXPECT_EQ(ValueAt(defaults, kSidechainHP), 30.0);
  EXPECT_EQ(ValueAt(defaults, kSoftClip), 1.0);
  EXPECT_EQ(std::vector<uint8_t>(defaults.end() - 4, defaults.end()), (std::vector<uint8_t>{0, 0, 0, 0}));

  SendHostBypass(1.0);
  std::vector<uint8_t> bypassed = instance.State();
  ASSERT_EQ(bypassed.size(), 212u);
  // The flag is a 32-bit integer with its low byte first.
  EXPECT_EQ(std::vector<uint8_t>(bypassed.end() - 4, bypassed.end()), (std::vector<uint8_t>{1, 0, 0, 0}));
  // Host bypass lives in the flag alone and must leave the parameter values untouched.
  EXPECT_EQ(std::vector<uint8_t>(bypassed.begin(), bypassed.end() - 4),
            std::vector<uint8_t>(defaults.begin(), defaults.end() - 4));

  Vst3MemoryStream stream;
  instance.component->getState(&stream);
  EXPECT_EQ(stream.Writes(), 2); // the chunk in one write, then the flag
  EXPECT_EQ(instance.component->getState(nullptr), kInvalidArgument);
}

TEST_F(Vst3State, SaveFailsWhenTheHostStreamTakesLessThanAll) {
  for (size_t capacity : {size_t{0}, size_t{100}, size_t{208}, size_t{211}}) {
    Vst3MemoryStream full;
    full.SetCapacity(capacity);
    EXPECT_EQ(instance.component->getState(&full), kResultFalse) << capacity;
  }
  Vst3MemoryStream exact;
  exact.SetCapacity(212);
  EXPECT_EQ(instance.component->getState(&exact), kResultOk);
  EXPECT_EQ(exact.Bytes(), defaults);
}

TEST_F(Vst3State, RecallAppliesValuesAndShowsTheFlagWithoutBypassingAudio) {
  std::vector<uint8_t> saved = Saved(1);
  Vst3MemoryStream stream(saved);
  ASSERT_EQ(instance.Recall(stream), kResultOk);
  // The state is longer than the largest single read, so it has to be put together from several.
  EXPECT_EQ(stream.LargestRead(), 128);
  EXPECT_EQ(instance.State(), Saved(0)); // values applied; the processor's flag untouched
  EXPECT_EQ(instance.controller->getParamNormalized(kHostBypassId), 1.0);
  EXPECT_EQ(instance.controller->getParamNormalized(kPressureL), 0.4);
  EXPECT_EQ(instance.controller->getParamNormalized(::kOutput), OutputDbNormalized(-6.5));
  // The controller shows bypass on at this point, yet the audio is still processed. Only the
  // parameter change sent next switches it.
  EXPECT_FALSE(PassesThrough());
  SendHostBypass(1.0);
  EXPECT_TRUE(PassesThrough());

  // Any flag of 1 or more shows bypass on; zero or less shows it off.
  for (auto [flag, shown] : {std::pair{7, 1.0}, std::pair{0, 0.0}, std::pair{-3, 0.0}}) {
    // Each case is a complete recall, so the flag shown comes from this stream and not from the
    // case before.
    Vst3MemoryStream s(Saved(flag));
    ASSERT_EQ(instance.Recall(s), kResultOk);
    EXPECT_EQ(instance.controller->getParamNormalized(kHostBypassId), shown) << flag;
  }
}

TEST_F(Vst3State, RecallOfTheChunkAloneDependsOnTheStreamsLastAnswer) {
  std::vector<uint8_t> chunk = Saved(1);
  chunk.resize(208);
  instance.controller->setParamNormalized(kHostBypassId, 1.0);

  // A failing flag read, or a failing seek to it: the recall fails, the values applied stay and
  // the controller shows them; the bypass it shows is not touched, as no flag was read.
  for (bool failSeek : {false, true}) {
    Vst3MemoryStream s(defaults);
    ASSERT_EQ(instance.Recall(s), kResultOk);
    instance.controller->setParamNormalized(kHostBypassId, 1.0);
    Vst3MemoryStream failing(chunk);
    failing.SetFailReadsAtEnd(!failSeek);
    failing.SetFailSeeks(failSeek);
    EXPECT_EQ(instance.Recall(failing), kResultFalse) << failSeek;
    EXPECT_EQ(ValueAt(instance.State(), kPressureL), 40.0) << failSeek;
    EXPECT_EQ(instance.controller->getParamNormalized(kPressureL), 0.4) << failSeek;
    EXPECT_EQ(instance.controller->getParamNormalized(kHostBypassId), 1.0) << failSeek;
  }

  Vst3MemoryStream ending(chunk);
  EXPECT_EQ(instance.Recall(ending), kResultOk);
  EXPECT_EQ(instance.controller->getParamNormalized(kPressureL), 0.4);
  EXPECT_EQ(instance.controller->getParamNormalized(kHostBypassId), 0.0); // no bytes: flag 0
}

TEST_F(Vst3State, ShortLongAndBrokenStreams) {
  std::vector<uint8_t> saved = Saved(1);

  // 100 bytes: parameters 0 to 11 arrive; recall fails without a flag, the controller shows
  // what the engine now runs.
  std::vector<uint8_t> shortState(saved.begin(), saved.begin() + 100);
  Vst3MemoryStream shortStream(shortState);
  EXPECT_EQ(instance.Recall(shortStream), kResultFalse);
  std::vector<uint8_t> now = instance.State();
  EXPECT_EQ(ValueAt(now, kPressureL), 40.0);
  EXPECT_EQ(ValueAt(now, ::kOutput), 0.0); // beyond the data
  EXPECT_EQ(instance.controller->getParamNormalized(kPressureL), 0.4);
  EXPECT_EQ(instance.controller->getParamNormalized(kHostBypassId), 0.0);

  // Longer than 212: the rest is read and ignored.
  std::vector<uint8_t> longState = saved;
  longState.resize(700, 0xEE);
  Vst3MemoryStream longStream(longState);
  EXPECT_EQ(instance.Recall(longStream), kResultOk);
  EXPECT_EQ(instance.State(), Saved(0));
  EXPECT_EQ(instance.controller->getParamNormalized(kHostBypassId), 1.0);

  // A byte per read, as a host may deliver.
  Vst3MemoryStream trickle(Saved(0));
  trickle.SetMaxChunk(1);
  EXPECT_EQ(instance.Recall(trickle), kResultOk);
  EXPECT_EQ(instance.controller->getParamNormalized(kHostBypassId), 0.0);

  // Inside a host's container: positions count from where the state starts.
  Vst3MemoryStream contained(Prefixed(40, saved));
  contained.Rewind(40);
  EXPECT_EQ(instance.Recall(contained), kResultOk);
  EXPECT_EQ(instance.controller->getParamNormalized(kHostBypassId), 1.0);

  Vst3MemoryStream empty;
  EXPECT_EQ(instance.Recall(empty), kResultFalse);
  EXPECT_EQ(instance.component->setState(nullptr), kInvalidArgument);
  EXPECT_EQ(instance.controller->setComponentState(nullptr), kResultOk);
}

TEST_F(Vst3State, GarbageRecallsAsValuesWithinTheirRanges) {
  std::vector<uint8_t> garbage(212);
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  uint32_t seed = 99;
  for (uint8_t& b : garbage) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(seed >> 24);
  }
  // Put in by hand, as random bytes are unlikely to produce exactly these two cases.
  PutValue(garbage, ::kOutput, std::nan(""));
  PutValue(garbage, kSpeedL, INFINITY);
  Vst3MemoryStream stream(garbage);
  // The result is left unchecked, since the test is about the values that remain afterwards.
  instance.Recall(stream);

  // This engine processes nothing and only supplies the limits of each parameter.
  const Brindlewick ranges{iplug::PluginCreationInfo{}};
  std::vector<uint8_t> now = instance.State();
  for (int i = 0; i < kNumParams; ++i) {
    const double v = ValueAt(now, i);
    ASSERT_TRUE(std::isfinite(v)) << i;
    EXPECT_GE(v, ranges.GetParam(i)->GetMin()) << i;
    EXPECT_LE(v, ranges.GetParam(i)->GetMax()) << i;
  }
  // The output had its default of 0 before the recall and must keep it, whereas the infinite speed
  // has to end up inside its range.
  EXPECT_EQ(ValueAt(now, ::kOutput), 0.0); // not a number: the value stays

  Rig<double> rig(256);
  for (int c = 0; c < 2; ++c)
    rig.main[c] = TestSignal(256, c);
  ASSERT_EQ(instance.processor->process(rig.Data()), kResultOk);
  for (const auto& channel : rig.out)
    for (double x : channel)
      ASSERT_TRUE(std::isfinite(x));

  // What was saved after the clean-up is already within range, so recalling it must change
  // nothing, down to the last byte.
  Vst3MemoryStream again(now);
  ASSERT_EQ(instance.Recall(again), kResultOk);
  EXPECT_EQ(instance.State(), now);
}

// setState refreshes the controller already; the controller's own state calls do nothing and
// report success, whatever they are handed, so they never show values the engine does not run.
TEST_F(Vst3State, TheControllersStateCallsDoNothing) {
  std::vector<uint8_t> saved = Saved(1);
  const std::vector<uint8_t> tooShort(saved.begin(), saved.begin() + 50);
  for (const std::vector<uint8_t>& bytes : {saved, tooShort}) {
    Vst3MemoryStream stream(bytes);
    EXPECT_EQ(instance.controller->setComponentState(&stream), kResultOk);
    EXPECT_EQ(stream.Reads(), 0);
    EXPECT_EQ(instance.controller->getParamNormalized(kPressureL), 0.0);
    EXPECT_EQ(instance.controller->getParamNormalized(kHostBypassId), 0.0);
    EXPECT_EQ(instance.State(), defaults);
  }

  // Hosts send the bytes of a recall to both: the two calls together are the recall.
  Vst3MemoryStream first(saved), second(saved);
  ASSERT_EQ(instance.Recall(first), kResultOk);
  ASSERT_EQ(instance.controller->setComponentState(&second), kResultOk);
  EXPECT_EQ(instance.State(), Saved(0));
  EXPECT_EQ(instance.controller->getParamNormalized(kSidechainHP),
            instance.controller->plainParamToNormalized(kSidechainHP, 200.0));
  EXPECT_EQ(instance.controller->getParamNormalized(kHostBypassId), 1.0);

  Vst3MemoryStream own;
  EXPECT_EQ(instance.controller->getControllerState(&own), kResultOk);
  EXPECT_TRUE(own.Bytes().empty());
  EXPECT_EQ(instance.controller->setControllerState(&own), kResultOk);
}

TEST_F(Vst3State, RoundTripIntoAFreshInstance) {
  Vst3MemoryStream stream(Saved(1));
  ASSERT_EQ(instance.Recall(stream), kResultOk);
  // The flag in these bytes is 0, although the stream carried 1, because the processor never took
  // it over.
  std::vector<uint8_t> saved = instance.State();
  Instance other = Create(&context);
  // The other instance has not been started: recall must work before processing is set up.
  Vst3MemoryStream again(saved);
  ASSERT_EQ(other.Recall(again), kResultOk);
  EXPECT_EQ(other.State(), saved);
  // Compares the parameters only. The host bypass is left out because the first controller was
  // told 1 and the second 0.
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(other.controller->getParamNormalized(static_cast<ParamID>(i)),
              instance.controller->getParamNormalized(static_cast<ParamID>(i)))
        << i;
  other.component->terminate();
}

// Hosts save and recall on the main thread while the audio thread goes on processing.
TEST_F(Vst3State, SaveAndRecallWhileTheAudioThreadProcesses) {
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    Rig<double> rig(128);
    for (int c = 0; c < 2; ++c)
      rig.main[c] = TestSignal(128, c);
    // Runs at least 50 blocks even if the main thread finishes early, so the test never ends
    // without audio having been processed.
    for (int block = 0; !stop.load() || block < 50; ++block) {
      // Without this, the points of earlier blocks would be sent again with each new one.
      rig.changes.Clear();
      rig.changes.Add(::kOutput, 0, OutputDbNormalized(block % 2 ? -3.0 : 3.0));
      // On for blocks 0, 7, 14 and so on, so bypass keeps switching while states are saved.
      rig.changes.Add(kHostBypassId, 0, block % 7 == 0 ? 1.0 : 0.0);
      EXPECT_EQ(instance.processor->process(rig.Data()), kResultOk);
    }
  });
  for (int i = 0; i < 50; ++i) {
    Vst3MemoryStream stream(Saved(i % 2));
    EXPECT_EQ(instance.Recall(stream), kResultOk);
    // Only the size can be checked. The output value and the flag depend on which block the audio
    // thread has reached.
    EXPECT_EQ(instance.State().size(), 212u);
  }
  // Must come before the join, which would otherwise wait for ever.
  stop = true;
  audio.join();
}
