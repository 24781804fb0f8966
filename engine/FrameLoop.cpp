#include "engine/FrameLoop.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/GainComputer.h"
#include "engine/SoftClip.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDbToLog = 0.1151292546497; // exp(dB * this) is the amplitude
constexpr double kTinyDetector = 1.18e-23;

// Transposed direct form II, the two sides' states in the lanes.
inline SidePair RunBiquad(const FrameConstants& c, SidePair x, SidePair& s1, SidePair& s2) {
  const SidePair y = c.lowpassA0 * x + s1;
  s1 = c.lowpassA1 * x - c.lowpassB1 * y + s2;
  s2 = c.lowpassA2 * x - c.lowpassB2 * y;
  return y;
}

// Both detectors run through the one state pair in turn, so this stays one side at a time.
inline double RunHighpass(SidechainHighpass& h, double x) {
  const double d = x - h.ic2eq;
  const double band = h.a1 * h.ic1eq + h.a2 * d;
  const double low = h.ic2eq + h.a2 * h.ic1eq + h.a3 * d;
  h.ic1eq = 2.0 * band - h.ic1eq;
  h.ic2eq = 2.0 * low - h.ic2eq;
  return h.m0 * x + h.m1 * band + h.m2 * low;
}

inline SidePair CurveSines(const FrameConstants& c, SidePair slew) {
  const SidePair argument = c.pawClawDepth * slew + c.mewinessBase;
  return {std::sin(argument.Left()), std::sin(argument.Right())};
}

template <unsigned F>
[[gnu::always_inline]] inline void RunFrame(const FrameConstants& c, FrameState& st, const FrameBuffers& b,
                                            int i, SidePair& speed, SidePair& gain) {
  // The curvature sines depend on the last frame's output alone; taken first, no working value
  // of this frame has to outlive the library calls. A steady side's sine is its full sine at a
  // depth of zero; only a non-finite slew (which makes the full sine NaN) needs the call.
  SidePair m = c.steadySine;
  if constexpr ((F & kLoopCurveSines) != 0)
    m = CurveSines(c, st.slew);
  else if (!BothLanes(Equal(st.slew - st.slew, 0.0)))
    m = CurveSines(c, st.slew);

  const SidePair raw = SidePair::Load(b.in[0] + i, b.in[1] + i);
  SidePair audio = raw;
  SidePair det = F & kLoopSidechain ? SidePair::Load(b.in[2] + i, b.in[3] + i) : raw;
  if constexpr ((F & kLoopMidSide) != 0) {
    audio = SumAndDifference(raw) * 0.5;
    det = SumAndDifference(det) * 0.5;
  }
  det = Select(Less(Abs(det), kTinyDetector), c.seed, det);
  det = det * c.invThreshold;
  if constexpr ((F & kLoopLowpasses) != 0)
    det = RunBiquad(c, det, st.detectorState1, st.detectorState2);

  if constexpr ((F & kLoopHighpass) != 0) {
    const double hpHz = c.highpassHz->Value();
    if (hpHz != st.lastHighpassHz || c.sampleRate != st.lastHighpassRate) {
      const double g = std::tan(kPi * hpHz / c.sampleRate);
      st.highpassA1 = 1.0 / (1.0 + g * (g + 2.0));
      st.highpassA2 = g * st.highpassA1;
      st.highpassA3 = g * st.highpassA2;
      st.lastHighpassHz = hpHz;
      st.lastHighpassRate = c.sampleRate;
    }
    SidechainHighpass& hp = st.highpass;
    hp.a1 = st.highpassA1;
    hp.a2 = st.highpassA2;
    hp.a3 = st.highpassA3;
    hp.m0 = 1.0;
    hp.m1 = -2.0;
    hp.m2 = -1.0;
    const double left = RunHighpass(hp, det.Left());
    det = SidePair(left, RunHighpass(hp, det.Right()));
  }

  const SidePair g =
      MaxOr(c.grFloor, NextGain(det, speed, gain, c.threshold, c.releaseRate, c.fastestRate, m));
  SidePair out = g * audio;
  // Referenced to the raw input channel, in mid/side mode too.
  Select(Equal(raw, 0.0), 0.0, (c.minGain / raw) * (raw - out)).Store(b.grMeter[0] + i, b.grMeter[1] + i);
  out = out * c.makeup; // a makeup of 1 leaves the product's bits as they are

  if constexpr ((F & kLoopLowpasses) != 0)
    out = RunBiquad(c, out, st.outputState1, st.outputState2);
  if constexpr ((F & kLoopMidSide) != 0)
    out = SumAndDifference(out);

  const double outputDb = c.outputDb->Value();
  if (outputDb != st.lastOutputDb) {
    st.lastOutputGain = std::exp(outputDb * kDbToLog);
    st.lastOutputDb = outputDb;
  }
  out = out * st.lastOutputGain;
  if constexpr ((F & kLoopDryWet) != 0)
    out = out * c.wet + raw * c.dry;
  out = Select(c.active, out, raw);
  st.slew = Abs(out);

  if constexpr ((F & kLoopSoftClip) != 0)
    SoftClipLanes(out, st.clipHeld, st.overPositive, st.overNegative);
  out.Store(b.out[0] + i, b.out[1] + i);
}

// Frames come in pairs, the first on the set the alternation is at, the second on the other,
// so that no frame has to choose its set.
template <unsigned F>
void RunFrames(const FrameConstants& constants, FrameState& state, const FrameBuffers& buffers, int nFrames) {
  // Local copies stay in registers: the output buffers may alias any double as far as the
  // compiler knows.
  const FrameConstants c = constants;
  const FrameBuffers b = buffers;
  FrameState st = state;
  SidePair speed0 = st.alternate ? st.speedA : st.speedB, gain0 = st.alternate ? st.gainA : st.gainB;
  SidePair speed1 = st.alternate ? st.speedB : st.speedA, gain1 = st.alternate ? st.gainB : st.gainA;
  int i = 0;
  for (; i + 2 <= nFrames; i += 2) {
    RunFrame<F>(c, st, b, i, speed0, gain0);
    RunFrame<F>(c, st, b, i + 1, speed1, gain1);
  }
  if (i < nFrames)
    RunFrame<F>(c, st, b, i, speed0, gain0);
  (st.alternate ? st.speedA : st.speedB) = speed0;
  (st.alternate ? st.gainA : st.gainB) = gain0;
  (st.alternate ? st.speedB : st.speedA) = speed1;
  (st.alternate ? st.gainB : st.gainA) = gain1;
  st.alternate = st.alternate != ((nFrames & 1) != 0);
  state = st;
}

template <unsigned... F>
constexpr std::array<FrameLoop, sizeof...(F)> MakeLoops(std::integer_sequence<unsigned, F...>) {
  return {&RunFrames<F>...};
}

constexpr auto kLoops = MakeLoops(std::make_integer_sequence<unsigned, kFrameLoopVariants>());

} // namespace

FrameLoop FrameLoopFor(unsigned features) {
  return kLoops[features % kFrameLoopVariants];
}
