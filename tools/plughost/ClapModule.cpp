/*
 * Loads a .clap library, checks its clap_entry and pairs the entry's init with its deinit. Load
 * calls none of the entry's functions; Init must succeed before PluginFactory gives anything.
 */
#include "ClapModule.h"

namespace plughost {

std::unique_ptr<ClapModule> ClapModule::Load(const std::string& path, std::string& error) {
  auto library = SharedLibrary::Open(path, error);
  if (!library)
    return nullptr;
  auto* entry = static_cast<const clap_plugin_entry_t*>(library->Symbol("clap_entry"));
  if (!entry) {
    error = path + ": no clap_entry";
    return nullptr;
  }
  if (!clap_version_is_compatible(entry->clap_version) || !entry->init || !entry->deinit ||
      !entry->get_factory) {
    error = path + ": clap_entry of an unusable interface version";
    return nullptr;
  }
  return std::unique_ptr<ClapModule>(new ClapModule(path, std::move(library), entry));
}

ClapModule::ClapModule(std::string path, std::unique_ptr<SharedLibrary> library,
                       const clap_plugin_entry_t* entry)
    : mPath(std::move(path)), mLibrary(std::move(library)), mEntry(entry) {}

ClapModule::~ClapModule() {
  // Runs before the members are destroyed, so the library is still loaded while deinit executes.
  Deinit();
}

bool ClapModule::Init() {
  if (mInitialised)
    return false;
  // Set only on success: a refused init is not followed by deinit and may be tried again.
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
