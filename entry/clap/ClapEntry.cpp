#include "entry/clap/ClapEntry.h"

#include <dlfcn.h>

#include <atomic>
#include <string>

#include "clap/helpers/id.h"
#include "engine/BrindlewickConfig.h"

// The module's own handle, for the editor's window layer. Linux has no DllMain: a constructor
// run when the module is loaded records the module's load address, which is what a Windows
// instance handle is.
void* ModuleInstanceHandle = nullptr;

namespace {

__attribute__((constructor)) void RecordModuleInstanceHandle() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&RecordModuleInstanceHandle), &info))
    ModuleInstanceHandle = info.dli_fbase;
}

// "audio-effect" is the category hosts file effects under; the first text is kept for what
// already looks for it.
const char* ClapFeatureList[] = {"audio_effect", CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, nullptr};

// Kept for as long as the module is loaded and never changed, so that instances created from it
// keep a valid record through any repeated init or deinit; those only publish and withdraw it.
const clap_plugin_descriptor_t DescriptorRecord = {
    CLAP_VERSION_INIT,
    "com.QuillfenDSP.Brindlewick",
    kBrindlewickConfig.pluginName,
    kBrindlewickConfig.mfrName,
    "https://www.quillfendsp.com",
    "",
    "",
    "1.0.0",
    "",
    ClapFeatureList,
};

std::atomic<const clap_plugin_descriptor_t*> PluginDescriptor{nullptr};

std::string ClapPluginPath; // stored, never read

// The copy may run out of memory; no exception may reach the host, which gets a refusal.
bool ClapEntryInit(const char* pluginPath) noexcept {
  try {
    ClapPluginPath.assign(pluginPath ? pluginPath : "");
  } catch (...) {
    return false;
  }
  PluginDescriptor.store(&DescriptorRecord, std::memory_order_release);
  return true;
}

void ClapEntryDeinit() noexcept {
  ClapPluginPath.clear();
  PluginDescriptor.store(nullptr, std::memory_order_release);
}

const void* ClapEntryGetFactory(const char* factoryId) {
  return clap::helpers::SameId(factoryId, CLAP_PLUGIN_FACTORY_ID) ? &clap_factory : nullptr;
}

} // namespace

const clap_plugin_descriptor_t* CurrentPluginDescriptor() {
  return PluginDescriptor.load(std::memory_order_acquire);
}

extern "C" {
CLAP_EXPORT extern const clap_plugin_entry_t clap_entry;
}

const clap_plugin_entry_t clap_entry = {CLAP_VERSION_INIT, &ClapEntryInit, &ClapEntryDeinit,
                                        &ClapEntryGetFactory};
