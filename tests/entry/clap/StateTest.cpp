/*
 * Checks how the module writes and reads its state through CLAP streams, including streams that
 * fail, end early or move only a few bytes per call. The state is 208 bytes: 26 parameters in
 * index order, each a little-endian double in plain units. The usual path is to dial one instance,
 * save it, load the bytes into another and compare all host values. FailingInput and ShortWriter
 * stand in for difficult hosts, while the fixture's Save and Load use plughost's memory streams
 * and check the call pattern as well.
 */
#include <cmath>
#include <cstring>
#include <random>

#include "ClapModuleFixture.h"
#include "ClapStreams.h"
#include "engine/Parameters.h"

namespace clap_module_test {
namespace {

// Puts the number together from the lowest byte up, so the result does not depend on the byte
// order of the machine. The caller must make sure that eight bytes follow `offset`.
double DoubleAt(const std::vector<uint8_t>& bytes, size_t offset) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i)
    bits |= static_cast<uint64_t>(bytes[offset + i]) << (8 * i);
  double value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

// Streams a host might hand over: one that breaks off with an error, one that takes only part.
struct FailingInput {
  std::vector<uint8_t> bytes;
  size_t failAt;
  size_t position = 0;
  // The stream keeps the address of this object, so a copy would still read through the original.
  clap_istream_t stream{this, &Read};
  static int64_t CLAP_ABI Read(const clap_istream_t* s, void* buffer, uint64_t size) {
    auto& self = *static_cast<FailingInput*>(s->ctx);
    if (self.position >= self.failAt)
      return -1;
    // Gives at most 16 bytes per call and never passes `failAt`: with 100 and large enough
    // requests that is six times 16, then 4, then the error. `failAt` must not exceed the number
    // of bytes held.
    const size_t count = std::min<size_t>({size, self.failAt - self.position, 16});
    std::memcpy(buffer, self.bytes.data() + self.position, count);
    self.position += count;
    return static_cast<int64_t>(count);
  }
};

// Takes at most `take` bytes per call, answers `failAnswer` from call `failAt` on (counting
// from 1), and keeps what it took.
struct ShortWriter {
  explicit ShortWriter(int64_t take, int failAt = INT32_MAX, int64_t failAnswer = -1)
      : take(take), failAt(failAt), failAnswer(failAnswer) {}
  int64_t take;
  int failAt;
  int64_t failAnswer;
  int writes = 0;
  std::vector<uint8_t> bytes;
  clap_ostream_t stream{this, &Write};
  static int64_t CLAP_ABI Write(const clap_ostream_t* s, const void* buffer, uint64_t size) {
    auto& self = *static_cast<ShortWriter*>(s->ctx);
    // The call is counted before it is answered, so `writes` includes the failing ones and a retry
    // would show.
    if (++self.writes >= self.failAt)
      return self.failAnswer;
    const auto count = static_cast<size_t>(std::min<uint64_t>(size, static_cast<uint64_t>(self.take)));
    const auto* from = static_cast<const uint8_t*>(buffer);
    self.bytes.insert(self.bytes.end(), from, from + count);
    return static_cast<int64_t>(count);
  }
};

class ClapStateTest : public ClapInstanceTest {
protected:
  void SetUp() override {
    ClapInstanceTest::SetUp();
    ASSERT_NE(instance->State(), nullptr);
  }
  std::vector<uint8_t> Save(ClapInstance& from) {
    plughost::ClapMemoryOutputStream out;
    EXPECT_TRUE(from.State()->save(from.plugin, out.Stream()));
    // This stream takes everything offered, so a second write would mean that the state is saved
    // in pieces.
    EXPECT_EQ(out.Writes(), 1);
    return out.Bytes();
  }
  // Returns the module's answer without judging it, since many tests expect a refusal. `chunk`
  // limits what one read hands over.
  bool Load(ClapInstance& into, std::vector<uint8_t> bytes, uint64_t chunk = UINT64_MAX) {
    plughost::ClapMemoryInputStream in(std::move(bytes), chunk);
    const bool loaded = into.State()->load(into.plugin, in.Stream());
    // The module has to read in small pieces, however long the stream turns out to be.
    EXPECT_LE(in.LargestRequest(), 256u);
    return loaded;
  }
  // Values that arrive only through flush, away from every default.
  void Dial(ClapInstance& target) {
    // Each parameter gets a different value, so two that changed places would be noticed; kOutput,
    // number 24, gets 0.363.
    for (clap_id id : {kPressureL, kSpeedR, kMakeupL, kGRLimitR, kDryWet, kSidechainHP, kOutput})
      target.Set(id, 0.123 + id * 0.01);
    for (clap_id id : {kExtSidechain, kMidSide, kReserved17, kBypass})
      target.Set(id, 1.0);
    target.Set(kSoftClip, 0.0);
  }
};

TEST_F(ClapStateTest, SavesTheDefaultChunkInOneWrite) {
  const std::vector<uint8_t> bytes = Save(*instance);
  // 26 parameters of 8 bytes each.
  ASSERT_EQ(bytes.size(), 208u);
  for (size_t i = 0; i < 26; ++i) {
    // Expected values are in plain units, unlike the normalised ones a host sees: speed is stored
    // as 25.0, not 0.25. Parameters not named in the switch default to 0.
    double expected = 0.0;
    switch (i) {
    case kSpeedL:
    case kSpeedR:
      expected = 25.0;
      break;
    case kMewinessL:
    case kMewinessR:
    case kDryWet:
      expected = 100.0;
      break;
    case kPawClawL:
    case kPawClawR:
      expected = 50.0;
      break;
    case kSidechainHP:
      expected = 30.0;
      break;
    case kSoftClip:
      expected = 1.0;
      break;
    default:
      break;
    }
    EXPECT_EQ(DoubleAt(bytes, 8 * i), expected) << "parameter " << i;
  }
}

TEST_F(ClapStateTest, RoundTripsIntoASecondInstanceAndTakesTheLongerFormToo) {
  Dial(*instance);
  const std::vector<double> dialled = instance->Values();
  std::vector<uint8_t> bytes = Save(*instance);
  ClapInstance second(factory);
  ASSERT_TRUE(Load(second, bytes));
  EXPECT_EQ(second.Values(), dialled);
  // Saving again gives the same bytes, so the way through the second instance loses no precision.
  EXPECT_EQ(Save(second), bytes);

  // The other module's form: the same chunk and a 4-byte flag after it.
  ClapInstance third(factory);
  bytes.insert(bytes.end(), {1, 0, 0, 0});
  ASSERT_TRUE(Load(third, bytes, 1)); // a host that hands over a byte at a time
  EXPECT_EQ(third.Values(), dialled);
}

TEST_F(ClapStateTest, AStreamErrorChangesNothing) {
  Dial(*instance);
  ClapInstance second(factory);
  const std::vector<double> before = second.Values();
  // With 208 every value has arrived and the error comes in place of the end of the stream. Even
  // then nothing may change, so values cannot be applied before the end is known.
  for (size_t failAt : {size_t{0}, size_t{100}, size_t{208}}) {
    FailingInput in{Save(*instance), failAt};
    EXPECT_FALSE(second.State()->load(second.plugin, &in.stream)) << failAt;
    EXPECT_EQ(second.Values(), before) << failAt;
  }
}

TEST_F(ClapStateTest, RefusesShortStatesAndBoundsLongOnes) {
  Dial(*instance);
  const std::vector<uint8_t> full = Save(*instance);
  // Only the answer is checked here, because a state that ends early still applies the values that
  // arrived whole. 207 is a single byte short.
  for (size_t length : {size_t{0}, size_t{7}, size_t{100}, size_t{207}}) {
    ClapInstance target(factory);
    EXPECT_FALSE(Load(target, std::vector<uint8_t>(full.begin(), full.begin() + length))) << length;
  }
  // Far more than any state of ours: refused before anything is set.
  ClapInstance target(factory);
  const std::vector<double> before = target.Values();
  std::vector<uint8_t> huge = full;
  // One byte over 1 MiB. The first 208 bytes are a valid state, so only the length can be the
  // reason for the refusal.
  huge.resize((size_t{1} << 20) + 1, 0);
  EXPECT_FALSE(Load(target, huge));
  EXPECT_EQ(target.Values(), before);
}

TEST_F(ClapStateTest, GarbageLeavesEveryValueFiniteAndInRange) {
  // A fixed seed gives the same bytes on every run, so a failing round can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    std::vector<uint8_t> bytes(208 + round * 3);
    for (auto& b : bytes)
      b = static_cast<uint8_t>(random());
    if (round == 0)
      std::fill(bytes.begin(), bytes.end(), 0xFF); // every value a NaN
    // The answer is ignored; whether the bytes are accepted or not, the values afterwards must be
    // usable.
    Load(*instance, bytes);
    for (double v : instance->Values()) {
      ASSERT_TRUE(std::isfinite(v)) << round;
      ASSERT_GE(v, 0.0);
      ASSERT_LE(v, 1.0);
    }
  }
  EXPECT_FALSE(instance->State()->load(instance->plugin, nullptr));
  clap_istream_t noRead{nullptr, nullptr};
  EXPECT_FALSE(instance->State()->load(instance->plugin, &noRead));
}

TEST_F(ClapStateTest, SaveOffersTheRestUntilEveryByteIsTaken) {
  Dial(*instance);
  const std::vector<uint8_t> whole = Save(*instance); // a stream that takes all: one call
  ShortWriter sevens{7};
  ASSERT_TRUE(instance->State()->save(instance->plugin, &sevens.stream));
  // 29 calls take 203 bytes and the thirtieth takes the last 5.
  EXPECT_EQ(sevens.writes, 30); // 208 bytes, 7 at a time
  EXPECT_EQ(sevens.bytes, whole);
  ClapInstance second(factory);
  ASSERT_TRUE(Load(second, sevens.bytes, 1));
  EXPECT_EQ(second.Values(), instance->Values());

  // Broken off midway, by an error or by a call that takes nothing: failed, nothing retried.
  for (int64_t answer : {int64_t{-1}, int64_t{0}, int64_t{300}}) {
    ShortWriter failing{7, 5, answer};
    EXPECT_FALSE(instance->State()->save(instance->plugin, &failing.stream)) << answer;
    EXPECT_EQ(failing.writes, 5) << answer;
  }
  EXPECT_FALSE(instance->State()->save(instance->plugin, nullptr));
}

TEST_F(ClapStateTest, AStreamEndingEarlyAppliesWhatItHadAndAsksTheHostToRescan) {
  Dial(*instance);
  const std::vector<uint8_t> full = Save(*instance);
  ClapInstance target(factory);
  const int rescans = target.host.ParamRescans();
  // 100 bytes hold twelve whole values, numbers 0 to 11, and half of the next.
  EXPECT_FALSE(Load(target, std::vector<uint8_t>(full.begin(), full.begin() + 100), 1));
  EXPECT_EQ(target.Value(kPressureL), instance->Value(kPressureL)); // value 0 arrived
  EXPECT_NE(target.Value(kOutput), instance->Value(kOutput));       // value 24 did not
  // The load failed, yet values changed, so the host has to be told once to read them again.
  EXPECT_EQ(target.host.ParamRescans(), rescans + 1);
}

} // namespace
} // namespace clap_module_test
