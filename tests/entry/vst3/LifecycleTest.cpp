/*
 * Drives a plug-in instance through its host-facing interfaces and checks the result codes and the
 * state a host can read back. Each test makes its own host context and an instance with Create,
 * which has it initialised unless told otherwise. Component, processor and controller are three
 * pointers to one object, so a call through one changes what the others report. Offer proposes a
 * bus layout and Current reads back what is in force, so a refusal can be shown to change nothing.
 */
#include <cstring>

#include "Vst3Fixture.h"
#include "vst3/IInfoListener.h"
#include "vst3/IMidiMapping.h"
#include "vst3/IUnitInfo.h"
#include "vst3/UString.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3test;

namespace {

// Zero channels gives the empty arrangement, which stands for a bus that is left out. Anything
// other than 0 or 1 becomes stereo, so pass only 0, 1 or 2.
SpeakerArrangement Arr(int channels) {
  return channels == 0 ? SpeakerArr::kEmpty : channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
}

struct Layout {
  // The tables below fill this by position, so the order main, sidechain, out must stay.
  SpeakerArrangement main, sidechain, out;
};

// Uses EXPECT because a gtest ASSERT returns without a value and so can't stand in a function that
// returns a Layout. The zeroed start keeps a failed query from handing back stack garbage.
Layout Current(Instance& instance) {
  Layout layout{};
  EXPECT_EQ(instance.processor->getBusArrangement(kInput, 0, layout.main), kResultOk);
  EXPECT_EQ(instance.processor->getBusArrangement(kInput, 1, layout.sidechain), kResultOk);
  EXPECT_EQ(instance.processor->getBusArrangement(kOutput, 0, layout.out), kResultOk);
  return layout;
}

// The layout comes by value because setBusArrangements takes non-const pointers, while callers
// pass entries of const tables. Input order is the bus index: main is 0 and sidechain is 1, as
// Current reads them.
tresult Offer(Instance& instance, Layout layout) {
  SpeakerArrangement ins[] = {layout.main, layout.sidechain};
  return instance.processor->setBusArrangements(ins, 2, &layout.out, 1);
}

} // namespace

TEST(Vst3Instance, OffersItsNineInterfacesOnOneCount) {
  // The context is declared before the instance, so it is destroyed after it and stays valid for
  // as long as the instance may hold it.
  plughost::Vst3HostApplication context;
  Instance instance = Create(&context);
  const FUID* ids[] = {&IComponent::iid,
                       &IAudioProcessor::iid,
                       &IEditController::iid,
                       &IEditController2::iid,
                       &IUnitInfo::iid,
                       &IConnectionPoint::iid,
                       &IProcessContextRequirements::iid,
                       &IMidiMapping::iid,
                       &ChannelContext::IInfoListener::iid};
  for (const FUID* id : ids) {
    void* first = nullptr;
    void* again = nullptr;
    ASSERT_EQ(instance.component->queryInterface(*id, &first), kResultOk);
    ASSERT_EQ(instance.controller->queryInterface(*id, &again), kResultOk);
    EXPECT_EQ(first, again); // hosts compare these pointers
    // Both successful queries added a reference, so both are given back. Otherwise the counts
    // checked after the loop would be too high.
    static_cast<FUnknown*>(first)->release();
    static_cast<FUnknown*>(again)->release();
  }
  // One count for all: three references now (component, processor, controller).
  EXPECT_EQ(instance.controller->addRef(), 4u);
  // Added through the controller and released through the processor: 3 + 1 = 4, then 4 - 1 = 3.
  // That leaves exactly the references the Instance itself gives back.
  EXPECT_EQ(instance.processor->release(), 3u);
  // Starts non-null, so the null check below proves that the refused query cleared the pointer.
  void* obj = &obj;
  EXPECT_EQ(instance.component->queryInterface(IBStream::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  instance.component->terminate();
}

TEST(Vst3Instance, ReleasingTheLastReferenceDestroysIt) {
  plughost::Vst3HostApplication context;
  plughost::Vst3ComponentHandler handler;
  {
    // The inner scope ends the instance before the counts are read, while the context and the
    // handler outside it are still alive to be asked.
    Instance instance = Create(&context);
    instance.controller->setComponentHandler(&handler);
    EXPECT_GT(context.ExtraReferences(), 0);
    EXPECT_EQ(handler.ExtraReferences(), 1);
    // No terminate: the instance lets go of what it held when it goes.
  }
  EXPECT_EQ(context.ExtraReferences(), 0);
  EXPECT_EQ(handler.ExtraReferences(), 0);
}

TEST(Vst3Instance, RefusesCallsInTheWrongState) {
  plughost::Vst3HostApplication context;
  // Created but not initialised, so the calls below can walk the states in order: initialised, set
  // up, active, processing.
  Instance instance = Create(&context, false);
  ProcessSetup setup{kRealtime, kSample32, 256, 44100.0};
  EXPECT_EQ(instance.component->setActive(true), kResultFalse);
  EXPECT_EQ(instance.component->initialize(&context), kResultOk);
  // The component's initialize already covered the controller, since both are the same object.
  EXPECT_EQ(instance.controller->initialize(&context), kResultFalse);
  EXPECT_EQ(instance.component->setActive(false), kResultOk); // a repeat of the state it is in
  EXPECT_EQ(instance.processor->setProcessing(true), kResultFalse);
  EXPECT_EQ(instance.processor->canProcessSampleSize(kSample32), kResultTrue);
  EXPECT_EQ(instance.processor->canProcessSampleSize(kSample64), kResultTrue);
  // The value 2 is neither of the two sample size constants, and setupProcessing below must turn
  // it down as well.
  EXPECT_EQ(instance.processor->canProcessSampleSize(2), kResultFalse);
  ProcessSetup wide{kRealtime, 2, 256, 44100.0};
  EXPECT_EQ(instance.processor->setupProcessing(wide), kResultFalse);
  EXPECT_EQ(instance.processor->setupProcessing(setup), kResultOk);
  EXPECT_EQ(instance.component->setActive(true), kResultOk);
  EXPECT_EQ(instance.component->setActive(true), kResultOk);
  EXPECT_EQ(instance.processor->setupProcessing(setup), kResultFalse);
  // Mono to mono is a layout the instance takes when inactive, so only the active state can cause
  // this refusal.
  EXPECT_EQ(Offer(instance, {SpeakerArr::kMono, SpeakerArr::kEmpty, SpeakerArr::kMono}), kResultFalse);
  EXPECT_EQ(instance.processor->setProcessing(false), kResultOk);
  EXPECT_EQ(instance.processor->setProcessing(true), kResultOk);
  EXPECT_EQ(instance.processor->getLatencySamples(), 0u);
  EXPECT_EQ(instance.processor->getTailSamples(), 0u);
  // Called while still active and processing: terminate must succeed without the host stepping
  // back first, and drop the context's references although the instance still exists.
  EXPECT_EQ(instance.component->terminate(), kResultOk);
  EXPECT_EQ(instance.component->terminate(), kResultFalse);
  EXPECT_EQ(context.ExtraReferences(), 0);

  TUID controllerId;
  // There is no separate controller class to name, because the component is its own controller.
  EXPECT_EQ(instance.component->getControllerClassId(controllerId), kNotImplemented);
  // Views are for the editor only (the view itself is tested under an X server).
  EXPECT_EQ(instance.controller->createView("Editor"), nullptr);
  EXPECT_EQ(instance.controller->createView(nullptr), nullptr);
}

TEST(Vst3Instance, BusesStartStereoWithTheSidechainOff) {
  plughost::Vst3HostApplication context;
  Instance instance = Create(&context);
  ASSERT_EQ(instance.component->getBusCount(kAudio, kInput), 2);
  ASSERT_EQ(instance.component->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(instance.component->getBusCount(kEvent, kInput), 0);
  struct Expected {
    BusDirection dir;
    int32 index;
    BusType type;
    uint32 flags;
  };
  for (const Expected& e : {Expected{kInput, 0, kMain, BusInfo::kDefaultActive}, Expected{kInput, 1, kAux, 0},
                            Expected{kOutput, 0, kMain, BusInfo::kDefaultActive}}) {
    BusInfo info{};
    ASSERT_EQ(instance.component->getBusInfo(kAudio, e.dir, e.index, info), kResultOk);
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(info.busType, e.type);
    EXPECT_EQ(info.flags, e.flags);
    EXPECT_NE(info.name[0], 0);
  }
  Layout layout = Current(instance);
  EXPECT_EQ(layout.main, SpeakerArr::kStereo);
  // The sidechain is off only by its missing default-active flag. Its arrangement is still stereo,
  // not empty.
  EXPECT_EQ(layout.sidechain, SpeakerArr::kStereo);
  EXPECT_EQ(layout.out, SpeakerArr::kStereo);
  instance.component->terminate();
}

TEST(Vst3Instance, AcceptsExactlyTheChannelConfigurations) {
  plughost::Vst3HostApplication context;
  Instance instance = Create(&context);
  struct Case {
    const char* name;
    int main, sidechain, out;
  };
  // Names read main.sidechain-output, so 1.2-1 is a mono main with a stereo sidechain into a mono
  // output, and 2-2 has no sidechain.
  const Case accepted[] = {{"1-1", 1, 0, 1},   {"1.1-1", 1, 1, 1}, {"1.2-1", 1, 2, 1}, {"1.2-2", 1, 2, 2},
                           {"2.1-1", 2, 1, 1}, {"2.1-2", 2, 1, 2}, {"2-2", 2, 0, 2},   {"2.2-2", 2, 2, 2}};
  // Each layout is offered on top of the previous one, with no reset between them, so changes from
  // one accepted layout to another are covered too.
  for (const Case& c : accepted) {
    Layout layout{Arr(c.main), Arr(c.sidechain), Arr(c.out)};
    EXPECT_EQ(Offer(instance, layout), kResultTrue) << c.name;
    Layout now = Current(instance);
    EXPECT_EQ(now.main, layout.main) << c.name;
    EXPECT_EQ(now.sidechain, layout.sidechain) << c.name;
    EXPECT_EQ(now.out, layout.out) << c.name;
    BusInfo info{};
    instance.component->getBusInfo(kAudio, kInput, 1, info);
    // Without a sidechain the bus still exists and reports 0 channels.
    EXPECT_EQ(info.channelCount, c.sidechain) << c.name;
  }

  // This is the last accepted case, 2.2-2, so all three buses are stereo. Each refused layout
  // differs from it, which makes a partly applied one visible.
  const Layout before = Current(instance);
  struct Refused {
    const char* what;
    Layout layout;
  };
  // The last entry has one channel, as mono does, but a different speaker: arrangements must match
  // by value, not by channel count.
  const Refused refused[] = {
      {"mono to stereo without sidechain", {SpeakerArr::kMono, SpeakerArr::kEmpty, SpeakerArr::kStereo}},
      {"stereo to mono without sidechain", {SpeakerArr::kStereo, SpeakerArr::kEmpty, SpeakerArr::kMono}},
      {"stereo and stereo sidechain to mono", {SpeakerArr::kStereo, SpeakerArr::kStereo, SpeakerArr::kMono}},
      {"no main input", {SpeakerArr::kEmpty, SpeakerArr::kStereo, SpeakerArr::kStereo}},
      {"no output", {SpeakerArr::kStereo, SpeakerArr::kStereo, SpeakerArr::kEmpty}},
      {"surround", {SpeakerArr::k51, SpeakerArr::kStereo, SpeakerArr::kStereo}},
      {"centre speaker as mono", {kSpeakerC, SpeakerArr::kEmpty, kSpeakerC}},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(Offer(instance, r.layout), kResultFalse) << r.what;
    Layout now = Current(instance);
    EXPECT_EQ(now.main, before.main) << r.what;
    EXPECT_EQ(now.sidechain, before.sidechain) << r.what;
    EXPECT_EQ(now.out, before.out) << r.what;
  }
  // One input arrangement for a component with two input buses is a plain refusal, while the null
  // array after it is an invalid argument.
  SpeakerArrangement one = SpeakerArr::kStereo;
  EXPECT_EQ(instance.processor->setBusArrangements(&one, 1, &one, 1), kResultFalse); // bus count
  EXPECT_EQ(instance.processor->setBusArrangements(nullptr, 2, &one, 1), kInvalidArgument);
  instance.component->terminate();
}

TEST(Vst3Instance, TheSideSwitchesAreNamedAsBypasses) {
  plughost::Vst3HostApplication context;
  Instance instance = Create(&context);
  // Identifiers 19 and 20: the left/mid and right/side switches.
  for (auto [id, name] : {std::pair{19, "Left/Mid Bypass"}, std::pair{20, "Right/Side Bypass"}}) {
    ParameterInfo info{};
    // The identifier is passed where the call expects an index, so this also requires the two
    // numbers to agree for these parameters.
    ASSERT_EQ(instance.controller->getParameterInfo(id, info), kResultOk);
    EXPECT_EQ(info.id, static_cast<ParamID>(id));
    EXPECT_EQ(Utf16ToUtf8(info.title), name);
  }
  instance.component->terminate();
}

TEST(Vst3Instance, RefusesSampleRatesTheMetersCannotCountIn) {
  plughost::Vst3HostApplication context;
  Instance instance = Create(&context);
  // A rate out of range gives kInvalidArgument, unlike the unsupported sample size, which gives
  // kResultFalse. The refusals must also leave the instance able to take the 1 MHz setup that
  // follows.
  for (double rate : {999.0, 1.0e7 + 1.0, 1.0e12}) {
    ProcessSetup setup{kRealtime, kSample32, 256, rate};
    EXPECT_EQ(instance.processor->setupProcessing(setup), kInvalidArgument) << rate;
  }
  ProcessSetup sane{kRealtime, kSample32, 256, 1.0e6};
  EXPECT_EQ(instance.processor->setupProcessing(sane), kResultOk);
  instance.component->terminate();
}
