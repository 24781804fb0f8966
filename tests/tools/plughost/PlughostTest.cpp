#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AudioFile.h"
#include "ClapModule.h"
#include "ClapPlugin.h"
#include "CommandLine.h"
#include "ParameterLookup.h"
#include "Render.h"
#include "RunCommand.h"
#include "TestSignal.h"
#include "support/TempFolder.h"

namespace plughost {
namespace {

const std::string kFixture = GAIN_FIXTURE_PATH;

AudioData Signal(int channels, size_t frames, double scale, double rate = 48000.0) {
  AudioData data;
  data.sampleRate = rate;
  for (int c = 0; c < channels; ++c) {
    data.channels.emplace_back(frames);
    for (size_t i = 0; i < frames; ++i)
      data.channels[c][i] = scale * std::sin(0.01 * static_cast<double>(i + 1) * (c + 1));
  }
  return data;
}

// Files of each test go to a folder of its own, removed at the end of the test.
class TempFiles {
public:
  std::string operator()(const std::string& name) const { return mFolder.File(name); }

private:
  testing_support::TempFolder mFolder;
};

class GainFixture : public ::testing::Test {
protected:
  void SetUp() override {
    plugin = ClapPlugin::Open(kFixture, "", error);
    ASSERT_TRUE(plugin) << error;
  }
  std::string error;
  std::unique_ptr<ClapPlugin> plugin;
};

TEST_F(GainFixture, DescribesTheModuleItsParametersAndLayouts) {
  const PluginDescription d = plugin->Describe();
  EXPECT_EQ(d.format, "CLAP");
  EXPECT_EQ(d.id, "test.plughost.gain");
  EXPECT_EQ(d.name, "Gain Fixture");
  EXPECT_EQ(d.version, "0.1.0");
  EXPECT_EQ(d.features, std::vector<std::string>{"audio-effect"});

  const auto parameters = plugin->Parameters();
  ASSERT_EQ(parameters.size(), 2u);
  EXPECT_EQ(parameters[0].id, 0u);
  EXPECT_EQ(parameters[0].name, "Gain");
  EXPECT_EQ(parameters[0].maxValue, 2.0);
  EXPECT_EQ(parameters[0].defaultValue, 1.0);
  EXPECT_EQ(parameters[0].valueText, "1.00");
  EXPECT_FALSE(parameters[0].stepped);
  EXPECT_EQ(parameters[1].id, 7u);
  EXPECT_EQ(parameters[1].valueText, "off");
  EXPECT_TRUE(parameters[1].stepped);

  const auto layouts = plugin->Layouts();
  ASSERT_EQ(layouts.size(), 2u);
  EXPECT_EQ(layouts[0].name, "2.2-2");
  EXPECT_EQ((std::array{layouts[0].mainInputs, layouts[0].sidechainInputs, layouts[0].outputs}),
            (std::array{2, 2, 2}));
  EXPECT_EQ(layouts[1].name, "1-1");
  EXPECT_EQ((std::array{layouts[1].mainInputs, layouts[1].sidechainInputs, layouts[1].outputs}),
            (std::array{1, 0, 1}));
}

TEST_F(GainFixture, AnswersTheCallbackItAskedForOnTheMainThread) {
  EXPECT_EQ(plugin->Host().CallbackRequests(), 1); // the fixture asks once, in init
  EXPECT_TRUE(plugin->Host().RunRequestedCallback(plugin->Raw()));
  EXPECT_FALSE(plugin->Host().RunRequestedCallback(plugin->Raw()));
}

TEST_F(GainFixture, RendersAlikeForEveryBlockSizeAndBothPrecisions) {
  ASSERT_TRUE(plugin->SetParameterText(0, "0.5"));
  const AudioData input = Signal(2, 1000, 0.8);
  const AudioData sidechain = Signal(2, 700, 0.1); // shorter: padded with silence
  for (bool wide : {false, true})
    for (int block : {1, 7, 64, 999, 1000, 4096}) {
      SCOPED_TRACE(testing::Message() << "block " << block << (wide ? " double" : " float"));
      RenderSettings settings;
      settings.blockSize = block;
      settings.doublePrecision = wide;
      AudioData output;
      ASSERT_TRUE(Render(*plugin, input, &sidechain, settings, output, error)) << error;
      ASSERT_EQ(output.channels.size(), 2u);
      ASSERT_EQ(output.Frames(), input.Frames());
      EXPECT_EQ(output.sampleRate, 48000.0);
      for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < input.Frames(); ++i) {
          const double expected = 0.5 * input.channels[c][i] + (i < 700 ? sidechain.channels[c][i] : 0.0);
          ASSERT_NEAR(output.channels[c][i], expected, wide ? 0.0 : 1e-6)
              << "channel " << c << " frame " << i;
        }
    }
}

TEST_F(GainFixture, ChangesWhileActiveReachTheNextBlock) {
  ASSERT_TRUE(plugin->SelectLayout(1));
  ASSERT_TRUE(plugin->Activate(44100.0, 4));
  const double in[4] = {0.5, 0.5, 0.5, 0.5};
  double out[4] = {};
  const double* ins[] = {in};
  double* outs[] = {out};
  AudioBlock<double> block;
  block.main = ins;
  block.mainChannels = 1;
  block.outputs = outs;
  block.outputChannels = 1;
  block.frames = 4;
  ASSERT_TRUE(plugin->Process(block));
  EXPECT_EQ(out[3], 0.5);
  ASSERT_TRUE(plugin->SetParameterValue(0, 2.0));
  ASSERT_TRUE(plugin->SetParameterText(1, "on"));
  ASSERT_TRUE(plugin->Process(block));
  EXPECT_EQ(out[0], -1.0);
  block.frames = 5; // beyond the activated maximum
  EXPECT_FALSE(plugin->Process(block));
  plugin->Deactivate();
}

TEST_F(GainFixture, StateRoundTripsIntoAFreshInstance) {
  ASSERT_TRUE(plugin->SetParameterValue(0, 0.25));
  ASSERT_TRUE(plugin->SetParameterText(1, "on"));
  std::vector<uint8_t> state;
  ASSERT_TRUE(plugin->SaveState(state));
  EXPECT_EQ(state.size(), 16u);
  auto second = ClapPlugin::Open(kFixture, "test.plughost.gain", error);
  ASSERT_TRUE(second) << error;
  ASSERT_TRUE(second->LoadState(state));
  EXPECT_EQ(second->Parameters()[0].value, 0.25);
  EXPECT_EQ(second->Parameters()[1].valueText, "on");
  EXPECT_FALSE(second->LoadState({1, 2, 3}));
}

TEST(ChooseLayout, TakesExactInputCountsAndTheMostOutputs) {
  const std::vector<LayoutDescription> layouts = {
      {"1-1", 1, 0, 1}, {"1.2-1", 1, 2, 1}, {"1.2-2", 1, 2, 2}, {"2-2", 2, 0, 2}, {"2.2-2", 2, 2, 2}};
  struct Case {
    int main, sidechain;
    std::optional<size_t> chosen;
  };
  for (const Case& c : {Case{1, 0, 0}, Case{1, 2, 2}, Case{2, 0, 3}, Case{2, 2, 4}, Case{2, 1, std::nullopt},
                        Case{3, 0, std::nullopt}})
    EXPECT_EQ(ChooseLayout(layouts, c.main, c.sidechain), c.chosen) << c.main << "." << c.sidechain;
}

TEST(FindParameter, TakesIndicesAndUniqueNames) {
  std::vector<ParameterDescription> parameters(4);
  parameters[0].name = "Pressure";
  parameters[1].name = "Speed";
  parameters[2].name = "Pressure";
  parameters[3].name = "";
  struct Case {
    const char* key;
    std::optional<size_t> found;
    const char* errorPart;
  };
  for (const Case& c : {Case{"1", 1, ""}, Case{"3", 3, ""}, Case{"Speed", 1, ""},
                        Case{"Pressure", std::nullopt, "indices 0 2"}, Case{"4", std::nullopt, "index 4"},
                        Case{"speed", std::nullopt, "no parameter named"}, Case{"-1", std::nullopt, "named"},
                        Case{"", std::nullopt, "given"}}) {
    std::string error;
    EXPECT_EQ(FindParameter(parameters, c.key, error), c.found) << c.key;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.key << ": " << error;
  }
}

TEST(ParseCommandLine, ReadsBothCommandsAndRefusesMalformedOnes) {
  Command command;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"process", "p.clap", "in.wav", "out.wav", "--block", "64", "--rate", "96000",
                                "--param", "Speed=40", "--param-value", "3=0.5", "--double", "--sidechain",
                                "sc.wav", "--format", "pcm24", "--layout", "2.2-2"},
                               command, error))
      << error;
  EXPECT_EQ(command.kind, Command::Kind::Process);
  EXPECT_EQ(command.pluginPath, "p.clap");
  EXPECT_EQ(command.outputPath, "out.wav");
  EXPECT_EQ(command.sidechainPath, "sc.wav");
  EXPECT_EQ(command.render.blockSize, 64);
  EXPECT_EQ(command.render.sampleRate, 96000.0);
  EXPECT_TRUE(command.render.doublePrecision);
  EXPECT_EQ(command.render.layoutName, "2.2-2");
  EXPECT_EQ(command.outputFormat, SampleFormat::Pcm24);
  ASSERT_EQ(command.parameters.size(), 2u);
  EXPECT_EQ(command.parameters[0].key, "Speed");
  EXPECT_EQ(command.parameters[0].value, "40");
  EXPECT_TRUE(command.parameters[0].isText);
  EXPECT_FALSE(command.parameters[1].isText);

  ASSERT_TRUE(ParseCommandLine({"info", "p.clap"}, command, error));
  EXPECT_EQ(command.kind, Command::Kind::Info);

  const std::vector<std::vector<std::string>> bad = {
      {},
      {"info"},
      {"info", "a", "b"},
      {"process", "p.clap", "in.wav"},
      {"render", "p.clap"},
      {"info", "p.clap", "--block"},
      {"info", "p.clap", "--block", "0"},
      {"info", "p.clap", "--block", "12x"},
      {"info", "p.clap", "--rate", "-1"},
      {"info", "p.clap", "--param", "=3"},
      {"info", "p.clap", "--param", "Speed"},
      {"info", "p.clap", "--format", "mp3"},
      {"info", "p.clap", "--colour", "red"},
  };
  for (const auto& args : bad) {
    error.clear();
    EXPECT_FALSE(ParseCommandLine(args, command, error)) << ::testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
}

TEST(RunCommand, ProcessesAWavFileAndCarriesStateBetweenRuns) {
  const TempFiles TempPath;
  const std::string in = TempPath("in.wav"), out = TempPath("out.wav"), state = TempPath("state.bin");
  std::string error;
  const AudioData input = Signal(1, 300, 0.5, 44100.0);
  ASSERT_TRUE(WriteAudioFile(in, input, SampleFormat::Float64, error)) << error;

  Command command;
  ASSERT_TRUE(ParseCommandLine({"process", kFixture, in, out, "--param", "Gain=0.25", "--param", "7=on",
                                "--block", "100", "--double", "--format", "double", "--save-state", state},
                               command, error))
      << error;
  // "7" is an index: there are two parameters, so it must be refused before anything runs.
  std::ostringstream so, se;
  EXPECT_EQ(RunCommand(command, so, se), 1);
  EXPECT_NE(se.str().find("index 7"), std::string::npos) << se.str();

  command.parameters[1].key = "Invert";
  se.str("");
  ASSERT_EQ(RunCommand(command, so, se), 0) << se.str();
  AudioData output;
  ASSERT_TRUE(ReadAudioFile(out, output, error)) << error;
  ASSERT_EQ(output.channels.size(), 1u); // a mono file runs in the mono layout
  EXPECT_EQ(output.sampleRate, 44100.0);
  ASSERT_EQ(output.Frames(), input.Frames());
  for (size_t i = 0; i < input.Frames(); ++i)
    ASSERT_EQ(output.channels[0][i], -0.25 * input.channels[0][i]) << i;

  ASSERT_TRUE(ParseCommandLine({"info", kFixture, "--load-state", state}, command, error));
  std::ostringstream report;
  ASSERT_EQ(RunCommand(command, report, se), 0) << se.str();
  EXPECT_NE(report.str().find("\"0.25\""), std::string::npos) << report.str();
  EXPECT_NE(report.str().find("\"on\""), std::string::npos) << report.str();
  EXPECT_NE(report.str().find("\"1-1\": main in 1, sidechain 0, out 1"), std::string::npos) << report.str();
}

TEST(RunCommand, WritesTheTestToneItDescribes) {
  const TempFiles TempPath;
  const std::string path = TempPath("tone.wav");
  Command command;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"signal", path, "--seconds", "2", "--rate", "44100", "--format", "double"},
                               command, error))
      << error;
  EXPECT_EQ(command.kind, Command::Kind::Signal);
  std::ostringstream so, se;
  ASSERT_EQ(RunCommand(command, so, se), 0) << se.str();
  AudioData tone;
  ASSERT_TRUE(ReadAudioFile(path, tone, error)) << error;
  EXPECT_EQ(tone.sampleRate, 44100.0);
  ASSERT_EQ(tone.channels.size(), 2u);
  ASSERT_EQ(tone.Frames(), 88200u);
  EXPECT_EQ(tone.channels, MakeTestSignal(2.0, 44100.0).channels);
  // Half a second quiet, half a second loud, and so on.
  auto peak = [&](size_t from) {
    double p = 0.0;
    for (size_t i = from; i < from + 22050; ++i)
      p = std::max(p, std::fabs(tone.channels[0][i]));
    return p;
  };
  EXPECT_NEAR(peak(0), std::pow(10.0, -30.0 / 20.0), 1e-4);
  EXPECT_NEAR(peak(22050), std::pow(10.0, -3.0 / 20.0), 1e-4);
  EXPECT_FALSE(ParseCommandLine({"signal", path, "--seconds", "0"}, command, error));
}

TEST(RunCommand, ExplainsWhatItCannotDo) {
  const TempFiles TempPath;
  const std::string notModule = TempPath("text.clap");
  std::ofstream(notModule) << "not a shared object";
  const std::string in = TempPath("in3.wav");
  std::string error;
  ASSERT_TRUE(WriteAudioFile(in, Signal(3, 10, 0.1), SampleFormat::Float32, error));
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"info", TempPath("missing.clap")}, "missing.clap"},
      {{"info", TempPath("plugin.so")}, "not a plug-in module"},
      {{"info", notModule}, "text.clap"},
      {{"info", kFixture, "--plugin-id", "test.plughost.gain2"}, "no plug-in \"test.plughost.gain2\""},
      {{"info", kFixture, "--param", "Volume=1"}, "no parameter named \"Volume\""},
      {{"info", kFixture, "--param", "Invert=maybe"}, "does not take \"maybe\""},
      {{"info", kFixture, "--load-state", TempPath("missing.bin")}, "cannot be read"},
      {{"process", kFixture, TempPath("missing.wav"), TempPath("o.wav")}, "missing.wav"},
      {{"process", kFixture, in, TempPath("o.wav")}, "no layout takes 3 main"},
      {{"process", kFixture, in, TempPath("o.wav"), "--layout", "5.1"}, "no layout named \"5.1\""},
  };
  for (const Case& c : cases) {
    Command command;
    ASSERT_TRUE(ParseCommandLine(c.args, command, error)) << error;
    std::ostringstream so, se;
    EXPECT_EQ(RunCommand(command, so, se), 1) << c.args[1];
    EXPECT_NE(se.str().find(c.message), std::string::npos) << se.str();
  }
}

TEST(ClapModule, InitialisesOnceAndOffersTheFactoryOnlyAfterInit) {
  std::string error;
  auto module = ClapModule::Load(kFixture, error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->PluginFactory(), nullptr);
  EXPECT_TRUE(module->Init());
  EXPECT_FALSE(module->Init());
  const clap_plugin_factory_t* factory = module->PluginFactory();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->get_plugin_count(factory), 1u);
  module->Deinit();
  EXPECT_FALSE(module->Initialised());
}

} // namespace
} // namespace plughost
