/*
 * Tests the plughost tool from its parts up to whole command lines. The lower tests open a small
 * CLAP gain plug-in, drive it directly and check layout choice, parameter lookup and command
 * parsing on plain data. The upper ones run parsed commands or full argument lists on audio files
 * in a temporary folder, then check the status, the text in the two streams and the files written.
 * The expected samples follow from the plug-in's rule: gain times the main input, negated when
 * Invert is on, plus the sidechain where the layout has one.
 */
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
#include "ToolMain.h"
#include "support/TempFolder.h"

namespace plughost {
namespace {

const std::string kFixture = GAIN_FIXTURE_PATH;

// Each channel gets its own frequency, c + 1 times the first, so swapped or repeated channels
// show. Starting at i + 1 keeps the first frame from being zero. With 300 frames the first channel
// gets past its crest near i = 156, so its peak is practically the scale itself.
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
  // Lets a test call the object like a function, as in TempPath("in.wav"); gives a path and
  // creates nothing.
  std::string operator()(const std::string& name) const { return mFolder.File(name); }

private:
  testing_support::TempFolder mFolder;
};

class GainFixture : public ::testing::Test {
protected:
  // A failed ASSERT here makes the framework skip the test body, so tests can use plugin without
  // checking it.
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
  // The id is 7 but the position is 1; the calls in these tests address parameters by position.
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
  // The first run used up the request, so there is nothing left to run.
  EXPECT_FALSE(plugin->Host().RunRequestedCallback(plugin->Raw()));
}

TEST_F(GainFixture, RendersAlikeForEveryBlockSizeAndBothPrecisions) {
  // Gain 0.5 with inversion left off: the fixture puts out half the main input plus the sidechain
  // as it is.
  ASSERT_TRUE(plugin->SetParameterText(0, "0.5"));
  const AudioData input = Signal(2, 1000, 0.8);
  const AudioData sidechain = Signal(2, 700, 0.1); // shorter: padded with silence
  // The sizes cover the ways 1000 frames can be cut: 7 leaves a last block of 6, 64 one of 40 and
  // 999 one of 1, while 1000 fits exactly and 4096 is larger than the whole signal. All twelve
  // renders use the same plug-in instance, so Render must leave it ready for another run.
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
          // The condition stands for the padding and keeps the index within the sidechain's 700
          // frames.
          const double expected = 0.5 * input.channels[c][i] + (i < 700 ? sidechain.channels[c][i] : 0.0);
          // In double precision the result must match exactly; the float path gets room for
          // rounding.
          ASSERT_NEAR(output.channels[c][i], expected, wide ? 0.0 : 1e-6)
              << "channel " << c << " frame " << i;
        }
    }
}

TEST_F(GainFixture, ChangesWhileActiveReachTheNextBlock) {
  // Layout 1 is 1-1, so the block below has one main channel, one output and no sidechain.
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
  // 0.5 times gain 2 is 1.0, and inversion makes it -1.0. Looking at frame 0 shows that the
  // changes hold from the block's first frame.
  EXPECT_EQ(out[0], -1.0);
  block.frames = 5; // beyond the activated maximum
  // Must be refused before a sample is touched, as in and out hold just 4.
  EXPECT_FALSE(plugin->Process(block));
  plugin->Deactivate();
}

TEST_F(GainFixture, StateRoundTripsIntoAFreshInstance) {
  // Both values differ from the defaults, 1.00 and off, so a load that did nothing would fail the
  // checks below.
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
  // Three bytes cannot be a saved state, which has 16; LoadState must report that and not accept a
  // part.
  EXPECT_FALSE(second->LoadState({1, 2, 3}));
}

TEST(ChooseLayout, TakesExactInputCountsAndTheMostOutputs) {
  const std::vector<LayoutDescription> layouts = {
      {"1-1", 1, 0, 1}, {"1.2-1", 1, 2, 1}, {"1.2-2", 1, 2, 2}, {"2-2", 2, 0, 2}, {"2.2-2", 2, 2, 2}};
  struct Case {
    int main, sidechain;
    std::optional<size_t> chosen;
  };
  // Input counts have to match exactly, so main 2 with sidechain 1 finds nothing. Main 1 with
  // sidechain 2 fits entries 1 and 2, and entry 2 wins with two outputs against one.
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
  // A whole number is an index from 0, so 3 is the last of four and 4 is refused. -1 is not taken
  // as an index but looked up as a name. Names match in exact letter case, and a name that two
  // parameters share is refused with the indices that tell them apart.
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
  // One Command takes every parse in this test, so values from an earlier line must not show up in
  // a later one.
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
  // --param carries text for the plug-in to read, --param-value a number; isText keeps the two
  // apart in one list that stays in the order given.
  EXPECT_TRUE(command.parameters[0].isText);
  EXPECT_FALSE(command.parameters[1].isText);

  ASSERT_TRUE(ParseCommandLine({"info", "p.clap"}, command, error));
  EXPECT_EQ(command.kind, Command::Kind::Info);

  // Help wins wherever it stands, also behind a command whose paths are absent.
  for (const std::vector<std::string>& help :
       {std::vector<std::string>{"help"}, {"--help"}, {"info", "p.clap", "-h"}, {"process", "--help"}}) {
    ASSERT_TRUE(ParseCommandLine(help, command, error)) << error;
    EXPECT_EQ(command.kind, Command::Kind::Help) << ::testing::PrintToString(help);
  }

  // Options the command does not use are stated once each, and the command still runs.
  ASSERT_TRUE(ParseCommandLine(
      {"info", "p.clap", "--seconds", "3", "--double", "--block", "8", "--block", "9"}, command, error));
  EXPECT_EQ(command.warnings, (std::vector<std::string>{"--seconds has no effect on info; ignored",
                                                        "--double has no effect on info; ignored",
                                                        "--block has no effect on info; ignored"}));
  ASSERT_TRUE(ParseCommandLine({"signal", "t.wav", "--sidechain", "sc.wav"}, command, error));
  EXPECT_EQ(command.warnings, std::vector<std::string>{"--sidechain has no effect on signal; ignored"});
  // The withheld main-loop services belong to one interface each.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> warnings;
  } serviceCases[] = {
      {{"editor", "p.vst3/", "--no-fd-support", "--no-timer-support", "--no-run-loop"},
       {"--no-fd-support withholds a CLAP host service and has no effect on a VST3 module; ignored",
        "--no-timer-support withholds a CLAP host service and has no effect on a VST3 module; ignored"}},
      {{"editor", "p.clap", "--no-run-loop", "--no-fd-support"},
       {"--no-run-loop withholds a VST3 host service and has no effect on a CLAP module; ignored"}},
  };
  // p.vst3/ counts as a VST3 module in spite of the trailing slash. The option that does belong to
  // the module's interface gives no warning: --no-run-loop for VST3, --no-fd-support for CLAP.
  for (const auto& c : serviceCases) {
    ASSERT_TRUE(ParseCommandLine(c.args, command, error)) << error;
    EXPECT_EQ(command.warnings, c.warnings) << ::testing::PrintToString(c.args);
  }
  // The first parse set Pcm24; it is gone because each parse starts afresh.
  EXPECT_FALSE(command.outputFormat.has_value());
}

// Every wrong command line ends with status 2 and says what is wrong; the usage is one
// command away. Failures of the command itself end with status 1.
TEST(RunTool, BadCommandLinesSayWhatIsWrong) {
  const TempFiles TempPath;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Each message is looked for as a part of the error text. Some numbers sit on the edges: --block
  // takes 1 to 65536, so 0 and 65537 fail, and 12x fails although it starts with a number. --block
  // followed by --double has no value, while the -1 after --rate is read as one and found out of
  // range. 3600 s and 768000 Hz pass alone, but together make 2764800000 frames, which the command
  // refuses with status 1.
  const std::vector<Case> cases = {
      {{}, 2, "plughost: no command given\n(plughost help shows the usage)\n"},
      {{"info"}, 2, "info takes a plug-in path; got 0 names"},
      {{"info", "a", "b"}, 2, "info takes a plug-in path; got 2 names"},
      {{"process", "p.clap", "in.wav"}, 2, "process takes a plug-in path, IN and OUT; got 2 names"},
      {{"render", "p.clap"}, 2, "unknown command render"},
      {{"info", "p.clap", "--bogus"}, 2, "unknown option --bogus\n"},
      {{"info", "p.clap", "--bogus", "1"}, 2, "unknown option --bogus\n"},
      {{"info", "p.clap", "-x"}, 2, "unknown option -x\n"},
      {{"info", "p.clap", "--block"}, 2, "option --block needs a value"},
      {{"process", "p", "i.wav", "o.wav", "--block", "--double"}, 2, "option --block needs a value"},
      {{"info", "p.clap", "--param"}, 2, "option --param needs a value"},
      {{"info", "p.clap", "--block", "0"},
       2,
       "--block takes a whole number of frames from 1 to 65536, not \"0\""},
      {{"info", "p.clap", "--block", "65537"}, 2, "not \"65537\""},
      {{"info", "p.clap", "--block", "12x"}, 2, "not \"12x\""},
      {{"info", "p.clap", "--rate", "-1"}, 2, "--rate takes a sample rate in Hz from 1000 to 768000"},
      {{"signal", "t.wav", "--seconds", "4000"}, 2, "--seconds takes a length above 0 and up to 3600"},
      {{"info", "p.clap", "--param", "=3"}, 2, "--param takes KEY=VALUE"},
      {{"info", "p.clap", "--param", "Speed"}, 2, "--param takes KEY=VALUE"},
      {{"info", "p.clap", "--format", "mp3"}, 2, "--format takes float, double, pcm16 or pcm24, not \"mp3\""},
      {{"signal", TempPath("big.wav"), "--seconds", "3600", "--rate", "768000"},
       1,
       "a tone of 3600 s at 768000 Hz is longer than plughost writes"},
      {{"signal", TempPath("tone.mp3")},
       1,
       "tone.mp3: unknown extension \".mp3\"; the output's type follows it"},
      {{"signal", TempPath("tone")}, 1, "tone: no extension"},
      {{"signal", TempPath("no/tone.wav")}, 1, "the folder " + TempPath("no") + " does not exist"},
      {{"signal", TempPath("tone.flac"), "--format", "float"}, 1, "FLAC holds whole-number samples only"},
      {{"signal", TempPath("tone.ogg"), "--format", "pcm16"}, 1, "leave out --format"},
      {{"help"}, 0, ""},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunTool(c.args, out, err, false), c.status) << ::testing::PrintToString(c.args);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << ::testing::PrintToString(c.args) << "\n"
                                                            << err.str();
  }
  std::ostringstream out, err;
  // Help that was asked for goes to the output stream with status 0, and the error stream stays
  // empty.
  ASSERT_EQ(RunTool({"--help"}, out, err, false), 0);
  EXPECT_EQ(out.str(), UsageText());
  EXPECT_TRUE(err.str().empty());
}

TEST(RunCommand, ProcessesAWavFileAndCarriesStateBetweenRuns) {
  const TempFiles TempPath;
  const std::string in = TempPath("in.wav"), out = TempPath("out.wav"), state = TempPath("state.bin");
  std::string error;
  // The peak of 0.5 is -6.0 dBFS and, at gain 0.25, 0.125 is -18.1 dBFS, the two figures the
  // report below must show. 300 frames at 44100 Hz are 0.0068 s, printed as 0.01 s.
  const AudioData input = Signal(1, 300, 0.5, 44100.0);
  ASSERT_TRUE(WriteAudioFile(in, input, SampleFormat::Float64, error)) << error;

  Command command;
  ASSERT_TRUE(ParseCommandLine({"process", kFixture, in, out, "--param", "Gain=0.25", "--param", "7=on",
                                "--block", "100", "--double", "--format", "double", "--save-state", state},
                               command, error))
      << error;
  // "7" is an index: there are two parameters, so it must be refused before anything runs.
  std::ostringstream so, se;
  // 7 is the id of Invert, yet a number given as a key is an index, and the indices end at 1.
  EXPECT_EQ(RunCommand(command, so, se), 1);
  EXPECT_NE(se.str().find("index 7"), std::string::npos) << se.str();

  command.parameters[1].key = "Invert";
  se.str("");
  ASSERT_EQ(RunCommand(command, so, se), 0) << se.str();
  // What it did, in plain lines.
  for (const std::string& line :
       {"plug-in:    \"Gain Fixture\" 0.1.0 (CLAP, " + kFixture + ")\n",
        std::string("parameters: Gain [0] = 0.25, Invert [1] = on\n"),
        std::string("processing: 44100 Hz, blocks of 100, 64-bit, layout 1-1\n"),
        std::string("length:     300 frames, 0.01 s\n"),
        std::string("peak:       in -6.0 dBFS, out -18.1 dBFS\n"), "read:       " + in + "\n",
        "wrote:      " + out + "\n", "state:      " + state + "\n"})
    EXPECT_NE(so.str().find(line), std::string::npos) << line << "in\n" << so.str();
  AudioData output;
  ASSERT_TRUE(ReadAudioFile(out, output, error)) << error;
  ASSERT_EQ(output.channels.size(), 1u); // a mono file runs in the mono layout
  EXPECT_EQ(output.sampleRate, 44100.0);
  ASSERT_EQ(output.Frames(), input.Frames());
  // Equality can be exact: the files and the processing are 64-bit, and 0.25 is a power of two, so
  // the product needs no rounding. The minus comes from Invert.
  for (size_t i = 0; i < input.Frames(); ++i)
    ASSERT_EQ(output.channels[0][i], -0.25 * input.channels[0][i]) << i;

  // info opens the module anew, so values that differ from the defaults can only come from the
  // state file.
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
  // 2 s at 44100 Hz make 88200 frames, and half a second is the 22050 that peak looks at.
  ASSERT_EQ(tone.Frames(), 88200u);
  EXPECT_EQ(tone.channels, MakeTestSignal(2.0, 44100.0).channels);
  // Half a second quiet, half a second loud, and so on.
  auto peak = [&](size_t from) {
    double p = 0.0;
    for (size_t i = from; i < from + 22050; ++i)
      p = std::max(p, std::fabs(tone.channels[0][i]));
    return p;
  };
  // -30 dBFS is about 0.0316 and -3 dBFS about 0.708; the margin allows for samples that miss the
  // crest of the wave.
  EXPECT_NEAR(peak(0), std::pow(10.0, -30.0 / 20.0), 1e-4);
  EXPECT_NEAR(peak(22050), std::pow(10.0, -3.0 / 20.0), 1e-4);
  EXPECT_FALSE(ParseCommandLine({"signal", path, "--seconds", "0"}, command, error));
}

TEST(RunCommand, ExplainsWhatItCannotDo) {
  const TempFiles TempPath;
  // The extensions are right and the contents wrong, so these fail on opening and not on the name.
  const std::string notModule = TempPath("text.clap"), notAudio = TempPath("text.wav");
  // Each temporary stream closes at the end of its statement, so the text is in the file before a
  // case reads it.
  std::ofstream(notModule) << "not a shared object";
  std::ofstream(notAudio) << "not audio";
  const std::string in = TempPath("in.wav"), in3 = TempPath("in3.wav"), mono = TempPath("mono.wav");
  const std::string sc44 = TempPath("sc44.wav"), scShort = TempPath("short.wav"), out = TempPath("o.wav");
  std::string error;
  // This is the normal input: stereo, 100 frames, 48000 Hz. The files after it each serve one
  // mismatch with it or with a layout: channel count, rate or length.
  ASSERT_TRUE(WriteAudioFile(in, Signal(2, 100, 0.1), SampleFormat::Float32, error));
  ASSERT_TRUE(WriteAudioFile(in3, Signal(3, 10, 0.1), SampleFormat::Float32, error));
  ASSERT_TRUE(WriteAudioFile(mono, Signal(1, 100, 0.1), SampleFormat::Float32, error));
  ASSERT_TRUE(WriteAudioFile(sc44, Signal(2, 100, 0.1, 44100.0), SampleFormat::Float32, error));
  ASSERT_TRUE(WriteAudioFile(scShort, Signal(2, 50, 0.1), SampleFormat::Float32, error));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message; // in the error stream: the error, or the warning of a run that worked
  };
  // Status 0 marks runs that warn at most. A --param text beyond the range, as Gain=5, is set to
  // the nearest end with a warning, but a --param-value beyond it, as Gain=2.5, is an error.
  // Channels are similar: a mono file in layout 2.2-2 has the missing one filled with silence,
  // while a stereo file in 1-1 is refused. ON and Off are read like on and off, and one parameter
  // may be given several times.
  const std::vector<Case> cases = {
      {{"info", TempPath("missing.clap")}, 1, "missing.clap"},
      {{"info", TempPath("plugin.so")}, 1, "not a plug-in module"},
      {{"info", notModule}, 1, "text.clap"},
      {{"info", kFixture, "--plugin-id", "test.plughost.gain2"}, 1, "no plug-in \"test.plughost.gain2\""},
      {{"info", kFixture, "--param", "Volume=1"}, 1, "no parameter named \"Volume\""},
      {{"info", kFixture, "--param", "Invert=maybe"},
       1,
       "parameter Invert is on or off: give on, off, 1 or 0, not \"maybe\""},
      {{"info", kFixture, "--param", "Invert=ON", "--param", "Invert=Off", "--param", "Invert=1"}, 0, ""},
      {{"info", kFixture, "--param-value", "Gain=2.5"},
       1,
       "parameter Gain takes values from 0 to 2; 2.5 is outside"},
      {{"info", kFixture, "--param-value", "Gain=loud"}, 1, "takes a number as --param-value, not \"loud\""},
      {{"info", kFixture, "--param", "Gain=5"},
       0,
       "warning: parameter Gain: \"5\" is outside its range; set to the largest value"},
      {{"info", kFixture, "--load-state", TempPath("missing.bin")}, 1, "missing.bin: no such file"},
      {{"info", kFixture, "--load-state", TempPath("")}, 1, "is a folder, not a file"},
      {{"process", kFixture, TempPath("missing.wav"), out}, 1, "missing.wav: no such file"},
      {{"process", kFixture, notAudio, out}, 1, "text.wav: not an audio file of a type plughost reads"},
      {{"process", kFixture, in3, out}, 1, "no layout takes 3 main"},
      {{"process", kFixture, in, out, "--layout", "5.1"}, 1, "no layout named \"5.1\""},
      {{"process", kFixture, in, out, "--layout", "1-1"},
       1,
       in + " has 2 channels; layout 1-1 takes 1 channel of"},
      {{"process", kFixture, mono, out, "--layout", "2.2-2"},
       0,
       "warning: " + mono + " has 1 channel; layout 2.2-2 takes 2 channels: the rest get silence"},
      {{"process", kFixture, in, out, "--rate", "96000"}, 1, "plughost does not resample"},
      {{"process", kFixture, in, out, "--sidechain", sc44},
       1,
       "sc44.wav runs at 44100 Hz, " + in + " at 48000 Hz"},
      {{"process", kFixture, mono, out, "--sidechain", in, "--layout", "1-1"},
       1,
       in + " has 2 channels; layout 1-1 takes no sidechain"},
      {{"process", kFixture, in, out, "--sidechain", scShort},
       0,
       "warning: " + scShort + " is shorter than " + in + ": padded with silence"},
      {{"process", kFixture, in, TempPath("o.mp3")}, 1, "unknown extension \".mp3\""},
      {{"process", kFixture, in, TempPath("o.flac"), "--format", "double"}, 1, "FLAC holds whole-number"},
  };
  for (const Case& c : cases) {
    std::ostringstream so, se;
    EXPECT_EQ(RunTool(c.args, so, se, false), c.status) << ::testing::PrintToString(c.args) << "\n"
                                                        << se.str();
    EXPECT_NE(se.str().find(c.message), std::string::npos) << ::testing::PrintToString(c.args) << "\n"
                                                           << se.str();
  }
}

// Paths that cannot be written are found before the work: nothing is processed or written.
TEST(RunCommand, ChecksWhereItWritesBeforeItWorks) {
  const TempFiles TempPath;
  const std::string in = TempPath("in.wav"), out = TempPath("out.wav");
  std::string error;
  ASSERT_TRUE(WriteAudioFile(in, Signal(2, 100, 0.1), SampleFormat::Float32, error));
  // In the first case only the state file's folder is absent, so the audio file must not be
  // written before that path is checked.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"process", kFixture, in, out, "--save-state", TempPath("no/state.bin")},
        {"process", kFixture, in, TempPath("no/out.wav")},
        {"process", kFixture, in, TempPath("")}}) {
    std::ostringstream so, se;
    EXPECT_EQ(RunTool(args, so, se, false), 1) << se.str();
    EXPECT_TRUE(so.str().empty()) << so.str();
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// The type follows the extension, in any letter case; each file reads back as what was written.
TEST(RunCommand, WritesTheTypeItsExtensionNames) {
  const TempFiles TempPath;
  const std::string in = TempPath("in.wav");
  std::string error;
  const AudioData input = Signal(1, 3000, 0.5);
  ASSERT_TRUE(WriteAudioFile(in, input, SampleFormat::Float32, error));
  // magic is the four bytes that open a file of the type. The tolerance follows how the samples
  // are stored: Ogg coding is lossy, so that file gets a far wider one than the rest.
  const struct {
    const char* name;
    const char* magic;
    double tolerance;
  } types[] = {
    {"o.wav", "RIFF", 1e-7},
    {"o.WAV", "RIFF", 1e-7},
    {"o.aiff", "FORM", 1e-7},
    {"o.aif", "FORM", 1e-7},
#if !defined(_WIN32) // the Windows build's libsndfile has no external codecs
    {"o.flac", "fLaC", 1e-6},
    {"o.ogg", "OggS", 0.1}
#endif
  };
  for (const auto& type : types) {
    const std::string out = TempPath(type.name);
    std::ostringstream so, se;
    // Gain 1 without inversion passes the signal unchanged, so a difference in the file comes from
    // how it was stored. No --format is given, so each type uses its own default.
    ASSERT_EQ(RunTool({"process", kFixture, in, out, "--param", "Gain=1"}, so, se, false), 0) << se.str();
    char magic[5] = {};
    std::ifstream(out, std::ios::binary).read(magic, 4);
    EXPECT_STREQ(magic, type.magic) << type.name;
    AudioData back;
    ASSERT_TRUE(ReadAudioFile(out, back, error)) << error;
    ASSERT_EQ(back.channels.size(), 1u) << type.name;
    double worst = 0.0;
    for (size_t c = 0; c < 1; ++c)
      for (size_t i = 0; i < input.Frames() && i < back.Frames(); ++i)
        worst = std::max(worst, std::fabs(back.channels[c][i] - input.channels[c][i]));
    EXPECT_LE(worst, type.tolerance) << type.name;
  }
}

// Float samples and more than two channels take the extensible format chunk (tag 0xFFFE);
// two channels of whole numbers keep the plain one (tag 1).
TEST(WriteAudioFile, WavFilesTakeTheExtensibleHeaderWhereTheFormatAsksForIt) {
  const TempFiles TempPath;
  // Float64 has float samples but one channel, and Pcm24 whole numbers but four channels, so each
  // of the two conditions is also met alone.
  const struct {
    SampleFormat format;
    int channels;
    uint16_t tag;
  } cases[] = {{SampleFormat::Float32, 2, 0xFFFE},
               {SampleFormat::Float64, 1, 0xFFFE},
               {SampleFormat::Pcm16, 2, 1},
               {SampleFormat::Pcm24, 4, 0xFFFE}};
  for (const auto& c : cases) {
    const std::string path = TempPath("h.wav");
    AudioData audio = Signal(c.channels, 100, 0.5);
    std::string error;
    ASSERT_TRUE(WriteAudioFile(path, audio, c.format, error)) << error;
    // RIFF, size, WAVE, then the format chunk first: its id, its size, its tag.
    unsigned char header[22] = {};
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(header), sizeof(header));
    // RIFF, the size and WAVE take 4 bytes each, so the chunk's id is at 12, its size at 16 and
    // its tag at 20.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 12), 4), "fmt ");
    // The tag is little-endian: bytes FE FF give 0xFE | 0xFF00, which is 0xFFFE.
    EXPECT_EQ(header[20] | header[21] << 8, c.tag) << static_cast<int>(c.format) << ", " << c.channels;
    AudioData back;
    ASSERT_TRUE(ReadAudioFile(path, back, error)) << error;
    EXPECT_EQ(back.channels.size(), static_cast<size_t>(c.channels));
  }
}

TEST(ClapModule, InitialisesOnceAndOffersTheFactoryOnlyAfterInit) {
  std::string error;
  auto module = ClapModule::Load(kFixture, error);
  ASSERT_TRUE(module) << error;
  // The module is loaded but not initialised yet, and a CLAP entry may not be asked for a factory
  // before that.
  EXPECT_EQ(module->PluginFactory(), nullptr);
  EXPECT_TRUE(module->Init());
  // A second Init is refused, and the factory below is still available after it.
  EXPECT_FALSE(module->Init());
  const clap_plugin_factory_t* factory = module->PluginFactory();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->get_plugin_count(factory), 1u);
  // The factory belongs to the initialised module, so its pointer must not be used after this.
  module->Deinit();
  EXPECT_FALSE(module->Initialised());
}

} // namespace
} // namespace plughost
