#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "iplug/IEditorDelegate.h"
#include "iplug/IPlugConstants.h"
#include "iplug/IPlugQueue.h"

namespace iplug {

struct PeakAvg {
  float peak;
  float avg;
};

// One measuring window of a meter, as queued for the editor: 28 bytes for two channels.
template <int MAXNC> struct PeakAvgMessage {
  int32_t ctrlTag;
  int32_t nChans;
  int32_t chanOffset;
  std::array<PeakAvg, MAXNC> vals;
};
static_assert(sizeof(PeakAvgMessage<2>) == 28);

// Measures peak and average level per channel over fixed windows on the audio thread and
// queues one message per window for the main thread. A window is queued only while the
// message of the window before it showed a level above the minimum threshold: the levels are
// smoothed, so messages go on while the meter falls, and silence stops the flow after the one
// that shows it below the threshold. A full queue drops the new message.
template <int MAXNC = 2, size_t QUEUE_SIZE = 64> class IPeakAvgSender {
public:
  using Message = PeakAvgMessage<MAXNC>;

  explicit IPeakAvgSender(double minThresholdDb = -90.0, bool rms = true, double windowSizeMs = 5.0,
                          double attackTimeMs = 1.0, double decayTimeMs = 100.0,
                          double peakHoldTimeMs = 500.0)
      : mThresholdAmp(std::pow(10.0, minThresholdDb / 20.0)), mRMS(rms), mWindowMs(windowSizeMs),
        mAttackMs(attackTimeMs), mDecayMs(decayTimeMs), mHoldMs(peakHoldTimeMs) {
    Reset(48000.0);
  }

  // Main thread, while processing is stopped. Already queued messages stay queued. The rate is
  // held to what the sample counts below can hold; the wrappers refuse rates outside it anyway.
  void Reset(double sampleRate) {
    sampleRate = std::isfinite(sampleRate) ? std::clamp(sampleRate, 1.0, kMaxSampleRate) : 48000.0;
    mWindowSamples = std::max(1, static_cast<int>(mWindowMs * 0.001 * sampleRate));
    mAttackSamples = mAttackMs * 0.001 * sampleRate;
    mDecaySamples = mDecayMs * 0.001 * sampleRate;
    mHoldSamples = static_cast<int>(mHoldMs * 0.001 * sampleRate);
    mAttackCoeff = std::exp(-mWindowSamples / std::max(1.0, mAttackSamples));
    mDecayCoeff = std::exp(-mWindowSamples / std::max(1.0, mDecaySamples));
    mCount = 0;
    mWindowPeak.fill(0.0);
    mWindowSum.fill(0.0);
    mPeak.fill(0.0);
    mAvg.fill(0.0);
    mHoldLeft.fill(0);
  }

  // Audio thread. Reads the first min(nChans, MAXNC) channels of inputs.
  void ProcessBlock(const sample* const* inputs, int nFrames, int ctrlTag, int nChans = MAXNC,
                    int chanOffset = 0) {
    nChans = std::clamp(nChans, 0, MAXNC);
    int start = 0;
    while (start < nFrames) {
      const int run = std::min(nFrames - start, mWindowSamples - mCount);
      for (int c = 0; c < nChans; ++c)
        Accumulate(inputs[c] + start, run, mWindowPeak[c], mWindowSum[c]);
      mCount += run;
      start += run;
      if (mCount == mWindowSamples)
        FinishWindow(ctrlTag, nChans, chanOffset);
    }
  }

  // Main thread: hands every queued message, oldest first, to the delegate.
  void TransmitData(IEditorDelegate& delegate) {
    Message message;
    while (mQueue.Pop(message))
      delegate.SendControlMsgFromDelegate(message.ctrlTag, 0, static_cast<int>(sizeof(message)), &message);
  }

  int WindowSamples() const { return mWindowSamples; }
  int HoldSamples() const { return mHoldSamples; }
  double AttackSamples() const { return mAttackSamples; }
  double DecaySamples() const { return mDecaySamples; }

private:
  // Partial results side by side, so the sum is not one long chain of dependent additions.
  void Accumulate(const sample* x, int n, double& peak, double& sum) const {
    int i = 0;
#if defined(__SSE2__)
    const __m128d signBit = _mm_set1_pd(-0.0);
    __m128d p0 = _mm_set_pd(0.0, peak), p1 = _mm_setzero_pd();
    __m128d s0 = _mm_set_pd(0.0, sum), s1 = _mm_setzero_pd();
    for (; i + 4 <= n; i += 4) {
      const __m128d a = _mm_andnot_pd(signBit, _mm_loadu_pd(x + i));
      const __m128d b = _mm_andnot_pd(signBit, _mm_loadu_pd(x + i + 2));
      // A NaN sample leaves the peak as it was, as std::max does.
      p0 = _mm_max_pd(a, p0);
      p1 = _mm_max_pd(b, p1);
      s0 = _mm_add_pd(s0, mRMS ? _mm_mul_pd(a, a) : a);
      s1 = _mm_add_pd(s1, mRMS ? _mm_mul_pd(b, b) : b);
    }
    double p[4], s[4];
    _mm_storeu_pd(p, p0);
    _mm_storeu_pd(p + 2, p1);
    _mm_storeu_pd(s, s0);
    _mm_storeu_pd(s + 2, s1);
#else
    double p[4] = {peak, 0.0, 0.0, 0.0}, s[4] = {sum, 0.0, 0.0, 0.0};
    for (; i + 4 <= n; i += 4)
      for (int k = 0; k < 4; ++k) {
        const double magnitude = std::fabs(x[i + k]);
        p[k] = std::max(p[k], magnitude);
        s[k] += mRMS ? magnitude * magnitude : magnitude;
      }
#endif
    for (; i < n; ++i) {
      const double magnitude = std::fabs(x[i]);
      p[0] = std::max(p[0], magnitude);
      s[0] += mRMS ? magnitude * magnitude : magnitude;
    }
    peak = std::max(std::max(p[0], p[1]), std::max(p[2], p[3]));
    sum = (s[0] + s[1]) + (s[2] + s[3]);
  }

  void FinishWindow(int ctrlTag, int nChans, int chanOffset) {
    Message message{ctrlTag, nChans, chanOffset, {}};
    double shown = 0.0; // the highest bar or marker the message puts on the meter
    for (int c = 0; c < nChans; ++c) {
      // A non-finite sample would stay in the running average for good: its window counts as
      // silent, so the meter shows real levels again from the next window on.
      if (!std::isfinite(mWindowSum[c]) || !std::isfinite(mWindowPeak[c]))
        mWindowSum[c] = mWindowPeak[c] = 0.0;
      double mean = mWindowSum[c] / mWindowSamples;
      double average = mRMS ? std::sqrt(mean) : mean;
      double coeff = average > mAvg[c] ? mAttackCoeff : mDecayCoeff;
      mAvg[c] = average + coeff * (mAvg[c] - average);
      if (mWindowPeak[c] >= mPeak[c]) {
        mPeak[c] = mWindowPeak[c];
        mHoldLeft[c] = mHoldSamples;
      } else if (mHoldLeft[c] > 0) {
        mHoldLeft[c] -= mWindowSamples;
      } else {
        mPeak[c] *= mDecayCoeff;
      }
      message.vals[c] = {static_cast<float>(mPeak[c]), static_cast<float>(mAvg[c])};
      shown = std::max(
          {shown, static_cast<double>(message.vals[c].peak), static_cast<double>(message.vals[c].avg)});
      mWindowPeak[c] = 0.0;
      mWindowSum[c] = 0.0;
    }
    if (mPreviousShown > mThresholdAmp)
      mQueue.Push(message);
    mPreviousShown = shown;
    mCount = 0;
  }

  static constexpr double kMaxSampleRate = 1.0e7;

  const double mThresholdAmp;
  const bool mRMS;
  const double mWindowMs, mAttackMs, mDecayMs, mHoldMs;

  // Audio thread (and Reset while processing is stopped).
  int mWindowSamples = 1;
  int mHoldSamples = 0;
  double mAttackSamples = 0.0, mDecaySamples = 0.0;
  double mAttackCoeff = 0.0, mDecayCoeff = 0.0;
  int mCount = 0;
  double mPreviousShown = 1.0; // highest level of the last window's message; 1.0 lets the first through
  std::array<double, MAXNC> mWindowPeak{}, mWindowSum{}, mPeak{}, mAvg{};
  std::array<int, MAXNC> mHoldLeft{};

  IPlugQueue<Message, QUEUE_SIZE> mQueue; // audio thread pushes, main thread pops
};

} // namespace iplug
