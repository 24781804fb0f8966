#include "iplug/vst3/IPlugVST3.h"

#include <algorithm>
#include <memory>

#include "iplug/ChildProcesses.h"
#include "iplug/vst3/IPlugVST3Parameter.h"

namespace iplug {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

SpeakerArrangement ArrangementFor(int channels) {
  return channels == 1 ? SpeakerArr::kMono : channels == 2 ? SpeakerArr::kStereo : SpeakerArr::kEmpty;
}

// Channels of an arrangement a configuration can name: none, mono or stereo; -1 for any other.
int ChannelsOf(SpeakerArrangement arr) {
  return arr == SpeakerArr::kEmpty ? 0 : arr == SpeakerArr::kMono ? 1 : arr == SpeakerArr::kStereo ? 2 : -1;
}

} // namespace

IPlugVST3::IPlugVST3(const PluginCreationInfo&, const Config& config)
    : IPlugAPIBase(config), IPlugProcessor(config) {
  AddBuses();
  StartMainLoop();
}

IPlugVST3::~IPlugVST3() = default;

// Each bus starts at the widest layout the configurations give it, which for the usual
// configurations is stereo everywhere: hosts that never negotiate keep the default.
void IPlugVST3::AddBuses() {
  size_t nInputBuses = 0;
  size_t nOutputBuses = 0;
  for (const IOConfig& config : GetIOConfigs()) {
    nInputBuses = std::max(nInputBuses, config.inputBuses.size());
    nOutputBuses = std::max(nOutputBuses, config.outputBuses.size());
  }
  auto widest = [this](bool input, int bus) {
    int channels = 0;
    for (const IOConfig& config : GetIOConfigs())
      channels = std::max(channels, input ? config.InputBusChannels(bus) : config.OutputBusChannels(bus));
    return ArrangementFor(std::min(channels, 2));
  };
  for (size_t bus = 0; bus < nInputBuses; ++bus) {
    if (bus == 0)
      addAudioInput("Input", widest(true, 0));
    else
      addAudioInput("Sidechain", widest(true, static_cast<int>(bus)), kAux, 0); // off until the host asks
  }
  for (size_t bus = 0; bus < std::min<size_t>(nOutputBuses, 1); ++bus)
    addAudioOutput("Output", widest(false, 0));
}

// The controller describes the parameters as the plug-in set them up, which happens after the
// wrapper is built; the host initialises before it asks.
void IPlugVST3::AddControllerParameters() {
  if (parameters.count() > 0)
    return;
  for (int i = 0; i < NParams(); ++i)
    parameters.add(std::make_unique<IPlugVST3Parameter>(*GetParam(i), i));
  auto bypass = std::make_unique<IPlugVST3BypassParameter>();
  mBypassParameter = bypass.get();
  parameters.add(std::move(bypass));
  RefreshControllerValues();
}

void IPlugVST3::RefreshControllerValues() {
  for (int i = 0; i < NParams(); ++i)
    if (Parameter* shown = parameters.find(static_cast<ParamID>(i)))
      shown->setNormalized(GetParam(i)->GetNormalized());
}

void IPlugVST3::SetControllerBypass(int32 flag) {
  if (mBypassParameter)
    mBypassParameter->setNormalized(flag >= 1 ? 1.0 : 0.0);
}

tresult IPlugVST3::onInitialize() {
  AddControllerParameters();
  OnParamReset(kReset);
  return kResultOk;
}

// With the editor closed a VST3 host gives no idle call, so the opener the link started is
// collected here at the latest.
void IPlugVST3::onTerminate() {
  ReapFinishedChildren();
}

tresult IPlugVST3::onSetActive(bool active) {
  if (active)
    KeepBusRoutes();
  OnActivate(active);
  return kResultOk;
}

tresult IPlugVST3::onSetupProcessing(const ProcessSetup& setup) {
  if (!IsUsableSampleRate(setup.sampleRate))
    return kInvalidArgument;
  SetSampleRate(setup.sampleRate);
  SetBlockSize(setup.maxSamplesPerBlock);
  OnReset();
  return kResultOk;
}

// Switching on reaches nothing; switching off resets, as a new stream will follow. Hosts may
// switch off on their audio thread.
tresult IPlugVST3::onSetProcessing(bool processing) {
  if (!processing)
    OnProcessingStopped();
  return kResultOk;
}

void IPlugVST3::BeginInformHostOfParamChange(int paramIdx) {
  beginEdit(static_cast<ParamID>(paramIdx));
}

void IPlugVST3::InformHostOfParamChange(int paramIdx, double normalizedValue) {
  if (Parameter* shown = parameters.find(static_cast<ParamID>(paramIdx)))
    shown->setNormalized(normalizedValue);
  performEdit(static_cast<ParamID>(paramIdx), normalizedValue);
}

void IPlugVST3::EndInformHostOfParamChange(int paramIdx) {
  endEdit(static_cast<ParamID>(paramIdx));
}

tresult PLUGIN_API IPlugVST3::canProcessSampleSize(int32 symbolicSampleSize) {
  return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API IPlugVST3::getLatencySamples() {
  return static_cast<uint32>(std::max(GetConfig().latency, 0));
}

// Accepts exactly the layouts of the channel configurations; anything else leaves the buses
// as they are, which is what getBusArrangement keeps reporting.
tresult IPlugVST3::onSetBusArrangements(const SpeakerArrangement* inputs, int32 numIns,
                                        const SpeakerArrangement* outputs, int32 numOuts) {
  for (const IOConfig& config : GetIOConfigs()) {
    bool match = true;
    for (int32 bus = 0; bus < numIns && match; ++bus) {
      int wanted = ChannelsOf(inputs[bus]);
      // The main input always carries audio; an aux bus may be left empty.
      match = (bus > 0 || wanted > 0) && wanted == config.InputBusChannels(bus);
    }
    for (int32 bus = 0; bus < numOuts && match; ++bus)
      match = ChannelsOf(outputs[bus]) > 0 && ChannelsOf(outputs[bus]) == config.OutputBusChannels(bus);
    if (!match)
      continue;
    for (int32 bus = 0; bus < numIns; ++bus)
      audioBus(kInput, bus)->arrangement = inputs[bus];
    for (int32 bus = 0; bus < numOuts; ++bus)
      audioBus(kOutput, bus)->arrangement = outputs[bus];
    return kResultTrue;
  }
  return kResultFalse;
}

} // namespace iplug
