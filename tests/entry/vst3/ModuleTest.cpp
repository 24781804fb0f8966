/*
 * Checks the module's exported functions and its class factory as a host meets them, with entry
 * points looked up by name and records compared byte for byte. ExpectedClassInfo is the reference
 * for the class records in every form the factory offers. The tests share one loaded module, whose
 * initialisation count outlives each test, so those that touch it must finish by restoring it.
 * Factory references matter in the same way, since the first test expects exact counts.
 */
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "Vst3Fixture.h"
#include "vst3/IPlugView.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3test;

namespace {

using InitFn = bool (*)();

// The first two words in the platform's identifier byte order: COM's on Windows.
#if defined(_WIN32)
const uint8_t kClassId[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                              'Q',  'o',  'r',  'v',  'E',  '8',  '6',  'U'};
#else
// The last eight bytes are the same on both platforms; only the first eight change order.
const uint8_t kClassId[16] = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E,
                              'Q',  'o',  'r',  'v',  'E',  '8',  '6',  'U'};
#endif

// The class record as published, built field by field on its own.
PClassInfo2 ExpectedClassInfo() {
  PClassInfo2 info;
  // Clears the tails of the text fields and the vendor, which is not set here. strcpy writes no
  // further than its terminator, and the callers compare the whole record with memcmp.
  std::memset(&info, 0, sizeof(info));
  std::memcpy(info.cid, kClassId, 16);
  info.cardinality = 2147483647;
  std::strcpy(info.category, "Audio Module Class");
  std::strcpy(info.name, "Brindlewick");
  info.classFlags = 2;
  std::strcpy(info.subCategories, "Fx");
  std::strcpy(info.version, "1.0.0");
  std::strcpy(info.sdkVersion, "VST 3.7.6");
  return info;
}

// Used on what follows a text in its fixed-size field. An empty range counts as zero.
bool AllZero(const char* begin, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (begin[i])
      return false;
  return true;
}

} // namespace

TEST(Vst3Module, GetPluginFactoryHandsOutOneFactoryWhileItLives) {
  auto get = reinterpret_cast<GetFactoryProc>(Module().Symbol("GetPluginFactory"));
  ASSERT_NE(get, nullptr);
  // Each call adds a reference to the same factory. The exact counts below hold only if nothing
  // else in the process keeps one at this point.
  IPluginFactory* first = get();
  IPluginFactory* second = get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // Two references now: one release leaves a working factory.
  EXPECT_EQ(first->release(), 1u);
  EXPECT_EQ(second->countClasses(), 1);
  // This ends the factory, so first and second must not be used from here on.
  EXPECT_EQ(second->release(), 0u);

  // After the last release the next call builds a fresh factory with the same class record.
  IPluginFactory* fresh = get();
  ASSERT_NE(fresh, nullptr);
  PClassInfo2 info{};
  auto fresh2 = Vst3Ptr<IPluginFactory2>::Query(fresh);
  ASSERT_TRUE(fresh2);
  ASSERT_EQ(fresh2->getClassInfo2(0, &info), kResultOk);
  PClassInfo2 expected = ExpectedClassInfo();
  EXPECT_EQ(std::memcmp(&info, &expected, sizeof(info)), 0);
  // The query took a reference of its own. It has to go first, or the last release would return 1
  // instead of 0.
  fresh2.reset();
  EXPECT_EQ(fresh->release(), 0u);
}

TEST(Vst3Module, FactoryInformationIsPublishedByteForByte) {
  Vst3Ptr<IPluginFactory> factory = Module().Factory();
  PFactoryInfo info;
  // The filler makes any byte the factory leaves unwritten fail the zero checks below.
  std::memset(&info, 0xAB, sizeof(info));
  ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "QuillfenDSP");
  // The vendor text has 11 characters, so the check starts at its terminator and covers the
  // remaining 53 of 64 bytes.
  EXPECT_TRUE(AllZero(info.vendor + 11, 64 - 11));
  EXPECT_EQ(std::strncmp(info.url, "https://", 8), 0);
  EXPECT_TRUE(AllZero(info.url + std::strlen(info.url), 256 - std::strlen(info.url)));
  EXPECT_NE(std::strchr(info.email, '@'), nullptr);
  EXPECT_TRUE(AllZero(info.email + std::strlen(info.email), 128 - std::strlen(info.email)));
  EXPECT_EQ(info.flags, 16);
}

TEST(Vst3Module, ClassInformationAgreesInAllThreeForms) {
  Vst3Ptr<IPluginFactory> factory = Module().Factory();
  auto factory3 = Vst3Ptr<IPluginFactory3>::Query(factory.get());
  ASSERT_TRUE(factory3);
  ASSERT_EQ(factory3->countClasses(), 1);
  const PClassInfo2 expected = ExpectedClassInfo();

  PClassInfo2 info2;
  std::memset(&info2, 0xAB, sizeof(info2));
  ASSERT_EQ(factory3->getClassInfo2(0, &info2), kResultOk);
  EXPECT_EQ(std::memcmp(&info2, &expected, sizeof(info2)), 0);
  EXPECT_EQ(std::memcmp(info2.cid + 8, "QorvE86U", 8), 0);
  EXPECT_TRUE(AllZero(info2.name + 11, 53));
  EXPECT_TRUE(AllZero(info2.vendor, 64));
  EXPECT_EQ(info2.cardinality, 2147483647);
  EXPECT_EQ(info2.classFlags, 2u);

  PClassInfo info1;
  std::memset(&info1, 0xAB, sizeof(info1));
  ASSERT_EQ(factory3->getClassInfo(0, &info1), kResultOk);
  // The short record has the same layout as the start of the longer one (identifier, cardinality,
  // category, name), so comparing sizeof(info1) bytes covers all of it.
  EXPECT_EQ(std::memcmp(&info1, &expected, sizeof(info1)), 0);

  // The Unicode record: 8-bit category and sub-categories, the other texts one unit per byte.
  PClassInfoW infoW;
  std::memset(&infoW, 0xAB, sizeof(infoW));
  ASSERT_EQ(factory3->getClassInfoUnicode(0, &infoW), kResultOk);
  EXPECT_EQ(std::memcmp(infoW.cid, kClassId, 16), 0);
  EXPECT_EQ(infoW.cardinality, expected.cardinality);
  EXPECT_EQ(std::memcmp(infoW.category, expected.category, sizeof(infoW.category)), 0);
  EXPECT_EQ(std::memcmp(infoW.subCategories, expected.subCategories, sizeof(infoW.subCategories)), 0);
  EXPECT_EQ(infoW.classFlags, expected.classFlags);
  struct Field {
    const char16_t* wide;
    const char* narrow;
    size_t units;
  };
  // All 64 units are compared, including the zeros after the text. Going through unsigned char
  // keeps a byte above 127 from being sign-extended into a different unit.
  for (const Field& f :
       {Field{infoW.name, expected.name, 64}, Field{infoW.vendor, expected.vendor, 64},
        Field{infoW.version, expected.version, 64}, Field{infoW.sdkVersion, expected.sdkVersion, 64}})
    for (size_t i = 0; i < f.units; ++i)
      ASSERT_EQ(f.wide[i], static_cast<char16_t>(static_cast<unsigned char>(f.narrow[i])))
          << f.narrow << " " << i;

  // With one class, 0 is the only valid index; 1 and -1 are its nearest neighbours on either side.
  EXPECT_EQ(factory3->getClassInfo2(1, &info2), kInvalidArgument);
  EXPECT_EQ(factory3->getClassInfoUnicode(-1, &infoW), kInvalidArgument);
}

TEST(Vst3Module, CreatesTheClassForEveryInterfaceItOffersAndNothingElse) {
  Vst3Ptr<IPluginFactory> factory = Module().Factory();
  const char* cid = reinterpret_cast<const char*>(kClassId);
  for (const FUID* iid : {&FUnknown::iid, &IComponent::iid, &IAudioProcessor::iid, &IEditController::iid}) {
    void* obj = nullptr;
    ASSERT_EQ(factory->createInstance(cid, *iid, &obj), kResultOk);
    ASSERT_NE(obj, nullptr);
    // The host holds the only reference: releasing it is the end of the instance.
    EXPECT_EQ(static_cast<FUnknown*>(obj)->release(), 0u);
  }
  // Differs from the real identifier only in its last byte, so a comparison that stops short of 16
  // bytes would wrongly accept it.
  const FUID otherClass(0xF2AEE70D, 0x00DE4F4E, 0x516F7276, 0x45383656);
  struct Refusal {
    const char* cid;
    const char* iid;
  };
  // One unknown class, then two interfaces that belong to other objects: the view and the factory.
  // All must give the same result and clear the pointer.
  for (const Refusal& r : {Refusal{otherClass, IComponent::iid}, Refusal{cid, IPlugView::iid},
                           Refusal{cid, IPluginFactory::iid}}) {
    void* obj = &obj;
    EXPECT_EQ(factory->createInstance(r.cid, r.iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
  }
}

TEST(Vst3Module, InitAndExitCountTheirPairs) {
  auto init = reinterpret_cast<InitFn>(Module().Symbol("InitDll"));
  auto exit = reinterpret_cast<InitFn>(Module().Symbol("ExitDll"));
  ASSERT_TRUE(init && exit);
  // The host's entry call (ModuleEntry on Linux) counted once when the module was loaded.
  EXPECT_TRUE(init());
  // Counting from the 1 left by loading, init made it 2 and these two exits take it to 1 and 0, so
  // the next has no partner. An earlier test that left another count would break this.
  EXPECT_TRUE(exit());
  EXPECT_TRUE(exit());
  EXPECT_FALSE(exit()); // once more than initialised
  EXPECT_TRUE(init());
  EXPECT_TRUE(init()); // back to the one ModuleEntry, for ModuleExit at unload
}

#if !defined(_WIN32) // Linux hosts' entry points
TEST(Vst3Module, ModuleEntryAndExitShareTheCount) {
  auto entry = reinterpret_cast<bool (*)(void*)>(Module().Symbol("ModuleEntry"));
  auto moduleExit = reinterpret_cast<InitFn>(Module().Symbol("ModuleExit"));
  auto exit = reinterpret_cast<InitFn>(Module().Symbol("ExitDll"));
  ASSERT_TRUE(entry && moduleExit && exit);
  EXPECT_TRUE(entry(nullptr));
  // ExitDll undoes what ModuleEntry counted: 1 becomes 2 on entry, then 1 here and 0 after
  // ModuleExit, whose second call is refused.
  EXPECT_TRUE(exit());
  EXPECT_TRUE(moduleExit());
  EXPECT_FALSE(moduleExit());
  EXPECT_TRUE(entry(nullptr));
  EXPECT_TRUE(entry(nullptr)); // back to the one ModuleEntry, for ModuleExit at unload
}
#endif

TEST(Vst3Module, TwoThreadsCreateAndDestroyAtOnce) {
  Vst3Ptr<IPluginFactory> factory = Module().Factory();
  const char* cid = reinterpret_cast<const char*>(kClassId);
  std::atomic<int> made{0};
  auto work = [&] {
    for (int i = 0; i < 20; ++i) {
      void* obj = nullptr;
      if (factory->createInstance(cid, IComponent::iid, &obj) == kResultOk && obj) {
        auto* component = static_cast<IComponent*>(obj);
        // Each round has its own host context, so the threads share only the factory and the
        // module. The component is released before the context goes out of scope.
        plughost::Vst3HostApplication context;
        component->initialize(&context);
        component->terminate();
        component->release();
        ++made;
      }
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  // Two threads of 20 rounds each make 40. A failed creation lowers the sum, and both joins come
  // first so that the count is final.
  EXPECT_EQ(made.load(), 40);
}
