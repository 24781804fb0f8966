/*
 * Lists the module's classes to the host and creates instances of them on request. Registration
 * stores each class with its 8-bit record, a UTF-16 copy and its creation function; the host then
 * reads the records by index and passes a class identifier to createInstance. One atomic count
 * governs the factory's lifetime: the release that brings it to zero deletes the object, which
 * lets go of the host context and clears the module's pointer to it.
 */
#include "vst3/PluginFactory.h"

#include <cstring>
#include <new>

#include "vst3/UString.h"

namespace Steinberg {

namespace {

PClassInfoW WidenClassInfo(const PClassInfo2& in) {
  PClassInfoW out;
  // Clears padding and unused text as well, since the whole record is later copied to the host.
  std::memset(&out, 0, sizeof(out));
  std::memcpy(out.cid, in.cid, sizeof(TUID));
  out.cardinality = in.cardinality;
  std::memcpy(out.category, in.category, sizeof(out.category));
  out.classFlags = in.classFlags;
  std::memcpy(out.subCategories, in.subCategories, sizeof(out.subCategories));
  Vst::WidenBytes(in.name, sizeof(in.name), out.name, PClassInfoW::kNameSize);
  Vst::WidenBytes(in.vendor, sizeof(in.vendor), out.vendor, PClassInfoW::kVendorSize);
  Vst::WidenBytes(in.version, sizeof(in.version), out.version, PClassInfoW::kVersionSize);
  Vst::WidenBytes(in.sdkVersion, sizeof(in.sdkVersion), out.sdkVersion, PClassInfoW::kVersionSize);
  return out;
}

} // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : mFactoryInfo(info) {}

CPluginFactory::~CPluginFactory() {
  if (mHostContext)
    mHostContext->release();
  // Once the slot is null, the next ShareModuleFactory call builds a new factory instead of adding
  // a reference to a deleted one. The comparison leaves the slot alone if it points to another
  // factory.
  if (mOwnerSlot && *mOwnerSlot == this)
    *mOwnerSlot = nullptr;
}

bool CPluginFactory::registerClass(const PClassInfo2& info, CreateFunction create, void* context) {
  if (!create)
    return false;
  try {
    // The wide record is built once here, so getClassInfoUnicode only has to copy it. Running out
    // of memory becomes a false result and leaves the list as it was.
    mClasses.push_back(ClassEntry{info, WidenClassInfo(info), create, context});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CPluginFactory::isClassRegistered(const TUID cid) const {
  for (const ClassEntry& entry : mClasses)
    if (iidEqual(entry.info.cid, cid))
      return true;
  return false;
}

const CPluginFactory::ClassEntry* CPluginFactory::entryAt(int32 index) const {
  if (index < 0 || index >= static_cast<int32>(mClasses.size()))
    return nullptr;
  return &mClasses[static_cast<size_t>(index)];
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID _iid, void** obj) {
  if (!obj)
    return kInvalidArgument;
  *obj = nullptr;
  if (!_iid)
    return kInvalidArgument;
  // The four interfaces form a single inheritance chain, so one pointer serves for all of them,
  // and a query for FUnknown gives the same address each time.
  if (iidEqual(_iid, FUnknown::iid) || iidEqual(_iid, IPluginFactory::iid) ||
      iidEqual(_iid, IPluginFactory2::iid) || iidEqual(_iid, IPluginFactory3::iid)) {
    addRef();
    *obj = static_cast<IPluginFactory3*>(this);
    return kResultOk;
  }
  return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef() {
  // Relaxed order suffices because whoever adds a reference already holds one, so the object
  // cannot go away meanwhile.
  return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32 PLUGIN_API CPluginFactory::release() {
  // Acquire-release order makes writes by other threads, done before they released, visible to the
  // thread that deletes. The result is kept in a local because the member is gone after the
  // delete.
  uint32 remaining = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (remaining == 0)
    delete this;
  return remaining;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info) {
  if (!info)
    return kInvalidArgument;
  *info = mFactoryInfo;
  return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses() {
  return static_cast<int32>(mClasses.size());
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info) {
  const ClassEntry* entry = entryAt(index);
  if (!info || !entry)
    return kInvalidArgument;
  // PClassInfo is the leading part of PClassInfo2, field for field.
  std::memcpy(info, &entry->info, sizeof(PClassInfo));
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info) {
  const ClassEntry* entry = entryAt(index);
  if (!info || !entry)
    return kInvalidArgument;
  *info = entry->info;
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
  const ClassEntry* entry = entryAt(index);
  if (!info || !entry)
    return kInvalidArgument;
  *info = entry->infoW;
  return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString _iid, void** obj) {
  if (!obj)
    return kInvalidArgument;
  *obj = nullptr;
  if (!cid || !_iid)
    return kInvalidArgument;
  for (const ClassEntry& entry : mClasses) {
    // cid is read as 16 raw bytes. Registration does not reject duplicates, so the first entry
    // with a matching identifier is used.
    if (!iidEqual(entry.info.cid, cid))
      continue;
    FUnknown* instance = entry.create(entry.context);
    if (!instance)
      return kNoInterface;
    // The host keeps the reference queryInterface adds; ours from creation goes, so the host
    // holds the only one (or none, and the instance is gone).
    tresult result = instance->queryInterface(_iid, obj);
    // Has to come after queryInterface: released earlier, the instance would lose its only
    // reference and be destroyed before it could be asked.
    instance->release();
    if (result != kResultOk || !*obj) {
      *obj = nullptr;
      return kNoInterface;
    }
    return kResultOk;
  }
  return kNoInterface;
}

// Takes the new reference before dropping the old one, so passing the context already held cannot
// destroy it in between. Null just drops the current context.
tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* context) {
  if (context)
    context->addRef();
  if (mHostContext)
    mHostContext->release();
  mHostContext = context;
  return kResultOk;
}

} // namespace Steinberg
