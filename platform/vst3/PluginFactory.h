#pragma once

#include <atomic>
#include <vector>

#include "vst3/IPluginFactory.h"

namespace Steinberg {

// The module's factory: its information record and a list of classes, each with the function
// that makes an instance. One atomic reference count for all four interfaces; it starts at 1
// for whoever created the factory.
class CPluginFactory : public IPluginFactory3 {
public:
  // Returns the new instance carrying its first reference, or null. Must not throw.
  using CreateFunction = FUnknown* (*)(void* context);

  explicit CPluginFactory(const PFactoryInfo& info);
  CPluginFactory(const CPluginFactory&) = delete;
  CPluginFactory& operator=(const CPluginFactory&) = delete;
  virtual ~CPluginFactory();

  // Registration happens before the factory is handed out. False when storage ran out.
  bool registerClass(const PClassInfo2& info, CreateFunction create, void* context = nullptr);
  bool isClassRegistered(const TUID cid) const;

  // The module's pointer to its live factory, cleared when this factory goes away while the
  // slot still points to it.
  void setOwnerSlot(CPluginFactory** slot) { mOwnerSlot = slot; }

  tresult PLUGIN_API queryInterface(const TUID _iid, void** obj) override;
  uint32 PLUGIN_API addRef() override;
  uint32 PLUGIN_API release() override;

  tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
  int32 PLUGIN_API countClasses() override;
  tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
  tresult PLUGIN_API createInstance(FIDString cid, FIDString _iid, void** obj) override;
  tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;
  tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
  tresult PLUGIN_API setHostContext(FUnknown* context) override;

private:
  struct ClassEntry {
    PClassInfo2 info;
    PClassInfoW infoW;
    CreateFunction create;
    void* context;
  };

  const ClassEntry* entryAt(int32 index) const;

  std::atomic<uint32> mRefCount{1};
  PFactoryInfo mFactoryInfo;
  std::vector<ClassEntry> mClasses;
  FUnknown* mHostContext = nullptr; // main thread; one reference held
  CPluginFactory** mOwnerSlot = nullptr;
};

} // namespace Steinberg
