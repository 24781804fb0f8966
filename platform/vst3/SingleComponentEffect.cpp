/*
 * Answers the host as component, audio processor and edit controller in one reference-counted
 * object. Each lifecycle call checks state and arguments first, then runs an on... hook of the
 * derived class, and records the new state once the hook has agreed. The flags enforce the order:
 * initialize, then setActive, then setProcessing, with setupProcessing while inactive; terminate
 * walks the same steps back. Bus lists and parameters are the shared description that the query
 * methods read. The host context, component handler and peer are each held with one reference.
 */
#include "vst3/SingleComponentEffect.h"

#include <cmath>

#include "vst3/UString.h"

namespace Steinberg::Vst {

namespace {

// No exception may reach the host: a hook that throws (storage exhausted) answers with a refusal.
template <typename F> tresult Guarded(F&& call) noexcept {
  try {
    return call();
  } catch (...) {
    return kOutOfMemory;
  }
}

} // namespace

SingleComponentEffect::SingleComponentEffect() = default;

// terminate() nulls all three pointers as it releases them, so after an orderly shutdown there is
// nothing left to release here.
SingleComponentEffect::~SingleComponentEffect() {
  // A host may release us without terminate() (after a failed initialize, for one).
  if (mPeer)
    mPeer->release();
  if (mComponentHandler)
    mComponentHandler->release();
  if (mHostContext)
    mHostContext->release();
}

// The cast to Interface matters: with several base interfaces each has its own table at its own
// offset, and the caller gets a bare void*. The reference is taken on a match alone, so a failed
// try leaves the count as it was.
template <class Interface> bool SingleComponentEffect::answer(const TUID queried, void** obj) {
  if (!iidEqual(queried, Interface::iid))
    return false;
  addRef();
  *obj = static_cast<Interface*>(this);
  return true;
}

tresult PLUGIN_API SingleComponentEffect::queryInterface(const TUID _iid, void** obj) {
  if (!obj)
    return kInvalidArgument;
  *obj = nullptr;
  if (!_iid)
    return kInvalidArgument;
  // The instance stands as its audio processor for the base interface.
  if (iidEqual(_iid, FUnknown::iid)) {
    // Each interface brings its own FUnknown base, so a direct cast would be ambiguous. Going
    // through one fixed base also gives the same pointer for every such query, which lets hosts
    // compare identities.
    addRef();
    *obj = static_cast<FUnknown*>(static_cast<IAudioProcessor*>(this));
    return kResultOk;
  }
  if (iidEqual(_iid, IPluginBase::iid)) {
    // IPluginBase is a base of both the component and the controller interface, so the cast has to
    // name one of them.
    addRef();
    *obj = static_cast<IPluginBase*>(static_cast<IComponent*>(this));
    return kResultOk;
  }
  // The chain stops at the first match, so one successful query adds exactly one reference.
  if (answer<IComponent>(_iid, obj) || answer<IAudioProcessor>(_iid, obj) ||
      answer<IEditController>(_iid, obj) || answer<IEditController2>(_iid, obj) ||
      answer<IUnitInfo>(_iid, obj) || answer<IConnectionPoint>(_iid, obj) ||
      answer<IProcessContextRequirements>(_iid, obj) || answer<IMidiMapping>(_iid, obj) ||
      answer<ChannelContext::IInfoListener>(_iid, obj))
    return kResultOk;
  return kNoInterface;
}

uint32 PLUGIN_API SingleComponentEffect::addRef() {
  // Relaxed order is enough: whoever adds a reference already holds one, so the object cannot go
  // away meanwhile.
  return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32 PLUGIN_API SingleComponentEffect::release() {
  // Acquire-release makes the writes of other threads, done before they let go, visible to the
  // thread that deletes. The result is kept in a local because the members are gone after the
  // delete.
  uint32 remaining = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (remaining == 0)
    delete this;
  return remaining;
}

// ---- lifecycle

tresult PLUGIN_API SingleComponentEffect::initialize(FUnknown* context) {
  // A second initialize without a terminate in between is refused and changes nothing.
  if (isInitialized())
    return kResultFalse;
  if (context)
    context->addRef();
  // Set before the hook runs, so that onInitialize can already use the host context.
  mHostContext = context;
  tresult result = Guarded([&] { return onInitialize(); });
  if (result != kResultOk) {
    // A refused initialize gives the context back, so the host may drop it and the destructor does
    // not release it again.
    mHostContext = nullptr;
    if (context)
      context->release();
    return result;
  }
  // Set last: setActive refuses until the hook has succeeded, and through it setProcessing and
  // process as well.
  mInitialized.store(true, std::memory_order_release);
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::terminate() {
  if (!isInitialized())
    return kResultFalse;
  // Wind down in order whatever the host left running.
  if (isProcessing())
    setProcessing(false);
  if (isActive())
    setActive(false);
  // The hook runs while peer, handler and host context are still held, so it can still use them
  // for its own clean-up.
  onTerminate();
  if (mPeer) {
    mPeer->release();
    mPeer = nullptr;
  }
  // Goes through the setter, which releases the old handler and leaves the pointer null.
  setComponentHandler(nullptr);
  if (mHostContext) {
    mHostContext->release();
    mHostContext = nullptr;
  }
  mInitialized.store(false, std::memory_order_release);
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setActive(TBool state) {
  bool on = state != 0;
  if (!isInitialized())
    return kResultFalse;
  // Hosts tear down with repeated calls and take anything but kResultOk as a fault.
  if (on == isActive())
    return kResultOk;
  // Processing has to stop while the effect still counts as active. Once mActive is false,
  // setProcessing(false) would return kResultFalse and leave the processing flag set.
  if (!on && isProcessing())
    setProcessing(false);
  tresult result = Guarded([&] { return onSetActive(on); });
  if (result != kResultOk)
    return result;
  // When the hook refuses, the flag keeps its old value, and the host may try again.
  mActive.store(on, std::memory_order_release);
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setupProcessing(ProcessSetup& setup) {
  // The setup is fixed while active, because process() compares each block with it.
  if (isActive())
    return kResultFalse;
  // Asks the overridable method, so a derived class that accepts 64-bit samples there is accepted
  // here too.
  if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
    return kResultFalse;
  // The isfinite test is needed beside the comparison: NaN <= 0.0 is false, so NaN would pass the
  // last test, and so would infinity.
  if (setup.processMode < kRealtime || setup.processMode > kOffline || setup.maxSamplesPerBlock <= 0 ||
      !std::isfinite(setup.sampleRate) || setup.sampleRate <= 0.0)
    return kInvalidArgument;
  tresult result = Guarded([&] { return onSetupProcessing(setup); });
  if (result != kResultOk)
    return result;
  // Kept after the hook has accepted it, so a refused setup leaves the previous one in force.
  mProcessSetup = setup;
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setProcessing(TBool state) {
  bool on = state != 0;
  // Tested before the active check on purpose: stopping an inactive, idle effect returns
  // kResultOk, while starting it returns kResultFalse.
  if (on == isProcessing())
    return kResultOk; // a repeat, as hosts send when they tear down
  if (!isActive())
    return kResultFalse;
  tresult result = Guarded([&] { return onSetProcessing(on); });
  if (result != kResultOk)
    return result;
  mProcessing.store(on, std::memory_order_release);
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::process(ProcessData& data) {
  // Some hosts never switch processing on explicitly; being active is what counts.
  if (!isActive())
    return kNotInitialized;
  // The buffers are read as the sample size agreed at set-up says, whatever a block claims:
  // a block flagged otherwise may hold narrower buffers than it names.
  if (data.symbolicSampleSize != mProcessSetup.symbolicSampleSize || data.numSamples < 0 ||
      data.numInputs < 0 || data.numOutputs < 0)
    return kInvalidArgument;
  // numSamples may be 0 here, so the hook has to cope with a block that carries no audio.
  return onProcess(data);
}

// ---- buses

void SingleComponentEffect::addAudioInput(const char* name, SpeakerArrangement arrangement, BusType type,
                                          uint32 flags) {
  // A null name becomes empty text, since a std::string cannot be built from a null pointer.
  mAudioInputs.emplace_back(name ? name : "", type, flags, arrangement);
}

void SingleComponentEffect::addAudioOutput(const char* name, SpeakerArrangement arrangement, BusType type,
                                           uint32 flags) {
  mAudioOutputs.emplace_back(name ? name : "", type, flags, arrangement);
}

int32 SingleComponentEffect::audioBusCount(BusDirection dir) const {
  if (dir == kInput)
    return static_cast<int32>(mAudioInputs.size());
  if (dir == kOutput)
    return static_cast<int32>(mAudioOutputs.size());
  // A direction that is neither input nor output counts as having no buses.
  return 0;
}

// The pointer leads into the vector, so adding a bus of the same direction can invalidate it; look
// it up again rather than keep it. With one input, index 0 finds it, while -1 and 1 give null.
SingleComponentEffect::AudioBus* SingleComponentEffect::audioBus(BusDirection dir, int32 index) {
  std::vector<AudioBus>* list = dir == kInput ? &mAudioInputs : dir == kOutput ? &mAudioOutputs : nullptr;
  if (!list || index < 0 || index >= static_cast<int32>(list->size()))
    return nullptr;
  return &(*list)[static_cast<size_t>(index)];
}

const SingleComponentEffect::AudioBus* SingleComponentEffect::audioBus(BusDirection dir, int32 index) const {
  // Casting const away is harmless here because the other overload merely looks the bus up.
  return const_cast<SingleComponentEffect*>(this)->audioBus(dir, index);
}

int32 PLUGIN_API SingleComponentEffect::getBusCount(MediaType type, BusDirection dir) {
  // Event buses are reported as absent, as the class keeps lists for audio alone.
  return type == kAudio ? audioBusCount(dir) : 0;
}

tresult PLUGIN_API SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index,
                                                     BusInfo& bus) {
  const AudioBus* b = type == kAudio ? audioBus(dir, index) : nullptr;
  if (!b)
    return kInvalidArgument;
  bus.mediaType = kAudio;
  bus.direction = dir;
  // The channel count follows from the arrangement and is not stored apart from it: a stereo
  // arrangement gives 2.
  bus.channelCount = SpeakerArr::getChannelCount(b->arrangement);
  Utf8ToString128(b->name.c_str(), bus.name);
  bus.busType = b->busType;
  bus.flags = b->flags;
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::getRoutingInfo(RoutingInfo&, RoutingInfo&) {
  return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index,
                                                      TBool state) {
  AudioBus* b = type == kAudio ? audioBus(dir, index) : nullptr;
  if (!b)
    return kInvalidArgument;
  // Relaxed order suffices, as the flag stands alone and announces no other data.
  b->active.store(state != 0, std::memory_order_relaxed);
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                             SpeakerArrangement* outputs, int32 numOuts) {
  // A null array is accepted where its count is 0, as for an effect without inputs.
  if (numIns < 0 || numOuts < 0 || (numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
    return kInvalidArgument;
  // The host can propose other arrangements but not another number of buses.
  if (isActive() || numIns != audioBusCount(kInput) || numOuts != audioBusCount(kOutput))
    return kResultFalse;
  return onSetBusArrangements(inputs, numIns, outputs, numOuts);
}

tresult SingleComponentEffect::onSetBusArrangements(const SpeakerArrangement* inputs, int32 numIns,
                                                    const SpeakerArrangement* outputs, int32 numOuts) {
  // The default accepts just the arrangements the buses already have: mono offered for a stereo
  // bus gives kResultFalse and changes nothing. audioBus needs no null check because
  // setBusArrangements has matched both counts with the lists.
  for (int32 i = 0; i < numIns; ++i)
    if (inputs[i] != audioBus(kInput, i)->arrangement)
      return kResultFalse;
  for (int32 i = 0; i < numOuts; ++i)
    if (outputs[i] != audioBus(kOutput, i)->arrangement)
      return kResultFalse;
  return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index,
                                                            SpeakerArrangement& arr) {
  const AudioBus* b = audioBus(dir, index);
  if (!b)
    return kInvalidArgument;
  arr = b->arrangement;
  return kResultOk;
}

// ---- component and processor defaults

tresult PLUGIN_API SingleComponentEffect::getControllerClassId(TUID) {
  // There is no separate controller class to name; queryInterface hands out the controller
  // interface of this same object.
  return kNotImplemented;
}
tresult PLUGIN_API SingleComponentEffect::setIoMode(IoMode) {
  return kNotImplemented;
}
tresult PLUGIN_API SingleComponentEffect::setState(IBStream*) {
  // Saving and loading are left to the derived class; until it overrides these two, the host is
  // told there is no state support.
  return kNotImplemented;
}
tresult PLUGIN_API SingleComponentEffect::getState(IBStream*) {
  return kNotImplemented;
}

tresult PLUGIN_API SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize) {
  return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API SingleComponentEffect::getLatencySamples() {
  return 0;
}
uint32 PLUGIN_API SingleComponentEffect::getTailSamples() {
  return kNoTail;
}
uint32 PLUGIN_API SingleComponentEffect::getProcessContextRequirements() {
  return 0;
}

// ---- controller

tresult PLUGIN_API SingleComponentEffect::setComponentState(IBStream*) {
  // Succeeds without reading the stream: component and controller are one object, so state taken
  // in by setState needs no second copy here.
  return kResultOk;
}
tresult PLUGIN_API SingleComponentEffect::setControllerState(IBStream*) {
  return kResultOk;
}
tresult PLUGIN_API SingleComponentEffect::getControllerState(IBStream*) {
  return kResultOk;
}

int32 PLUGIN_API SingleComponentEffect::getParameterCount() {
  return parameters.count();
}

tresult PLUGIN_API SingleComponentEffect::getParameterInfo(int32 paramIndex, ParameterInfo& info) {
  const Parameter* p = parameters.at(paramIndex);
  if (!p)
    return kInvalidArgument;
  info = p->getInfo();
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                                String128 string) {
  const Parameter* p = parameters.find(id);
  if (!p || !string)
    return kInvalidArgument;
  // Building the text can allocate, so it runs inside Guarded.
  return Guarded([&] {
    Utf8ToString128(p->toString(valueNormalized).c_str(), string);
    return kResultOk;
  });
}

tresult PLUGIN_API SingleComponentEffect::getParamValueByString(ParamID id, TChar* string,
                                                                ParamValue& valueNormalized) {
  const Parameter* p = parameters.find(id);
  if (!p || !string)
    return kInvalidArgument;
  // kResultFalse means the parameter could not make a value of the text, unlike kInvalidArgument
  // for an unknown id or a null string.
  return Guarded(
      [&] { return p->fromString(Utf16ToUtf8(string), valueNormalized) ? kResultOk : kResultFalse; });
}

ParamValue PLUGIN_API SingleComponentEffect::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
  const Parameter* p = parameters.find(id);
  // There is no result code to refuse with, so for an unknown id the value comes back unchanged:
  // 0.25 stays 0.25.
  return p ? p->toPlain(valueNormalized) : valueNormalized;
}

ParamValue PLUGIN_API SingleComponentEffect::plainParamToNormalized(ParamID id, ParamValue plainValue) {
  const Parameter* p = parameters.find(id);
  return p ? p->toNormalized(plainValue) : plainValue;
}

ParamValue PLUGIN_API SingleComponentEffect::getParamNormalized(ParamID id) {
  const Parameter* p = parameters.find(id);
  return p ? p->getNormalized() : 0.0;
}

tresult PLUGIN_API SingleComponentEffect::setParamNormalized(ParamID id, ParamValue value) {
  Parameter* p = parameters.find(id);
  // Out-of-range values are clamped, not refused: 1.5 is stored as 1.0 and answered with
  // kResultOk. A NaN is refused, and the hook is not called.
  if (!p || !p->setNormalized(value))
    return kInvalidArgument;
  // The hook gets the id alone and runs after the store, so what it reads back is the clamped
  // value.
  onParamNormalizedSet(id);
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setComponentHandler(IComponentHandler* handler) {
  // Setting the same handler again leaves its reference count alone.
  if (handler == mComponentHandler)
    return kResultTrue;
  // The new handler is held before the old one is released, in case letting go of the old one
  // would take the new one with it.
  if (handler)
    handler->addRef();
  if (mComponentHandler)
    mComponentHandler->release();
  mComponentHandler = handler;
  return kResultTrue;
}

IPlugView* PLUGIN_API SingleComponentEffect::createView(FIDString) {
  return nullptr;
}

tresult SingleComponentEffect::beginEdit(ParamID id) {
  // The three edit calls just forward to the host's handler and do not touch the stored parameter
  // value. Without a handler they return kResultFalse. A gesture is beginEdit, any number of
  // performEdit, then endEdit.
  return mComponentHandler ? mComponentHandler->beginEdit(id) : kResultFalse;
}

tresult SingleComponentEffect::performEdit(ParamID id, ParamValue valueNormalized) {
  return mComponentHandler ? mComponentHandler->performEdit(id, valueNormalized) : kResultFalse;
}

tresult SingleComponentEffect::endEdit(ParamID id) {
  return mComponentHandler ? mComponentHandler->endEdit(id) : kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::setKnobMode(KnobMode mode) {
  if (mode < kCircularMode || mode > kLinearMode)
    return kResultFalse;
  mKnobMode = mode;
  return kResultTrue;
}

tresult PLUGIN_API SingleComponentEffect::openHelp(TBool) {
  return kResultFalse;
}
tresult PLUGIN_API SingleComponentEffect::openAboutBox(TBool) {
  return kResultFalse;
}

// ---- units

int32 PLUGIN_API SingleComponentEffect::getUnitCount() {
  return 1;
}

tresult PLUGIN_API SingleComponentEffect::getUnitInfo(int32 unitIndex, UnitInfo& info) {
  // The root unit is the single unit, so index 0 is the one valid index.
  if (unitIndex != 0)
    return kInvalidArgument;
  info.id = kRootUnitId;
  info.parentUnitId = kNoParentUnitId;
  Utf8ToString128("Root", info.name);
  info.programListId = kNoProgramListId;
  return kResultOk;
}

int32 PLUGIN_API SingleComponentEffect::getProgramListCount() {
  return 0;
}
tresult PLUGIN_API SingleComponentEffect::getProgramListInfo(int32, ProgramListInfo&) {
  // With a list count of 0 no list index or identifier can be valid, hence the refusals in this
  // group.
  return kInvalidArgument;
}
tresult PLUGIN_API SingleComponentEffect::getProgramName(ProgramListID, int32, String128) {
  return kInvalidArgument;
}
tresult PLUGIN_API SingleComponentEffect::getProgramInfo(ProgramListID, int32, CString, String128) {
  return kInvalidArgument;
}
tresult PLUGIN_API SingleComponentEffect::hasProgramPitchNames(ProgramListID, int32) {
  return kResultFalse;
}
tresult PLUGIN_API SingleComponentEffect::getProgramPitchName(ProgramListID, int32, int16, String128) {
  return kResultFalse;
}
UnitID PLUGIN_API SingleComponentEffect::getSelectedUnit() {
  return kRootUnitId;
}
tresult PLUGIN_API SingleComponentEffect::selectUnit(UnitID unitId) {
  return unitId == kRootUnitId ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::getUnitByBus(MediaType type, BusDirection dir, int32 busIndex,
                                                       int32, UnitID& unitId) {
  // Every existing audio bus belongs to the root unit, whatever channel is asked for.
  if (type != kAudio || !audioBus(dir, busIndex))
    return kInvalidArgument;
  unitId = kRootUnitId;
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::setUnitProgramData(int32, int32, IBStream*) {
  return kNotImplemented;
}

// ---- connection, MIDI, channel context

tresult PLUGIN_API SingleComponentEffect::connect(IConnectionPoint* other) {
  if (!other)
    return kInvalidArgument;
  // One peer at a time: a second connect is refused until disconnect has cleared the first.
  if (mPeer)
    return kResultFalse;
  other->addRef();
  mPeer = other;
  return kResultOk;
}

tresult PLUGIN_API SingleComponentEffect::disconnect(IConnectionPoint* other) {
  // The host must pass the same pointer it connected; anything else leaves the connection as it
  // is.
  if (!other || other != mPeer)
    return kInvalidArgument;
  mPeer->release();
  mPeer = nullptr;
  return kResultOk;
}

// Processor and controller share one object, so no message needs to travel.
tresult PLUGIN_API SingleComponentEffect::notify(IMessage* message) {
  return message ? kResultFalse : kInvalidArgument;
}

tresult PLUGIN_API SingleComponentEffect::getMidiControllerAssignment(int32, int16, CtrlNumber, ParamID& id) {
  // Written even though the answer is no, so a caller that ignores the result does not read a
  // stale id.
  id = kNoParamId;
  return kResultFalse;
}

tresult PLUGIN_API SingleComponentEffect::setChannelContextInfos(IAttributeList* list) {
  // Acknowledges the list without reading it; a derived class that wants the channel's name or
  // colour overrides this.
  return list ? kResultTrue : kInvalidArgument;
}

} // namespace Steinberg::Vst
