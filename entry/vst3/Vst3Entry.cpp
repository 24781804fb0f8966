#include <mutex>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "engine/Brindlewick.h"
#include "iplug/IPlugConfig.h"
#include "iplug/vst3/IPlugVST3Instance.h"
#include "vst3/ModuleEntry.h"

using namespace Steinberg;

// The module's instance handle, kept from the host's first initialisation on: the one DllMain was
// given on Windows; on Linux, which has no DllMain, the handle dlopen gave the host, through
// ModuleEntry.
void* ModuleInstanceHandle = nullptr;

namespace {

const PFactoryInfo PluginFactoryInfo = {"QuillfenDSP", "https://www.quillfendsp.com",
                                        "support@quillfendsp.com", PFactoryInfo::kUnicode};

constexpr FUID PluginClassId(0xF2AEE70D, 0x00DE4F4E, static_cast<uint32>(iplug::FourCharCode("Qorv")),
                             static_cast<uint32>(iplug::FourCharCode("E86U")));

PClassInfo2 PluginClassInfo;
CPluginFactory* ModulePluginFactory = nullptr;
ModuleLoadCount LoadCount;
void* HandleAtLoad = nullptr;

const PClassInfo2& InitPluginClassInfo(const TUID classId) {
  PluginClassInfo = PClassInfo2{};
  std::memcpy(PluginClassInfo.cid, classId, sizeof(TUID));
  PluginClassInfo.cardinality = PClassInfo::kManyInstances;
  CopyField(PluginClassInfo.category, sizeof(PluginClassInfo.category), kVstAudioEffectClass);
  CopyField(PluginClassInfo.name, sizeof(PluginClassInfo.name), "Brindlewick");
  PluginClassInfo.classFlags = kSimpleModeSupported;
  CopyField(PluginClassInfo.subCategories, sizeof(PluginClassInfo.subCategories), "Fx");
  CopyField(PluginClassInfo.version, sizeof(PluginClassInfo.version), "1.0.0");
  CopyField(PluginClassInfo.sdkVersion, sizeof(PluginClassInfo.sdkVersion), kVstVersionString);
  return PluginClassInfo;
}

// Once in the module's life; a second thread arriving meanwhile waits for the first.
const PClassInfo2& ClassInfoOnce() {
  static const PClassInfo2& info = InitPluginClassInfo(PluginClassId);
  return info;
}

// Created at the first creation, destroyed when the module unloads.
std::mutex& PluginCreationLock() {
  static std::mutex lock;
  return lock;
}

FUnknown* CreatePluginInstance(void*) {
  return iplug::MakeVST3Instance<Brindlewick>(PluginCreationLock());
}

} // namespace

IPluginFactory* PLUGIN_API GetPluginFactory() {
  return ShareModuleFactory(ModulePluginFactory, PluginFactoryInfo, ClassInfoOnce, CreatePluginInstance);
}

bool InitDll() {
  if (LoadCount.Enter())
    ModuleInstanceHandle = HandleAtLoad;
  return true;
}

bool ExitDll() {
  return LoadCount.Exit();
}

#if defined(_WIN32)
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH)
    HandleAtLoad = instance;
  return TRUE;
}
#else
bool ModuleEntry(void* sharedLibraryHandle) {
  if (sharedLibraryHandle)
    HandleAtLoad = sharedLibraryHandle;
  return InitDll();
}

bool ModuleExit() {
  return ExitDll();
}
#endif
