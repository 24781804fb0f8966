// The two modules carry the same engine: one WAV through each, loaded by path as hosts load
// them, must come out as the same samples, and show a host the same parameters.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AudioFile.h"
#include "ParameterLookup.h"
#include "PluginLoader.h"
#include "Render.h"
#include "support/Signals.h"
#include "support/TempFolder.h"

namespace {

constexpr double kRate = 44100.0;
// Half a second. Blocks of 512 leave a rest of 34 frames and blocks of 100 a rest of 50, so each
// render ends on a short block.
constexpr int kFrames = 22050;

struct Settings {
  const char* name;
  // Values whose normalised form maps back exactly, so that both interfaces hand the engine the
  // same numbers (the VST3 one carries normalised values, the CLAP one plain values).
  std::vector<std::pair<size_t, std::string>> texts;
  bool sidechain;
};

const Settings kSettings[] = {
    {"defaults", {}, false},
    {"squeezed", {{0, "75"}, {6, "50"}, {1, "50"}, {7, "75"}, {4, "6.0"}, {24, "-6.0"}}, false},
    {"mid/side, linked, dry/wet, no clipper",
     {{15, "on"}, {21, "on"}, {0, "75"}, {12, "50"}, {23, "off"}},
     false},
    {"external sidechain", {{13, "on"}, {0, "50"}, {6, "50"}}, true},
};

std::string TempWav(const testing_support::TempFolder& folder, const plughost::AudioData& audio,
                    const char* stem) {
  std::string path = folder.File(std::string(stem) + ".wav");
  std::string error;
  EXPECT_TRUE(plughost::WriteAudioFile(path, audio, plughost::SampleFormat::Float32, error)) << error;
  return path;
}

// The channels differ, so swapped or merged ones would be noticed: Stereo(5, 180.0) has 180 Hz and
// seed 5 on the left, 360 Hz and seed 6 on the right.
plughost::AudioData Stereo(uint32_t seed, double toneHz) {
  plughost::AudioData audio;
  audio.sampleRate = kRate;
  for (int c = 0; c < 2; ++c) {
    std::vector<double> s = testing_support::Sine(kFrames, toneHz * (1 + c), kRate, 0.6);
    std::vector<double> n = testing_support::Noise(kFrames, 0.3, seed + c);
    for (int i = 0; i < kFrames; ++i)
      s[i] += n[i];
    audio.channels.push_back(s);
  }
  return audio;
}

// Loads the module anew for each call, so nothing carries over between renders. If loading fails,
// the result has no channels.
plughost::AudioData RenderThrough(const std::string& path, const Settings& settings,
                                  const plughost::AudioData& in, const plughost::AudioData* sidechain,
                                  bool doublePrecision, int block) {
  std::string error;
  std::unique_ptr<plughost::LoadedPlugin> plugin = plughost::LoadPlugin(path, "", error);
  EXPECT_TRUE(plugin) << error;
  plughost::AudioData out;
  if (!plugin)
    return out;
  for (const auto& [index, text] : settings.texts)
    EXPECT_TRUE(plugin->SetParameterText(index, text)) << path << " " << index << "=" << text;
  plughost::RenderSettings render;
  render.blockSize = block;
  render.doublePrecision = doublePrecision;
  EXPECT_TRUE(plughost::Render(*plugin, in, sidechain, render, out, error)) << path << ": " << error;
  return out;
}

} // namespace

TEST(SameAsClap, OneWavThroughBothModulesGivesTheSameSamples) {
  plughost::AudioData input, sidechain;
  std::string error;
  const testing_support::TempFolder folder;
  const std::string inputPath = TempWav(folder, Stereo(5, 180.0), "in");
  const std::string sidechainPath = TempWav(folder, Stereo(77, 55.0), "sidechain");
  ASSERT_TRUE(plughost::ReadAudioFile(inputPath, input, error)) << error;
  ASSERT_TRUE(plughost::ReadAudioFile(sidechainPath, sidechain, error)) << error;

  for (const Settings& settings : kSettings) {
    for (bool wide : {false, true}) {
      for (int block : {512, 100}) {
        const plughost::AudioData* sc = settings.sidechain ? &sidechain : nullptr;
        plughost::AudioData vst3 = RenderThrough(BRINDLEWICK_VST3_BUNDLE, settings, input, sc, wide, block);
        plughost::AudioData clap = RenderThrough(BRINDLEWICK_CLAP_PATH, settings, input, sc, wide, block);
        ASSERT_EQ(vst3.channels.size(), 2u) << settings.name;
        EXPECT_EQ(vst3.channels, clap.channels)
            << settings.name << (wide ? ", 64-bit" : ", 32-bit") << ", blocks of " << block;
        EXPECT_NE(vst3.channels, input.channels) << settings.name;
      }
    }
  }
}

// A host lists both modules' parameters alike: the same names and the same texts with their units,
// each from the module's own conversion. The VST3 host's bypass comes last, named apart, so that
// "Bypass" names the product's own parameter in both.
TEST(SameAsClap, BothModulesListTheSameParametersWithTheSameTexts) {
  std::string error;
  std::unique_ptr<plughost::LoadedPlugin> vst3 = plughost::LoadPlugin(BRINDLEWICK_VST3_BUNDLE, "", error);
  ASSERT_TRUE(vst3) << error;
  std::unique_ptr<plughost::LoadedPlugin> clap = plughost::LoadPlugin(BRINDLEWICK_CLAP_PATH, "", error);
  ASSERT_TRUE(clap) << error;
  for (auto& [index, text] : std::vector<std::pair<size_t, std::string>>{{0, "90"}, {4, "6.5"}, {14, "120"}})
    for (plughost::LoadedPlugin* plugin : {vst3.get(), clap.get()})
      ASSERT_TRUE(plugin->SetParameterText(index, text)) << index << "=" << text;

  const std::vector<plughost::ParameterDescription> v = vst3->Parameters(), c = clap->Parameters();
  ASSERT_EQ(v.size(), c.size() + 1);
  for (size_t i = 0; i < c.size(); ++i) {
    EXPECT_EQ(v[i].name, c[i].name) << i;
    EXPECT_EQ(v[i].valueText, c[i].valueText) << i;
  }
  EXPECT_EQ(c[0].valueText, "90 %");
  EXPECT_EQ(c[4].valueText, "6.5 dB");
  EXPECT_EQ(v.back().name, "Host Bypass");
  for (const auto* list : {&v, &c}) {
    const std::optional<size_t> bypass = plughost::FindParameter(*list, "Bypass", error);
    EXPECT_EQ(bypass, std::optional<size_t>(22)) << error;
  }
}
