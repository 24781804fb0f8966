/*
 * Drives the engine and a second implementation of its chain with the same parameters and audio,
 * and demands equal bits. ReferenceModelTest sends a Case through seven blocks of uneven length
 * and compares the output after each one, then the internal records, the meter messages and the
 * Path bits the model collected. Both sides must see the same order of parameter changes, stream
 * resets and blocks, because resets draw random seeds that later frames use. One fixed list of
 * cases targets single features, and a generated one covers 64 combinations of settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Brindlewick.h"
#include "iplug/ScopedDenormalFlush.h"
#include "support/Signals.h"

// A second, deliberately plain implementation of the compressor chain, written from the
// description of the chain rather than from the engine: every formula in the written order,
// no caching, no skipped work beyond what the description itself skips. It keeps the engine's
// record types so that the two can be compared field by field, bit for bit.

namespace {

using Message = Brindlewick::Sender::Message;

// This is ln(10)/20, so exp(dB * kDbToGain) turns decibels into a factor: 6 dB gives about 1.995.
// The digits are part of the test, since a more precise constant could change the last bits of a
// result.
constexpr double kDbToGain = 0.1151292546497;
// Longest stretch that ProcessPiece handles in one go. It also sizes the gain-reduction meter
// arrays there.
constexpr int kPieceFrames = 512;

// Branches of the chain that the reference saw taken, so that each case can show it reaches
// what it is there for.
enum Path : unsigned {
  kAttack = 1u << 0,     // detector above the threshold
  kSquareRoot = 1u << 1, // negative curvature
  kFloor = 1u << 2,      // gain-reduction limit took over
  kSeed = 1u << 3,       // near-zero detector replaced
  kLowpass = 1u << 4,    // fixed low-passes ran
  kHighpass = 1u << 5,
  kSidechain = 1u << 6, // detectors on the sidechain pair
  kClipped = 1u << 7,
  kBypassed = 1u << 8,
};

// Holds the parameters, state and meter senders of one modelled plugin. Construct it from the
// plugin, call ResetForStream, then Process; between blocks, pass parameter changes to Changed.
struct ReferenceCompressor {
  // Parameter values as the engine stores them; flags follow them as a change would set them.
  std::array<double, kNumParams> values{};
  double sampleRate = 48000.0;
  // Set by Changed and consumed at the start of the next Process. ResetForStream leaves it set, so
  // such a reset runs a second time and draws two more seeds.
  bool pendingReset = false;

  bool softClipOn = false, leftActive = false, rightActive = false, bypassed = false;
  bool extSidechain = false, sidechainHPOn = false, grLimitOnL = false, grLimitOnR = false;
  bool clipping = false;
  // Bits add up over the whole run and no reset clears them, so the test can check them once at
  // the end.
  unsigned seen = 0; // Path bits

  CompressorSide compL{}, compR{};
  SoftClipState clipL{}, clipR{};
  FixedLowpass detectorLowpass{}, outputLowpass{};
  SidechainHighpass sidechainHighpass{};
  uint32_t denormSeedL = 0, denormSeedR = 0;
  // Picks which of the two speed and gain pairs a frame uses. It flips once per frame, so each
  // pair advances on every second frame.
  bool alternate = false;
  SeedGenerator seeds; // a generator of our own, in step with the engine's as long as the resets are

  Brindlewick::Sender inputSender, outputSender, grSender;

  // Copies the values the plugin holds at this moment. Changes made to the plugin later must be
  // passed to Changed as well.
  explicit ReferenceCompressor(const Brindlewick& plugin) {
    for (int i = 0; i < kNumParams; ++i) {
      values[i] = plugin.GetParam(i)->Value();
      UpdateFlag(i);
    }
  }

  void UpdateFlag(int index) {
    const double v = values[index];
    switch (index) {
    case kGRLimitL:
      grLimitOnL = v > 0.0;
      break;
    case kGRLimitR:
      grLimitOnR = v > 0.0;
      break;
    case kExtSidechain:
      extSidechain = v != 0.0;
      break;
    case kSidechainHP:
      // Strictly above 30, so a setting of exactly 30 means the filter is off.
      sidechainHPOn = v > 30.0;
      break;
    case kSideBypassL:
      // The parameter switches the side off, so the flag is its inverse.
      leftActive = v == 0.0;
      break;
    case kSideBypassR:
      rightActive = v == 0.0;
      break;
    case kBypass:
      bypassed = v != 0.0;
      break;
    case kSoftClip:
      // Touching the soft-clip switch clears the clip flag whatever the new value is.
      clipping = false;
      softClipOn = v != 0.0;
      break;
    default:
      break;
    }
  }

  // Link is not modelled: no case here switches it, so nothing is mirrored.
  void Changed(int index, double value) {
    if (index < 0 || index >= kNumParams)
      return;
    values[index] = value;
    UpdateFlag(index);
    // These settings ask for a DSP reset, which waits for the next Process call. Several of them
    // changed before one block still cost a single reset and one pair of seeds.
    if (index == kExtSidechain || index == kMidSide || index == kLink || index == kBypass)
      pendingReset = true;
  }

  // Starts a stream at a new rate: the senders are reset with it and the DSP state is cleared.
  // Parameter values and their flags stay as they are.
  void ResetForStream(double rate) {
    sampleRate = rate;
    inputSender.Reset(rate);
    outputSender.Reset(rate);
    grSender.Reset(rate);
    ResetDsp();
    clipping = false;
  }

  uint32_t DrawSeed() {
    uint32_t seed = 1;
    do {
      const uint32_t r = seeds.Next();
      // Multiplying by 2^32 - 1 in 32-bit arithmetic negates: r = 1 becomes 4294967295. Results
      // under 16386, including the 0 from r = 0, are drawn again, so the number of draws depends
      // on the values.
      seed = r * 4294967295u;
    } while (!(seed >= 16386u));
    return seed;
  }

  // Puts the running state back to its start: speeds at 10000, gains at 1, filters and clippers
  // empty. Thresholds and rates are left alone because ProcessPiece derives them again for each
  // piece that is not bypassed.
  void ResetDsp() {
    for (auto [clip, comp] : {std::pair{&clipL, &compL}, std::pair{&clipR, &compR}}) {
      clip->held = 0.0;
      clip->overPositive = clip->overNegative = false;
      comp->speedA = comp->speedB = 10000.0;
      comp->gainA = comp->gainB = 1.0;
      comp->slew = 0.0;
    }
    alternate = false;
    detectorLowpass = FixedLowpass{};
    outputLowpass = FixedLowpass{};
    // Left is drawn before right. Swapping the two, or resetting once more or less than the
    // engine, would put the generators out of step for the rest of the run.
    denormSeedL = DrawSeed();
    denormSeedR = DrawSeed();
    // Clears the filter memory but keeps the coefficients. ExpectSameRecords compares those too,
    // even if the high-pass is off by then.
    sidechainHighpass.ic1eq = 0.0;
    sidechainHighpass.ic2eq = 0.0;
  }

  // Advances one channel's gain and speed by a frame and returns the gain bent by a curve. The
  // sine of depth times slew plus base sets how far and which way: with a gain of 0.5, a sine of
  // 0.5 gives 0.25 * 0.5 + 0.5 * 0.5 = 0.375, and a sine of -0.5 mixes in the square root and
  // gives about 0.604. It changes state, so it must run exactly once per channel and frame.
  double ComputeGain(double x, CompressorSide& side) {
    const double m = std::sin(side.pawClawDepth * side.slew + side.mewinessBase);
    // Written as a negated comparison so that a NaN takes the squaring branch, as zero does.
    const bool positive = !(m < 0.0);
    const double w = std::fabs(m);
    const double ax = std::fabs(x);
    double& speed = alternate ? side.speedA : side.speedB;
    double& gain = alternate ? side.gainA : side.gainB;
    // Both old values are copied first, because the speed update further down must use the speed
    // from before this frame.
    const double s = speed;
    const double g = gain;
    double gNew;
    if (ax > side.threshold) {
      seen |= kAttack;
      const double targetGain = side.threshold / ax;
      const double attackRoot = std::sqrt(std::fabs(s));
      // The larger of the two is the goal, so the gain is not pulled below the threshold value
      // itself. With threshold 0.5, a detector at 1.6 asks for 0.3125 and gets 0.5, while one at
      // 0.6 gets 0.833.
      const double t = side.threshold > targetGain ? side.threshold : targetGain;
      // Moves the gain 1/attackRoot of the way to t. Right after a reset the speed is 10000 and
      // the root 100, so a gain of 1 heading for 0.5 becomes 0.995.
      gNew = ((attackRoot - 1.0) * g + t) / attackRoot;
    } else {
      // Release heads for a gain of 1 by a share of 1/(s * s), which is far slower than the attack
      // for the same large speed.
      gNew = ((s * s - 1.0) * g + 1.0) / (s * s);
    }
    gain = gNew;
    const double nextSpeed = (ax * side.releaseRate + side.fastestRate) + (s - 1.0) * s;
    // Works out to s - 1 + R / s, where R is the bracket with the rates. The speed therefore
    // drifts towards R: with s = 100 and R = 500 it becomes 104.
    speed = nextSpeed / s;
    if (!positive)
      seen |= kSquareRoot;
    const double curve = positive ? gNew * gNew : std::sqrt(gNew);
    return curve * w + gNew * (1.0 - w);
  }

  // The larger of floor and gain while the limit is on; a NaN gain stays NaN.
  double Limited(double gain, bool limitOn, double floor) {
    if (!limitOn || !(floor > gain))
      return gain;
    seen |= kFloor;
    return floor;
  }

  // Puts out the sample held from the previous call and holds the current one. A sample over the
  // limit is first pulled towards the one before it, then reshaped in the next call when its
  // follower is known, which is why the delay is needed. Holding 0.2 and taking in 1.2 puts out
  // 0.2 and holds about 0.758; taking in 0.5 next puts out about 0.836. The return value is about
  // the sample just taken in, not the one put out.
  static bool SoftClip(double& sample, SoftClipState& st) {
    const double c1 = 0.7390851, c2 = 0.2609148, c3 = 0.7058208, c4 = 0.2491717;
    double x = sample;
    // Clamping with plain comparisons lets a NaN through unchanged.
    if (x > 4.0)
      x = 4.0;
    if (x < -4.0)
      x = -4.0;
    if (st.overPositive)
      st.held = st.held > x ? c3 + x * c2 : c4 + st.held * c1;
    st.overPositive = x > 0.9549925859;
    if (st.overPositive)
      x = c3 + st.held * c2;
    if (st.overNegative)
      st.held = x > st.held ? -c3 + x * c2 : -c4 + st.held * c1;
    st.overNegative = x < -0.9549925859;
    if (st.overNegative)
      x = -c3 + st.held * c2;
    sample = st.held;
    st.held = x;
    return st.overPositive || st.overNegative;
  }

  static double Biquad(const FixedLowpass& f, double x, double& s1, double& s2) {
    // The output uses the old s1, and the new s1 uses the old s2, so these three statements cannot
    // change places. The coefficients are shared, while the caller passes the state of its own
    // channel.
    const double y = f.a0 * x + s1;
    s1 = f.a1 * x - f.b1 * y + s2;
    s2 = f.a2 * x - f.b2 * y;
    return y;
  }

  // One step of a state-variable filter with two integrators. For a steady input, low settles at x
  // and band at 0, so with the weights 1, -2 and -1 the output goes to 0.
  double Highpass(double x) {
    SidechainHighpass& h = sidechainHighpass;
    const double d = x - h.ic2eq;
    const double band = h.a1 * h.ic1eq + h.a2 * d;
    const double low = h.ic2eq + h.a2 * h.ic1eq + h.a3 * d;
    h.ic1eq = 2.0 * band - h.ic1eq;
    h.ic2eq = 2.0 * low - h.ic2eq;
    return h.m0 * x + h.m1 * band + h.m2 * low;
  }

  // inputs: four channels (all present); connected2/3: the sidechain pair's connection marks.
  void Process(const double* const* inputs, double* const* outputs, int nFrames, bool connected2,
               bool connected3) {
    // Runs ahead of the samples, and also when the block is empty.
    if (pendingReset) {
      ResetDsp();
      pendingReset = false;
    }
    nFrames = std::max(nFrames, 0);
    int offset = 0;
    // The body runs once even for zero frames, so the settings are still derived and the clip flag
    // still updated. A block of 1000 frames becomes pieces of 512 and 488.
    do {
      const int n = std::min(nFrames - offset, kPieceFrames);
      const double* in[4] = {inputs[0] + offset, inputs[1] + offset, inputs[2] + offset, inputs[3] + offset};
      double* out[2] = {outputs[0] + offset, outputs[1] + offset};
      // The setting alone is not enough: with either channel of the pair unconnected, the
      // detectors stay on the main inputs.
      ProcessPiece(in, out, n, extSidechain && connected2 && connected3);
      offset += n;
    } while (offset < nFrames);
  }

  void ProcessPiece(const double* const* in, double* const* out, int nFrames, bool useSidechain) {
    // Bypass returns before anything is derived, so compressor state, filters and the clip flag
    // keep their values, and the gain-reduction meter gets no samples.
    if (bypassed) {
      seen |= kBypassed;
      std::copy(in[0], in[0] + nFrames, out[0]);
      std::copy(in[1], in[1] + nFrames, out[1]);
      outputSender.ProcessBlock(out, nFrames, 16);
      inputSender.ProcessBlock(in, nFrames, 17);
      return;
    }

    const double minGain = std::exp(-2.7631021115928);
    // The factor is 1/44100, so the scale is 1 at 44.1 kHz and 2 at 88.2 kHz. Dividing by 44100
    // instead could round differently.
    const double rateScale = sampleRate * 2.2675736961451248e-05;
    // Pressure 0 gives a threshold of 1, 80 gives 0.24 and 100 gives 0.05, so the reciprocals
    // below stay finite over that range.
    compL.threshold = 1.0 - values[kPressureL] * 0.0095;
    compR.threshold = 1.0 - values[kPressureR] * 0.0095;
    const double invThresholdL = 1.0 / compL.threshold;
    const double invThresholdR = 1.0 / compR.threshold;
    // A higher speed setting means a smaller rate and so quicker movement: at 44.1 kHz, 0 gives
    // about 112590 and 100 about 56.4.
    compL.releaseRate = std::pow(1.28 - values[kSpeedL] / 100.0, 5.0) * 32768.0 / rateScale;
    compR.releaseRate = std::pow(1.28 - values[kSpeedR] / 100.0, 5.0) * 32768.0 / rateScale;
    // The root is taken before dividing by rateScale, so this is not the square root of
    // releaseRate except at 44.1 kHz.
    compL.fastestRate = std::sqrt(std::pow(1.28 - values[kSpeedL] / 100.0, 5.0) * 32768.0) / rateScale;
    compR.fastestRate = std::sqrt(std::pow(1.28 - values[kSpeedR] / 100.0, 5.0) * 32768.0) / rateScale;
    compL.mewinessBase = values[kMewinessL] / 100.0;
    compR.mewinessBase = values[kMewinessR] / 100.0;
    // A setting of 50 makes the depth zero, so the curve stops following the slew. At 100 it is
    // about -0.809, which can push the sine in ComputeGain below zero.
    compL.pawClawDepth = -(values[kPawClawL] / 100.0 - 0.5) * 1.618033988749895;
    compR.pawClawDepth = -(values[kPawClawR] / 100.0 - 0.5) * 1.618033988749895;
    const double makeupL = std::exp(values[kMakeupL] * kDbToGain);
    const double makeupR = std::exp(values[kMakeupR] * kDbToGain);
    const double wet = values[kDryWet] / 100.0;
    // A limit of 6 dB makes a floor of about 0.501. With the limit off, Limited does not look at
    // the floor.
    const double grFloorL = grLimitOnL ? 1.0 / std::exp(values[kGRLimitL] * kDbToGain) : minGain;
    const double grFloorR = grLimitOnR ? 1.0 / std::exp(values[kGRLimitR] * kDbToGain) : minGain;
    const bool midSide = values[kMidSide] != 0.0;
    // Coefficients are computed even at rates where the filters are skipped, because they are
    // among the compared fields. At 48 kHz freq is 0.5, which is not below the 0.4999 needed to
    // run.
    for (FixedLowpass* f : {&detectorLowpass, &outputLowpass}) {
      f->freq = 24000.0 / sampleRate;
      f->reso = 0.7071;
      const double K = std::tan(std::numbers::pi * f->freq);
      const double norm = 1.0 / (1.0 + K / f->reso + K * K);
      f->a0 = K * K * norm;
      f->a1 = 2.0 * f->a0;
      f->a2 = f->a0;
      f->b1 = 2.0 * (K * K - 1.0) * norm;
      f->b2 = (1.0 - K / f->reso + K * K) * norm;
    }

    std::array<double, kPieceFrames> grMeterL{}, grMeterR{};
    bool blockClipped = false;
    if (useSidechain && nFrames > 0)
      seen |= kSidechain;
    for (int i = 0; i < nFrames; ++i) {
      // The raw samples are needed again for the meter, the dry share and a side switched off.
      // Outputs may lie a frame ahead of the inputs, so frames must be handled strictly in order.
      const double rawL = in[0][i], rawR = in[1][i];
      double audioL = rawL, audioR = rawR;
      double detL = useSidechain ? in[2][i] : rawL;
      double detR = useSidechain ? in[3][i] : rawR;
      if (midSide) {
        // Halving here lets the decoding below be a plain sum and difference: 0.6 and 0.2 become
        // 0.4 and 0.2, and add back to 0.6 and 0.2.
        audioL = (rawL + rawR) * 0.5;
        audioR = (rawL - rawR) * 0.5;
        // Both are computed before either detector is overwritten, since each needs the left and
        // the right value.
        const double mid = (detL + detR) * 0.5, side = (detL - detR) * 0.5;
        detL = mid;
        detR = side;
      }
      // Tested after the mid/side step, so two equal channels, which leave the side at zero, get a
      // seed too. The replacement lies between about 1.9e-13 and 5.1e-8 and stays the same until
      // the next reset.
      if (std::fabs(detL) < 1.18e-23) {
        detL = static_cast<double>(denormSeedL) * 1.18e-17;
        seen |= kSeed;
      }
      if (std::fabs(detR) < 1.18e-23) {
        detR = static_cast<double>(denormSeedR) * 1.18e-17;
        seen |= kSeed;
      }
      // Scaling by 1/threshold before comparing with the threshold means that reduction starts
      // near a raw level of threshold squared: about 0.25 for a threshold of 0.5.
      detL *= invThresholdL;
      detR *= invThresholdR;
      if (detectorLowpass.freq < 0.4999) {
        seen |= kLowpass;
        detL = Biquad(detectorLowpass, detL, detectorLowpass.stateL1, detectorLowpass.stateL2);
        detR = Biquad(detectorLowpass, detR, detectorLowpass.stateR1, detectorLowpass.stateR2);
      }
      if (sidechainHPOn) {
        // Worked out anew on each frame, so a new sample rate or frequency takes effect without a
        // separate step.
        const double g = std::tan(std::numbers::pi * values[kSidechainHP] / sampleRate);
        SidechainHighpass& h = sidechainHighpass;
        seen |= kHighpass;
        h.a1 = 1.0 / (1.0 + g * (g + 2.0));
        h.a2 = g * h.a1;
        h.a3 = g * h.a2;
        h.m0 = 1.0;
        h.m1 = -2.0;
        h.m2 = -1.0;
        // Both calls advance the same integrators, so left before right is part of the result.
        detL = Highpass(detL);
        detR = Highpass(detR);
      }
      const double gainL = Limited(ComputeGain(detL, compL), grLimitOnL, grFloorL);
      double outL = gainL * audioL;
      const double gainR = Limited(ComputeGain(detR, compR), grLimitOnR, grFloorR);
      double outR = gainR * audioR;
      // Relative to the raw sample and scaled by minGain, about 0.063: in left/right mode a gain
      // of 1 gives 0 and a gain of 0.5 about 0.032 at any level. It is taken before makeup, which
      // would otherwise hide the reduction.
      grMeterL[i] = rawL == 0.0 ? 0.0 : (minGain / rawL) * (rawL - outL);
      grMeterR[i] = rawR == 0.0 ? 0.0 : (minGain / rawR) * (rawR - outR);
      if (makeupL != 1.0)
        outL *= makeupL;
      if (makeupR != 1.0)
        outR *= makeupR;
      // Flipped after both channels have used it, so left and right work on the same pair within a
      // frame.
      alternate = !alternate;
      if (outputLowpass.freq < 0.4999) {
        outL = Biquad(outputLowpass, outL, outputLowpass.stateL1, outputLowpass.stateL2);
        outR = Biquad(outputLowpass, outR, outputLowpass.stateR1, outputLowpass.stateR2);
      }
      if (midSide) {
        const double left = outL + outR, right = outL - outR;
        outL = left;
        outR = right;
      }
      const double outputGain = std::exp(values[kOutput] * kDbToGain);
      outL *= outputGain;
      outR *= outputGain;
      // Skipped at full wet, because adding rawL * 0.0 can turn an output of -0.0 into 0.0 and
      // break the bit comparison.
      if (wet != 1.0) {
        outL = outL * wet + rawL * (1.0 - wet);
        outR = outR * wet + rawR * (1.0 - wet);
      }
      // Comes after the dry/wet mix and replaces its result. The raw channel is used in mid/side
      // mode as well.
      if (!leftActive)
        outL = rawL;
      if (!rightActive)
        outR = rawR;
      // Taken before the clipper. ComputeGain reads it on the next frame, so the output feeds back
      // into the curve.
      compL.slew = std::fabs(outL);
      compR.slew = std::fabs(outR);
      if (softClipOn) {
        // Both results are stored before they are combined. Calling the clippers inside the ||
        // would skip the right one whenever the left had clipped, and its held sample would go
        // stale.
        const bool clippedL = SoftClip(outL, clipL);
        const bool clippedR = SoftClip(outR, clipR);
        // Assigned, not accumulated, so after the loop it describes the last frame of the piece.
        // Earlier clips still show in seen.
        blockClipped = clippedL || clippedR;
        if (blockClipped)
          seen |= kClipped;
      }
      out[0][i] = outL;
      out[1][i] = outR;
    }

    outputSender.ProcessBlock(out, nFrames, 16);
    inputSender.ProcessBlock(in, nFrames, 17);
    const double* gr[2] = {grMeterL.data(), grMeterR.data()};
    grSender.ProcessBlock(gr, nFrames, 18);
    // An empty piece reports no clipping. With soft clip off the flag is left alone, having been
    // cleared when the switch changed.
    if (softClipOn)
      clipping = blockClipped;
  }
};

// Collects what a sender hands the editor side.
class MeterRecorder : public iplug::IEditorDelegate {
public:
  void SendControlMsgFromDelegate(int, int, int size, const void* data) override {
    Message m{};
    // Copies at most one Message. A shorter payload leaves the rest zero, so the later byte
    // comparison has no undefined fields.
    std::memcpy(&m, data, std::min<size_t>(static_cast<size_t>(size), sizeof(m)));
    messages.push_back(m);
  }
  int NParams() const override { return 0; }
  iplug::IParam* GetParam(int) override { return nullptr; }
  const iplug::IParam* GetParam(int) const override { return nullptr; }

  std::vector<Message> messages;
};

// Lets a sender transmit into a recorder of its own and returns the messages in the order they
// were delivered.
std::vector<Message> Drain(Brindlewick::Sender& sender) {
  MeterRecorder recorder;
  sender.TransmitData(recorder);
  return recorder.messages;
}

::testing::AssertionResult SameBits(const char* what, double model, double engine) {
  // Comparing bit patterns tells 0.0 from -0.0 and accepts equal NaNs, where == would do the
  // opposite.
  if (std::bit_cast<uint64_t>(model) == std::bit_cast<uint64_t>(engine))
    return ::testing::AssertionSuccess();
  char text[160];
  // 17 significant digits are enough to tell two different finite doubles apart.
  std::snprintf(text, sizeof(text), "%s: model %.17g, engine %.17g", what, model, engine);
  return ::testing::AssertionFailure() << text;
}

#define EXPECT_SAME_FIELD(model, engine, field) EXPECT_TRUE(SameBits(#field, (model).field, (engine).field))

// Compares the state left after the last block, so a difference that has not yet reached the
// output still fails. The traces name the record, and the macro names the field.
void ExpectSameRecords(const ReferenceCompressor& m, const Brindlewick& e) {
  for (auto [mc, ec] : {std::pair{&m.compL, &e.mCompL}, std::pair{&m.compR, &e.mCompR}}) {
    SCOPED_TRACE(mc == &m.compL ? "mCompL" : "mCompR");
    EXPECT_SAME_FIELD(*mc, *ec, speedA);
    EXPECT_SAME_FIELD(*mc, *ec, speedB);
    EXPECT_SAME_FIELD(*mc, *ec, gainA);
    EXPECT_SAME_FIELD(*mc, *ec, gainB);
    EXPECT_SAME_FIELD(*mc, *ec, slew);
    EXPECT_SAME_FIELD(*mc, *ec, mewinessBase);
    EXPECT_SAME_FIELD(*mc, *ec, pawClawDepth);
    EXPECT_SAME_FIELD(*mc, *ec, threshold);
    EXPECT_SAME_FIELD(*mc, *ec, releaseRate);
    EXPECT_SAME_FIELD(*mc, *ec, fastestRate);
  }
  for (auto [mc, ec] : {std::pair{&m.clipL, &e.mClipL}, std::pair{&m.clipR, &e.mClipR}}) {
    SCOPED_TRACE(mc == &m.clipL ? "mClipL" : "mClipR");
    EXPECT_SAME_FIELD(*mc, *ec, held);
    EXPECT_EQ(mc->overPositive, ec->overPositive);
    EXPECT_EQ(mc->overNegative, ec->overNegative);
  }
  for (auto [mf, ef] :
       {std::pair{&m.detectorLowpass, &e.mDetectorLowpass}, std::pair{&m.outputLowpass, &e.mOutputLowpass}}) {
    SCOPED_TRACE(mf == &m.detectorLowpass ? "mDetectorLowpass" : "mOutputLowpass");
    EXPECT_SAME_FIELD(*mf, *ef, freq);
    EXPECT_SAME_FIELD(*mf, *ef, reso);
    EXPECT_SAME_FIELD(*mf, *ef, a0);
    EXPECT_SAME_FIELD(*mf, *ef, a1);
    EXPECT_SAME_FIELD(*mf, *ef, a2);
    EXPECT_SAME_FIELD(*mf, *ef, b1);
    EXPECT_SAME_FIELD(*mf, *ef, b2);
    EXPECT_SAME_FIELD(*mf, *ef, stateL1);
    EXPECT_SAME_FIELD(*mf, *ef, stateL2);
    EXPECT_SAME_FIELD(*mf, *ef, stateR1);
    EXPECT_SAME_FIELD(*mf, *ef, stateR2);
  }
  {
    SCOPED_TRACE("mSidechainHighpass");
    EXPECT_SAME_FIELD(m.sidechainHighpass, e.mSidechainHighpass, a1);
    EXPECT_SAME_FIELD(m.sidechainHighpass, e.mSidechainHighpass, a2);
    EXPECT_SAME_FIELD(m.sidechainHighpass, e.mSidechainHighpass, a3);
    EXPECT_SAME_FIELD(m.sidechainHighpass, e.mSidechainHighpass, m0);
    EXPECT_SAME_FIELD(m.sidechainHighpass, e.mSidechainHighpass, m1);
    EXPECT_SAME_FIELD(m.sidechainHighpass, e.mSidechainHighpass, m2);
    EXPECT_SAME_FIELD(m.sidechainHighpass, e.mSidechainHighpass, ic1eq);
    EXPECT_SAME_FIELD(m.sidechainHighpass, e.mSidechainHighpass, ic2eq);
  }
  // Equal seeds also show that both generators made the same draws, and so that the resets
  // matched.
  EXPECT_EQ(m.denormSeedL, e.mDenormSeedL);
  EXPECT_EQ(m.denormSeedR, e.mDenormSeedR);
  EXPECT_EQ(m.alternate, e.mAlternate);
  EXPECT_EQ(m.clipping, e.mClipping.load());
}

// Reports the first differing sample and how many differ, rather than one failure per sample.
void ExpectSameSamples(const char* what, const double* model, const double* engine, int n) {
  int differing = 0, first = -1;
  for (int i = 0; i < n; ++i)
    if (std::bit_cast<uint64_t>(model[i]) != std::bit_cast<uint64_t>(engine[i])) {
      if (first < 0)
        first = i;
      ++differing;
    }
  if (differing > 0)
    ADD_FAILURE() << what << ": " << differing << " of " << n << " samples differ, first at " << first << " "
                  << SameBits("", model[first], engine[first]).message();
}

void ExpectSameMessages(const char* what, const std::vector<Message>& model,
                        const std::vector<Message>& engine) {
  // ASSERT leaves this function on a size mismatch, which keeps the loop from reading past the
  // shorter list.
  ASSERT_EQ(model.size(), engine.size()) << what;
  for (size_t i = 0; i < model.size(); ++i)
    EXPECT_EQ(std::memcmp(&model[i], &engine[i], sizeof(Message)), 0)
        << what << " message " << i << ": model peak/avg " << model[i].vals[0].peak << "/"
        << model[i].vals[0].avg << ", " << model[i].vals[1].peak << "/" << model[i].vals[1].avg << "; engine "
        << engine[i].vals[0].peak << "/" << engine[i].vals[0].avg << ", " << engine[i].vals[1].peak << "/"
        << engine[i].vals[1].avg;
}

// Which channels of the sidechain pair count as connected. This has an effect only for cases that
// run through the framework.
enum class Sidechain { kNone, kBoth, kLeftOnly };

struct Change {
  // Index into kBlockFrames; the change is made just before that block is processed.
  int beforeBlock;
  int index;
  double value;
};

struct Case {
  const char* name;
  double sampleRate = 44100.0;
  std::vector<std::pair<int, double>> settings = {};
  double amplitude = 0.8;
  Sidechain sidechain = Sidechain::kNone;
  bool throughFramework = false; // ProcessBuffers (connection marks, denormal flush) instead of ProcessAudio
  std::vector<Change> laterChanges = {};
  // The -1 matches no block, so by default the rate stays as it is. The index field is not used
  // here.
  Change rateChange = {-1, 0, 0.0}; // before that block, a stream reset at the rate in value
  unsigned reaches = 0;             // Path bits the case must take
  unsigned avoids = 0;              // and must not
};

// GoogleTest finds this by its name and uses it to print a failing case by name instead of as raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Lengths straddle the 512-frame piece size and include a single frame and odd counts.
constexpr int kBlockFrames[] = {512, 512, 512, 1000, 37, 1, 255};

// Main inputs: a silent start (seeds replace the detector), noise against a sine, and a
// stretch where both channels are equal (a silent side channel in mid/side mode).
std::array<std::vector<double>, 4> MakeInputs(int frames, double sampleRate, double amplitude) {
  std::array<std::vector<double>, 4> in;
  in[0] = testing_support::Noise(frames, amplitude, 11);
  in[1] = testing_support::Sine(frames, 317.0, sampleRate, amplitude, 0.3);
  // Needs at least 700 frames; the block lengths add up to 2829. Copying left to right here makes
  // the side signal exactly zero while the mid carries on.
  for (int i = 600; i < 700; ++i)
    in[1][i] = in[0][i];
  for (int i = 0; i < 16; ++i)
    in[0][i] = in[1][i] = 0.0;
  // The sidechain signals keep their own level whatever the case's amplitude is.
  in[2] = testing_support::Noise(frames, 1.0, 23);
  in[3] = testing_support::Sine(frames, 91.0, sampleRate, 0.9);
  return in;
}

// Carries no state: the test body creates a new plugin and model for each case.
class ReferenceModelTest : public ::testing::TestWithParam<Case> {};

TEST_P(ReferenceModelTest, EngineMatchesTheReferenceBitForBit) {
  const Case& c = GetParam();
  int total = 0;
  for (int n : kBlockFrames)
    total += n;
  const std::array<std::vector<double>, 4> in = MakeInputs(total, c.sampleRate, c.amplitude);
  const std::vector<double> silence(total, 0.0);

  Brindlewick plugin(iplug::PluginCreationInfo{});
  ReferenceCompressor model(plugin);
  auto change = [&](int index, double value) {
    iplug::IParam* param = plugin.GetParam(index);
    ASSERT_NE(param, nullptr);
    param->Set(value);
    plugin.HandleParamChange(index, iplug::kHost);
    // Passes on the value read back from the parameter, so whatever Set makes of it reaches both
    // sides alike.
    model.Changed(index, param->Value());
  };

  plugin.SetSampleRate(c.sampleRate);
  // The settings go in before the stream reset, as when a host restores them first and then starts
  // playback.
  for (auto [index, value] : c.settings)
    change(index, value);
  plugin.ResetForStream();
  model.ResetForStream(c.sampleRate);
  // A reset asked for before the stream reset still runs before the first block, drawing seeds.
  EXPECT_EQ(plugin.DspResetPending(), model.pendingReset);

  const bool connected2 = c.throughFramework && c.sidechain != Sidechain::kNone;
  const bool connected3 = c.throughFramework && c.sidechain == Sidechain::kBoth;
  int offset = 0;
  for (int b = 0; b < int(std::size(kBlockFrames)); ++b) {
    SCOPED_TRACE("block " + std::to_string(b));
    // Parameter changes come before a rate change due at the same block, on both sides, so that
    // seeds are drawn in the same order.
    for (const Change& later : c.laterChanges)
      if (later.beforeBlock == b)
        change(later.index, later.value);
    if (c.rateChange.beforeBlock == b) {
      plugin.SetSampleRate(c.rateChange.value);
      plugin.ResetForStream();
      model.ResetForStream(c.rateChange.value);
    }
    const int n = kBlockFrames[b];
    std::vector<double> engineL(n), engineR(n), modelL(n), modelR(n);
    const double* main[2] = {in[0].data() + offset, in[1].data() + offset};
    const double* sc2 = connected2 ? in[2].data() + offset : silence.data();
    const double* sc3 = connected3 ? in[3].data() + offset : silence.data();
    const double* modelIn[4] = {main[0], main[1], sc2, sc3};
    double* modelOut[2] = {modelL.data(), modelR.data()};
    double* engineOut[2] = {engineL.data(), engineR.data()};

    if (c.throughFramework) {
      // A null pointer is how the framework learns that a channel is unconnected. The model gets
      // silence plus the two marks instead, since it adds offsets to all four pointers.
      const double* hostIn[4] = {main[0], main[1], connected2 ? sc2 : nullptr, connected3 ? sc3 : nullptr};
      plugin.ProcessBuffers(hostIn, 4, engineOut, 2, n);
      // ProcessBuffers flushes denormals while the engine runs, so the model needs the same mode.
      // Without it, a decaying filter state could differ in its last bits. The direct call below
      // uses it on neither side.
      iplug::ScopedDenormalFlush flush;
      model.Process(modelIn, modelOut, n, connected2, connected3);
    } else {
      // Called directly the hook sees no connection marks; the sidechain buffers still exist.
      double* hookIn[4] = {const_cast<double*>(main[0]), const_cast<double*>(main[1]),
                           const_cast<double*>(sc2), const_cast<double*>(sc3)};
      plugin.ProcessAudio(hookIn, engineOut, n);
      model.Process(modelIn, modelOut, n, false, false);
    }
    ExpectSameSamples("output 0", modelL.data(), engineL.data(), n);
    ExpectSameSamples("output 1", modelR.data(), engineR.data(), n);
    offset += n;
  }

  // Guards the cases themselves: one that no longer reaches its branch fails here, even if both
  // sides agree.
  EXPECT_EQ(model.seen & c.reaches, c.reaches) << "paths seen " << model.seen;
  EXPECT_EQ(model.seen & c.avoids, 0u) << "paths seen " << model.seen;
  ExpectSameRecords(model, plugin);
  ExpectSameMessages("output meter", Drain(model.outputSender), Drain(plugin.mOutputSender));
  ExpectSameMessages("input meter", Drain(model.inputSender), Drain(plugin.mInputSender));
  ExpectSameMessages("gain-reduction meter", Drain(model.grSender), Drain(plugin.mGRSender));
}

// A host whose output buffers overlap its inputs a frame apart: each frame reads what the frame
// before wrote, as the plain chain does.
TEST(ReferenceModel, OutputsAFrameAheadOfTheInputsFeedBack) {
  constexpr int kFrames = 300;
  Brindlewick plugin(iplug::PluginCreationInfo{});
  plugin.SetSampleRate(48000.0);
  plugin.GetParam(kPressureL)->Set(70);
  plugin.GetParam(kPressureR)->Set(70);
  plugin.HandleParamChange(kPressureL, iplug::kHost);
  plugin.ResetForStream();
  // Built after the parameters are set, so the constructor picks them up and no call to Changed is
  // needed.
  ReferenceCompressor model(plugin);
  model.ResetForStream(48000.0);

  const std::vector<double> left = testing_support::Noise(kFrames, 0.8, 5);
  const std::vector<double> right = testing_support::Sine(kFrames, 440.0, 48000.0, 0.8);
  const std::vector<double> silence(kFrames, 0.0);
  auto run = [&](auto process) {
    // One element longer than the input, because the output of frame i goes to index i + 1. The
    // copies are fresh for each run since processing overwrites them.
    std::vector<double> l(kFrames + 1), r(kFrames + 1);
    std::copy(left.begin(), left.end(), l.begin());
    std::copy(right.begin(), right.end(), r.begin());
    double* in[4] = {l.data(), r.data(), const_cast<double*>(silence.data()),
                     const_cast<double*>(silence.data())};
    // An engine that read several frames ahead before writing would miss the samples fed back here
    // and differ from the model.
    double* out[2] = {l.data() + 1, r.data() + 1};
    process(in, out);
    return std::pair{l, r};
  };
  const auto engine = run([&](double** in, double** out) { plugin.ProcessAudio(in, out, kFrames); });
  const auto reference =
      run([&](double** in, double** out) { model.Process(in, out, kFrames, false, false); });
  ExpectSameSamples("output 0", reference.first.data(), engine.first.data(), kFrames + 1);
  ExpectSameSamples("output 1", reference.second.data(), engine.second.data(), kFrames + 1);
}

// Members left out keep the defaults from Case, so entries without a rate run at 44.1 kHz. The
// reaches bits follow from the settings: in GRLimitOnOneSide, pressure 95 lowers the threshold to
// 0.0975, and the 6 dB limit then holds the left gain at about 0.501.
const Case kCases[] = {
    {.name = "Defaults",
     .reaches = kSeed,
     .avoids = kAttack | kSquareRoot | kFloor | kLowpass | kHighpass | kSidechain},
    {.name = "DefaultsAt48k", .sampleRate = 48000.0, .avoids = kLowpass},
    {.name = "HardCompression",
     .settings =
         {{kPressureL, 80}, {kPawClawL, 80}, {kPressureR, 80}, {kPawClawR, 80}, {kSpeedL, 0}, {kSpeedR, 100}},
     .reaches = kAttack},
    {.name = "NegativeCurvature",
     .settings = {{kPressureL, 60},
                  {kMewinessL, 0},
                  {kPawClawL, 100},
                  {kPressureR, 40},
                  {kMewinessR, 0},
                  {kPawClawR, 100}},
     .reaches = kAttack | kSquareRoot},
    {.name = "MidSideWithHighpass",
     .settings = {{kMidSide, 1}, {kSidechainHP, 200}, {kPressureL, 70}, {kPressureR, 50}},
     .reaches = kAttack | kHighpass | kSeed},
    {.name = "ExternalSidechain",
     .settings = {{kExtSidechain, 1}, {kPressureL, 60}, {kPressureR, 60}},
     .sidechain = Sidechain::kBoth,
     .throughFramework = true,
     .reaches = kAttack | kSidechain},
    {.name = "ExternalSidechainMidSide",
     .settings = {{kExtSidechain, 1}, {kMidSide, 1}, {kPressureL, 60}, {kPressureR, 60}, {kSidechainHP, 120}},
     .sidechain = Sidechain::kBoth,
     .throughFramework = true,
     .reaches = kAttack | kSidechain | kHighpass},
    // A one-channel sidechain bus leaves the detectors on the main inputs.
    {.name = "ExternalSidechainOneChannel",
     .settings = {{kExtSidechain, 1}, {kPressureL, 60}, {kPressureR, 60}},
     .sidechain = Sidechain::kLeftOnly,
     .throughFramework = true,
     .reaches = kAttack,
     .avoids = kSidechain},
    {.name = "HighRateRunsTheLowpasses",
     .sampleRate = 88200.0,
     .settings = {{kPressureL, 50}, {kPressureR, 70}},
     .reaches = kLowpass | kAttack},
    {.name = "HighRateMidSideThroughFramework",
     .sampleRate = 88200.0,
     .settings = {{kPressureL, 50}, {kPressureR, 70}, {kMidSide, 1}, {kSidechainHP, 300}},
     .throughFramework = true,
     .reaches = kLowpass | kHighpass | kAttack},
    {.name = "LowRateSkipsTheLowpasses",
     .settings = {{kPressureL, 50}, {kPressureR, 70}},
     .reaches = kAttack,
     .avoids = kLowpass},
    {.name = "GRLimitOnOneSide",
     .settings = {{kPressureL, 95}, {kPressureR, 95}, {kGRLimitL, 6}},
     .reaches = kFloor},
    {.name = "Makeup", .settings = {{kPressureL, 40}, {kMakeupL, 6}, {kMakeupR, 6}}, .reaches = kAttack},
    {.name = "OutputGain", .settings = {{kPressureR, 40}, {kOutput, -4.5}}, .reaches = kAttack},
    {.name = "DryWet", .settings = {{kPressureL, 70}, {kPressureR, 70}, {kDryWet, 30}}, .reaches = kAttack},
    {.name = "OneSideOff",
     .settings = {{kPressureL, 70}, {kPressureR, 70}, {kSideBypassR, 1}},
     .reaches = kAttack},
    {.name = "SoftClipOff", .settings = {{kPressureL, 30}, {kSoftClip, 0}}, .avoids = kClipped},
    {.name = "LoudInputClips",
     .settings = {{kPressureL, 20}, {kMakeupR, 12}},
     .amplitude = 3.0,
     .throughFramework = true,
     .reaches = kAttack | kClipped},
    {.name = "Pressure90",
     .settings = {{kPressureL, 90}, {kPressureR, 90}},
     .reaches = kAttack,
     .avoids = kLowpass | kHighpass | kFloor},
    {.name = "HardWithLimits",
     .settings = {{kPressureL, 90},
                  {kPawClawL, 80},
                  {kPressureR, 90},
                  {kPawClawR, 80},
                  {kGRLimitL, 3},
                  {kGRLimitR, 9},
                  {kMakeupL, 4}},
     .reaches = kAttack | kFloor},
    // A reset requested mid-stream runs before the next block and draws the next seeds.
    {.name = "ResetsBetweenBlocks",
     .settings = {{kPressureL, 60}, {kPressureR, 60}},
     .laterChanges = {{1, kMidSide, 1}, {2, kBypass, 1}, {4, kBypass, 0}, {5, kSidechainHP, 250}},
     .reaches = kAttack | kBypassed | kHighpass},
    // What a block derives once from its settings: a change between blocks, with no reset to
    // start afresh, must show in the very next block.
    {.name = "SettingsChangedBetweenBlocks",
     .settings = {{kPressureL, 50}, {kPressureR, 50}},
     .laterChanges = {{1, kPressureL, 80},
                      {1, kMakeupR, 3},
                      {2, kDryWet, 60},
                      {3, kGRLimitL, 5},
                      {3, kSpeedR, 70},
                      {4, kPawClawL, 75},
                      {5, kSideBypassL, 1},
                      {6, kSoftClip, 0},
                      {6, kMewinessR, 30}},
     .reaches = kAttack | kFloor},
    // Read on every frame: a value cached from the first block would show here.
    {.name = "OutputChangedAfterTheFirstBlock",
     .settings = {{kPressureL, 50}, {kPressureR, 50}},
     .laterChanges = {{1, kOutput, -7.3}, {3, kOutput, 5.2}, {5, kOutput, 0.1}},
     .reaches = kAttack},
    // The high-pass keeps its value across a reset at a new rate; its coefficients must follow.
    {.name = "HighpassAcrossANewRate",
     .settings = {{kSidechainHP, 180}, {kPressureL, 60}, {kPressureR, 60}},
     .rateChange = {3, 0, 96000.0},
     .reaches = kAttack | kHighpass | kLowpass},
};

// GoogleTest allows only letters, digits and underscores in these names and wants them unique
// within a suite.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Settings, ReferenceModelTest, ::testing::ValuesIn(kCases), CaseName);

// Every combination of the settings that choose the frame loop: mid/side, a curvature that
// follows the slew, the fixed low-passes, the detector high-pass, the soft clipper and the output
// stage (one of makeup, a limit, a dry share, a side switched off). The other settings vary with
// the combination, so that each combination also meets a few of them.
std::vector<Case> BlockSettingCombinations() {
  // Owns the text that Case::name points to, so it must outlive this function. The reserve keeps
  // the strings from moving as more are added, which would invalidate pointers already handed out;
  // it covers a single call.
  static std::vector<std::string> names;
  constexpr int kCombinations = 64;
  names.reserve(kCombinations);
  std::vector<Case> cases;
  // Bits 0 to 5 switch the six features. For example, 37 is binary 100101: mid/side, 96 kHz and
  // the output stage are on. 37 % 3 = 1 picks the 4 dB limit, 37 % 4 = 1 the sidechain, and left
  // pressure is 80.
  for (int bits = 0; bits < kCombinations; ++bits) {
    auto on = [bits](int bit) { return (bits >> bit) & 1; };
    const bool outputStage = on(5);
    Case c{.name = ""};
    c.sampleRate = on(2) ? 96000.0 : 48000.0;
    // The off values are neutral ones: 50 removes the slew from the curve, 30 leaves the high-pass
    // off, and 100, 0 and 0 keep dry share, limit and makeup out. With bit 5 set, bits % 3 picks
    // exactly one of those three.
    c.settings = {{kMidSide, double(on(0))},
                  {kPawClawL, on(1) ? 80.0 : 50.0},
                  {kSidechainHP, on(3) ? 150.0 : 30.0},
                  {kSoftClip, double(on(4))},
                  {kDryWet, outputStage && bits % 3 == 0 ? 40.0 : 100.0},
                  {kGRLimitL, outputStage && bits % 3 == 1 ? 4.0 : 0.0},
                  {kMakeupR, outputStage && bits % 3 == 2 ? 5.0 : 0.0},
                  {kSideBypassR, double(outputStage && bits % 4 == 3)},
                  {kPressureL, 90.0 - 10 * (bits % 4)},
                  {kPressureR, 40.0 + 10 * (bits % 5)},
                  {kMewinessR, bits % 3 == 0 ? 0.0 : 70.0}};
    // Such numbers are odd, so these cases run through the framework below, the only route on
    // which the sidechain counts as connected.
    if (bits % 4 == 1) {
      c.settings.push_back({kExtSidechain, 1.0});
      c.sidechain = Sidechain::kBoth;
    }
    c.throughFramework = bits % 2 == 1;
    c.amplitude = bits % 3 == 2 ? 2.5 : 0.8;
    c.reaches = kAttack | (on(2) ? kLowpass : 0u) | (on(3) ? kHighpass : 0u);
    // Clipping is ruled out with soft clip off but not demanded with it on, since not every level
    // and pressure pair has to clip.
    c.avoids = (on(2) ? 0u : kLowpass) | (on(3) ? 0u : kHighpass) | (on(4) ? 0u : kClipped);
    names.push_back("Loop" + std::to_string(bits));
    c.name = names.back().c_str();
    cases.push_back(c);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(BlockSettings, ReferenceModelTest, ::testing::ValuesIn(BlockSettingCombinations()),
                         CaseName);

} // namespace
