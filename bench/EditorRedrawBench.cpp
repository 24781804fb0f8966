// Cost of drawing the editor offscreen: a full redraw at 1× and 2×, and a frame in which only
// the three meters moved. After the run each figure is printed as a ratio of the full redraw
// at 1× measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "editor/ControlTags.h"
#include "engine/Brindlewick.h"
#include "iplug/igraphics/IGraphicsCairo.h"

namespace {

using iplug::igraphics::IGraphicsCairo;
using iplug::igraphics::IRECTList;

struct OpenEditor {
  explicit OpenEditor(float scale) : plugin(iplug::PluginCreationInfo{}) {
    plugin.AppStartStream(48000, 512);
    plugin.OpenWindow(nullptr);
    graphics = dynamic_cast<IGraphicsCairo*>(plugin.GetUI());
    if (scale != 1.f)
      graphics->Resize(800, 534, scale);
    FullRedraw();
  }
  ~OpenEditor() { plugin.CloseWindow(); }

  void FullRedraw() {
    graphics->SetAllControlsDirty();
    Frame();
  }
  void Frame() {
    IRECTList regions;
    graphics->IsDirty(regions);
    graphics->Draw(regions);
  }
  void MoveMeters(int step) {
    const float level = step % 2 ? 0.3f : 0.6f;
    for (int tag : {kTagInputMeter, kTagOutputMeter, kTagGRMeter}) {
      iplug::PeakAvgMessage<2> m{tag, 2, 0, {{{level, level * 0.7f}, {level * 0.9f, level * 0.6f}}}};
      plugin.SendControlMsgFromDelegate(tag, 0, sizeof(m), &m);
    }
  }

  Brindlewick plugin;
  IGraphicsCairo* graphics = nullptr;
};

void FullRedrawBench(benchmark::State& state, float scale) {
  OpenEditor editor(scale);
  for (auto _ : state)
    editor.FullRedraw();
}

void MetersOnlyBench(benchmark::State& state, float scale) {
  OpenEditor editor(scale);
  int step = 0;
  for (auto _ : state) {
    editor.MoveMeters(++step);
    editor.Frame();
  }
}

BENCHMARK_CAPTURE(FullRedrawBench, 800x534, 1.f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullRedrawBench, 1600x1068, 2.f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MetersOnlyBench, 800x534, 1.f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MetersOnlyBench, 1600x1068, 2.f)->Unit(benchmark::kMillisecond);

// Keeps each run's real time for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions, the fastest of them stands for the benchmark.
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration)
        continue;
      const std::string name =
          run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
      const auto known = times.find(name);
      if (known == times.end() || run.GetAdjustedRealTime() < known->second)
        times[name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto base = reporter.times.find("FullRedrawBench/800x534");
  if (base == reporter.times.end() || base->second <= 0.0)
    return 0;
  std::printf("\nRatio to a full redraw at 800 x 534 (%.3f ms):\n", base->second);
  for (const auto& [name, time] : reporter.times)
    std::printf("  %-22s %6.3f  (%.3f ms)\n", name.c_str(), time / base->second, time);
  return 0;
}
