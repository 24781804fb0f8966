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

// Marks each output channel that holds nothing but zeros.
template <typename T>
void SetSilenceFlags(AudioBusBuffers& bus, T* const* channels, int nChannels, int nFrames) {
  uint64 flags = 0;
  for (int c = 0; c < nChannels; ++c) {
    if (!channels[c])
      continue;
    const T* begin = channels[c];
    if (nFrames > 0 && begin[0] != T(0)) // the usual answer, without the scan's set-up
      continue;
    if (std::all_of(begin, begin + nFrames, [](T x) { return x == T(0); }))
      flags |= uint64(1) << c;
  }
  bus.silenceFlags = flags;
}

} // namespace

tresult IPlugVST3::onProcess(ProcessData& data) {
  if (IParameterChanges* changes = data.inputParameterChanges)
    if (const int32 nQueues = changes->getParameterCount(); nQueues > 0)
      ApplyParameterChanges(*changes, nQueues);
  if (data.symbolicSampleSize == kSample64)
    ProcessTyped<double>(data);
  else
    ProcessTyped<float>(data);
  return kResultOk;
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
template <typename T> void IPlugVST3::ProcessTyped(ProcessData& data) {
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
  if (data.inputs) {
    for (int32 b = 0; b < std::min<int32>(data.numInputs, 2); ++b)
      take(data.inputs[b], mInputRoutes[b], inputs + 2 * b);
  }
  const int nOutputs = data.outputs && data.numOutputs > 0 ? take(data.outputs[0], mOutputRoute, outputs) : 0;

  const int nFrames = data.numSamples;
  if (IsHostBypassed()) {
    // Channel for channel; an output whose input channel is missing gets silence.
    for (int c = 0; c < nOutputs; ++c) {
      if (!outputs[c])
        continue;
      if (!inputs[c])
        std::fill(outputs[c], outputs[c] + nFrames, T(0));
      else if (inputs[c] != outputs[c])
        std::copy(inputs[c], inputs[c] + nFrames, outputs[c]);
    }
  } else {
    ProcessBuffers(inputs, kMaxInputChannels, outputs, kMaxOutputChannels, nFrames);
  }
  if (nOutputs > 0)
    SetSilenceFlags(data.outputs[0], outputs, nOutputs, nFrames);
}

} // namespace iplug
