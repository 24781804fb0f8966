/*
 * Drives one VST3 plug-in the way a host does, from creating its component to describing,
 * configuring, running and saving it. Open builds the object step by step and hands it over only
 * when a component and an audio processor exist; the controller may be absent, and the parameter
 * methods then return nothing or false. Layouts are chosen while inactive, Activate prepares the
 * buses, and Process then feeds blocks. Parameter values set in between wait in mPendingChanges
 * for the next processed block. SetUp is shared by Activate and ProcessBlock, which switches the
 * sample format when needed.
 */
#include "Vst3Plugin.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <type_traits>

#include "vst3/UString.h"

namespace plughost {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The fields have a fixed size and may be filled to the last byte with no terminator, hence the
// bound.
std::string FieldText(const char* field, size_t size) {
  return std::string(field, strnlen(field, size));
}

std::string Upper(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

SpeakerArrangement ArrangementOf(int channels) {
  return channels == 0 ? SpeakerArr::kEmpty : channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
}

// Main 2, sidechain 1 and output 2 give 2.1-2; without a sidechain the same gives 2-2.
std::string LayoutName(const LayoutDescription& layout) {
  std::string name = std::to_string(layout.mainInputs);
  if (layout.sidechainInputs > 0) {
    name += '.';
    name += std::to_string(layout.sidechainInputs);
  }
  return name + "-" + std::to_string(layout.outputs);
}

} // namespace

std::unique_ptr<Vst3Plugin> Vst3Plugin::Open(const std::string& path, const std::string& classId,
                                             std::string& error) {
  std::unique_ptr<Vst3Module> module = Vst3Module::Load(path, error);
  if (!module)
    return nullptr;
  Vst3Ptr<IPluginFactory> factory = module->Factory();
  if (!factory) {
    error = path + ": GetPluginFactory gave no factory";
    return nullptr;
  }
  PClassInfo chosen{};
  bool found = false;
  for (int32 i = 0; i < factory->countClasses() && !found; ++i) {
    PClassInfo info{};
    if (factory->getClassInfo(i, &info) != kResultOk)
      continue;
    // An empty classId takes the first audio effect class. Only the caller's text is upper-cased,
    // so the match relies on Vst3IdText giving upper-case digits.
    found = FieldText(info.category, sizeof(info.category)) == kVstAudioEffectClass &&
            (classId.empty() || Vst3IdText(info.cid) == Upper(classId));
    if (found)
      chosen = info;
  }
  if (!found) {
    error = path + ": no audio effect class" + (classId.empty() ? "" : " " + classId);
    return nullptr;
  }

  // From here on each early return destroys plugin, and the destructor undoes just the steps that
  // were completed.
  std::unique_ptr<Vst3Plugin> plugin(new Vst3Plugin(std::move(module), std::move(factory)));
  plugin->mClass = chosen;
  void* obj = nullptr;
  if (plugin->mFactory->createInstance(chosen.cid, IComponent::iid, &obj) != kResultOk || !obj) {
    error = path + ": the factory made no component";
    return nullptr;
  }
  plugin->mComponent = Vst3Ptr<IComponent>(static_cast<IComponent*>(obj));
  if (plugin->mComponent->initialize(&plugin->mHostApplication) != kResultOk) {
    error = path + ": the component's initialize refused";
    return nullptr;
  }
  // Set only after success, so that the destructor does not terminate a component that never
  // initialized.
  plugin->mInitialized = true;
  plugin->mProcessor = Vst3Ptr<IAudioProcessor>::Query(plugin->mComponent.get());
  if (!plugin->mProcessor) {
    error = path + ": the component has no audio processor";
    return nullptr;
  }

  // One object serving both sides is the common case; otherwise the controller has a class.
  plugin->mController = Vst3Ptr<IEditController>::Query(plugin->mComponent.get());
  TUID controllerId{};
  if (!plugin->mController && plugin->mComponent->getControllerClassId(controllerId) == kResultOk &&
      plugin->mFactory->createInstance(controllerId, IEditController::iid, &obj) == kResultOk && obj) {
    plugin->mController = Vst3Ptr<IEditController>(static_cast<IEditController*>(obj));
    // Only a controller created here gets its own initialize and terminate; one that is the
    // component itself is covered by the component's calls. If initialize refuses, the plug-in
    // goes on without a controller.
    plugin->mSeparateController = plugin->mController->initialize(&plugin->mHostApplication) == kResultOk;
    if (!plugin->mSeparateController)
      plugin->mController.reset();
  }
  if (plugin->mController) {
    plugin->mController->setComponentHandler(&plugin->mHandler);
    Vst3MemoryStream state;
    if (plugin->mComponent->getState(&state) == kResultOk) {
      // getState left the position after the written bytes; the controller has to read from the
      // start.
      state.Rewind();
      plugin->mController->setComponentState(&state);
    }
  }
  return plugin;
}

Vst3Plugin::Vst3Plugin(std::unique_ptr<Vst3Module> module, Vst3Ptr<IPluginFactory> factory)
    : mModule(std::move(module)), mFactory(std::move(factory)) {}

// Takes Open apart in reverse. The interfaces are released here, in the body, because their code
// lives in the module's library, which has to stay loaded until the last release.
Vst3Plugin::~Vst3Plugin() {
  Deactivate();
  if (mController) {
    mController->setComponentHandler(nullptr);
    if (mSeparateController)
      mController->terminate();
  }
  mController.reset();
  mProcessor.reset();
  if (mComponent && mInitialized)
    mComponent->terminate();
  mComponent.reset();
  mFactory.reset();
}

// Starts with the factory-wide vendor and lets the class entry override it. Version and features
// come only from IPluginFactory2 and stay unset without it.
PluginDescription Vst3Plugin::Describe() const {
  PluginDescription description;
  description.format = "VST3";
  description.id = Vst3IdText(mClass.cid);
  description.name = FieldText(mClass.name, sizeof(mClass.name));
  description.description = FieldText(mClass.category, sizeof(mClass.category));
  PFactoryInfo factoryInfo{};
  if (mFactory->getFactoryInfo(&factoryInfo) == kResultOk) {
    description.vendor = FieldText(factoryInfo.vendor, sizeof(factoryInfo.vendor));
    description.url = FieldText(factoryInfo.url, sizeof(factoryInfo.url));
  }
  auto factory2 = Vst3Ptr<IPluginFactory2>::Query(mFactory.get());
  for (int32 i = 0; factory2 && i < factory2->countClasses(); ++i) {
    PClassInfo2 info{};
    if (factory2->getClassInfo2(i, &info) != kResultOk ||
        std::memcmp(info.cid, mClass.cid, sizeof(TUID)) != 0)
      continue;
    std::string vendor = FieldText(info.vendor, sizeof(info.vendor));
    if (!vendor.empty())
      description.vendor = vendor;
    description.version = FieldText(info.version, sizeof(info.version));
    std::string categories = FieldText(info.subCategories, sizeof(info.subCategories));
    // Splits at the bars: Fx|EQ gives Fx from 0 to 2, then EQ from 3 to 5. The min turns a missing
    // bar into the end of the text, and a trailing bar adds no empty entry.
    for (size_t start = 0; start < categories.size();) {
      size_t bar = std::min(categories.find('|', start), categories.size());
      description.features.push_back(categories.substr(start, bar - start));
      start = bar + 1;
    }
  }
  return description;
}

// The value's text as hosts show it: the plug-in's own text, then its unit ("90 %").
std::string Vst3Plugin::ValueText(const ParameterInfo& info, double value) {
  String128 text{};
  if (mController->getParamStringByValue(info.id, value, text) != kResultOk)
    return "";
  const std::string units = Utf16ToUtf8(info.units);
  return Utf16ToUtf8(text) + (units.empty() ? "" : " " + units);
}

std::vector<ParameterDescription> Vst3Plugin::Parameters() {
  std::vector<ParameterDescription> parameters;
  if (!mController)
    return parameters;
  std::vector<bool> hostBypass;
  for (int32 i = 0; i < mController->getParameterCount(); ++i) {
    ParameterInfo info{};
    if (mController->getParameterInfo(i, info) != kResultOk)
      continue;
    ParameterDescription parameter;
    parameter.id = info.id;
    parameter.name = Utf16ToUtf8(info.title);
    parameter.defaultValue = info.defaultNormalizedValue;
    parameter.value = mController->getParamNormalized(info.id);
    parameter.stepped = info.stepCount > 0;
    parameter.valueText = ValueText(info, parameter.value);
    parameters.push_back(std::move(parameter));
    hostBypass.push_back((info.flags & ParameterInfo::kIsBypass) != 0);
  }
  // The host's bypass may share its title with one of the plug-in's own parameters; the name then
  // means the plug-in's one, as it does in the CLAP module, which has no host bypass.
  for (size_t i = 0; i < parameters.size(); ++i)
    if (hostBypass[i] &&
        std::any_of(parameters.begin(), parameters.end(), [&](const ParameterDescription& p) {
          // Comparing addresses keeps a parameter from clashing with itself. A bypass and an own
          // parameter both titled Bypass give Host Bypass and Bypass.
          return &p != &parameters[i] && p.name == parameters[i].name;
        }))
      parameters[i].name = "Host " + parameters[i].name;
  return parameters;
}

Vst3Plugin::Arrangements Vst3Plugin::CurrentArrangements(BusDirection dir) {
  Arrangements arrangements(static_cast<size_t>(std::max(mComponent->getBusCount(kAudio, dir), 0)));
  for (size_t bus = 0; bus < arrangements.size(); ++bus)
    mProcessor->getBusArrangement(dir, static_cast<int32>(bus), arrangements[bus]);
  return arrangements;
}

// The interface lists no layouts, so each mono/stereo combination is offered in turn and the
// ones accepted exactly are kept.
std::vector<LayoutDescription> Vst3Plugin::Layouts() {
  std::vector<LayoutDescription> layouts;
  mLayouts.clear();
  // Arrangements may only be changed while inactive. The stored ones are dropped already, so
  // SelectLayout probes again after Deactivate.
  if (mActive)
    return layouts;
  Arrangements inputs = CurrentArrangements(kInput);
  Arrangements outputs = CurrentArrangements(kOutput);
  if (inputs.empty() || outputs.empty())
    return layouts;
  // Without a second input bus the sidechain loop runs once, with 0: 4 combinations are offered
  // instead of 12.
  const int maxSidechain = inputs.size() > 1 ? 2 : 0;
  for (int main = 1; main <= 2; ++main) {
    for (int sidechain = 0; sidechain <= maxSidechain; ++sidechain) {
      for (int out = 1; out <= 2; ++out) {
        Arrangements ins = inputs;
        Arrangements outs = outputs;
        ins[0] = ArrangementOf(main);
        // Bus 1 is the sidechain, and any further input is offered as empty. Outputs after the
        // first keep their current arrangement.
        for (size_t bus = 1; bus < ins.size(); ++bus)
          ins[bus] = ArrangementOf(bus == 1 ? sidechain : 0);
        outs[0] = ArrangementOf(out);
        // Each offer acts on the processor itself and the starting arrangement is not put back, so
        // a wanted layout has to be selected afterwards.
        if (mProcessor->setBusArrangements(ins.data(), static_cast<int32>(ins.size()), outs.data(),
                                           static_cast<int32>(outs.size())) != kResultTrue)
          continue;
        LayoutDescription layout{"", main, sidechain, out};
        layout.name = LayoutName(layout);
        layouts.push_back(layout);
        // Stored at the same index as the description, which is the index SelectLayout takes.
        mLayouts.emplace_back(std::move(ins), std::move(outs));
      }
    }
  }
  return layouts;
}

bool Vst3Plugin::SelectLayout(size_t index) {
  if (mActive || (mLayouts.empty() && Layouts().empty()) || index >= mLayouts.size())
    return false;
  auto& [ins, outs] = mLayouts[index];
  return mProcessor->setBusArrangements(ins.data(), static_cast<int32>(ins.size()), outs.data(),
                                        static_cast<int32>(outs.size())) == kResultTrue;
}

std::vector<PortDescription> Vst3Plugin::Ports() {
  std::vector<PortDescription> ports;
  for (BusDirection dir : {kInput, kOutput}) {
    for (int32 bus = 0; bus < mComponent->getBusCount(kAudio, dir); ++bus) {
      BusInfo info{};
      if (mComponent->getBusInfo(kAudio, dir, bus, info) != kResultOk)
        continue;
      ports.push_back({Utf16ToUtf8(info.name), dir == kInput, info.busType == kMain, info.channelCount});
    }
  }
  return ports;
}

bool Vst3Plugin::ParameterId(size_t index, ParamID& id) {
  ParameterInfo info{};
  if (!mController || index >= static_cast<size_t>(mController->getParameterCount()) ||
      mController->getParameterInfo(static_cast<int32>(index), info) != kResultOk)
    return false;
  id = info.id;
  return true;
}

// As a host automates: the controller shows the value, the processor gets it with a block.
bool Vst3Plugin::SetParameterValue(size_t index, double value) {
  ParamID id = 0;
  if (!ParameterId(index, id))
    return false;
  mController->setParamNormalized(id, value);
  // Offset 0 applies it from the block's first sample. Two sets before one block put two points in
  // the same queue, in call order.
  mPendingChanges.Add(id, 0, value);
  return true;
}

bool Vst3Plugin::TextToValue(size_t index, const std::string& text, double& value) {
  ParamID id = 0;
  String128 wide{};
  Utf8ToString128(text.c_str(), wide);
  return ParameterId(index, id) && mController->getParamValueByString(id, wide, value) == kResultOk;
}

// Also restarts an active plug-in: processing stops, then the component goes inactive, because
// setupProcessing is only allowed in that state. On failure the plug-in stays inactive and
// mSampleSize keeps its old value.
bool Vst3Plugin::SetUp(int32 sampleSize) {
  if (mActive) {
    mProcessor->setProcessing(false);
    mComponent->setActive(false);
    mActive = false;
  }
  ProcessSetup setup{kRealtime, sampleSize, mMaxFrames, mSampleRate};
  if (mProcessor->setupProcessing(setup) != kResultOk || mComponent->setActive(true) != kResultOk)
    return false;
  mActive = true;
  mSampleSize = sampleSize;
  mProcessor->setProcessing(true);
  return true;
}

bool Vst3Plugin::Activate(double sampleRate, int maxFrames) {
  if (mActive || maxFrames <= 0)
    return false;
  for (BusDirection dir : {kInput, kOutput})
    for (int32 bus = 0; bus < mComponent->getBusCount(kAudio, dir); ++bus)
      mComponent->activateBus(kAudio, dir, bus, true);
  mSampleRate = sampleRate;
  mMaxFrames = maxFrames;
  // Starts in the sample size last used; ProcessBlock changes it when a block of the other type
  // comes.
  return SetUp(mSampleSize);
}

// Does nothing when already inactive, so the destructor can call it in any state.
void Vst3Plugin::Deactivate() {
  if (!mActive)
    return;
  mProcessor->setProcessing(false);
  mComponent->setActive(false);
  mActive = false;
}

template <typename T>
bool Vst3Plugin::ProcessBlock(const AudioBlock<T>& block, BusBuffers<T>& inputs, BusBuffers<T>& outputs) {
  constexpr int32 kSize = std::is_same_v<T, float> ? kSample32 : kSample64;
  // SetUp stands last so that it restarts the plug-in only for a block that passed the other
  // checks: a double block after float ones switches to 64 bits and then runs.
  if (!mActive || block.frames < 0 || block.frames > mMaxFrames || (kSize != mSampleSize && !SetUp(kSize)))
    return false;
  // Zeroed again for each block, since a plug-in may have written to its input buffers.
  inputs.silence.assign(static_cast<size_t>(mMaxFrames), T(0));
  outputs.sink.resize(static_cast<size_t>(mMaxFrames));

  // Builds the bus list of one direction. The AudioBusBuffers only point into buffers.channels, so
  // that storage must stay untouched until process returns.
  auto fill = [&](BusDirection dir, BusBuffers<T>& buffers, std::vector<AudioBusBuffers>& buses) {
    const int32 count = std::max(mComponent->getBusCount(kAudio, dir), 0);
    buffers.channels.resize(static_cast<size_t>(count));
    buses.assign(static_cast<size_t>(count), AudioBusBuffers{});
    int sidechainCursor = 0;
    for (int32 bus = 0; bus < count; ++bus) {
      BusInfo info{};
      mComponent->getBusInfo(kAudio, dir, bus, info);
      auto& channels = buffers.channels[static_cast<size_t>(bus)];
      channels.assign(static_cast<size_t>(std::max(info.channelCount, 0)), nullptr);
      for (size_t c = 0; c < channels.size(); ++c)
        channels[c] = dir == kInput ? block.InputFor(bus, c, sidechainCursor, inputs.silence.data())
                                    : block.OutputFor(bus, c, outputs.sink.data());
      AudioBusBuffers& buffer = buses[static_cast<size_t>(bus)];
      buffer.numChannels = static_cast<int32>(channels.size());
      if constexpr (std::is_same_v<T, float>)
        buffer.channelBuffers32 = channels.data();
      else
        buffer.channelBuffers64 = channels.data();
    }
  };
  fill(kInput, inputs, mInputBuses);
  fill(kOutput, outputs, mOutputBuses);

  // Starting from defaults each time keeps nothing from the block before; output parameter changes
  // and events are not passed.
  mData = ProcessData{};
  mData.processMode = kRealtime;
  mData.symbolicSampleSize = kSize;
  mData.numSamples = block.frames;
  mData.numInputs = static_cast<int32>(mInputBuses.size());
  mData.numOutputs = static_cast<int32>(mOutputBuses.size());
  mData.inputs = mInputBuses.data();
  mData.outputs = mOutputBuses.data();
  mData.inputParameterChanges = &mPendingChanges;
  mLastResult = mProcessor->process(mData);
  // Dropped even when process fails, so a change reaches the processor once. A block refused
  // earlier, by the checks at the top, leaves them waiting.
  mPendingChanges.Clear();
  return mLastResult == kResultOk;
}

bool Vst3Plugin::Process(const AudioBlock<float>& block) {
  return ProcessBlock(block, mInputs32, mOutputs32);
}
bool Vst3Plugin::Process(const AudioBlock<double>& block) {
  return ProcessBlock(block, mInputs64, mOutputs64);
}

bool Vst3Plugin::SaveState(std::vector<uint8_t>& state) {
  Vst3MemoryStream stream;
  if (mComponent->getState(&stream) != kResultOk)
    return false;
  state = stream.Bytes();
  return true;
}

// As hosts recall a project: the component's state, then the same bytes to the controller.
bool Vst3Plugin::LoadState(const std::vector<uint8_t>& state) {
  Vst3MemoryStream stream(state);
  const bool loaded = mComponent->setState(&stream) == kResultOk;
  if (mController) {
    // A fresh stream, as setState may have moved the position of the first. The controller gets
    // the bytes even if the component refused them, and its answer does not change the result.
    Vst3MemoryStream again(state);
    mController->setComponentState(&again);
  }
  return loaded;
}

} // namespace plughost
