#include "iplug/app/AppMain.h"

#include <cstdio>
#include <objbase.h>
#include <string>
#include <windows.h>

#include "iplug/app/AppPaths.h"
#include "iplug/app/win/AppWindow.h"
#include "iplug/app/win/SingleInstance.h"
#include "iplug/win/WideText.h"

namespace iplug {

namespace {

std::string VersionText(int version) {
  return std::to_string((version >> 16) & 0xff) + "." + std::to_string((version >> 8) & 0xff) + "." +
         std::to_string(version & 0xff);
}

// The manual beside the program, as it is installed and as the build lays it out.
std::string ManualPath() {
  std::wstring path(MAX_PATH, L'\0');
  DWORD n;
  while ((n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
    path.resize(path.size() * 2);
  path.resize(n);
  return Narrow(path.substr(0, path.find_last_of(L"\\/") + 1) + L"README.md");
}

// Started from a console without its streams handed on (as a program with windows is), the
// program's messages go to that console.
void ReportToParentConsole() {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error && error != INVALID_HANDLE_VALUE)
    return;
  if (AttachConsole(ATTACH_PARENT_PROCESS))
    std::freopen("CONOUT$", "w", stderr);
}

void RaiseRunningWindow(const std::string& productName) {
  const HWND window = FindWindowW(Widen(productName).c_str(), nullptr);
  if (!window)
    return;
  if (IsIconic(window))
    ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
}

} // namespace

void* ProgramImage() {
  return GetModuleHandleW(nullptr);
}

int AppMain(int, char**, const Config& config, std::mutex& creationLock,
            const AppShell::PluginFactory& factory) {
  const std::string product = config.productName;
  ReportToParentConsole();

  SingleInstance instance(product);
  const SingleInstance::Result lock = instance.Acquire();
  if (lock == SingleInstance::Result::kAlreadyRunning) {
    RaiseRunningWindow(product);
    std::fprintf(stderr, "%s is already running.\n", product.c_str());
    return 0;
  }
  if (lock == SingleInstance::Result::kNoLock)
    std::fprintf(stderr, "%s: cannot make the one-instance mutex; running without the guard.\n",
                 product.c_str());

  // The window thread is a single-threaded apartment, as the shell's message boxes and
  // ShellExecuteW expect.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  int status = 0;
  {
    AppShell shell(AppSettingsPath(product));
    AppWindow window(GetModuleHandleW(nullptr), shell,
                     {product, VersionText(config.vendorVersion), config.mfrName, ManualPath(),
                      config.editorWidth, config.editorHeight});
    if (!window.Create()) {
      status = 1;
    } else {
      window.Show();
      if (shell.Start(creationLock, factory, window)) {
        window.OpenEditor();
        status = window.Run();
        window.CloseEditor();
      } else {
        status = 1;
      }
    }
    shell.Stop();
  }
  if (SUCCEEDED(com))
    CoUninitialize();
  std::fflush(stderr);
  return status;
}

} // namespace iplug
