#pragma once

#include <memory>
#include <string>

namespace plughost {

// A shared library opened by path the way hosts open plug-in modules: dlopen with
// RTLD_NOW | RTLD_LOCAL on Linux, LoadLibraryW on Windows. Unloaded when destroyed.
class SharedLibrary {
public:
  // Null, with the system's reason (naming the file) in error, when the file does not load.
  static std::unique_ptr<SharedLibrary> Open(const std::string& path, std::string& error);
  ~SharedLibrary();

  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Null when the library has no such symbol.
  void* Symbol(const char* name) const;
  // What dlopen or LoadLibraryW returned.
  void* Handle() const { return mHandle; }

private:
  explicit SharedLibrary(void* handle) : mHandle(handle) {}

  void* mHandle;
};

} // namespace plughost
