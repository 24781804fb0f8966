// Cost of the block road per stereo frame, next to a floor loop that does only the chain's
// unavoidable transcendental work (two sines and one exp per frame, each depending on the
// last). Ratios against the floor are printed after the run, so figures from different
// machines compare.
#include "ProcessAudioBench.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Settings.h"
#include "engine/Brindlewick.h"

namespace {

// Plug-in setup, parameters and buffers all come before the loop, so only AppProcess is timed. The
// setting is held by reference and must outlive the run.
void ProcessAudioBench(benchmark::State& state, const BenchSetting& setting, int frames) {
  Brindlewick plugin(iplug::PluginCreationInfo{});
  plugin.AppStartStream(48000, frames);
  for (auto [index, value] : setting.params)
    plugin.AppSetParameter(index, value);

  std::vector<std::vector<double>> in = BenchInputs(frames), out(2, std::vector<double>(frames));
  const double* inputs[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
  double* outputs[2] = {out[0].data(), out[1].data()};
  // All four pointers are filled either way; this count alone decides whether the last two, the
  // sidechain pair, are offered to the plug-in.
  const int connected = setting.sidechain ? 4 : 2;

  for (auto _ : state) {
    plugin.AppProcess(inputs, connected, outputs, 2, frames);
    benchmark::DoNotOptimize(out[0].data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames);
}

void FloorBench(benchmark::State& state, int frames) {
  std::vector<double> out(frames);
  // x carries over from frame to frame and from one iteration to the next, so no step can start
  // before the last has finished. It cannot drift: the sines stay within -1 and 1, which keeps the
  // exp between about 0.905 and 1.105.
  double x = 0.3;
  for (auto _ : state) {
    for (int i = 0; i < frames; ++i) {
      x = std::sin(x * 0.5 + 1.0);
      x = std::sin(x * 0.25 + 0.5);
      x = std::exp(-x * 0.1);
      out[i] = x;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames);
}

} // namespace

// The module table looks up its direct figures through this name too, such as
// "ProcessAudio/default/512".
std::string EngineBenchName(const char* setting, int frames) {
  std::string name = "ProcessAudio/";
  name.append(setting).append("/").append(std::to_string(frames));
  return name;
}

std::string FloorBenchName(int frames) {
  std::string name = "Floor/";
  name.append(std::to_string(frames));
  return name;
}

void AddEngineBenchmarks(Rounds& rounds) {
  for (int frames : kBenchFrames) {
    rounds.Add(FloorBenchName(frames), frames, [frames](benchmark::State& s) { FloorBench(s, frames); });
    // Capturing the setting by reference works because BenchSettings returns a static vector,
    // which is still there when the benchmarks run.
    for (const BenchSetting& setting : BenchSettings())
      rounds.Add(EngineBenchName(setting.name, frames), frames,
                 [&setting, frames](benchmark::State& s) { ProcessAudioBench(s, setting, frames); });
  }
}

void PrintEngineRatios(const Rounds& rounds) {
  std::printf("\nProcessAudio time per frame as a ratio of the floor (fastest rounds), and the\n"
              "small blocks' time per frame as a ratio of the large ones':\n");
  std::printf("  %-16s", "setting");
  for (int frames : kBenchFrames)
    std::printf(" %8d", frames);
  // The last column is headed "64/512": the time per frame in small blocks over that in large
  // ones. Above 1, the small blocks cost more per frame, as when a fixed cost per call is shared
  // by fewer frames.
  std::printf(" %5d/%d\n", kBenchFrames[1], kBenchFrames[0]);
  for (const BenchSetting& setting : BenchSettings()) {
    std::printf("  %-16s", setting.name);
    for (int frames : kBenchFrames) {
      const double floor = rounds.FastestNsPerFrame(FloorBenchName(frames));
      const double ns = rounds.FastestNsPerFrame(EngineBenchName(setting.name, frames));
      if (floor > 0.0 && ns > 0.0)
        std::printf(" %8.3f", ns / floor);
      else
        std::printf(" %8s", "-");
    }
    const double large = rounds.FastestNsPerFrame(EngineBenchName(setting.name, kBenchFrames[0]));
    const double small = rounds.FastestNsPerFrame(EngineBenchName(setting.name, kBenchFrames[1]));
    // Without both figures this column is left blank, while the floor columns print "-".
    if (large > 0.0 && small > 0.0)
      std::printf(" %8.3f", small / large);
    std::printf("\n");
  }
}
