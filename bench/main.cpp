/*
 * Runs the engine and module benchmarks in rounds, nine by default, and prints their ratios;
 * TakeRounds comes before Initialize so that the library never sees the repetitions flag.
 */
#include <benchmark/benchmark.h>

#include "ModuleProcessBench.h"
#include "ProcessAudioBench.h"
#include "Rounds.h"

int main(int argc, char** argv) {
  const int rounds = TakeRounds(argc, argv, 9);
  Rounds all;
  AddEngineBenchmarks(all);
  AddModuleBenchmarks(all);
  all.Register(rounds);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&all.Reporter());
  PrintEngineRatios(all);
  PrintModuleRatios(all);
  benchmark::Shutdown();
  return 0;
}
