#pragma once

#include <atomic>

#include "vst3/PluginFactory.h"

// The module's exports, C linkage; everything else stays hidden. A DLL exports only what is marked
// for export, whatever the visibility.
#if defined(_WIN32)
#define VST3_MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define VST3_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

VST3_MODULE_EXPORT Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();
VST3_MODULE_EXPORT bool InitDll();
VST3_MODULE_EXPORT bool ExitDll();
#if !defined(_WIN32)
// Linux hosts call these instead of the two above, with the handle dlopen gave them.
VST3_MODULE_EXPORT bool ModuleEntry(void* sharedLibraryHandle);
VST3_MODULE_EXPORT bool ModuleExit();
#endif

namespace Steinberg {

// How often the host has initialised the module, less how often it let go of it.
class ModuleLoadCount {
public:
  // True when the count became 1.
  bool Enter() { return mCount.fetch_add(1, std::memory_order_acq_rel) + 1 == 1; }
  // False when the host let go more often than it initialised.
  bool Exit() { return mCount.fetch_sub(1, std::memory_order_acq_rel) - 1 >= 0; }
  int32 Count() const { return mCount.load(std::memory_order_acquire); }

private:
  std::atomic<int32> mCount{0};
};

// What GetPluginFactory does: the live factory with one more reference, or a new one (count 1)
// with the module's class registered and `live` pointing to it until it goes away. Takes no
// lock: hosts call the module's entry from one thread at a time. Null when storage ran out.
IPluginFactory* ShareModuleFactory(CPluginFactory*& live, const PFactoryInfo& info,
                                   const PClassInfo2& (*classInfo)(), CPluginFactory::CreateFunction create);

// Copies text byte by byte up to its terminating zero or the field's size, whichever comes
// first, and zero-fills the rest of the field.
void CopyField(char8* field, size_t fieldSize, const char8* text);

} // namespace Steinberg
