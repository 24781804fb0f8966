/*
 * Loads a CLAP module with dlopen and controls its lifetime: Load checks the entry point, Init and
 * Deinit bracket its use, and the destructor unloads it.
 */
#include "ClapModule.h"

#include <dlfcn.h>

namespace plughost {

std::unique_ptr<ClapModule> ClapModule::Load(const std::string& path, std::string& error) {
  // Discards an older error, so that the reason read below belongs to this dlopen.
  dlerror();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    error = reason ? reason : path + ": cannot be loaded";
    return nullptr;
  }
  auto* entry = static_cast<const clap_plugin_entry_t*>(dlsym(handle, "clap_entry"));
  if (!entry) {
    error = path + ": no clap_entry";
    // No ClapModule owns the handle yet, so each failure from here on closes it itself.
    dlclose(handle);
    return nullptr;
  }
  if (!clap_version_is_compatible(entry->clap_version) || !entry->init || !entry->deinit ||
      !entry->get_factory) {
    error = path + ": clap_entry of an unusable interface version";
    dlclose(handle);
    return nullptr;
  }
  return std::unique_ptr<ClapModule>(new ClapModule(path, handle, entry));
}

ClapModule::ClapModule(std::string path, void* handle, const clap_plugin_entry_t* entry)
    : mPath(std::move(path)), mHandle(handle), mEntry(entry) {}

ClapModule::~ClapModule() {
  // Deinit runs code inside the module and must come before dlclose unmaps it.
  Deinit();
  dlclose(mHandle);
}

bool ClapModule::Init() {
  if (mInitialised)
    return false;
  // A failed init leaves the flag false, so deinit is not called for it and Init may be tried
  // again.
  mInitialised = mEntry->init(mPath.c_str());
  return mInitialised;
}

void ClapModule::Deinit() {
  if (!mInitialised)
    return;
  mEntry->deinit();
  mInitialised = false;
}

const clap_plugin_factory_t* ClapModule::PluginFactory() const {
  if (!mInitialised)
    return nullptr;
  return static_cast<const clap_plugin_factory_t*>(mEntry->get_factory(CLAP_PLUGIN_FACTORY_ID));
}

} // namespace plughost
