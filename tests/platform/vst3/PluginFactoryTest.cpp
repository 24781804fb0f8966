/*
 * Checks the factory that offers plug-in classes to a VST3 host: interface lookup, class
 * information, instance creation and the references it holds. The fixture registers two classes,
 * one whose creator returns a Probe and one whose creator returns null. Probe::alive and
 * gCreateCalls record what the creators did. TearDown expects its release to be the last one and
 * no Probe to remain, so a test must either restore the factory's count or destroy the factory and
 * set the pointer to null.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "vst3/IAudioProcessor.h"
#include "vst3/IComponent.h"
#include "vst3/PluginFactory.h"

using namespace Steinberg;

namespace {

// An instance offering IAudioProcessor only; counts how many are alive.
class Probe : public Vst::IAudioProcessor {
public:
  static inline int alive = 0;
  Probe() { ++alive; }
  virtual ~Probe() { --alive; }

  // Clears the output first, so a refused request leaves null, and takes a reference for the
  // caller before returning success.
  tresult PLUGIN_API queryInterface(const TUID _iid, void** obj) override {
    *obj = nullptr;
    if (!iidEqual(_iid, FUnknown::iid) && !iidEqual(_iid, Vst::IAudioProcessor::iid))
      return kNoInterface;
    addRef();
    *obj = static_cast<Vst::IAudioProcessor*>(this);
    return kResultOk;
  }
  uint32 PLUGIN_API addRef() override { return ++refs; }
  uint32 PLUGIN_API release() override {
    // The count is copied because refs cannot be read once the object has deleted itself.
    uint32 n = --refs;
    if (n == 0)
      delete this;
    return n;
  }
  tresult PLUGIN_API setBusArrangements(Vst::SpeakerArrangement*, int32, Vst::SpeakerArrangement*,
                                        int32) override {
    return kResultFalse;
  }
  tresult PLUGIN_API getBusArrangement(Vst::BusDirection, int32, Vst::SpeakerArrangement&) override {
    return kResultFalse;
  }
  tresult PLUGIN_API canProcessSampleSize(int32) override { return kResultFalse; }
  uint32 PLUGIN_API getLatencySamples() override { return 0; }
  tresult PLUGIN_API setupProcessing(Vst::ProcessSetup&) override { return kResultFalse; }
  tresult PLUGIN_API setProcessing(TBool) override { return kResultFalse; }
  tresult PLUGIN_API process(Vst::ProcessData&) override { return kResultFalse; }
  uint32 PLUGIN_API getTailSamples() override { return 0; }

  // Starts at 1, the reference owned by whoever called new.
  uint32 refs = 1;
};

int gCreateCalls = 0;
void* gLastContext = nullptr;

// The new Probe's first reference passes to the caller. The context is stored so a test can
// compare it with the registered one.
FUnknown* CreateProbe(void* context) {
  ++gCreateCalls;
  gLastContext = context;
  return static_cast<Vst::IAudioProcessor*>(new Probe);
}

// Acts as a creator that fails; it leaves gCreateCalls alone, so the counter stays 0 for this
// class.
FUnknown* CreateNothing(void*) {
  return nullptr;
}

const FUID kProbeId(0x11111111, 0x22222222, 0x33333333, 0x44444444);
const FUID kNullId(0x55555555, 0x22222222, 0x33333333, 0x44444444);
const FUID kUnknownId(1, 2, 3, 4);

PFactoryInfo MakeFactoryInfo() {
  // Zeroed so that the bytes behind each text are known; the tests compare whole structs with
  // memcmp.
  PFactoryInfo info{};
  std::strcpy(info.vendor, "Maker");
  std::strcpy(info.url, "https://example.org");
  std::strcpy(info.email, "help@example.org");
  info.flags = PFactoryInfo::kUnicode;
  return info;
}

PClassInfo2 MakeClassInfo(const FUID& id, const char* name) {
  PClassInfo2 info{};
  id.copyTo(info.cid);
  info.cardinality = PClassInfo::kManyInstances;
  std::strcpy(info.category, kVstAudioEffectClass);
  std::strcpy(info.name, name);
  info.classFlags = kSimpleModeSupported;
  std::strcpy(info.subCategories, "Fx");
  std::strcpy(info.version, "1.0.0");
  std::strcpy(info.sdkVersion, kVstVersionString);
  info.vendor[0] = '\xC9'; // one byte outside ASCII, widened as one unit
  return info;
}

class PluginFactoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    gCreateCalls = 0;
    factory = new CPluginFactory(MakeFactoryInfo());
    // Registration order fixes the indexes: this class is 0, the next is 1. The address of
    // gCreateCalls serves only as a recognisable context value.
    ASSERT_TRUE(factory->registerClass(MakeClassInfo(kProbeId, "Probe"), CreateProbe, &gCreateCalls));
    ASSERT_TRUE(factory->registerClass(MakeClassInfo(kNullId, "Nothing"), CreateNothing));
  }
  void TearDown() override {
    if (factory) {
      EXPECT_EQ(factory->release(), 0u);
    }
    EXPECT_EQ(Probe::alive, 0);
  }
  CPluginFactory* factory = nullptr;
};

} // namespace

TEST_F(PluginFactoryTest, AnswersItsFourInterfacesWithOnePointerAndOneCount) {
  for (const FUID* id :
       {&FUnknown::iid, &IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid}) {
    void* obj = nullptr;
    ASSERT_EQ(factory->queryInterface(*id, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<IPluginFactory3*>(factory));
  }
  // One reference from new plus four from the queries makes 5, so this release returns 4. The loop
  // below leaves 1 for TearDown.
  EXPECT_EQ(factory->release(), 4u);
  EXPECT_EQ(factory->addRef(), 5u);
  for (int i = 0; i < 4; ++i)
    factory->release();

  // Preset to a non-null value, so the null check below proves that the factory wrote it.
  void* obj = &obj;
  EXPECT_EQ(factory->queryInterface(Vst::IComponent::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(factory->queryInterface(nullptr, &obj), kInvalidArgument);
  EXPECT_EQ(factory->queryInterface(FUnknown::iid, nullptr), kInvalidArgument);
}

TEST_F(PluginFactoryTest, ClassInformationAgreesAcrossTheThreeQueries) {
  ASSERT_EQ(factory->countClasses(), 2);
  PFactoryInfo fi;
  ASSERT_EQ(factory->getFactoryInfo(&fi), kResultOk);
  PFactoryInfo expected = MakeFactoryInfo();
  EXPECT_EQ(std::memcmp(&fi, &expected, sizeof(fi)), 0);

  PClassInfo ci;
  PClassInfo2 ci2;
  PClassInfoW ciw;
  ASSERT_EQ(factory->getClassInfo(0, &ci), kResultOk);
  ASSERT_EQ(factory->getClassInfo2(0, &ci2), kResultOk);
  ASSERT_EQ(factory->getClassInfoUnicode(0, &ciw), kResultOk);
  PClassInfo2 registered = MakeClassInfo(kProbeId, "Probe");
  EXPECT_EQ(std::memcmp(&ci2, &registered, sizeof(ci2)), 0);
  // Works because PClassInfo has the same leading fields as PClassInfo2, so its bytes must equal
  // the start of the registered struct.
  EXPECT_EQ(std::memcmp(&ci, &registered, sizeof(ci)), 0);

  EXPECT_EQ(std::memcmp(ciw.cid, registered.cid, 16), 0);
  EXPECT_EQ(ciw.cardinality, registered.cardinality);
  EXPECT_EQ(std::memcmp(ciw.category, registered.category, sizeof(ciw.category)), 0);
  EXPECT_EQ(std::memcmp(ciw.subCategories, registered.subCategories, sizeof(ciw.subCategories)), 0);
  EXPECT_EQ(ciw.classFlags, registered.classFlags);
  EXPECT_EQ(std::u16string(ciw.name), u"Probe");
  EXPECT_EQ(std::u16string(ciw.version), u"1.0.0");
  EXPECT_EQ(std::u16string(ciw.sdkVersion), u"VST 3.7.6");
  EXPECT_EQ(std::u16string(ciw.vendor), u"\u00C9");
  // The name fills units 0 to 4; the rest of the array must be zero, not just the terminator.
  for (int i = 5; i < PClassInfoW::kNameSize; ++i)
    EXPECT_EQ(ciw.name[i], 0) << i;

  for (int32 bad : {-1, 2}) {
    EXPECT_EQ(factory->getClassInfo(bad, &ci), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfo2(bad, &ci2), kInvalidArgument);
    EXPECT_EQ(factory->getClassInfoUnicode(bad, &ciw), kInvalidArgument);
  }
  EXPECT_EQ(factory->getClassInfo2(0, nullptr), kInvalidArgument);
  EXPECT_EQ(factory->getFactoryInfo(nullptr), kInvalidArgument);
}

TEST_F(PluginFactoryTest, CreatedInstanceCarriesTheHostsOnlyReference) {
  void* obj = nullptr;
  ASSERT_EQ(factory->createInstance(kProbeId, Vst::IAudioProcessor::iid, &obj), kResultOk);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(gLastContext, &gCreateCalls);
  EXPECT_EQ(Probe::alive, 1);
  // A return of 0 shows that the factory kept no reference of its own from creating the instance.
  EXPECT_EQ(static_cast<Vst::IAudioProcessor*>(obj)->release(), 0u);
  EXPECT_EQ(Probe::alive, 0);
}

TEST_F(PluginFactoryTest, RefusedRequestsLeaveNullAndNoInstance) {
  struct Case {
    const char* what;
    const char* cid;
    const char* iid;
    tresult expected;
    int creations;
  };
  // For the interface that is not offered, one Probe is created, refuses IComponent and must be
  // destroyed again. The failing class shows 0 creations because its creator does not count.
  const Case cases[] = {
      {"unknown class", kUnknownId, FUnknown::iid, kNoInterface, 0},
      {"interface not offered", kProbeId, Vst::IComponent::iid, kNoInterface, 1},
      {"creation failed", kNullId, FUnknown::iid, kNoInterface, 0},
      {"null class", nullptr, FUnknown::iid, kInvalidArgument, 0},
      {"null interface", kProbeId, nullptr, kInvalidArgument, 0},
  };
  for (const Case& c : cases) {
    gCreateCalls = 0;
    void* obj = &obj;
    EXPECT_EQ(factory->createInstance(c.cid, c.iid, &obj), c.expected) << c.what;
    EXPECT_EQ(obj, nullptr) << c.what;
    EXPECT_EQ(gCreateCalls, c.creations) << c.what;
    EXPECT_EQ(Probe::alive, 0) << c.what;
  }
  EXPECT_EQ(factory->createInstance(kProbeId, FUnknown::iid, nullptr), kInvalidArgument);
}

TEST_F(PluginFactoryTest, LastReleaseClearsTheOwnersSlotOnlyWhileItPointsHere) {
  CPluginFactory* slot = factory;
  factory->setOwnerSlot(&slot);
  factory->release();
  // The last reference is already gone, so the pointer is cleared to keep TearDown from releasing
  // again.
  factory = nullptr;
  EXPECT_EQ(slot, nullptr);

  auto* other = new CPluginFactory(MakeFactoryInfo());
  // An address that differs from the new factory's is enough; it is only compared, not
  // dereferenced.
  CPluginFactory* unrelated = reinterpret_cast<CPluginFactory*>(&slot);
  CPluginFactory* otherSlot = unrelated;
  other->setOwnerSlot(&otherSlot);
  other->release();
  EXPECT_EQ(otherSlot, unrelated);
}

TEST_F(PluginFactoryTest, HostContextIsHeldUntilReplacedOrDestroyed) {
  auto* context = new Probe;
  EXPECT_EQ(factory->setHostContext(context), kResultOk);
  EXPECT_EQ(context->refs, 2u);
  EXPECT_EQ(factory->setHostContext(nullptr), kResultOk);
  EXPECT_EQ(context->refs, 1u);
  // Set again so that destroying the factory, not a replacement, has to drop the reference: 2 goes
  // back to 1, and the final release returns 0.
  factory->setHostContext(context);
  factory->release();
  factory = nullptr;
  EXPECT_EQ(context->release(), 0u);
}
