/*
 * Shares one registered window class among all live ModuleWindowClass objects with the same prefix
 * and module, by keeping a count per name under one mutex. The constructor that finds a count of
 * zero registers the class, and the destructor that brings it back to zero unregisters it.
 */
#include "iplug/win/ModuleWindowClass.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>

namespace iplug::win {

namespace {

// Windows of each class of this module, by name.
std::mutex& CountMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<std::wstring, int>& Counts() {
  static std::map<std::wstring, int> counts;
  return counts;
}

} // namespace

HINSTANCE ModuleWindowClass::ThisModule() {
  HMODULE module = nullptr;
  // Looks the module up by an address inside it and takes no reference, so the call does not keep
  // the DLL loaded and needs no FreeLibrary.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ModuleWindowClass::ThisModule), &module);
  return module;
}

std::wstring ModuleWindowClass::NameFor(const wchar_t* prefix, HINSTANCE module) {
  // A dash, at most 16 hex digits and the terminator fit in 32. A module at 0x7ff812340000 adds
  // "-7ff812340000".
  wchar_t suffix[32];
  std::swprintf(suffix, 32, L"-%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(module)));
  return std::wstring(prefix) + suffix;
}

ModuleWindowClass::ModuleWindowClass(const wchar_t* prefix, WNDPROC proc, UINT style, HINSTANCE module)
    : mModule(module ? module : ThisModule()), mName(NameFor(prefix, mModule)) {
  std::lock_guard<std::mutex> lock(CountMutex());
  int& count = Counts()[mName];
  if (count == 0) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = mModule;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = mName.c_str();
    // One left behind by a window another thread still holds serves as well.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      return;
  }
  ++count;
  mRegistered = true;
}

ModuleWindowClass::~ModuleWindowClass() {
  // An object that failed to register was not counted, so it must not lower the count.
  if (!mRegistered)
    return;
  std::lock_guard<std::mutex> lock(CountMutex());
  auto it = Counts().find(mName);
  if (it != Counts().end() && --it->second == 0) {
    UnregisterClassW(mName.c_str(), mModule);
    Counts().erase(it);
  }
}

} // namespace iplug::win
