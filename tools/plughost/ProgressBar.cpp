/*
 * Draws a text progress bar over itself with carriage returns, and wipes it at the end.
 */
#include "ProgressBar.h"

#include <string>

namespace plughost {

namespace {

constexpr auto kQuietFor = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
constexpr int kWidth = 40;

} // namespace

ProgressBar::ProgressBar(std::ostream& err, bool enabled)
    : mErr(err), mEnabled(enabled), mStart(Clock::now()), mLastDrawn(mStart) {}

void ProgressBar::Update(size_t done, size_t total) {
  if (!mEnabled || total == 0)
    return;
  const Clock::time_point now = Clock::now();
  // The time between redraws does not hold back the last update, so a bar already shown reaches
  // 100%.
  if (now - mStart < kQuietFor || (mDrawn && now - mLastDrawn < kRedrawEvery && done < total))
    return;
  const double fraction = static_cast<double>(done) / static_cast<double>(total);
  // 50 of 200 gives 0.25: 10 marks, 30 blanks and "25%". done must not exceed total, or the blanks
  // would go negative.
  const int filled = static_cast<int>(fraction * kWidth);
  mErr << "\r[" << std::string(static_cast<size_t>(filled), '#')
       << std::string(static_cast<size_t>(kWidth - filled), ' ') << "] " << static_cast<int>(fraction * 100.0)
       << "%" << std::flush;
  mDrawn = true;
  mLastDrawn = now;
}

void ProgressBar::Finish() {
  if (!mDrawn)
    return;
  // The longest line, at 100%, has 47 characters; 48 blanks cover it.
  mErr << "\r" << std::string(kWidth + 8, ' ') << "\r" << std::flush;
  mDrawn = false;
}

} // namespace plughost
