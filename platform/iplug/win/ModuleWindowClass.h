#pragma once

#include <windows.h>

#include <string>

namespace iplug::win {

// A window class of one module's own: registered under the module's instance handle with a name
// that holds the handle, so that no other module (another plug-in, or a second build of ours)
// in the same process shares it, and unregistered when the last window of it is gone, so that
// none is left behind when the module unloads. Main thread.
class ModuleWindowClass {
public:
  // module null: the module this code is linked into.
  ModuleWindowClass(const wchar_t* prefix, WNDPROC proc, UINT style, HINSTANCE module);
  ~ModuleWindowClass();
  ModuleWindowClass(const ModuleWindowClass&) = delete;
  ModuleWindowClass& operator=(const ModuleWindowClass&) = delete;

  // False when the class could not be registered.
  bool IsRegistered() const { return mRegistered; }
  const wchar_t* Name() const { return mName.c_str(); }
  HINSTANCE Module() const { return mModule; }

  // The name a class of that prefix has in that module.
  static std::wstring NameFor(const wchar_t* prefix, HINSTANCE module);
  // The module that holds this code.
  static HINSTANCE ThisModule();

private:
  HINSTANCE mModule;
  std::wstring mName;
  bool mRegistered = false;
};

} // namespace iplug::win
