/*
 * Checks how a single-component VST3 effect behaves towards its host, with calls made through its
 * component, processor and controller interfaces. RecordingEffect declares its buses and one
 * parameter in its constructor and notes the hooks the base class calls, so a test can compare the
 * returned code with the hooks that ran. Each test gets a new effect holding one reference;
 * teardown releases it and then expects a static count of live effects to be zero. A test that
 * adds references or destroys the effect has to restore that balance or clear the fixture's
 * pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "vst3/SingleComponentEffect.h"
#include "vst3/UString.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Records which hooks ran, in order.
class RecordingEffect : public SingleComponentEffect {
public:
  // Shared by all instances and tests, so an effect that outlives its test also fails the teardown
  // checks of later ones.
  static inline int alive = 0;
  std::vector<std::string> calls;

  // The layout the bus and parameter tests rely on: a main stereo input, an aux stereo input whose
  // flags are 0 and so not active by default, one stereo output, and parameter 7 with two entries.
  RecordingEffect() {
    ++alive;
    addAudioInput("In", SpeakerArr::kStereo);
    addAudioInput("Sidechain", SpeakerArr::kStereo, kAux, 0);
    addAudioOutput("Out", SpeakerArr::kStereo);
    parameters.add(std::make_unique<StringListParameter>("Mode", 7, std::vector<std::string>{"off", "on"},
                                                         ParameterInfo::kCanAutomate));
  }
  ~RecordingEffect() override { --alive; }

protected:
  // Hooks that return a result answer kResultOk, so a refusal seen by a test comes from the base
  // class and not from here.
  tresult onInitialize() override { return record("initialize"); }
  void onTerminate() override { record("terminate"); }
  tresult onSetActive(bool on) override { return record(on ? "active on" : "active off"); }
  tresult onSetupProcessing(const ProcessSetup&) override { return record("setup"); }
  tresult onSetProcessing(bool on) override { return record(on ? "processing on" : "processing off"); }
  tresult onProcess(ProcessData&) override { return record("process"); }
  void onParamNormalizedSet(ParamID) override { record("param"); }

private:
  tresult record(const char* what) {
    calls.push_back(what);
    return kResultOk;
  }
};

// A host object counting its references.
class CountedHandler : public IComponentHandler {
public:
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return ++refs; }
  // Only counts down: the tests keep handlers on the stack, so reaching zero must not delete.
  uint32 PLUGIN_API release() override { return --refs; }
  tresult PLUGIN_API beginEdit(ParamID) override { return kResultOk; }
  tresult PLUGIN_API performEdit(ParamID, ParamValue) override { return kResultOk; }
  tresult PLUGIN_API endEdit(ParamID) override { return kResultOk; }
  tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }
  // Starts at 1 for the test's own hold, so a handler the effect also holds reads 2.
  uint32 refs = 1;
};

class SingleComponentEffectTest : public ::testing::Test {
protected:
  void TearDown() override {
    if (effect) {
      EXPECT_EQ(component()->release(), 0u);
    }
    EXPECT_EQ(RecordingEffect::alive, 0);
  }
  IComponent* component() { return effect; }
  IAudioProcessor* processor() { return effect; }
  IEditController* controller() { return effect; }

  // Owned through its reference count, which starts at 1, so it is given up with release and not
  // with delete.
  RecordingEffect* effect = new RecordingEffect;
};

ProcessSetup MakeSetup(int32 sampleSize = kSample32, int32 maxBlock = 512, double rate = 48000.0) {
  return ProcessSetup{kRealtime, sampleSize, maxBlock, rate};
}

} // namespace

TEST_F(SingleComponentEffectTest, EveryInterfaceIsOneSubObjectOnOneCount) {
  struct Case {
    const char* name;
    const FUID& id;
    void* expected;
  };
  // FUnknown is reachable through several bases, so the cast has to name a path; the table fixes
  // the one under IAudioProcessor as the object's identity. IPluginBase likewise is reached
  // through IComponent.
  const Case cases[] = {
      {"FUnknown", FUnknown::iid, static_cast<FUnknown*>(static_cast<IAudioProcessor*>(effect))},
      {"IPluginBase", IPluginBase::iid, static_cast<IPluginBase*>(static_cast<IComponent*>(effect))},
      {"IComponent", IComponent::iid, static_cast<IComponent*>(effect)},
      {"IAudioProcessor", IAudioProcessor::iid, static_cast<IAudioProcessor*>(effect)},
      {"IEditController", IEditController::iid, static_cast<IEditController*>(effect)},
      {"IEditController2", IEditController2::iid, static_cast<IEditController2*>(effect)},
      {"IUnitInfo", IUnitInfo::iid, static_cast<IUnitInfo*>(effect)},
      {"IConnectionPoint", IConnectionPoint::iid, static_cast<IConnectionPoint*>(effect)},
      {"IProcessContextRequirements", IProcessContextRequirements::iid,
       static_cast<IProcessContextRequirements*>(effect)},
      {"IMidiMapping", IMidiMapping::iid, static_cast<IMidiMapping*>(effect)},
      {"IInfoListener", ChannelContext::IInfoListener::iid,
       static_cast<ChannelContext::IInfoListener*>(effect)},
  };
  // Starts with the fixture's reference. Each of the 11 cases adds two, so the count is 23 after
  // the loop.
  uint32 expectedCount = 1;
  for (const Case& c : cases) {
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(component()->queryInterface(c.id, &first), kResultOk) << c.name;
    // Asking from a second interface must give the same address as from the first, or a host
    // comparing pointers would see two objects.
    ASSERT_EQ(processor()->queryInterface(c.id, &second), kResultOk) << c.name;
    EXPECT_EQ(first, c.expected) << c.name;
    EXPECT_EQ(second, c.expected) << c.name;
    expectedCount += 2;
  }
  // Every reference lands on the one count, whichever interface it goes through.
  EXPECT_EQ(static_cast<IUnitInfo*>(effect)->addRef(), expectedCount + 1);
  EXPECT_EQ(static_cast<IMidiMapping*>(effect)->release(), expectedCount);
  // Gives back 22 references and leaves the one that TearDown releases.
  for (uint32 i = 1; i < expectedCount; ++i)
    controller()->release();

  // Starts non-null so the check below shows that a failed query clears it.
  void* obj = &obj;
  EXPECT_EQ(component()->queryInterface(IBStream::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(component()->queryInterface(nullptr, &obj), kInvalidArgument);
  EXPECT_EQ(component()->queryInterface(IComponent::iid, nullptr), kInvalidArgument);
}

TEST_F(SingleComponentEffectTest, ReleasingTheLastReferenceThroughAnyInterfaceDestroys) {
  // The count is now 2, so the first release leaves the effect alive and the second destroys it,
  // each through a different base.
  effect->addRef();
  EXPECT_EQ(static_cast<ChannelContext::IInfoListener*>(effect)->release(), 1u);
  EXPECT_EQ(RecordingEffect::alive, 1);
  EXPECT_EQ(static_cast<IEditController2*>(effect)->release(), 0u);
  EXPECT_EQ(RecordingEffect::alive, 0);
  // The object is gone; null keeps TearDown from releasing it again.
  effect = nullptr;
}

// Wrong states are refused; a call that repeats the state the effect is in answers kResultOk,
// as hosts tear down with such calls, and reaches no hook.
TEST_F(SingleComponentEffectTest, LifecycleRefusesWrongStatesAndAcceptsRepeats) {
  ProcessSetup setup = MakeSetup();
  struct Step {
    const char* what;
    tresult result;
    std::vector<std::string> hooks;
  };
  // Each step starts from the state the ones before it left, so a step can't be moved or added
  // alone. Repeated initialize and terminate are the exceptions to the rule above: both answer
  // kResultFalse. Deactivating while processing stops processing first, and terminate from the
  // processing state runs processing off, active off and terminate in that order. The last step
  // shows that a terminated effect can be initialized again.
  std::vector<std::pair<std::function<tresult()>, Step>> steps = {
      {[&] { return component()->setActive(true); }, {"activate before initialize", kResultFalse, {}}},
      {[&] { return component()->initialize(nullptr); }, {"initialize", kResultOk, {"initialize"}}},
      {[&] { return controller()->initialize(nullptr); }, {"second initialize", kResultFalse, {}}},
      {[&] { return component()->setActive(false); }, {"deactivate while inactive", kResultOk, {}}},
      {[&] { return processor()->setProcessing(true); }, {"processing while inactive", kResultFalse, {}}},
      {[&] { return processor()->setupProcessing(setup); }, {"setup", kResultOk, {"setup"}}},
      {[&] { return component()->setActive(true); }, {"activate", kResultOk, {"active on"}}},
      {[&] { return component()->setActive(true); }, {"activate twice", kResultOk, {}}},
      {[&] { return processor()->setupProcessing(setup); }, {"setup while active", kResultFalse, {}}},
      {[&] { return processor()->setProcessing(false); }, {"stop before start", kResultOk, {}}},
      {[&] { return processor()->setProcessing(true); }, {"start", kResultOk, {"processing on"}}},
      {[&] { return processor()->setProcessing(true); }, {"start twice", kResultOk, {}}},
      {[&] { return component()->setActive(false); },
       {"deactivate while processing", kResultOk, {"processing off", "active off"}}},
      {[&] { return processor()->setProcessing(false); }, {"stop while inactive", kResultOk, {}}},
      {[&] { return component()->setActive(false); }, {"deactivate twice", kResultOk, {}}},
      {[&] { return component()->setActive(true); }, {"reactivate", kResultOk, {"active on"}}},
      {[&] { return processor()->setProcessing(true); }, {"restart", kResultOk, {"processing on"}}},
      {[&] { return component()->terminate(); },
       {"terminate winds down", kResultOk, {"processing off", "active off", "terminate"}}},
      {[&] { return component()->terminate(); }, {"terminate twice", kResultFalse, {}}},
      {[&] { return component()->initialize(nullptr); }, {"initialize again", kResultOk, {"initialize"}}},
  };
  for (auto& [call, step] : steps) {
    effect->calls.clear();
    EXPECT_EQ(call(), step.result) << step.what;
    EXPECT_EQ(effect->calls, step.hooks) << step.what;
  }
}

// The refusals differ: a sample size the effect does not support answers kResultFalse, while a
// value that makes no sense, such as 0 frames or a rate of NaN, answers kInvalidArgument. The
// accepted case runs without any initialize, so setup does not depend on it.
TEST_F(SingleComponentEffectTest, SetupRefusesWhatCannotBeProcessed) {
  struct Case {
    const char* what;
    ProcessSetup setup;
    tresult expected;
  };
  const Case cases[] = {
      {"64-bit samples by default", MakeSetup(kSample64), kResultFalse},
      {"unknown sample size", MakeSetup(7), kResultFalse},
      {"no block size", MakeSetup(kSample32, 0), kInvalidArgument},
      {"zero rate", MakeSetup(kSample32, 512, 0.0), kInvalidArgument},
      {"rate not a number", MakeSetup(kSample32, 512, std::nan("")), kInvalidArgument},
      {"1 MHz", MakeSetup(kSample32, 4096, 1.0e6), kResultOk},
  };
  for (const Case& c : cases) {
    ProcessSetup setup = c.setup;
    EXPECT_EQ(processor()->setupProcessing(setup), c.expected) << c.what;
  }
}

TEST_F(SingleComponentEffectTest, ProcessRunsOnlyWhileActive) {
  // Zeroed data has no buffers and 0 frames, which process accepts once the effect is active.
  ProcessData data{};
  data.symbolicSampleSize = kSample32;
  EXPECT_EQ(processor()->process(data), kNotInitialized);
  component()->initialize(nullptr);
  ProcessSetup setup = MakeSetup();
  processor()->setupProcessing(setup);
  component()->setActive(true);
  effect->calls.clear();
  // Runs although setProcessing(true) was never called: being active is enough.
  EXPECT_EQ(processor()->process(data), kResultOk);
  data.numSamples = -1;
  EXPECT_EQ(processor()->process(data), kInvalidArgument);
  data.numSamples = 0;
  data.symbolicSampleSize = 5;
  EXPECT_EQ(processor()->process(data), kInvalidArgument);
  data.symbolicSampleSize = kSample64; // valid, but not what was set up
  EXPECT_EQ(processor()->process(data), kInvalidArgument);
  // Four process calls followed the clear, but the three refused ones did not reach the hook.
  EXPECT_EQ(effect->calls, std::vector<std::string>{"process"});
}

TEST_F(SingleComponentEffectTest, BusesReportTheirDeclaration) {
  EXPECT_EQ(component()->getBusCount(kAudio, kInput), 2);
  EXPECT_EQ(component()->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(component()->getBusCount(kEvent, kInput), 0);

  BusInfo info{};
  ASSERT_EQ(component()->getBusInfo(kAudio, kInput, 1, info), kResultOk);
  EXPECT_EQ(info.channelCount, 2);
  EXPECT_EQ(info.busType, kAux);
  EXPECT_EQ(info.flags, 0u);
  EXPECT_EQ(info.direction, kInput);
  EXPECT_EQ(Utf16ToUtf8(info.name), "Sidechain");
  ASSERT_EQ(component()->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
  EXPECT_EQ(info.busType, kMain);
  EXPECT_EQ(info.flags, static_cast<uint32>(BusInfo::kDefaultActive));

  EXPECT_EQ(component()->getBusInfo(kAudio, kInput, 2, info), kInvalidArgument);
  EXPECT_EQ(component()->getBusInfo(kEvent, kInput, 0, info), kInvalidArgument);
  EXPECT_EQ(component()->activateBus(kAudio, kOutput, 1, true), kInvalidArgument);
  EXPECT_EQ(component()->activateBus(kAudio, kInput, 1, true), kResultOk);

  SpeakerArrangement arr = 0;
  EXPECT_EQ(processor()->getBusArrangement(kInput, 1, arr), kResultOk);
  EXPECT_EQ(arr, SpeakerArr::kStereo);
  EXPECT_EQ(processor()->getBusArrangement(kOutput, 3, arr), kInvalidArgument);

  // The base accepts only what it already has; counts must match the bus lists.
  SpeakerArrangement ins[] = {SpeakerArr::kStereo, SpeakerArr::kStereo};
  SpeakerArrangement outs[] = {SpeakerArr::kStereo};
  EXPECT_EQ(processor()->setBusArrangements(ins, 2, outs, 1), kResultTrue);
  // One arrangement for two input buses is refused even though it matches the first bus.
  EXPECT_EQ(processor()->setBusArrangements(ins, 1, outs, 1), kResultFalse);
  EXPECT_EQ(processor()->setBusArrangements(nullptr, 2, outs, 1), kInvalidArgument);
  ins[0] = SpeakerArr::kMono;
  EXPECT_EQ(processor()->setBusArrangements(ins, 2, outs, 1), kResultFalse);
}

TEST_F(SingleComponentEffectTest, ControllerParametersClampAndConvert) {
  ASSERT_EQ(controller()->getParameterCount(), 1);
  ParameterInfo info{};
  ASSERT_EQ(controller()->getParameterInfo(0, info), kResultOk);
  EXPECT_EQ(info.id, 7u);
  // Two entries are one step apart, so the step count is one less than the list's length.
  EXPECT_EQ(info.stepCount, 1);
  // kIsList was not passed in the constructor; the list parameter adds it.
  EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsList);
  EXPECT_EQ(Utf16ToUtf8(info.title), "Mode");
  EXPECT_EQ(controller()->getParameterInfo(1, info), kInvalidArgument);

  struct Case {
    ParamValue set;
    tresult result;
    ParamValue stored;
    const char* text;
  };
  // Values beyond 0 to 1 are clamped and still answer kResultOk; 0.49 is stored as given, not
  // snapped to an entry. NaN is refused and changes nothing, so the 0.0 expected there is what the
  // -3.0 case before it left, and the order of these two matters.
  const Case cases[] = {
      {1.0, kResultOk, 1.0, "on"},
      {0.49, kResultOk, 0.49, "off"},
      {7.0, kResultOk, 1.0, "on"},
      {-3.0, kResultOk, 0.0, "off"},
      {std::nan(""), kInvalidArgument, 0.0, "off"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(controller()->setParamNormalized(7, c.set), c.result) << c.set;
    EXPECT_EQ(controller()->getParamNormalized(7), c.stored) << c.set;
    String128 text;
    ASSERT_EQ(controller()->getParamStringByValue(7, c.stored, text), kResultOk);
    EXPECT_EQ(Utf16ToUtf8(text), c.text) << c.set;
  }
  EXPECT_EQ(controller()->setParamNormalized(8, 0.5), kInvalidArgument);

  String128 on;
  Utf8ToString128("on", on);
  ParamValue value = -1;
  EXPECT_EQ(controller()->getParamValueByString(7, on, value), kResultOk);
  EXPECT_EQ(value, 1.0);
  String128 other;
  Utf8ToString128("maybe", other);
  EXPECT_EQ(controller()->getParamValueByString(7, other, value), kResultFalse);
  EXPECT_EQ(controller()->getParamValueByString(7, nullptr, value), kInvalidArgument);
  // 0.6 lies in the upper half, so it converts to entry 1, where 0.49 above read as off.
  EXPECT_EQ(controller()->normalizedParamToPlain(7, 0.6), 1.0);
  EXPECT_EQ(controller()->plainParamToNormalized(7, 1.0), 1.0);
}

TEST_F(SingleComponentEffectTest, HostObjectsAreHeldAndLetGo) {
  // These are gone before TearDown runs, so the effect must drop them in terminate or it would
  // keep a pointer to a dead object.
  CountedHandler handler;
  CountedHandler replacement;
  component()->initialize(nullptr);
  EXPECT_EQ(controller()->setComponentHandler(&handler), kResultTrue);
  EXPECT_EQ(handler.refs, 2u);
  EXPECT_EQ(controller()->setComponentHandler(&replacement), kResultTrue);
  EXPECT_EQ(handler.refs, 1u);
  EXPECT_EQ(replacement.refs, 2u);
  component()->terminate();
  EXPECT_EQ(replacement.refs, 1u);

  auto* peer = static_cast<IConnectionPoint*>(effect);
  RecordingEffect* other = new RecordingEffect;
  IConnectionPoint* otherPoint = other;
  EXPECT_EQ(peer->connect(otherPoint), kResultOk);
  // Connecting the same peer again is refused but leaves the connection in place, as the
  // disconnect below still finds it.
  EXPECT_EQ(peer->connect(otherPoint), kResultFalse);
  EXPECT_EQ(peer->disconnect(peer), kInvalidArgument);
  EXPECT_EQ(peer->disconnect(otherPoint), kResultOk);
  // Returns 0 only if the first effect kept no reference after disconnecting.
  EXPECT_EQ(otherPoint->release(), 0u);
}
