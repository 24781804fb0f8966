/*
 * Pins down the saved state of the plugin: 26 parameters in index order, each an 8-byte
 * little-endian double, 208 bytes in all. The tests build chunks by hand or through the plugin,
 * load them into new instances, and check the returned position along with the parameter values. A
 * short chunk still applies the whole values it holds but returns -1, and loaded values are
 * constrained to the parameter's range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Brindlewick.h"

namespace {

std::vector<double> Values(Brindlewick& plugin) {
  std::vector<double> v;
  for (int i = 0; i < plugin.NParams(); ++i)
    v.push_back(plugin.GetParam(i)->Value());
  return v;
}

// Writes raw doubles without any constraint, so a test can store values that a parameter would not
// accept. The extra bytes imitate data that follows the parameters.
iplug::IByteChunk ChunkOf(const std::vector<double>& values, int extraBytes = 0) {
  iplug::IByteChunk chunk;
  for (double v : values)
    chunk.PutDouble(v);
  for (int i = 0; i < extraBytes; ++i)
    chunk.PutBytes("\xAB", 1);
  return chunk;
}

// The offset is in bytes: parameter i lies at 8 * i when the chunk holds nothing else.
double DoubleAt(const iplug::IByteChunk& chunk, int offset) {
  double v = 0;
  chunk.GetDouble(v, offset);
  return v;
}

// Starts from a ramp that differs at each index, so values read into the wrong place show up. A
// few parameters then get values of their own.
std::vector<double> Changed() {
  std::vector<double> v(26);
  for (int i = 0; i < 26; ++i)
    v[i] = 0.5 + i * 0.25;
  v[kSidechainHP] = 200;
  v[kOutput] = -3.3;
  v[kMidSide] = v[kBypass] = 1;
  v[kLink] = 0;
  v[kReserved16] = 0.75;
  return v;
}

} // namespace

TEST(StateChunk, FreshInstanceWritesTheDefaults) {
  Brindlewick plugin(iplug::PluginCreationInfo{});
  iplug::IByteChunk chunk;
  ASSERT_TRUE(plugin.SerializeParams(chunk));
  ASSERT_EQ(chunk.Size(), 208);
  for (int offset = 0; offset < 208; offset += 8) {
    double expected = 0;
    // Divide by 8 for the parameter index: 8 and 56 are parameters 1 and 7. Offsets not listed
    // expect 0.
    switch (offset) {
    case 8:
    case 56:
      expected = 25;
      break;
    case 16:
    case 64:
    case 96:
      expected = 100;
      break;
    case 24:
    case 72:
      expected = 50;
      break;
    case 112:
      expected = 30;
      break;
    case 184:
      expected = 1;
      break;
    }
    EXPECT_EQ(DoubleAt(chunk, offset), expected) << offset;
  }
  // Little-endian: 25.0 is 0x4039000000000000.
  const uint8_t speed[8] = {0, 0, 0, 0, 0, 0, 0x39, 0x40};
  EXPECT_EQ(std::memcmp(chunk.GetData() + 8, speed, 8), 0);
}

TEST(StateChunk, SerializeAppendsAfterExistingData) {
  Brindlewick plugin(iplug::PluginCreationInfo{});
  iplug::IByteChunk chunk;
  chunk.PutInt32(7);
  plugin.SerializeParams(chunk);
  EXPECT_EQ(chunk.Size(), 212);
  // The integer takes 4 bytes, so parameter 1 moves from offset 8 to 12.
  EXPECT_EQ(DoubleAt(chunk, 4 + 8), 25.0);
}

TEST(StateChunk, RoundTripIntoFreshInstanceRestoresEveryValueAndAnnouncesAll) {
  Brindlewick source(iplug::PluginCreationInfo{});
  const std::vector<double> values = Changed();
  for (int i = 0; i < 26; ++i)
    source.GetParam(i)->Set(values[i]);
  iplug::IByteChunk chunk;
  source.SerializeParams(chunk);

  Brindlewick target(iplug::PluginCreationInfo{});
  EXPECT_EQ(target.UnserializeParams(chunk, 0), 208);
  EXPECT_EQ(Values(target), Values(source));
  // Equal values alone wouldn't show that the load was announced; the bypass flag and the pending
  // reset do.
  EXPECT_TRUE(target.mBypassed);
  EXPECT_TRUE(target.DspResetPending());
}

TEST(StateChunk, ReaderCases) {
  const std::vector<double> stored = Changed();
  // The position after a full read is 208, and trailing bytes are not counted. With 100 bytes,
  // twelve whole doubles fit in the first 96, so parameters 0 to 11 change and the result is -1.
  const struct {
    const char* name;
    int bytes; // how much of the 208-byte chunk (+ extra) the data holds
    int startPos;
    int expectedPos;
    int lastRead; // parameters below this index come from the data
  } cases[] = {
      {"full", 208, 0, 208, 26},
      {"vst3 form", 212, 0, 208, 26},
      {"100 bytes", 100, 0, -1, 12},
      {"empty", 0, 0, -1, 0},
      {"one short", 207, 0, -1, 25},
      {"negative start", 208, -1, -1, 0},
      {"start beyond end", 208, 300, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Brindlewick plugin(iplug::PluginCreationInfo{});
    const std::vector<double> before = Values(plugin);
    iplug::IByteChunk full = ChunkOf(stored, 4);
    iplug::IByteChunk chunk;
    chunk.PutBytes(full.GetData(), c.bytes);
    EXPECT_EQ(plugin.UnserializeParams(chunk, c.startPos), c.expectedPos);
    const std::vector<double> after = Values(plugin);
    // Parameters from the point where the data ran out must keep what they had before the load.
    for (int i = 0; i < 26; ++i)
      EXPECT_EQ(after[i], i < c.lastRead ? plugin.GetParam(i)->Constrain(stored[i]) : before[i]) << i;
  }
}

TEST(StateChunk, StoredValuesAreConstrainedAndNonNumbersKept) {
  std::vector<double> values(26, 0.0);
  values[kSidechainHP] = 10;
  values[kOutput] = -20;
  values[kSpeedL] = 25.5;
  values[kMidSide] = 0.7;
  values[kPressureL] = NAN;
  values[kPressureR] = INFINITY;
  Brindlewick plugin(iplug::PluginCreationInfo{});
  // Moved off its default, so that keeping the old value can be told apart from falling back to
  // the default.
  plugin.GetParam(kPressureL)->Set(40);
  EXPECT_EQ(plugin.UnserializeParams(ChunkOf(values), 0), 208);
  EXPECT_EQ(plugin.GetParam(kSidechainHP)->Value(), 30.0);
  EXPECT_EQ(plugin.GetParam(kOutput)->Value(), -12.0);
  EXPECT_EQ(plugin.GetParam(kSpeedL)->Value(), 25.5);
  EXPECT_EQ(plugin.GetParam(kMidSide)->Value(), 1.0);
  EXPECT_EQ(plugin.GetParam(kPressureL)->Value(), 40.0);
  EXPECT_EQ(plugin.GetParam(kPressureR)->Value(), 0.0);
}

TEST(StateChunk, GarbageNeverCrashesAndKeepsValuesInRange) {
  // A fixed seed makes the bytes the same on each run, so a failing trial can be repeated.
  uint32_t seed = 12345;
  for (int trial = 0; trial < 200; ++trial) {
    iplug::IByteChunk chunk;
    // Sizes run from 0 to 199, so many chunks end in the middle of a double.
    const int size = trial % 230;
    for (int i = 0; i < size; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // The top byte is used because the low bits of such a generator repeat after short periods.
      uint8_t byte = static_cast<uint8_t>(seed >> 24);
      chunk.PutBytes(&byte, 1);
    }
    Brindlewick plugin(iplug::PluginCreationInfo{});
    plugin.UnserializeParams(chunk, 0);
    for (int i = 0; i < 26; ++i) {
      const iplug::IParam& p = *plugin.GetParam(i);
      ASSERT_TRUE(std::isfinite(p.Value()));
      ASSERT_GE(p.Value(), p.GetMin());
      ASSERT_LE(p.Value(), p.GetMax());
    }
  }
}
