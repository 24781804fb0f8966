#include "ModuleProcessBench.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ClapEventLists.h"
#include "ClapPlugin.h"
#include "ProcessAudioBench.h"
#include "Settings.h"
#include "Vst3Plugin.h"

namespace {

constexpr int kFrames = 64;
constexpr double kRate = 48000.0;

struct Blocks {
  std::vector<std::vector<double>> in = BenchInputs(kFrames);
  std::vector<std::vector<double>> out = std::vector<std::vector<double>>(2, std::vector<double>(kFrames));
  const double* inputs[2] = {in[0].data(), in[1].data()};
  double* outputs[2] = {out[0].data(), out[1].data()};

  plughost::AudioBlock<double> Block() const { return {inputs, 2, nullptr, 0, outputs, 2, kFrames}; }
};

// The host side is set up once: each iteration is the module's process call alone, with the
// buffer records a host keeps from block to block.
void ClapBench(benchmark::State& state) {
  std::string error;
  std::unique_ptr<plughost::ClapPlugin> plugin = plughost::ClapPlugin::Open(BRINDLEWICK_CLAP_PATH, "", error);
  Blocks blocks;
  if (!plugin || !plugin->Activate(kRate, kFrames) || !plugin->Process(blocks.Block())) {
    state.SkipWithError(("CLAP module: " + error).c_str());
    return;
  }
  double* inputs[2] = {blocks.in[0].data(), blocks.in[1].data()};
  clap_audio_buffer_t input{}, output{};
  input.data64 = inputs;
  input.channel_count = 2;
  output.data64 = blocks.outputs;
  output.channel_count = 2;
  plughost::ClapInputEventList inEvents;
  plughost::ClapOutputEventList outEvents;
  clap_process_t process{};
  process.frames_count = kFrames;
  process.audio_inputs = &input;
  process.audio_inputs_count = 1;
  process.audio_outputs = &output;
  process.audio_outputs_count = 1;
  process.in_events = inEvents.List();
  process.out_events = outEvents.List();
  const clap_plugin_t* raw = plugin->Raw();

  for (auto _ : state) {
    raw->process(raw, &process);
    process.steady_time += kFrames;
    benchmark::DoNotOptimize(blocks.out[0].data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void Vst3Bench(benchmark::State& state) {
  std::string error;
  std::unique_ptr<plughost::Vst3Plugin> plugin =
      plughost::Vst3Plugin::Open(BRINDLEWICK_VST3_BUNDLE, "", error);
  Blocks blocks;
  if (!plugin || !plugin->Activate(kRate, kFrames) || !plugin->Process(blocks.Block())) {
    state.SkipWithError(("VST3 module: " + error).c_str());
    return;
  }
  Steinberg::Vst::ProcessData data = plugin->LastProcessData();
  Steinberg::Vst::IAudioProcessor* processor = plugin->Processor();

  for (auto _ : state) {
    processor->process(data);
    benchmark::DoNotOptimize(blocks.out[0].data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

const char* const kModules[] = {"CLAP", "VST3"};

std::string ModuleBenchName(const char* module) {
  std::string name = "Module/";
  name.append(module).append("/default/").append(std::to_string(kFrames));
  return name;
}

} // namespace

void AddModuleBenchmarks(Rounds& rounds) {
  rounds.Add(ModuleBenchName("CLAP"), kFrames, ClapBench);
  rounds.Add(ModuleBenchName("VST3"), kFrames, Vst3Bench);
}

void PrintModuleRatios(const Rounds& rounds) {
  const double direct = rounds.FastestNsPerFrame(EngineBenchName("default", kFrames));
  std::printf(
      "\nModule process time per frame as a ratio of the engine called directly (default, %d frames):\n",
      kFrames);
  for (const char* module : kModules) {
    const double ns = rounds.FastestNsPerFrame(ModuleBenchName(module));
    if (direct > 0.0 && ns > 0.0)
      std::printf("  %-16s %8.3f\n", module, ns / direct);
    else
      std::printf("  %-16s %8s\n", module, "-");
  }
}
