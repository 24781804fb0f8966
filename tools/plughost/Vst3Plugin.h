#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LoadedPlugin.h"
#include "Vst3HostObjects.h"
#include "Vst3Module.h"
#include "vst3/IAudioProcessor.h"
#include "vst3/IComponent.h"
#include "vst3/IEditController.h"

namespace plughost {

// One instance of an audio effect class from a .vst3 bundle, created and driven as a host does:
// component created and initialised with our host context, the controller taken from the same
// object (or made from its own class), the controller told the component's state, buses
// activated, processing set up and switched on around activation.
class Vst3Plugin final : public LoadedPlugin {
public:
  // classId: 32 hexadecimal digits, or empty for the first audio effect class. Null, with the
  // reason in error, on failure.
  static std::unique_ptr<Vst3Plugin> Open(const std::string& path, const std::string& classId,
                                          std::string& error);
  ~Vst3Plugin() override; // deactivates, terminates, releases, then lets go of the module

  PluginDescription Describe() const override;
  std::vector<ParameterDescription> Parameters() override;
  std::vector<LayoutDescription> Layouts() override;
  bool SelectLayout(size_t index) override;
  std::vector<PortDescription> Ports() override;
  // Normalised values; they reach the processor with the next block, as hosts deliver them.
  bool SetParameterValue(size_t index, double value) override;
  bool TextToValue(size_t index, const std::string& text, double& value) override;
  void QueueParameterById(uint32_t id, double value) override { mPendingChanges.Add(id, 0, value); }
  bool Activate(double sampleRate, int maxFrames) override;
  void Deactivate() override;
  bool Process(const AudioBlock<float>& block) override;
  bool Process(const AudioBlock<double>& block) override;
  bool SaveState(std::vector<uint8_t>& state) override;
  bool LoadState(const std::vector<uint8_t>& state) override;
  void Idle() override {}

  Steinberg::Vst::IComponent* Component() const { return mComponent.get(); }
  Steinberg::Vst::IAudioProcessor* Processor() const { return mProcessor.get(); }
  Steinberg::Vst::IEditController* Controller() const { return mController.get(); }
  Vst3ComponentHandler& Handler() { return mHandler; }
  // Changes for the next block, by parameter identifier.
  Vst3ParameterChanges& PendingChanges() { return mPendingChanges; }
  Steinberg::tresult LastProcessResult() const { return mLastResult; }
  const Steinberg::Vst::ProcessData& LastProcessData() const { return mData; }

private:
  Vst3Plugin(std::unique_ptr<Vst3Module> module, Vst3Ptr<Steinberg::IPluginFactory> factory);

  template <typename T> struct BusBuffers {
    std::vector<std::vector<T*>> channels; // per bus
    std::vector<T> silence;                // fed to channels the block lacks
    std::vector<T> sink;                   // takes outputs the block has no room for
  };
  using Arrangements = std::vector<Steinberg::Vst::SpeakerArrangement>;

  template <typename T>
  bool ProcessBlock(const AudioBlock<T>& block, BusBuffers<T>& inputs, BusBuffers<T>& outputs);
  // Processing set up (again) for a sample size, and switched on.
  bool SetUp(Steinberg::int32 sampleSize);
  bool ParameterId(size_t index, Steinberg::Vst::ParamID& id);
  std::string ValueText(const Steinberg::Vst::ParameterInfo& info, double value);
  Arrangements CurrentArrangements(Steinberg::Vst::BusDirection dir);

  // Declared first so that they go last.
  std::unique_ptr<Vst3Module> mModule;
  Vst3Ptr<Steinberg::IPluginFactory> mFactory;
  Vst3HostApplication mHostApplication;
  Vst3ComponentHandler mHandler;
  Steinberg::PClassInfo mClass{};
  Vst3Ptr<Steinberg::Vst::IComponent> mComponent;
  Vst3Ptr<Steinberg::Vst::IAudioProcessor> mProcessor;
  Vst3Ptr<Steinberg::Vst::IEditController> mController;
  bool mInitialized = false;
  bool mSeparateController = false;

  std::vector<std::pair<Arrangements, Arrangements>> mLayouts; // as Layouts() found them
  bool mActive = false;
  double mSampleRate = 48000.0;
  int mMaxFrames = 0;
  Steinberg::int32 mSampleSize = Steinberg::Vst::kSample32;
  Vst3ParameterChanges mPendingChanges;
  BusBuffers<float> mInputs32, mOutputs32;
  BusBuffers<double> mInputs64, mOutputs64;
  std::vector<Steinberg::Vst::AudioBusBuffers> mInputBuses, mOutputBuses;
  Steinberg::Vst::ProcessData mData{};
  Steinberg::tresult mLastResult = Steinberg::kResultOk;
};

} // namespace plughost
