/*
 * Describes how a host discovers and creates the classes in a module. The host obtains a factory
 * from the exported function, reads the module's record, walks the classes by index and passes a
 * chosen class identifier to createInstance. Each later factory interface derives from the one
 * before and adds richer class records, so a host asks for the newest it knows and can fall back
 * to an older one. The records are copied into host memory as raw bytes, which is why their
 * layouts are asserted.
 */
#pragma once

#include "vst3/FUnknown.h"

namespace Steinberg {

// Texts in the factory records are 8-bit (16-bit in PClassInfoW where noted), zero-terminated
// and zero-filled to the end of their field.
struct PFactoryInfo {
  enum FactoryFlags {
    kNoFlags = 0,
    kClassesDiscardable = 1 << 0,
    kLicenseCheck = 1 << 1,
    kComponentNonDiscardable = 1 << 3,
    kUnicode = 1 << 4,
  };
  enum { kNameSize = 64, kURLSize = 256, kEmailSize = 128 };

  char8 vendor[kNameSize];
  char8 url[kURLSize];
  char8 email[kEmailSize];
  int32 flags;
};

struct PClassInfo {
  // The one cardinality named here: the host may create as many instances of the class as it
  // likes.
  enum ClassCardinality { kManyInstances = 0x7FFFFFFF };
  enum { kCategorySize = 32, kNameSize = 64 };

  TUID cid;
  int32 cardinality;
  char8 category[kCategorySize];
  char8 name[kNameSize];
};

enum ComponentFlags { kDistributable = 1 << 0, kSimpleModeSupported = 1 << 1 };

// Starts with the same four fields as PClassInfo at the same offsets, so its first 116 bytes can
// be copied out as that older record. New fields may therefore not be placed among them.
struct PClassInfo2 {
  enum { kCategorySize = 32, kNameSize = 64, kSubCategoriesSize = 128, kVendorSize = 64, kVersionSize = 64 };

  TUID cid;
  int32 cardinality;
  char8 category[kCategorySize];
  char8 name[kNameSize];
  uint32 classFlags;
  char8 subCategories[kSubCategoriesSize];
  char8 vendor[kVendorSize];
  char8 version[kVersionSize];
  char8 sdkVersion[kVersionSize];
};

// As PClassInfo2, with name, vendor, version and SDK version in UTF-16.
struct PClassInfoW {
  enum { kCategorySize = 32, kNameSize = 64, kSubCategoriesSize = 128, kVendorSize = 64, kVersionSize = 64 };

  TUID cid;
  int32 cardinality;
  char8 category[kCategorySize];
  char16 name[kNameSize];
  uint32 classFlags;
  char8 subCategories[kSubCategoriesSize];
  char16 vendor[kVendorSize];
  char16 version[kVersionSize];
  char16 sdkVersion[kVersionSize];
};

// Byte arrays need no padding: 64 + 256 puts email at 320, another 128 puts flags at 448, and its
// 4 bytes end the record at 452.
static_assert(sizeof(PFactoryInfo) == 452 && alignof(PFactoryInfo) == 4);
static_assert(offsetof(PFactoryInfo, url) == 64 && offsetof(PFactoryInfo, email) == 320 &&
              offsetof(PFactoryInfo, flags) == 448);
static_assert(sizeof(PClassInfo) == 116 && alignof(PClassInfo) == 4);
static_assert(offsetof(PClassInfo, cardinality) == 16 && offsetof(PClassInfo, category) == 20 &&
              offsetof(PClassInfo, name) == 52);
static_assert(sizeof(PClassInfo2) == 440 && alignof(PClassInfo2) == 4);
static_assert(offsetof(PClassInfo2, classFlags) == 116 && offsetof(PClassInfo2, subCategories) == 120 &&
              offsetof(PClassInfo2, vendor) == 248 && offsetof(PClassInfo2, version) == 312 &&
              offsetof(PClassInfo2, sdkVersion) == 376);
// Each 64-character UTF-16 field takes 128 bytes, so classFlags moves from 116 to 52 + 128 = 180.
// From there on the offsets differ from PClassInfo2, and the two records cannot be copied onto
// each other whole.
static_assert(sizeof(PClassInfoW) == 696 && alignof(PClassInfoW) == 4);
static_assert(offsetof(PClassInfoW, name) == 52 && offsetof(PClassInfoW, classFlags) == 180 &&
              offsetof(PClassInfoW, subCategories) == 184 && offsetof(PClassInfoW, vendor) == 312 &&
              offsetof(PClassInfoW, version) == 440 && offsetof(PClassInfoW, sdkVersion) == 568);

class IPluginFactory : public FUnknown {
public:
  virtual tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32 PLUGIN_API countClasses() = 0;
  // Valid indexes run from 0 to countClasses() - 1.
  virtual tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) = 0;
  // cid and iid point to 16-byte identifiers, not to zero-terminated texts.
  virtual tresult PLUGIN_API createInstance(FIDString cid, FIDString _iid, void** obj) = 0;

  static constexpr FUID iid{0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F};

protected:
  ~IPluginFactory() = default;
};

// Deriving from IPluginFactory keeps the older slots in place and appends the new one after them,
// so a single object can serve hosts of either age.
class IPluginFactory2 : public IPluginFactory {
public:
  virtual tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) = 0;

  static constexpr FUID iid{0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB};

protected:
  ~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2 {
public:
  virtual tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
  // Gives the factory the host's context object before any instance exists to receive it through
  // initialize().
  virtual tresult PLUGIN_API setHostContext(FUnknown* context) = 0;

  static constexpr FUID iid{0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931};

protected:
  ~IPluginFactory3() = default;
};

inline constexpr const char8* kVstVersionString = "VST 3.7.6";
// Hosts compare these category texts to tell processor classes from controller classes, so the
// spelling is part of the contract.
inline constexpr const char8* kVstAudioEffectClass = "Audio Module Class";
inline constexpr const char8* kVstComponentControllerClass = "Component Controller Class";

} // namespace Steinberg

// The module's one required export.
extern "C" {
using GetFactoryProc = Steinberg::IPluginFactory*(PLUGIN_API*)();
}
