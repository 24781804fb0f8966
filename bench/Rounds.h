#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// Benchmarks registered in rounds: each round runs every benchmark once, so a slow phase of a
// shared machine spreads over all of them instead of covering one benchmark's repetitions.
// Each benchmark's figure is its fastest round, the one least disturbed by other work.
class Rounds {
public:
  using Body = std::function<void(benchmark::State&)>;

  // frames: stereo frames one iteration processes, for the time per frame.
  void Add(const std::string& name, int frames, Body body);
  // Registers every benchmark once per round, round after round.
  void Register(int rounds) const;

  // Fastest time per frame of a benchmark by name, in ns; 0 when it did not run.
  double FastestNsPerFrame(const std::string& name) const;
  benchmark::BenchmarkReporter& Reporter() { return mReporter; }

private:
  struct Entry {
    std::string name;
    int frames;
    Body body;
  };

  class FastestReporter : public benchmark::ConsoleReporter {
  public:
    explicit FastestReporter(const Rounds& rounds) : mRounds(rounds) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    std::map<std::string, double> fastest; // ns per frame by benchmark name

  private:
    const Rounds& mRounds;
  };

  std::vector<Entry> mEntries;
  std::map<std::string, int> mFrames;
  FastestReporter mReporter{*this};
};

// Takes --benchmark_repetitions=N out of the arguments as the number of rounds (the library
// would otherwise repeat each benchmark back to back); fallback when it is not given.
int TakeRounds(int& argc, char** argv, int fallback);
