// Cost of the block road per stereo frame, next to a floor loop that does only the chain's
// unavoidable transcendental work (two sines and one exp per frame, each depending on the
// last). Ratios against the floor are printed after the run, so figures from different
// machines compare.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/Brindlewick.h"

namespace {

struct Setting {
  const char* name;
  std::vector<std::pair<int, double>> params;
  bool sidechain;
};

const Setting kSettings[] = {
    {"default", {}, false},
    {"hard", {{kPressureL, 80}, {kPressureR, 80}, {kPawClawL, 80}, {kPawClawR, 80}}, false},
    {"midside_hp", {{kMidSide, 1}, {kSidechainHP, 150}, {kPressureL, 50}, {kPressureR, 50}}, false},
    {"ext_sidechain", {{kExtSidechain, 1}, {kPressureL, 60}, {kPressureR, 60}}, true},
};

void ProcessAudioBench(benchmark::State& state, const Setting& setting) {
  const int frames = static_cast<int>(state.range(0));
  Brindlewick plugin(iplug::PluginCreationInfo{});
  plugin.AppStartStream(48000, frames);
  for (auto [index, value] : setting.params)
    plugin.AppSetParameter(index, value);

  std::vector<std::vector<double>> in(4, std::vector<double>(frames)), out(2, std::vector<double>(frames));
  uint32_t seed = 1;
  for (auto& channel : in)
    for (double& x : channel) {
      seed = seed * 1664525u + 1013904223u;
      x = 0.8 * (static_cast<double>(seed >> 8) / 8388608.0 - 1.0);
    }
  const double* inputs[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
  double* outputs[2] = {out[0].data(), out[1].data()};
  const int connected = setting.sidechain ? 4 : 2;

  for (auto _ : state) {
    plugin.AppProcess(inputs, connected, outputs, 2, frames);
    benchmark::DoNotOptimize(out[0].data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * frames);
}

void FloorBench(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  std::vector<double> out(frames);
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

double Min(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

// Collects the fastest repetition's time per frame of every benchmark (the least disturbed by
// other work on the machine) and prints the ratios against the floor at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
        mNsPerFrame[run.run_name.function_name + "/" + run.run_name.args] =
            run.GetAdjustedRealTime() / std::atoi(run.run_name.args.c_str());
  }

  void PrintRatios() const {
    std::printf("\nProcessAudio time per frame as a ratio of the floor (fastest of the repetitions):\n");
    for (int frames : {64, 512}) {
      const std::string suffix = '/' + std::to_string(frames);
      auto floor = mNsPerFrame.find("Floor" + suffix);
      if (floor == mNsPerFrame.end())
        continue;
      for (const auto& [name, ns] : mNsPerFrame)
        if (name.rfind("ProcessAudio/", 0) == 0 && name.ends_with(suffix))
          std::printf("  %-36s %5.2f\n", name.c_str(), ns / floor->second);
    }
  }

private:
  std::map<std::string, double> mNsPerFrame;
};

} // namespace

int main(int argc, char** argv) {
  for (const Setting& setting : kSettings)
    benchmark::RegisterBenchmark((std::string("ProcessAudio/") + setting.name).c_str(), ProcessAudioBench,
                                 setting)
        ->Arg(64)
        ->Arg(512)
        ->Repetitions(9)
        ->ComputeStatistics("min", Min)
        ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("Floor", FloorBench)
      ->Arg(64)
      ->Arg(512)
      ->Repetitions(9)
      ->ComputeStatistics("min", Min)
      ->ReportAggregatesOnly(true);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
