/*
 * Keeps a list of benchmarks, registers each once per round under a numbered name, and folds the
 * rounds' results back into one fastest time per frame. The order is Add, Register, a run through
 * Reporter(), then FastestNsPerFrame.
 */
#include "Rounds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kRoundMark = "/round:";

std::string WithoutRound(const std::string& name) {
  // "Floor/512/round:3" becomes "Floor/512"; a name without the mark comes back whole, since rfind
  // then gives npos.
  return name.substr(0, name.rfind(kRoundMark));
}

} // namespace

void Rounds::Add(const std::string& name, int frames, Body body) {
  mEntries.push_back({name, frames, std::move(body)});
  mFrames[name] = frames;
}

void Rounds::Register(int rounds) const {
  for (int r = 0; r < rounds; ++r)
    for (const Entry& entry : mEntries) {
      std::string name = entry.name;
      name.append(kRoundMark).append(std::to_string(r));
      benchmark::RegisterBenchmark(name.c_str(), entry.body);
    }
}

double Rounds::FastestNsPerFrame(const std::string& name) const {
  auto found = mReporter.fastest.find(name);
  return found == mReporter.fastest.end() ? 0.0 : found->second;
}

void Rounds::FastestReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration || run.error_occurred)
      continue;
    const std::string name = WithoutRound(run.benchmark_name());
    auto frames = mRounds.mFrames.find(name);
    if (frames == mRounds.mFrames.end())
      continue;
    // The time is per iteration, in nanoseconds as Register sets no other unit: 5120 ns over 512
    // frames is 10 ns per frame.
    const double ns = run.GetAdjustedRealTime() / frames->second;
    auto [slot, fresh] = fastest.try_emplace(name, ns);
    if (!fresh && ns < slot->second)
      slot->second = ns;
  }
}

int TakeRounds(int& argc, char** argv, int fallback) {
  constexpr const char* kFlag = "--benchmark_repetitions=";
  int rounds = fallback;
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0) {
      // Zero, negative or non-numeric values become one round.
      rounds = std::max(1, std::atoi(argv[i] + std::strlen(kFlag)));
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
  return rounds;
}
