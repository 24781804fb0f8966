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

// Both detectors run through the one state pair in turn, so this stays one side at a time. The
// output weights are 1, -2 and -1 (input, band-pass, low-pass).
inline double RunHighpass(const DetectorCarry& st, double& ic1, double& ic2, double x) {
  const double d = x - ic2;
  const double band = st.highpassA1 * ic1 + st.highpassA2 * d;
  const double low = ic2 + st.highpassA2 * ic1 + st.highpassA3 * d;
  ic1 = 2.0 * band - ic1;
  ic2 = 2.0 * low - ic2;
  return 1.0 * x + -2.0 * band + -1.0 * low;
}

inline SidePair CurveSines(const FrameConstants& c, SidePair slew) {
  const SidePair argument = c.pawClawDepth * slew + c.mewinessBase;
  return {std::sin(argument.Left()), std::sin(argument.Right())};
}

// The detector of one frame: it depends on the inputs and the detector filters alone.
template <unsigned F>
[[gnu::always_inline]] inline SidePair DetectFrame(const FrameConstants& c, DetectorCarry& st,
                                                   const FrameBuffers& b, int i) {
  SidePair det = SidePair::Load(b.detector[0] + i, b.detector[1] + i);
  if constexpr ((F & kLoopMidSide) != 0)
    det = SumAndDifference(det) * 0.5;
  det = Select(Less(Abs(det), kTinyDetector), c.seed, det);
  det = det * c.invThreshold;
  if constexpr ((F & kLoopLowpasses) != 0)
    det = RunBiquad(c, det, st.lowpassState1, st.lowpassState2);

  if constexpr ((F & kLoopHighpass) != 0) {
    const double hpHz = c.highpassHz->Value();
    if (hpHz != st.lastHighpassHz || c.sampleRate != st.lastHighpassRate) [[unlikely]] {
      const double g = std::tan(kPi * hpHz / c.sampleRate);
      st.highpassA1 = 1.0 / (1.0 + g * (g + 2.0));
      st.highpassA2 = g * st.highpassA1;
      st.highpassA3 = g * st.highpassA2;
      st.lastHighpassHz = hpHz;
      st.lastHighpassRate = c.sampleRate;
    }
    const double left = RunHighpass(st, st.highpassIc1, st.highpassIc2, det.Left());
    det = SidePair(left, RunHighpass(st, st.highpassIc1, st.highpassIc2, det.Right()));
  }
  return det;
}

// The rest of one frame, from its detector sample on.
template <unsigned F>
[[gnu::always_inline]] inline void FinishFrame(const FrameConstants& c, OutputCarry& st,
                                               const FrameBuffers& b, int i, SidePair det, SidePair& speed,
                                               SidePair& gain) {
  // The curvature sines depend on the last frame's output alone; taken first, few working
  // values of this frame have to outlive the library calls. A steady side's sine is its full
  // sine at a depth of zero; only a non-finite slew (which makes the full sine NaN) needs the call.
  SidePair m = c.steadySine;
  if constexpr ((F & kLoopCurveSines) != 0)
    m = CurveSines(c, st.slew);
  else if (!BothLanes(Equal(st.slew - st.slew, 0.0))) [[unlikely]]
    m = CurveSines(c, st.slew);

  const SidePair raw = SidePair::Load(b.in[0] + i, b.in[1] + i);
  SidePair audio = raw;
  if constexpr ((F & kLoopMidSide) != 0)
    audio = SumAndDifference(raw) * 0.5;

  // Without the output stage, the makeup is 1, there is no limit, no dry share and both sides
  // are on: the steps below would leave every bit as it is, and they lie on the chain from one
  // frame's output to the next frame's curvature sine.
  constexpr bool kOutputStage = (F & kLoopOutputStage) != 0;
  SidePair g = NextGain(det, speed, gain, c.threshold, c.releaseRate, c.fastestRate, m);
  if constexpr (kOutputStage)
    g = MaxOr(c.grFloor, g);
  SidePair out = g * audio;
  // Referenced to the raw input channel, in mid/side mode too.
  Select(Equal(raw, 0.0), 0.0, (c.minGain / raw) * (raw - out)).Store(b.grMeter[0] + i, b.grMeter[1] + i);
  if constexpr (kOutputStage)
    out = out * c.makeup; // a makeup of 1 leaves the product's bits as they are

  if constexpr ((F & kLoopLowpasses) != 0)
    out = RunBiquad(c, out, st.lowpassState1, st.lowpassState2);
  if constexpr ((F & kLoopMidSide) != 0)
    out = SumAndDifference(out);

  const double outputDb = c.outputDb->Value();
  if (outputDb != st.lastOutputDb) [[unlikely]] {
    st.lastOutputGain = std::exp(outputDb * kDbToLog);
    st.lastOutputDb = outputDb;
  }
  out = out * st.lastOutputGain;
  if constexpr (kOutputStage) {
    out = Select(c.mixesDry, out * c.wet + raw * c.dry, out);
    out = Select(c.active, out, raw);
  }
  st.slew = Abs(out);

  if constexpr ((F & kLoopSoftClip) != 0)
    SoftClipLanes(out, st.clipHeld, st.overPositive, st.overNegative);
  out.Store(b.out[0] + i, b.out[1] + i);
}

// Frames come in pairs, the first on the set the alternation is at, the second on the other,
// so that no frame has to choose its set. Where the detector filters run, the detectors run two
// frames ahead of the rest: the detector high-pass is one long chain of dependent steps, and
// the other frames' work fills the time it takes. The inputs of a frame are read before any output of an
// earlier frame is written; the caller keeps a host's partly overlapping buffers from meeting this.
template <unsigned F>
void RunFrames(const FrameConstants& __restrict c, FrameState& __restrict state, const FrameBuffers& buffers,
               int nFrames) {
  // Local copies stay in registers: the output buffers may alias any double as far as the
  // compiler knows. The constants are only read, and nothing else writes them.
  const FrameBuffers b = buffers;
  DetectorCarry detector = state.detector;
  OutputCarry output = state.output;
  const bool alternate = state.alternate;
  SidePair speed0 = alternate ? state.speedA : state.speedB, gain0 = alternate ? state.gainA : state.gainB;
  SidePair speed1 = alternate ? state.speedB : state.speedA, gain1 = alternate ? state.gainB : state.gainA;

  int i = 0;
  if constexpr ((F & (kLoopLowpasses | kLoopHighpass)) == 0) {
    for (; i + 2 <= nFrames; i += 2) {
      FinishFrame<F>(c, output, b, i, DetectFrame<F>(c, detector, b, i), speed0, gain0);
      FinishFrame<F>(c, output, b, i + 1, DetectFrame<F>(c, detector, b, i + 1), speed1, gain1);
    }
    if (i < nFrames)
      FinishFrame<F>(c, output, b, i, DetectFrame<F>(c, detector, b, i), speed0, gain0);
  } else {
    SidePair det0 = 0.0, det1 = 0.0;
    if (nFrames > 0)
      det0 = DetectFrame<F>(c, detector, b, 0);
    if (nFrames > 1)
      det1 = DetectFrame<F>(c, detector, b, 1);
    for (; i + 2 <= nFrames; i += 2) {
      SidePair next0 = 0.0, next1 = 0.0;
      if (i + 2 < nFrames)
        next0 = DetectFrame<F>(c, detector, b, i + 2);
      if (i + 3 < nFrames)
        next1 = DetectFrame<F>(c, detector, b, i + 3);
      FinishFrame<F>(c, output, b, i, det0, speed0, gain0);
      FinishFrame<F>(c, output, b, i + 1, det1, speed1, gain1);
      det0 = next0;
      det1 = next1;
    }
    if (i < nFrames)
      FinishFrame<F>(c, output, b, i, det0, speed0, gain0);
  }

  (alternate ? state.speedA : state.speedB) = speed0;
  (alternate ? state.gainA : state.gainB) = gain0;
  (alternate ? state.speedB : state.speedA) = speed1;
  (alternate ? state.gainB : state.gainA) = gain1;
  state.alternate = alternate != ((nFrames & 1) != 0);
  state.detector = detector;
  state.output = output;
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
