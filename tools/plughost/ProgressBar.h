#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>

namespace plughost {

// A one-line bar on a terminal's standard error stream, drawn over itself. It appears only once
// the work has taken longer than a second, so that short runs print nothing, and is redrawn at
// most ten times a second.
class ProgressBar {
public:
  ProgressBar(std::ostream& err, bool enabled);
  ~ProgressBar() { Finish(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Update(size_t done, size_t total);
  // Clears the line, if a bar was drawn.
  void Finish();

private:
  using Clock = std::chrono::steady_clock;

  std::ostream& mErr;
  const bool mEnabled;
  const Clock::time_point mStart;
  Clock::time_point mLastDrawn;
  bool mDrawn = false;
};

} // namespace plughost
