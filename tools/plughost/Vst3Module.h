#pragma once

#include <memory>
#include <string>

#include "Vst3HostObjects.h"
#include "vst3/IPluginFactory.h"

namespace plughost {

// A .vst3 bundle (or the library inside it) opened the way Linux hosts open it: dlopen with
// RTLD_NOW | RTLD_LOCAL, ModuleEntry with the handle, and ModuleExit before dlclose. A module
// without ModuleEntry, ModuleExit or GetPluginFactory is refused.
class Vst3Module {
public:
  // Null, with the reason in error, on failure.
  static std::unique_ptr<Vst3Module> Load(const std::string& path, std::string& error);
  ~Vst3Module();

  Vst3Module(const Vst3Module&) = delete;
  Vst3Module& operator=(const Vst3Module&) = delete;

  // The library inside a bundle: Contents/<machine>-linux/<bundle name>.so.
  static std::string BinaryPath(const std::string& path);

  const std::string& Path() const { return mPath; }
  void* Symbol(const char* name) const;
  // One new reference from GetPluginFactory; empty when it gives none.
  Vst3Ptr<Steinberg::IPluginFactory> Factory() const;

private:
  Vst3Module(std::string path, void* handle);

  std::string mPath;
  void* mHandle;
};

} // namespace plughost
