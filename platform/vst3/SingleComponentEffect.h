#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "vst3/IAudioProcessor.h"
#include "vst3/IComponent.h"
#include "vst3/IEditController.h"
#include "vst3/IInfoListener.h"
#include "vst3/IMessage.h"
#include "vst3/IMidiMapping.h"
#include "vst3/IUnitInfo.h"
#include "vst3/Parameter.h"

namespace Steinberg::Vst {

// Processor and controller in one object on one atomic reference count (1 after construction).
// It answers the host's lifecycle calls, refusing those that come in the wrong state, keeps the
// bus lists and the controller's parameters, and hands each accepted transition to a hook of the
// derived class. Main-thread calls and process() may overlap; the state flags are atomics.
class SingleComponentEffect : public IComponent,
                              public IAudioProcessor,
                              public IEditController,
                              public IEditController2,
                              public IUnitInfo,
                              public IConnectionPoint,
                              public IProcessContextRequirements,
                              public IMidiMapping,
                              public ChannelContext::IInfoListener {
public:
  SingleComponentEffect();
  SingleComponentEffect(const SingleComponentEffect&) = delete;
  SingleComponentEffect& operator=(const SingleComponentEffect&) = delete;
  virtual ~SingleComponentEffect();

  // FUnknown
  tresult PLUGIN_API queryInterface(const TUID _iid, void** obj) override;
  uint32 PLUGIN_API addRef() override;
  uint32 PLUGIN_API release() override;

  // IPluginBase: one initialisation for both sides.
  tresult PLUGIN_API initialize(FUnknown* context) override;
  tresult PLUGIN_API terminate() override;

  // IComponent
  tresult PLUGIN_API getControllerClassId(TUID classId) override;
  tresult PLUGIN_API setIoMode(IoMode mode) override;
  int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) override;
  tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override;
  tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
  tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
  tresult PLUGIN_API setActive(TBool state) override;
  tresult PLUGIN_API setState(IBStream* state) override;
  tresult PLUGIN_API getState(IBStream* state) override;

  // IAudioProcessor
  tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                        int32 numOuts) override;
  tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
  tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
  uint32 PLUGIN_API getLatencySamples() override;
  tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override;
  tresult PLUGIN_API setProcessing(TBool state) override;
  tresult PLUGIN_API process(ProcessData& data) override;
  uint32 PLUGIN_API getTailSamples() override;

  // IEditController
  tresult PLUGIN_API setComponentState(IBStream* state) override;
  tresult PLUGIN_API setControllerState(IBStream* state) override;
  tresult PLUGIN_API getControllerState(IBStream* state) override;
  int32 PLUGIN_API getParameterCount() override;
  tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
  tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) override;
  tresult PLUGIN_API getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) override;
  ParamValue PLUGIN_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
  ParamValue PLUGIN_API plainParamToNormalized(ParamID id, ParamValue plainValue) override;
  ParamValue PLUGIN_API getParamNormalized(ParamID id) override;
  tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) override;
  tresult PLUGIN_API setComponentHandler(IComponentHandler* handler) override;
  IPlugView* PLUGIN_API createView(FIDString name) override;

  // IEditController2
  tresult PLUGIN_API setKnobMode(KnobMode mode) override;
  tresult PLUGIN_API openHelp(TBool onlyCheck) override;
  tresult PLUGIN_API openAboutBox(TBool onlyCheck) override;

  // IUnitInfo: one root unit, no program lists.
  int32 PLUGIN_API getUnitCount() override;
  tresult PLUGIN_API getUnitInfo(int32 unitIndex, UnitInfo& info) override;
  int32 PLUGIN_API getProgramListCount() override;
  tresult PLUGIN_API getProgramListInfo(int32 listIndex, ProgramListInfo& info) override;
  tresult PLUGIN_API getProgramName(ProgramListID listId, int32 programIndex, String128 name) override;
  tresult PLUGIN_API getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                    String128 attributeValue) override;
  tresult PLUGIN_API hasProgramPitchNames(ProgramListID listId, int32 programIndex) override;
  tresult PLUGIN_API getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                         String128 name) override;
  UnitID PLUGIN_API getSelectedUnit() override;
  tresult PLUGIN_API selectUnit(UnitID unitId) override;
  tresult PLUGIN_API getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                  UnitID& unitId) override;
  tresult PLUGIN_API setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) override;

  // IConnectionPoint
  tresult PLUGIN_API connect(IConnectionPoint* other) override;
  tresult PLUGIN_API disconnect(IConnectionPoint* other) override;
  tresult PLUGIN_API notify(IMessage* message) override;

  // IProcessContextRequirements
  uint32 PLUGIN_API getProcessContextRequirements() override;

  // IMidiMapping
  tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                 CtrlNumber midiControllerNumber, ParamID& id) override;

  // ChannelContext::IInfoListener
  tresult PLUGIN_API setChannelContextInfos(IAttributeList* list) override;

protected:
  struct AudioBus {
    std::string name; // UTF-8
    BusType busType;
    uint32 flags;
    SpeakerArrangement arrangement; // changed only while inactive
    std::atomic<bool> active{false};

    AudioBus(std::string n, BusType t, uint32 f, SpeakerArrangement a)
        : name(std::move(n)), busType(t), flags(f), arrangement(a) {}
    AudioBus(const AudioBus& other)
        : name(other.name), busType(other.busType), flags(other.flags), arrangement(other.arrangement),
          active(other.active.load()) {}
  };

  // Buses are declared at construction; main buses before aux buses.
  void addAudioInput(const char* name, SpeakerArrangement arrangement, BusType type = kMain,
                     uint32 flags = BusInfo::kDefaultActive);
  void addAudioOutput(const char* name, SpeakerArrangement arrangement, BusType type = kMain,
                      uint32 flags = BusInfo::kDefaultActive);
  int32 audioBusCount(BusDirection dir) const;
  AudioBus* audioBus(BusDirection dir, int32 index);
  const AudioBus* audioBus(BusDirection dir, int32 index) const;

  bool isInitialized() const { return mInitialized.load(std::memory_order_acquire); }
  bool isActive() const { return mActive.load(std::memory_order_acquire); }
  bool isProcessing() const { return mProcessing.load(std::memory_order_acquire); }
  const ProcessSetup& processSetup() const { return mProcessSetup; }
  FUnknown* hostContext() const { return mHostContext; }
  IComponentHandler* componentHandler() const { return mComponentHandler; }

  // Edits made by the plug-in itself (editor gestures), passed to the host. Main thread.
  tresult beginEdit(ParamID id);
  tresult performEdit(ParamID id, ParamValue valueNormalized);
  tresult endEdit(ParamID id);

  ParameterContainer parameters;

  // Hooks, called after the state checks and before the new state is recorded; a result other
  // than kResultOk refuses the transition and leaves the state as it was. Main thread unless
  // noted.
  virtual tresult onInitialize() { return kResultOk; }
  virtual void onTerminate() {}
  virtual tresult onSetActive(bool) { return kResultOk; }
  virtual tresult onSetupProcessing(const ProcessSetup&) { return kResultOk; }
  virtual tresult onSetProcessing(bool) { return kResultOk; } // main or audio thread
  // Asked only with arrangements whose counts match the bus lists, while inactive. Accept
  // exactly (kResultTrue) or adapt the buses and answer kResultFalse.
  virtual tresult onSetBusArrangements(const SpeakerArrangement* inputs, int32 numIns,
                                       const SpeakerArrangement* outputs, int32 numOuts);
  // Audio thread, only while active, in the sample size agreed at set-up and with counts that
  // are not negative.
  // The frame count may exceed the set-up maximum when a host breaks its word.
  virtual tresult onProcess(ProcessData&) { return kResultOk; }
  // After the host set a parameter on the controller side.
  virtual void onParamNormalizedSet(ParamID) {}

private:
  template <class Interface> bool answer(const TUID queried, void** obj);

  std::atomic<uint32> mRefCount{1};
  std::atomic<bool> mInitialized{false};
  std::atomic<bool> mActive{false};
  std::atomic<bool> mProcessing{false};
  // Written on the main thread while inactive; process reads it only while active.
  ProcessSetup mProcessSetup{kRealtime, kSample32, 1024, 48000.0};
  std::vector<AudioBus> mAudioInputs;
  std::vector<AudioBus> mAudioOutputs;
  FUnknown* mHostContext = nullptr;               // main thread; one reference held
  IComponentHandler* mComponentHandler = nullptr; // main thread; one reference held
  IConnectionPoint* mPeer = nullptr;              // main thread; one reference held
  KnobMode mKnobMode = kCircularMode;
};

} // namespace Steinberg::Vst
