/*
 * Drives plug-in instances from tests through the VST3 factory interfaces. A global environment
 * fills the shared module pointer before the first test; Create makes an instance from it, Start
 * brings the instance into processing, and Render pushes a signal through it block by block. Rig
 * turns plain vectors into the ProcessData that process() takes. Before Render, call Start with a
 * sample size that matches T and a maxFrames no smaller than the block size.
 */
#include "Vst3Fixture.h"

#include <memory>

#include "support/Signals.h"

namespace vst3test {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

std::unique_ptr<plughost::Vst3Module> gModule;

class ModuleEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    std::string error;
    // A fatal failure here makes GoogleTest skip the tests, so Module() is not reached with a null
    // pointer.
    gModule = plughost::Vst3Module::Load(BRINDLEWICK_VST3_BUNDLE, error);
    ASSERT_TRUE(gModule) << error;
  }
  // Module() must not be called from here on, as it dereferences the pointer unchecked.
  void TearDown() override { gModule.reset(); }
};

// Runs during static initialisation, ahead of RUN_ALL_TESTS. GoogleTest takes ownership of the
// environment, hence the bare new.
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);

} // namespace

plughost::Vst3Module& Module() {
  return *gModule;
}

Instance Create(plughost::Vst3HostApplication* context, bool initialize) {
  Instance instance;
  Vst3Ptr<IPluginFactory> factory = Module().Factory();
  EXPECT_TRUE(factory);
  if (!factory)
    return instance;
  PClassInfo info{};
  EXPECT_EQ(factory->getClassInfo(0, &info), kResultOk);
  // Stays null if creation fails, which the check on component below turns into an early return
  // with empty pointers.
  void* obj = nullptr;
  EXPECT_EQ(factory->createInstance(info.cid, IComponent::iid, &obj), kResultOk);
  instance.component = Vst3Ptr<IComponent>(static_cast<IComponent*>(obj));
  if (!instance.component)
    return instance;
  if (initialize) {
    EXPECT_EQ(instance.component->initialize(context), kResultOk);
  }
  // Both come from querying the component, not from creating a second class, so the plug-in must
  // answer for all three interfaces. With initialize false the queries run on an uninitialised
  // component.
  instance.processor = Vst3Ptr<IAudioProcessor>::Query(instance.component.get());
  instance.controller = Vst3Ptr<IEditController>::Query(instance.component.get());
  EXPECT_TRUE(instance.processor && instance.controller);
  return instance;
}

void Instance::Start(int32 sampleSize, int maxFrames, double rate) {
  for (BusDirection dir : {kInput, kOutput})
    for (int32 bus = 0; bus < component->getBusCount(kAudio, dir); ++bus)
      EXPECT_EQ(component->activateBus(kAudio, dir, bus, true), kResultOk);
  // VST3 wants setup while the component is inactive, so this precedes setActive, and
  // setProcessing comes last. A failed ASSERT returns at once and leaves the later steps undone.
  ProcessSetup setup{kRealtime, sampleSize, maxFrames, rate};
  ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
  ASSERT_EQ(component->setActive(true), kResultOk);
  ASSERT_EQ(processor->setProcessing(true), kResultOk);
}

std::vector<uint8_t> Instance::State() {
  Vst3MemoryStream stream;
  EXPECT_EQ(component->getState(&stream), kResultOk);
  return stream.Bytes();
}

template <typename T>
Rig<T>::Rig(int frames)
    : main(2, std::vector<T>(frames)), sidechain(2, std::vector<T>(frames)), out(2, std::vector<T>(frames)) {}

// The result refers to this rig's own members and is overwritten by the next call. The frames
// argument sets numSamples alone, so it must not exceed the length of the vectors.
template <typename T> ProcessData& Rig<T>::Data(int frames) {
  auto pointers = [](std::vector<std::vector<T>>& channels, std::vector<T*>& ptrs) {
    ptrs.clear();
    for (auto& c : channels)
      ptrs.push_back(c.data());
  };
  pointers(main, mMain);
  pointers(sidechain, mSidechain);
  pointers(out, mOut);
  auto bus = [](AudioBusBuffers& b, std::vector<T*>& ptrs) {
    b = AudioBusBuffers{};
    b.numChannels = static_cast<int32>(ptrs.size());
    if constexpr (std::is_same_v<T, float>)
      b.channelBuffers32 = ptrs.data();
    else
      b.channelBuffers64 = ptrs.data();
  };
  bus(inputBuses[0], mMain);
  bus(inputBuses[1], mSidechain);
  bus(outputBus, mOut);
  // Starting afresh also drops a parameter-change pointer that a caller put in for the previous
  // block.
  mData = ProcessData{};
  mData.processMode = kRealtime;
  mData.symbolicSampleSize = std::is_same_v<T, float> ? kSample32 : kSample64;
  mData.numSamples = frames;
  mData.numInputs = 2;
  mData.numOutputs = 1;
  mData.inputs = inputBuses;
  mData.outputs = &outputBus;
  mData.inputParameterChanges = &changes;
  return mData;
}

// The template bodies live in this source file, so other sources can link these two types only.
template struct Rig<float>;
template struct Rig<double>;

std::vector<double> TestSignal(int frames, int channel, double rate) {
  // Channel 0 passes 220 and 17, channel 1 passes 330 and 18, so tone and noise both differ.
  std::vector<double> s = testing_support::Sine(frames, 220.0 + 110.0 * channel, rate, 0.7, 0.3 * channel);
  std::vector<double> n = testing_support::Noise(frames, 0.2, 17u + channel);
  for (int i = 0; i < frames; ++i)
    s[i] += n[i];
  return s;
}

// Needs two channels of equal length and a positive blockSize; zero would never advance the loop.
// 1000 frames in blocks of 512 run as 512 and 488. The sidechain stays at zero throughout.
template <typename T>
std::vector<std::vector<double>> Render(Instance& instance, const std::vector<std::vector<double>>& signal,
                                        int blockSize, Vst3ParameterChanges* firstBlockChanges) {
  const int frames = static_cast<int>(signal[0].size());
  std::vector<std::vector<double>> output(2, std::vector<double>(frames));
  Rig<T> rig(blockSize);
  for (int start = 0; start < frames; start += blockSize) {
    const int n = std::min(blockSize, frames - start);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < n; ++i)
        rig.main[c][i] = static_cast<T>(signal[c][start + i]);
    ProcessData& data = rig.Data(n);
    // Reaches the first block alone, because the next Data() call points back to the rig's own
    // changes.
    if (start == 0 && firstBlockChanges)
      data.inputParameterChanges = firstBlockChanges;
    EXPECT_EQ(instance.processor->process(data), kResultOk);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < n; ++i)
        output[c][start + i] = rig.out[c][i];
  }
  return output;
}

template std::vector<std::vector<double>> Render<float>(Instance&, const std::vector<std::vector<double>>&,
                                                        int, Vst3ParameterChanges*);
template std::vector<std::vector<double>> Render<double>(Instance&, const std::vector<std::vector<double>>&,
                                                         int, Vst3ParameterChanges*);

double PercentNormalized(double percent) {
  return percent / 100.0;
}
// Maps -12..12 dB onto 0..1: 0 dB gives 0.5 and 3 dB gives 0.625.
double OutputDbNormalized(double dB) {
  return (dB + 12.0) / 24.0;
}

} // namespace vst3test
