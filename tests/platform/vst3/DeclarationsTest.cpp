/*
 * Checks, with no plug-in object created and no interface method called, that the VST 3
 * declarations have the binary form a host relies on. The identifier tests compare an id's stored
 * bytes and its printed text with literals, because the two can differ in byte order. The slot
 * test turns pointers to virtual members into table indexes with SlotOf and compares each
 * interface's list with the unbroken run that Consecutive builds. The tests share no state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <numeric>
#include <vector>

#include "vst3/IAudioProcessor.h"
#include "vst3/IComponent.h"
#include "vst3/IEditController.h"
#include "vst3/IHostApplication.h"
#include "vst3/IInfoListener.h"
#include "vst3/IMessage.h"
#include "vst3/IMidiMapping.h"
#include "vst3/IPlugView.h"
#include "vst3/IPluginFactory.h"
#include "vst3/IUnitInfo.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Itanium ABI: a pointer to a virtual member holds 1 + the byte offset of its table slot.
// Pointer-sized words, whatever the width of long (32 bits on 64-bit Windows).
template <class Member> std::ptrdiff_t SlotOf(Member member) {
  struct {
    std::ptrdiff_t ptr;
    // The adjustment applied to the object pointer before a call. It plays no part in the slot
    // number, but it has to be here for rep to cover the whole member pointer.
    std::ptrdiff_t adj;
  } rep;
  // Stops the build where a member pointer is not exactly two words, since the copy below would
  // then read the wrong number of bytes.
  static_assert(sizeof(member) == sizeof(rep));
  // The language has no cast from a member pointer to an integer, so the bytes are copied out
  // instead.
  std::memcpy(&rep, &member, sizeof(rep));
  // An odd value marks a virtual member. With 8-byte pointers the fourth slot lies at byte 24, so
  // ptr is 25 and (25 - 1) / 8 gives 3. An even value is the address of an ordinary function; the
  // -1 returned for it can match no expected slot, as those start at 0 or higher, so a method that
  // lost its virtual fails the test.
  return (rep.ptr & 1) ? (rep.ptr - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)) : -1;
}

// Counts up by one from first: Consecutive(3, 2) gives {3, 4}, and n of 0 gives an empty list.
std::vector<std::ptrdiff_t> Consecutive(std::ptrdiff_t first, size_t n) {
  std::vector<std::ptrdiff_t> v(n);
  std::iota(v.begin(), v.end(), first);
  return v;
}

// Lets a braced list stand inside EXPECT_EQ. The preprocessor splits macro arguments at commas
// within bare braces, but not at those within the parentheses of this call.
std::vector<unsigned> Bytes(std::initializer_list<unsigned> b) {
  return b;
}

} // namespace

// Windows keeps COM's GUID order (the first word and the halves of the second least significant
// byte first); elsewhere every word is stored most significant byte first.
TEST(Vst3Identifiers, WordsAreStoredInThePlatformsByteOrder) {
  // The first two words have bytes that all differ within each word, so any swap shows. The last
  // two spell ASCII text, which is checked separately below.
  FUID id(0xF2AEE70D, 0x00DE4F4E, 0x516F7276, 0x45383655);
  std::vector<unsigned> bytes;
  // The cast goes through unsigned char because plain char may be signed: 0xF2 would otherwise
  // widen to 0xFFFFFFF2 and miss the expected value.
  for (char c : id.data)
    bytes.push_back(static_cast<unsigned char>(c));
#if defined(_WIN32)
  // The second word, 0x00DE4F4E, is treated as two halves, 0x00DE and 0x4F4E, each reversed on its
  // own: DE 00, then 4E 4F.
  EXPECT_EQ(bytes, Bytes({0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F, 0x51, 0x6F, 0x72, 0x76, 0x45, 0x38,
                          0x36, 0x55}));
#else
  EXPECT_EQ(bytes, Bytes({0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E, 0x51, 0x6F, 0x72, 0x76, 0x45, 0x38,
                          0x36, 0x55}));
#endif
  // The last eight bytes are in the same order on both platforms, so this check stands outside the
  // conditional.
  EXPECT_EQ(std::memcmp(id.data + 8, "QorvE86U", 8), 0);
  char text[33];
  // The buffer holds 32 hex digits and the terminating zero. The text follows the words as written
  // in the constructor, not the bytes in memory, so one literal serves both platforms: on Windows
  // the stored 0D E7 AE F2 must still print as F2AEE70D.
  id.toString(text);
  EXPECT_STREQ(text, "F2AEE70D00DE4F4E516F727645383655");
}

// Each id is checked both as text and by one byte read straight from memory. The text alone could
// not show a wrong storage order, because toString may undo the same order it was stored in.
TEST(Vst3Identifiers, InterfaceIdsMatchTheirPublishedBytes) {
  struct Case {
    const char* name;
    const FUID& id;
    const char* text;
  };
  const Case cases[] = {
      {"FUnknown", FUnknown::iid, "0000000000000000C000000000000046"},
      {"IPluginBase", IPluginBase::iid, "22888DDB156E45AE8358B34808190625"},
      {"IPluginFactory", IPluginFactory::iid, "7A4D811C52114A1FAED9D2EE0B43BF9F"},
      {"IPluginFactory2", IPluginFactory2::iid, "0007B650F24B4C0BA464EDB9F00B2ABB"},
      {"IPluginFactory3", IPluginFactory3::iid, "4555A2ABC1234E579B12291036878931"},
      {"IComponent", IComponent::iid, "E831FF31F2D54301928EBBEE25697802"},
      {"IAudioProcessor", IAudioProcessor::iid, "42043F99B7DA453CA569E79D9AAEC33D"},
      {"IEditController", IEditController::iid, "DCD7BBE37742448DA874AACC979C759E"},
      {"IEditController2", IEditController2::iid, "7F4EFE59F3204967AC27A3AEAFB63038"},
      {"IUnitInfo", IUnitInfo::iid, "3D4BD6B5913A4FD2A886E768A5EB92C1"},
      {"IConnectionPoint", IConnectionPoint::iid, "70A4156F6E6E4026989148BFAA60D8D1"},
      {"IProcessContextRequirements", IProcessContextRequirements::iid, "2A654303EF764E3D95B5FE83730EF6D0"},
      {"IMidiMapping", IMidiMapping::iid, "DF0FF9F749B74669B63AB7327ADBF5E5"},
      {"IInfoListener", ChannelContext::IInfoListener::iid, "0F1947818D984ADABBA0C1EFC011D8D0"},
      {"IBStream", IBStream::iid, "C3BF6EA2309947529B6BF9901EE33E9B"},
      {"IParameterChanges", IParameterChanges::iid, "A47796630BB64A56B44384A8466FEB9D"},
      {"IParamValueQueue", IParamValueQueue::iid, "01263A18ED074F6F98C9D3564686F9BA"},
      {"IComponentHandler", IComponentHandler::iid, "93A0BEA30BD045DB8E890B0CC1E46AC6"},
      {"IHostApplication", IHostApplication::iid, "58E595CCDB2D49698B6AAF8C36A664E5"},
      {"IPlugView", IPlugView::iid, "5BC32507D06049EAA6151B522B755B29"},
      {"IRunLoop", Linux::IRunLoop::iid, "18C3536697764F1A9C5B83857A871389"},
  };
  for (const Case& c : cases) {
    char text[33];
    c.id.toString(text);
    EXPECT_STREQ(text, c.text) << c.name;
    // The text's first byte is the first word's most significant one: stored first on Linux,
    // fourth in COM's order on Windows.
#if defined(_WIN32)
    const int firstWordTop = 3;
#else
    const int firstWordTop = 0;
#endif
    // Takes the first two characters of the text as one hex byte. For IComponent "E8" becomes 232,
    // expected at index 0 on Linux and index 3 on Windows.
    EXPECT_EQ(static_cast<unsigned char>(c.id.data[firstWordTop]),
              std::stoul(std::string(c.text, 2), nullptr, 16))
        << c.name;
  }
  // The right-hand id is built afresh from four words, so equality has to come from the contents
  // and not from a shared address.
  EXPECT_TRUE(iidEqual(IComponent::iid, FUID(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802)));
  EXPECT_FALSE(iidEqual(IComponent::iid, IEditController::iid));
  // A null id must compare as different, not be read.
  EXPECT_FALSE(iidEqual(IComponent::iid, nullptr));
}

// Every method keeps the table slot the host calls; a slip in declaration order breaks the ABI.
TEST(Vst3Declarations, MethodsSitInTheirTableSlots) {
  struct Case {
    const char* name;
    std::vector<std::ptrdiff_t> slots;
    // The slot after the inherited methods: 0 for FUnknown itself, 3 after its three methods, 5
    // where the two of IPluginBase come in between as well.
    std::ptrdiff_t first;
  };
  // Entries must stand in table order, as their position decides the expected slot.
  // IPluginFactory3 lists the whole chain of factory methods, slots 3 to 9. IEditController2
  // starts at 3 and not at 18, the slot after IEditController's 5 to 17, so its table must extend
  // FUnknown's directly.
  const Case cases[] = {
      {"FUnknown",
       {SlotOf(&FUnknown::queryInterface), SlotOf(&FUnknown::addRef), SlotOf(&FUnknown::release)},
       0},
      {"IPluginBase", {SlotOf(&IPluginBase::initialize), SlotOf(&IPluginBase::terminate)}, 3},
      {"IPluginFactory3",
       {SlotOf(&IPluginFactory3::getFactoryInfo), SlotOf(&IPluginFactory3::countClasses),
        SlotOf(&IPluginFactory3::getClassInfo), SlotOf(&IPluginFactory3::createInstance),
        SlotOf(&IPluginFactory3::getClassInfo2), SlotOf(&IPluginFactory3::getClassInfoUnicode),
        SlotOf(&IPluginFactory3::setHostContext)},
       3},
      {"IComponent",
       {SlotOf(&IComponent::getControllerClassId), SlotOf(&IComponent::setIoMode),
        SlotOf(&IComponent::getBusCount), SlotOf(&IComponent::getBusInfo),
        SlotOf(&IComponent::getRoutingInfo), SlotOf(&IComponent::activateBus), SlotOf(&IComponent::setActive),
        SlotOf(&IComponent::setState), SlotOf(&IComponent::getState)},
       5},
      {"IAudioProcessor",
       {SlotOf(&IAudioProcessor::setBusArrangements), SlotOf(&IAudioProcessor::getBusArrangement),
        SlotOf(&IAudioProcessor::canProcessSampleSize), SlotOf(&IAudioProcessor::getLatencySamples),
        SlotOf(&IAudioProcessor::setupProcessing), SlotOf(&IAudioProcessor::setProcessing),
        SlotOf(&IAudioProcessor::process), SlotOf(&IAudioProcessor::getTailSamples)},
       3},
      {"IEditController",
       {SlotOf(&IEditController::setComponentState), SlotOf(&IEditController::setControllerState),
        SlotOf(&IEditController::getControllerState), SlotOf(&IEditController::getParameterCount),
        SlotOf(&IEditController::getParameterInfo), SlotOf(&IEditController::getParamStringByValue),
        SlotOf(&IEditController::getParamValueByString), SlotOf(&IEditController::normalizedParamToPlain),
        SlotOf(&IEditController::plainParamToNormalized), SlotOf(&IEditController::getParamNormalized),
        SlotOf(&IEditController::setParamNormalized), SlotOf(&IEditController::setComponentHandler),
        SlotOf(&IEditController::createView)},
       5},
      {"IEditController2",
       {SlotOf(&IEditController2::setKnobMode), SlotOf(&IEditController2::openHelp),
        SlotOf(&IEditController2::openAboutBox)},
       3},
      {"IUnitInfo",
       {SlotOf(&IUnitInfo::getUnitCount), SlotOf(&IUnitInfo::getUnitInfo),
        SlotOf(&IUnitInfo::getProgramListCount), SlotOf(&IUnitInfo::getProgramListInfo),
        SlotOf(&IUnitInfo::getProgramName), SlotOf(&IUnitInfo::getProgramInfo),
        SlotOf(&IUnitInfo::hasProgramPitchNames), SlotOf(&IUnitInfo::getProgramPitchName),
        SlotOf(&IUnitInfo::getSelectedUnit), SlotOf(&IUnitInfo::selectUnit), SlotOf(&IUnitInfo::getUnitByBus),
        SlotOf(&IUnitInfo::setUnitProgramData)},
       3},
      {"IConnectionPoint",
       {SlotOf(&IConnectionPoint::connect), SlotOf(&IConnectionPoint::disconnect),
        SlotOf(&IConnectionPoint::notify)},
       3},
      {"IProcessContextRequirements",
       {SlotOf(&IProcessContextRequirements::getProcessContextRequirements)},
       3},
      {"IMidiMapping", {SlotOf(&IMidiMapping::getMidiControllerAssignment)}, 3},
      {"IInfoListener", {SlotOf(&ChannelContext::IInfoListener::setChannelContextInfos)}, 3},
      {"IBStream",
       {SlotOf(&IBStream::read), SlotOf(&IBStream::write), SlotOf(&IBStream::seek), SlotOf(&IBStream::tell)},
       3},
      {"IParameterChanges",
       {SlotOf(&IParameterChanges::getParameterCount), SlotOf(&IParameterChanges::getParameterData),
        SlotOf(&IParameterChanges::addParameterData)},
       3},
      {"IParamValueQueue",
       {SlotOf(&IParamValueQueue::getParameterId), SlotOf(&IParamValueQueue::getPointCount),
        SlotOf(&IParamValueQueue::getPoint), SlotOf(&IParamValueQueue::addPoint)},
       3},
      {"IEventList",
       {SlotOf(&IEventList::getEventCount), SlotOf(&IEventList::getEvent), SlotOf(&IEventList::addEvent)},
       3},
      {"IComponentHandler",
       {SlotOf(&IComponentHandler::beginEdit), SlotOf(&IComponentHandler::performEdit),
        SlotOf(&IComponentHandler::endEdit), SlotOf(&IComponentHandler::restartComponent)},
       3},
      {"IHostApplication",
       {SlotOf(&IHostApplication::getName), SlotOf(&IHostApplication::createInstance)},
       3},
      {"IMessage",
       {SlotOf(&IMessage::getMessageID), SlotOf(&IMessage::setMessageID), SlotOf(&IMessage::getAttributes)},
       3},
      {"IAttributeList",
       {SlotOf(&IAttributeList::setInt), SlotOf(&IAttributeList::getInt), SlotOf(&IAttributeList::setFloat),
        SlotOf(&IAttributeList::getFloat), SlotOf(&IAttributeList::setString),
        SlotOf(&IAttributeList::getString), SlotOf(&IAttributeList::setBinary),
        SlotOf(&IAttributeList::getBinary)},
       3},
      {"IPlugView",
       {SlotOf(&IPlugView::isPlatformTypeSupported), SlotOf(&IPlugView::attached),
        SlotOf(&IPlugView::removed), SlotOf(&IPlugView::onWheel), SlotOf(&IPlugView::onKeyDown),
        SlotOf(&IPlugView::onKeyUp), SlotOf(&IPlugView::getSize), SlotOf(&IPlugView::onSize),
        SlotOf(&IPlugView::onFocus), SlotOf(&IPlugView::setFrame), SlotOf(&IPlugView::canResize),
        SlotOf(&IPlugView::checkSizeConstraint)},
       3},
      {"IRunLoop",
       {SlotOf(&Linux::IRunLoop::registerEventHandler), SlotOf(&Linux::IRunLoop::unregisterEventHandler),
        SlotOf(&Linux::IRunLoop::registerTimer), SlotOf(&Linux::IRunLoop::unregisterTimer)},
       3},
  };
  // The expected length comes from the list itself, so a method added to an interface is compared
  // only once it has an entry above. For IPluginBase the comparison is with {3, 4}; two methods
  // declared in swapped order would give {4, 3} and fail under the interface's name.
  for (const Case& c : cases)
    EXPECT_EQ(c.slots, Consecutive(c.first, c.slots.size())) << c.name;
}
