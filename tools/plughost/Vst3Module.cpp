/*
 * Finds, opens and closes the shared library behind a VST3 plug-in. Load hands out an object only
 * once ModuleEntry has succeeded, so the destructor's ModuleExit is always its counterpart.
 * Whatever comes from the factory runs code in this library and must be released before the module
 * is destroyed.
 */
#include "Vst3Module.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/utsname.h>

namespace plughost {

namespace {

using ModuleEntryFn = bool (*)(void*);
using ModuleExitFn = bool (*)();

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// On an x86_64 machine the directory /x/Gain.vst3/ gives
// /x/Gain.vst3/Contents/x86_64-linux/Gain.so. A path that is not a directory is taken as the
// library itself.
std::string Vst3Module::BinaryPath(const std::string& path) {
  std::string bundle = path;
  // A trailing slash would leave the bundle name below empty; a lone "/" is kept.
  while (bundle.size() > 1 && bundle.back() == '/')
    bundle.pop_back();
  if (!IsDirectory(bundle))
    return bundle;
  std::string name = bundle.substr(bundle.find_last_of('/') + 1);
  if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0)
    name.resize(name.size() - 5);
  utsname machine{};
  uname(&machine);
  return bundle + "/Contents/" + machine.machine + "-linux/" + name + ".so";
}

std::unique_ptr<Vst3Module> Vst3Module::Load(const std::string& path, std::string& error) {
  const std::string binary = BinaryPath(path);
  void* handle = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    error = binary + ": " + (reason ? reason : "does not load");
    return nullptr;
  }
  auto entry = reinterpret_cast<ModuleEntryFn>(dlsym(handle, "ModuleEntry"));
  // Checked before ModuleEntry is called, so a library lacking any of the three is closed without
  // having been entered.
  if (!entry || !dlsym(handle, "ModuleExit") || !dlsym(handle, "GetPluginFactory")) {
    error = binary + ": lacks ModuleEntry, ModuleExit or GetPluginFactory";
    dlclose(handle);
    return nullptr;
  }
  if (!entry(handle)) {
    error = binary + ": ModuleEntry refused";
    dlclose(handle);
    return nullptr;
  }
  return std::unique_ptr<Vst3Module>(new Vst3Module(binary, handle));
}

Vst3Module::Vst3Module(std::string path, void* handle) : mPath(std::move(path)), mHandle(handle) {}

Vst3Module::~Vst3Module() {
  if (auto exit = reinterpret_cast<ModuleExitFn>(dlsym(mHandle, "ModuleExit")))
    exit();
  dlclose(mHandle);
}

void* Vst3Module::Symbol(const char* name) const {
  return dlsym(mHandle, name);
}

Vst3Ptr<Steinberg::IPluginFactory> Vst3Module::Factory() const {
  auto get = reinterpret_cast<GetFactoryProc>(Symbol("GetPluginFactory"));
  // The wrapper adopts the reference the call returns, so none is added here.
  return Vst3Ptr<Steinberg::IPluginFactory>(get ? get() : nullptr);
}

} // namespace plughost
