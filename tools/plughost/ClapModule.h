#pragma once

#include <memory>
#include <string>

#include "SharedLibrary.h"
#include "clap/entry.h"
#include "clap/factory.h"

namespace plughost {

// A .clap file opened the way hosts open it (a SharedLibrary), then the data symbol clap_entry. Init and the
// factory are separate steps so that a caller can also speak to a module that has not been initialised.
class ClapModule {
public:
  // Null, with the reason in error, when the file does not load or has no usable entry.
  static std::unique_ptr<ClapModule> Load(const std::string& path, std::string& error);
  ~ClapModule(); // deinit when init succeeded, then unload

  ClapModule(const ClapModule&) = delete;
  ClapModule& operator=(const ClapModule&) = delete;

  const std::string& Path() const { return mPath; }
  const clap_plugin_entry_t& Entry() const { return *mEntry; }

  // entry.init with the module's path; false when it refuses or was already run.
  bool Init();
  void Deinit();
  bool Initialised() const { return mInitialised; }

  // get_factory("clap.plugin-factory"); null before Init.
  const clap_plugin_factory_t* PluginFactory() const;

private:
  ClapModule(std::string path, std::unique_ptr<SharedLibrary> library, const clap_plugin_entry_t* entry);

  std::string mPath;
  std::unique_ptr<SharedLibrary> mLibrary; // unloaded after the deinit of the destructor
  const clap_plugin_entry_t* mEntry;
  bool mInitialised = false;
};

} // namespace plughost
