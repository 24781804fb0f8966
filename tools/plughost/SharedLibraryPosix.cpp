/*
 * Loads, queries and unloads shared libraries through the dl functions.
 */
#include "SharedLibrary.h"

#include <dlfcn.h>

namespace plughost {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& path, std::string& error) {
  // Clears an earlier error, so the reason read after a failure belongs to this dlopen.
  dlerror();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    error = reason ? reason : path + ": cannot be loaded";
    return nullptr;
  }
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() {
  dlclose(mHandle);
}

void* SharedLibrary::Symbol(const char* name) const {
  return dlsym(mHandle, name);
}

} // namespace plughost
