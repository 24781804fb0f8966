/*
 * Runs the callback on a dedicated thread that sleeps on a condition variable between calls, so
 * Stop can cut a wait short.
 */
#include "iplug/Timer.h"

#include <algorithm>

namespace iplug {

std::unique_ptr<Timer> Timer::Create(Callback callback, int periodMs) {
  return std::unique_ptr<Timer>(new Timer(std::move(callback), periodMs));
}

Timer::Timer(Callback callback, int periodMs)
    : mCallback(std::move(callback)), mPeriod(periodMs > 0 ? periodMs : 1), mThread([this] { Run(); }) {}

Timer::~Timer() {
  Stop();
}

void Timer::Stop() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mStopping = true;
  }
  mWake.notify_all();
  if (mThread.joinable())
    mThread.join();
}

void Timer::Run() {
  auto next = std::chrono::steady_clock::now() + mPeriod;
  std::unique_lock<std::mutex> lock(mMutex);
  while (!mWake.wait_until(lock, next, [this] { return mStopping; })) {
    // Released so that Stop can set the flag while the callback runs; the next wait then sees it
    // at once and the loop ends.
    lock.unlock();
    mCallback();
    lock.lock();
    // A late call does not bring on a burst of catching-up calls.
    next = std::max(next + mPeriod, std::chrono::steady_clock::now());
  }
}

} // namespace iplug
