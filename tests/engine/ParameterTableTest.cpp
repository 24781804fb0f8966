#include <gtest/gtest.h>

#include "engine/Brindlewick.h"

using iplug::IParam;

namespace {

// Expected properties of one parameter. Flags and reserved entries use the same numeric columns as
// the knobs, with range 0 to 1 and step 1.
struct Row {
  int index;
  const char* name;
  IParam::EParamType type;
  double defaultValue, min, max, step;
  const char* label;
  int unit;
  const char* defaultText;
};

constexpr auto D = IParam::kTypeDouble;
constexpr auto B = IParam::kTypeBool;
constexpr auto N = IParam::kTypeNone;

const Row kTable[] = {
    {kPressureL, "Pressure", D, 0, 0, 100, 1, "%", 0, "0"},
    {kSpeedL, "Speed", D, 25, 0, 100, 1, "%", 0, "25"},
    {kMewinessL, "Mewiness", D, 100, 0, 100, 1, "%", 0, "100"},
    {kPawClawL, "PawClaw", D, 50, 0, 100, 1, "%", 0, "50"},
    {kMakeupL, "Makeup Gain", D, 0, 0, 12, 0.1, "dB", 4, "0.0"},
    {kGRLimitL, "GRLimit", D, 0, 0, 21, 0.1, "dB", 4, "0.0"},
    {kPressureR, "Pressure", D, 0, 0, 100, 1, "%", 0, "0"},
    {kSpeedR, "Speed", D, 25, 0, 100, 1, "%", 0, "25"},
    {kMewinessR, "Mewiness", D, 100, 0, 100, 1, "%", 0, "100"},
    {kPawClawR, "PawClaw", D, 50, 0, 100, 1, "%", 0, "50"},
    {kMakeupR, "Makeup Gain", D, 0, 0, 12, 0.1, "dB", 4, "0.0"},
    {kGRLimitR, "GRLimit", D, 0, 0, 21, 0.1, "dB", 4, "0.0"},
    {kDryWet, "DryWet", D, 100, 0, 100, 1, "%", 0, "100"},
    {kExtSidechain, "Ext. SC", B, 0, 0, 1, 1, "", 21, "off"},
    {kSidechainHP, "Highpass SC", D, 30, 30, 666, 1, "Hz", 12, "30"},
    {kMidSide, "Mid/Side", B, 0, 0, 1, 1, "", 21, "off"},
    {kReserved16, "Reserved 16", N, 0, 0, 1, 1, "", 21, "0"},
    {kReserved17, "Reserved 17", N, 0, 0, 1, 1, "", 21, "0"},
    {kReserved18, "Reserved 18", N, 0, 0, 1, 1, "", 21, "0"},
    {kSideBypassL, "Left/Mid Bypass", B, 0, 0, 1, 1, "", 21, "off"},
    {kSideBypassR, "Right/Side Bypass", B, 0, 0, 1, 1, "", 21, "off"},
    {kLink, "Link", B, 0, 0, 1, 1, "", 21, "off"},
    {kBypass, "Bypass", B, 0, 0, 1, 1, "", 21, "off"},
    {kSoftClip, "Soft Clip", B, 1, 0, 1, 1, "", 21, "on"},
    {kOutput, "Output", D, 0, -12, 12, 0.1, "dB", 4, "0.0"},
    {kReserved25, "Reserved 25", N, 0, 0, 1, 1, "", 21, "0"},
};

} // namespace

TEST(ParameterTable, MatchesWhatHostsSee) {
  Brindlewick plugin(iplug::PluginCreationInfo{});
  // Stops the test before the loop if the count is off, as GetParam would otherwise be
  // dereferenced for an index that might not exist.
  ASSERT_EQ(plugin.NParams(), 26);
  for (const Row& row : kTable) {
    SCOPED_TRACE(row.index);
    const IParam& p = *plugin.GetParam(row.index);
    EXPECT_STREQ(p.GetName(), row.name);
    EXPECT_EQ(p.Type(), row.type);
    EXPECT_EQ(p.GetDefault(), row.defaultValue);
    // A new instance must already sit at its defaults, before any host sets a value or recalls a
    // state.
    EXPECT_EQ(p.Value(), row.defaultValue);
    EXPECT_EQ(p.GetMin(), row.min);
    EXPECT_EQ(p.GetMax(), row.max);
    EXPECT_EQ(p.GetStep(), row.step);
    EXPECT_STREQ(p.GetLabel(), row.label);
    EXPECT_EQ(p.Unit(), row.unit);
    EXPECT_STREQ(p.GetGroup(), "");
    // Just the switches are stepped; knobs are not, though they have a step size, and neither are
    // the reserved entries.
    EXPECT_EQ(p.GetStepped(), row.type == B);
    EXPECT_EQ(p.GetDisplayText(), row.defaultText);
  }
}

TEST(ParameterTable, DisplayTextsOfTypicalValues) {
  Brindlewick plugin(iplug::PluginCreationInfo{});
  EXPECT_EQ(plugin.GetParam(kMakeupL)->GetDisplayText(12), "12.0");
  EXPECT_EQ(plugin.GetParam(kMakeupL)->GetDisplayText(3), "3.0");
  // Negative zero must lose its sign in the text, or a centred output knob could read "-0.0".
  EXPECT_EQ(plugin.GetParam(kOutput)->GetDisplayText(-0.0), "0.0");
  EXPECT_EQ(plugin.GetParam(kLink)->GetDisplayText(1), "on");
  // The knob is logarithmic, so its middle is the geometric mean of the ends: sqrt(30 * 666) =
  // sqrt(19980), about 141.35. A linear knob would give 348.
  EXPECT_NEAR(plugin.GetParam(kSidechainHP)->FromNormalized(0.5), 141.35, 0.01);
  // The bottom of the high-pass knob is exactly its minimum, so the filter stays off there.
  EXPECT_EQ(plugin.GetParam(kSidechainHP)->FromNormalized(0.0), 30.0);
}

TEST(Configuration, RecordAsHostsReadIt) {
  Brindlewick plugin(iplug::PluginCreationInfo{});
  const iplug::Config& c = plugin.GetConfig();
  EXPECT_EQ(c.paramCount, 26);
  EXPECT_EQ(c.presetCount, 1);
  // Layouts are separated by spaces, with inputs before the hyphen and outputs after it; a dot
  // splits the inputs into main and sidechain buses. "2.2-2" is a stereo main input with a stereo
  // sidechain and stereo output. The eight entries must parse into the eight configurations
  // counted at the end of this test.
  EXPECT_STREQ(c.channelIOs, "1-1 1.1-1 1.2-1 1.2-2 2.1-1 2.1-2 2-2 2.2-2");
  EXPECT_STREQ(c.pluginName, "Brindlewick");
  EXPECT_STREQ(c.productName, "Brindlewick");
  EXPECT_STREQ(c.mfrName, "QuillfenDSP");
  EXPECT_EQ(c.vendorVersion, 0x00010000);
  EXPECT_EQ(c.uniqueId, 0x45383655);
  // The four characters are packed with the first in the highest byte, giving 0x516F7276.
  EXPECT_EQ(c.mfrId, ('Q' << 24) | ('o' << 16) | ('r' << 8) | 'v');
  EXPECT_EQ(c.latency, 0);
  EXPECT_FALSE(c.receivesMidi || c.sendsMidi || c.mpe || c.stateChunks);
  EXPECT_EQ(c.pluginType, 0);
  EXPECT_TRUE(c.hasEditor);
  EXPECT_EQ(c.editorWidth, 800);
  EXPECT_EQ(c.editorHeight, 534);
  // The limits are half and double the default size on both axes: 800 x 534 shrinks to 400 x 267
  // and grows to 1600 x 1068, so the aspect ratio holds at either end.
  EXPECT_EQ(c.editorMinWidth, 400);
  EXPECT_EQ(c.editorMaxWidth, 1600);
  EXPECT_EQ(c.editorMinHeight, 267);
  EXPECT_EQ(c.editorMaxHeight, 1068);
  EXPECT_FALSE(c.hostCanResizeEditor);
  EXPECT_STREQ(c.bundleId, "");
  EXPECT_EQ(plugin.GetIOConfigs().size(), 8u);
}

TEST(Construction, FlagsAgreeWithDefaultsAndStateStartsZeroed) {
  Brindlewick plugin(iplug::PluginCreationInfo{});
  EXPECT_TRUE(plugin.mSoftClipOn && plugin.mLeftActive && plugin.mRightActive);
  EXPECT_FALSE(plugin.mClipping || plugin.mLinked || plugin.mBypassed || plugin.mExtSidechain ||
               plugin.mSidechainHPOn || plugin.mGRLimitOnL || plugin.mGRLimitOnR);
  for (bool connected : plugin.mInputConnected)
    EXPECT_FALSE(connected);
  EXPECT_EQ(plugin.mCompL.speedA, 0.0);
  EXPECT_EQ(plugin.mDenormSeedL, 0u);
  EXPECT_EQ(plugin.mInputSender.WindowSamples(), 240); // 5 ms at 48000 Hz until reset
  EXPECT_TRUE(plugin.mMakeGraphicsFunc && plugin.mLayoutFunc);
#if IPLUG_EDITOR
  EXPECT_TRUE(plugin.HasEditor());
#else
  EXPECT_FALSE(plugin.HasEditor());
#endif
}
