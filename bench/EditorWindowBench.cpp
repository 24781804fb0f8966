// The main thread's cost of an open editor in a host's window: a CLAP host's loop on an X server
// of our own, the test tone running through the plug-in so that all three meters move. Each
// iteration is one frame period of the host's loop; its time is the main-thread CPU time the
// plug-in's callbacks (on_timer, on_fd, on_main_thread) took in it. plugin_core_percent relates
// that CPU time to the wall time it was measured over, in the same run; host_core_percent is the
// whole main thread's, the host's own loop included. The editor-closed run is the baseline of
// idle work alone. Per frame (one on_timer call: the plug-in's frame tick), the breakdown gives
// each kind of callback's CPU time and how many calls of it came: on_timer draws and sends the
// frame, on_fd reads the X server's replies and events, on_main_thread is asked for by the
// audio thread.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "ClapPlugin.h"
#include "EditorSession.h"
#include "support/XvfbServer.h"

namespace {

using namespace std::chrono_literals;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

testing_support::XvfbServer& Server() {
  static testing_support::XvfbServer server;
  return server;
}

void MainThread(benchmark::State& state, bool editorOpen, double scale) {
  if (!Server().Running()) {
    state.SkipWithError(Server().Error().c_str());
    return;
  }
  plughost::EditorSession::Settings settings;
  settings.pluginPath = BRINDLEWICK_CLAP_PATH;
  settings.host.scale = scale;
  std::string error;
  auto session = plughost::EditorSession::Start(settings, error);
  if (!session || (editorOpen && !session->OpenEditor(error))) {
    state.SkipWithError(error.c_str());
    return;
  }
  session->RunFor(300ms); // the first full frame and the meters under way
  plughost::ClapHost& host = dynamic_cast<plughost::ClapPlugin&>(session->Plugin()).Host();
  const double cpuStart = ThreadCpuSeconds(), wallStart = WallSeconds();
  const double pluginStart = host.PluginCallbackSeconds();
  using Kind = plughost::ClapHost::CallbackKind;
  constexpr Kind kKinds[] = {Kind::Timer, Kind::Fd, Kind::MainThread};
  plughost::ClapHost::CallbackCost before[3];
  for (int k = 0; k < 3; ++k)
    before[k] = host.PluginCallbackCost(kKinds[k]);
  for (auto _ : state) {
    const double plugin = host.PluginCallbackSeconds();
    session->RunFor(16ms);
    state.SetIterationTime(host.PluginCallbackSeconds() - plugin);
  }
  const double wall = WallSeconds() - wallStart;
  state.counters["plugin_core_percent"] = 100.0 * (host.PluginCallbackSeconds() - pluginStart) / wall;
  state.counters["host_core_percent"] = 100.0 * (ThreadCpuSeconds() - cpuStart) / wall;
  const double frames =
      std::max(1.0, static_cast<double>(host.PluginCallbackCost(Kind::Timer).calls - before[0].calls));
  const char* const names[] = {"timer", "fd", "main"};
  for (int k = 0; k < 3; ++k) {
    const plughost::ClapHost::CallbackCost& now = host.PluginCallbackCost(kKinds[k]);
    state.counters[std::string(names[k]) + "_us_per_frame"] =
        1e6 * (now.seconds - before[k].seconds) / frames;
    if (k > 0)
      state.counters[std::string(names[k]) + "_calls_per_frame"] =
          static_cast<double>(now.calls - before[k].calls) / frames;
  }
}

void EditorOpen(benchmark::State& state) {
  MainThread(state, true, 1.0);
}
void EditorOpenAt2x(benchmark::State& state) {
  MainThread(state, true, 2.0);
}
void EditorClosed(benchmark::State& state) {
  MainThread(state, false, 1.0);
}

BENCHMARK(EditorClosed)->UseManualTime()->Iterations(180)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditorOpen)->UseManualTime()->Iterations(180)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditorOpenAt2x)->UseManualTime()->Iterations(180)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
