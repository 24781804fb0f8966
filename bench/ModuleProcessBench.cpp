/*
 * Times the process call of the built CLAP and VST3 modules and compares it with the engine called
 * directly. Each benchmark opens a module, activates it and passes one trial block through the
 * host wrapper, then times bare calls into the plug-in on the same buffers. AddModuleBenchmarks
 * has to fill the Rounds before they are registered and run. PrintModuleRatios then finds the
 * figures by name, and its first table also needs the engine's "default" benchmarks in the same
 * Rounds.
 */
#include "ModuleProcessBench.h"

#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ClapEventLists.h"
#include "ClapPlugin.h"
#include "ProcessAudioBench.h"
#include "Settings.h"
#include "Vst3Plugin.h"

namespace {

// The direct engine benchmarks also start their stream at 48000, which keeps the ratios like for
// like.
constexpr double kRate = 48000.0;

// The bench's input noise in the host's sample type.
template <typename T> struct Blocks {
  explicit Blocks(int frames) : frames(frames), out(2, std::vector<T>(frames)) {
    // BenchInputs makes four channels of doubles; all are converted to T, but only the first two
    // are wired to the module.
    for (const std::vector<double>& channel : BenchInputs(frames))
      in.emplace_back(channel.begin(), channel.end());
    inputs[0] = in[0].data();
    inputs[1] = in[1].data();
    outputs[0] = out[0].data();
    outputs[1] = out[1].data();
  }
  plughost::AudioBlock<T> Block() const { return {inputs, 2, nullptr, 0, outputs, 2, frames}; }

  int frames;
  std::vector<std::vector<T>> in, out;
  // These point into the sample storage of in and out, so a copied Blocks would still refer to the
  // original's samples.
  T* inputs[2] = {};
  T* outputs[2] = {};
};

// The host side is set up once: each iteration is the module's process call alone, with the
// buffer records a host keeps from block to block.
template <typename T> void ClapBench(benchmark::State& state, int frames) {
  std::string error;
  std::unique_ptr<plughost::ClapPlugin> plugin = plughost::ClapPlugin::Open(BRINDLEWICK_CLAP_PATH, "", error);
  Blocks<T> blocks(frames);
  // The trial block must succeed before anything is timed; the checks run left to right, so a
  // module that failed to open is never dereferenced.
  if (!plugin || !plugin->Activate(kRate, frames) || !plugin->Process(blocks.Block())) {
    state.SkipWithError(("CLAP module: " + error).c_str());
    return;
  }
  // Zeroed first, so the pointer for the other sample width stays null: a CLAP plug-in tells
  // 32-bit from 64-bit buffers by which of the two is set.
  clap_audio_buffer_t input{}, output{};
  if constexpr (std::is_same_v<T, double>) {
    input.data64 = blocks.inputs;
    output.data64 = blocks.outputs;
  } else {
    input.data32 = blocks.inputs;
    output.data32 = blocks.outputs;
  }
  input.channel_count = 2;
  output.channel_count = 2;
  plughost::ClapInputEventList inEvents;
  plughost::ClapOutputEventList outEvents;
  // Zeroing also leaves the transport null, which in CLAP means a free-running host, and starts
  // steady_time at 0.
  clap_process_t process{};
  process.frames_count = static_cast<uint32_t>(frames);
  process.audio_inputs = &input;
  process.audio_inputs_count = 1;
  process.audio_outputs = &output;
  process.audio_outputs_count = 1;
  process.in_events = inEvents.List();
  process.out_events = outEvents.List();
  const clap_plugin_t* raw = plugin->Raw();

  for (auto _ : state) {
    raw->process(raw, &process);
    // The steady clock moves on by the block length: with 512 frames the calls see 0, 512, 1024
    // and so on.
    process.steady_time += frames;
    // These two make the compiler treat the output as read and memory as changed, so no call's
    // work can be dropped.
    benchmark::DoNotOptimize(blocks.out[0].data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames);
}

template <typename T> void Vst3Bench(benchmark::State& state, int frames) {
  std::string error;
  std::unique_ptr<plughost::Vst3Plugin> plugin =
      plughost::Vst3Plugin::Open(BRINDLEWICK_VST3_BUNDLE, "", error);
  Blocks<T> blocks(frames);
  // The first block sets the processor up for the sample size.
  if (!plugin || !plugin->Activate(kRate, frames) || !plugin->Process(blocks.Block())) {
    state.SkipWithError(("VST3 module: " + error).c_str());
    return;
  }
  // This copies the record but not the buffers it points to, so plugin and blocks must both
  // outlive the loop. Nothing in it is advanced between calls.
  Steinberg::Vst::ProcessData data = plugin->LastProcessData();
  Steinberg::Vst::IAudioProcessor* processor = plugin->Processor();

  for (auto _ : state) {
    processor->process(data);
    benchmark::DoNotOptimize(blocks.out[0].data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames);
}

// These words must match the literals in AddModuleBenchmarks; a name that differs finds no result
// and its cells print "-".
const char* const kModules[] = {"CLAP", "VST3"};
const char* const kWidths[] = {"64-bit", "32-bit"};

// For example, "CLAP", "64-bit" and 512 give "Module/CLAP/64-bit/default/512".
std::string ModuleBenchName(const char* module, const char* width, int frames) {
  std::string name = "Module/";
  name.append(module).append("/").append(width).append("/default/").append(std::to_string(frames));
  return name;
}

} // namespace

void AddModuleBenchmarks(Rounds& rounds) {
  // The lambdas copy frames because they run long after this loop has ended.
  for (int frames : kBenchFrames) {
    rounds.Add(ModuleBenchName("CLAP", "64-bit", frames), frames,
               [frames](benchmark::State& s) { ClapBench<double>(s, frames); });
    rounds.Add(ModuleBenchName("CLAP", "32-bit", frames), frames,
               [frames](benchmark::State& s) { ClapBench<float>(s, frames); });
    rounds.Add(ModuleBenchName("VST3", "64-bit", frames), frames,
               [frames](benchmark::State& s) { Vst3Bench<double>(s, frames); });
    rounds.Add(ModuleBenchName("VST3", "32-bit", frames), frames,
               [frames](benchmark::State& s) { Vst3Bench<float>(s, frames); });
  }
}

void PrintModuleRatios(const Rounds& rounds) {
  std::printf("\nModule process time per frame as a ratio of the engine called directly (default):\n");
  std::printf("  %-16s", "module");
  for (int frames : kBenchFrames)
    std::printf(" %8d", frames);
  std::printf("\n");
  for (const char* module : kModules)
    for (const char* width : kWidths) {
      std::printf("  %-16s", (std::string(module) + " " + width).c_str());
      for (int frames : kBenchFrames) {
        const double direct = rounds.FastestNsPerFrame(EngineBenchName("default", frames));
        const double ns = rounds.FastestNsPerFrame(ModuleBenchName(module, width, frames));
        // A figure of 0 means the benchmark did not run, for instance when filtered out, so both
        // are checked before dividing. 12 ns against a direct 10 ns prints 1.200.
        if (direct > 0.0 && ns > 0.0)
          std::printf(" %8.3f", ns / direct);
        else
          std::printf(" %8s", "-");
      }
      std::printf("\n");
    }
  // What 32-bit host buffers add: the conversion into and out of the engine's 64-bit samples.
  std::printf("\n32-bit buffers' added time per frame over 64-bit ones (ns):\n");
  for (const char* module : kModules) {
    std::printf("  %-16s", module);
    for (int frames : kBenchFrames) {
      const double wide = rounds.FastestNsPerFrame(ModuleBenchName(module, "64-bit", frames));
      const double narrow = rounds.FastestNsPerFrame(ModuleBenchName(module, "32-bit", frames));
      // A difference rather than a ratio: 10.5 ns against 10.0 prints 0.500, and a negative figure
      // means the 32-bit run was the faster one.
      if (wide > 0.0 && narrow > 0.0)
        std::printf(" %8.3f", narrow - wide);
      else
        std::printf(" %8s", "-");
    }
    std::printf("\n");
  }
}
