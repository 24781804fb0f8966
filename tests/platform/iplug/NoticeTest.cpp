/*
 * Checks when a plug-in is told about parameter changes, with which source and in which order.
 * RecordingPlugin appends every OnParamChange to a list, and the tests trigger changes by state
 * recall, host calls and stream starts, then compare the list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "iplug/app/IPlugAPP.h"

namespace {

constexpr iplug::Config kConfig{.paramCount = 4, .presetCount = 1, .channelIOs = "2-2"};

// A plug-in that records every notice it receives.
class RecordingPlugin : public iplug::IPlugAPP {
public:
  explicit RecordingPlugin(iplug::IPlugAPPHost* host = nullptr)
      : IPlugAPP(iplug::PluginCreationInfo{host}, kConfig) {
    // The four parameters share the range 0..10 and default 0, which the expected values below
    // rely on.
    for (int i = 0; i < NParams(); ++i)
      GetParam(i)->InitDouble("p", 0, 0, 10, 0.5);
  }
  void ProcessBlock(iplug::sample**, iplug::sample**, int) override {}
  void OnParamChange(int paramIdx, iplug::EParamSource source) override {
    notices.emplace_back(paramIdx, source);
  }
  std::vector<std::pair<int, iplug::EParamSource>> notices;
};

} // namespace

TEST(ParameterNotices, RecallStoresEverythingThenAnnouncesEachOnceInOrder) {
  RecordingPlugin plugin;
  iplug::IByteChunk chunk;
  for (double v : {1.0, 2.0, 3.0, 4.0})
    chunk.PutDouble(v);
  // The result is the position after the data: four doubles of 8 bytes from offset 0 make 32.
  EXPECT_EQ(plugin.UnserializeParams(chunk, 0), 32);
  ASSERT_EQ(plugin.notices.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(plugin.notices[i], std::make_pair(i, iplug::kPresetRecall));
}

TEST(ParameterNotices, HostChangesAreStoredThenAnnouncedAndBadOnesIgnored) {
  RecordingPlugin plugin;
  // 3.3 is no multiple of the step and is stored unsnapped.
  plugin.SetParameterValueFromHost(1, 3.3, iplug::kHostAudio); // stepped by 0.5
  plugin.SetParameterNormalizedFromHost(2, 1.0, iplug::kHost);
  // NaN and the indices 9 and -1, outside 0..3, must neither change a value nor add a notice.
  plugin.SetParameterValueFromHost(3, NAN, iplug::kHost);
  plugin.SetParameterValueFromHost(9, 1.0, iplug::kHost);
  plugin.SetParameterValueFromHost(-1, 1.0, iplug::kHost);
  EXPECT_EQ(plugin.GetParam(1)->Value(), 3.3);
  EXPECT_EQ(plugin.GetParam(2)->Value(), 10.0);
  EXPECT_EQ(plugin.GetParam(3)->Value(), 0.0);
  ASSERT_EQ(plugin.notices.size(), 2u);
  EXPECT_EQ(plugin.notices[0], std::make_pair(1, iplug::kHostAudio));
  EXPECT_EQ(plugin.notices[1], std::make_pair(2, iplug::kHost));
}

TEST(ParameterNotices, FirstStreamStartAnnouncesOnce) {
  // Declared before the plug-in so that it is destroyed after it, as the plug-in holds its
  // address.
  iplug::IPlugAPPHost shell;
  RecordingPlugin plugin(&shell);
  EXPECT_EQ(plugin.GetAppHost(), &shell);
  plugin.AppStartStream(44100, 256);
  // The second start takes over the new rate but adds no notices to the four of the first.
  plugin.AppStartStream(48000, 256);
  EXPECT_EQ(plugin.notices.size(), 4u);
  EXPECT_EQ(plugin.GetSampleRate(), 48000.0);
  EXPECT_EQ(plugin.notices[0].second, iplug::kReset);
}
