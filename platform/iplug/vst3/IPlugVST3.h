#pragma once

#include <atomic>
#include <memory>

#include "iplug/IPlugAPIBase.h"
#include "iplug/IPlugProcessor.h"
#include "iplug/MainThreadTimer.h"
#include "iplug/igraphics/HostedEditor.h"
#include "vst3/SingleComponentEffect.h"

namespace iplug {

class IByteChunk;
class IPlugVST3BypassParameter;
class IPlugVST3View;

// The VST3 host hands the constructor nothing.
struct PluginCreationInfo {};

// The framework's VST3 wrapper: processor and controller in one object. Buses follow the
// channel configurations (main input, optional sidechain as aux input 1, one output); the
// state is the parameter chunk followed by the host-bypass flag.
class IPlugVST3 : public IPlugAPIBase, public IPlugProcessor, public Steinberg::Vst::SingleComponentEffect {
public:
  using tresult = Steinberg::tresult;

  IPlugVST3(const PluginCreationInfo& info, const Config& config);
  ~IPlugVST3() override;

  static constexpr int kIdlePeriodMs = 20;

  // IComponent
  tresult PLUGIN_API setState(Steinberg::IBStream* state) override;
  tresult PLUGIN_API getState(Steinberg::IBStream* state) override;

  // IAudioProcessor
  tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
  Steinberg::uint32 PLUGIN_API getLatencySamples() override;

  // IEditController: the view "editor", one at a time; any other name gives none.
  Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;
  // The corner handle's new size goes to the host first; the view applies it in onSize.
  void EditorResizeFromUI(int width, int height, float drawScale) override;

  // The view's side, main thread.
  igraphics::HostedEditor& Editor() { return mEditor; }
  void ViewGone(IPlugVST3View* view);

  // The host's bypass as the processor last received it with a block.
  bool IsHostBypassed() const { return mHostBypass.load(std::memory_order_relaxed); }

protected:
  tresult onInitialize() override;
  void onTerminate() override;
  tresult onSetActive(bool active) override;
  tresult onSetupProcessing(const Steinberg::Vst::ProcessSetup& setup) override;
  tresult onSetProcessing(bool processing) override;
  tresult onSetBusArrangements(const Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                               const Steinberg::Vst::SpeakerArrangement* outputs,
                               Steinberg::int32 numOuts) override;
  tresult onProcess(Steinberg::Vst::ProcessData& data) override;
  // Stores the value in the plug-in's parameter, which the state is saved from, without the
  // change hook: a host setting the controller is not a change the engine is told of.
  void onParamNormalizedSet(Steinberg::Vst::ParamID id) override;

  // Editor gestures reach the host through its component handler; the controller shows the
  // value the editor set.
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;

private:
  void AddBuses();
  void AddControllerParameters();
  void ApplyParameterChanges(Steinberg::Vst::IParameterChanges& changes, Steinberg::int32 nQueues);
  template <typename T> tresult ProcessTyped(Steinberg::Vst::ProcessData& data); // kResultOk
  // Main thread, on activation: the buses' channel limits, which hold until the next one.
  void KeepBusRoutes();
  // Main thread: the controller shows the processor's current values.
  void RefreshControllerValues();
  void SetControllerBypass(Steinberg::int32 flag);
  // What calls the idle hook, by platform (IPlugVST3MainLoopLinux.cpp, IPlugVST3MainLoopWin.cpp):
  // started as the instance is made, on the thread that makes it; ends with the instance.
  void StartMainLoop();

  // How many host channels of a bus reach the framework, and for an aux bus the host's switch,
  // read per block. Made while inactive; process runs only after activation publishes them.
  struct BusRoute {
    int channels = 0;
    const std::atomic<bool>* switchedOn = nullptr; // null for a main bus: always on
  };
  BusRoute mInputRoutes[2];
  BusRoute mOutputRoute;

  std::atomic<bool> mHostBypass{false};                 // written by the audio thread, read by state save
  IPlugVST3BypassParameter* mBypassParameter = nullptr; // owned by the controller's container
  igraphics::HostedEditor mEditor{*this, GetConfig()};  // main thread
  IPlugVST3View* mView = nullptr;                       // main thread; the host owns it
  std::unique_ptr<MainThreadTimer> mIdleTimer;          // the creating thread; Windows
};

} // namespace iplug
