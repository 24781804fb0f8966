#include <algorithm>
#include <cmath>
#include <type_traits>

#include "iplug/vst3/IPlugVST3.h"
#include "iplug/vst3/IPlugVST3Parameter.h"

namespace iplug {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

template <typename T> T** ChannelBuffers(const AudioBusBuffers& bus) {
  if constexpr (std::is_same_v<T, float>)
    return bus.channelBuffers32;
  else
    return bus.channelBuffers64;
}

// Out of line, as the rare case: inlined, the scan's set-up would be paid by every block.
template <typename T> [[gnu::noinline]] bool AllZero(const T* begin, int nFrames) {
  return std::all_of(begin, begin + nFrames, [](T x) { return x == T(0); });
}

// The silence flag of output channel `c` when it holds nothing but zeros; a first sample that
// is not settles it.
template <typename T> uint64 SilenceFlag(const T* channel, int c, int nFrames) {
  const bool silent = channel && (nFrames <= 0 || channel[0] == T(0)) && AllZero(channel, nFrames);
  return silent ? uint64(1) << c : 0;
}

// Channel for channel; an output whose input channel is missing gets silence.
template <typename T>
[[gnu::noinline]] void PassThrough(const T* const* inputs, T* const* outputs, int nOutputs, int nFrames) {
  for (int c = 0; c < nOutputs; ++c) {
    if (!outputs[c])
      continue;
    if (!inputs[c])
      std::fill(outputs[c], outputs[c] + nFrames, T(0));
    else if (inputs[c] != outputs[c])
      std::copy(inputs[c], inputs[c] + nFrames, outputs[c]);
  }
}

} // namespace

tresult IPlugVST3::onProcess(ProcessData& data) {
  if (IParameterChanges* changes = data.inputParameterChanges)
    if (const int32 nQueues = changes->getParameterCount(); nQueues > 0)
      ApplyParameterChanges(*changes, nQueues);
  return data.symbolicSampleSize == kSample64 ? ProcessTyped<double>(data) : ProcessTyped<float>(data);
}

// Only the last point of each queue counts: the block runs with one value per parameter.
void IPlugVST3::ApplyParameterChanges(IParameterChanges& changes, int32 nQueues) {
  for (int32 q = 0; q < nQueues; ++q) {
    IParamValueQueue* queue = changes.getParameterData(q);
    if (!queue)
      continue;
    const int32 nPoints = queue->getPointCount();
    int32 offset = 0;
    ParamValue value = 0.0;
    if (nPoints <= 0 || queue->getPoint(nPoints - 1, offset, value) != kResultOk || !std::isfinite(value))
      continue;
    const ParamID id = queue->getParameterId();
    if (id == IPlugVST3BypassParameter::kId)
      mHostBypass.store(value > 0.5, std::memory_order_relaxed);
    else if (id < static_cast<ParamID>(NParams()))
      SetParameterNormalizedFromHost(static_cast<int>(id), value, kHostAudio);
  }
}

// Arrangements change only while inactive, so their channel counts are taken once here.
void IPlugVST3::KeepBusRoutes() {
  auto routeOf = [this](BusDirection dir, int32 index) {
    BusRoute route;
    if (const AudioBus* declared = audioBus(dir, index)) {
      route.channels = std::min(SpeakerArr::getChannelCount(declared->arrangement), 2);
      if (declared->busType == kAux)
        route.switchedOn = &declared->active;
    }
    return route;
  };
  for (int32 b = 0; b < 2; ++b)
    mInputRoutes[b] = routeOf(kInput, b);
  mOutputRoute = routeOf(kOutput, 0);
}

// Host buses become the framework's flat channel list: main input 0-1, sidechain 2-3 (only
// while the host has the aux bus switched on), output 0-1. Missing channels stay null, which
// the framework takes as not connected.
template <typename T> tresult IPlugVST3::ProcessTyped(ProcessData& data) {
  const T* inputs[kMaxInputChannels] = {};
  T* outputs[kMaxOutputChannels] = {};
  // At most two channels a bus, taken one by one: a loop over them costs more than they do.
  auto take = [](const AudioBusBuffers& bus, const BusRoute& route, auto* slots) {
    T* const* channels = ChannelBuffers<T>(bus);
    if (!channels || (route.switchedOn && !route.switchedOn->load(std::memory_order_relaxed)))
      return 0;
    const int n = std::min(static_cast<int>(bus.numChannels), route.channels);
    if (n > 0)
      slots[0] = channels[0];
    if (n > 1)
      slots[1] = channels[1];
    return std::max(n, 0);
  };
  if (data.inputs && data.numInputs > 0) {
    take(data.inputs[0], mInputRoutes[0], inputs);
    if (data.numInputs > 1)
      take(data.inputs[1], mInputRoutes[1], inputs + 2);
  }
  const int nOutputs = data.outputs && data.numOutputs > 0 ? take(data.outputs[0], mOutputRoute, outputs) : 0;

  const int nFrames = data.numSamples;
  if (IsHostBypassed())
    PassThrough(inputs, outputs, nOutputs, nFrames);
  else
    ProcessBuffers(inputs, kMaxInputChannels, outputs, kMaxOutputChannels, nFrames);
  static_assert(kMaxOutputChannels == 2, "one flag per output channel");
  if (nOutputs > 0)
    data.outputs[0].silenceFlags =
        SilenceFlag(outputs[0], 0, nFrames) | (nOutputs > 1 ? SilenceFlag(outputs[1], 1, nFrames) : 0);
  return kResultOk;
}

} // namespace iplug
