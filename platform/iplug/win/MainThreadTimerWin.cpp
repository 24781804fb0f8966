#include <windows.h>

#include "iplug/MainThreadTimer.h"
#include "iplug/win/ModuleWindowClass.h"

namespace iplug {

namespace {

// A message-only window of the module's own whose timer calls back on the thread that made it.
class WindowTimer final : public MainThreadTimer {
public:
  WindowTimer(Callback callback, int periodMs)
      : mCallback(std::move(callback)), mClass(L"IPlugMainThreadTimer", &WindowTimer::Proc, 0, nullptr) {
    if (!mClass.IsRegistered())
      return;
    mWindow = CreateWindowExW(0, mClass.Name(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, mClass.Module(),
                              nullptr);
    if (!mWindow)
      return;
    SetWindowLongPtrW(mWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetTimer(mWindow, kTimerId, static_cast<UINT>(periodMs > 0 ? periodMs : 1), nullptr);
  }
  ~WindowTimer() override {
    if (mWindow) {
      KillTimer(mWindow, kTimerId);
      SetWindowLongPtrW(mWindow, GWLP_USERDATA, 0);
      DestroyWindow(mWindow);
    }
  }
  bool IsRunning() const { return mWindow != nullptr; }

private:
  static constexpr UINT_PTR kTimerId = 1;

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTimerId) {
      if (auto* self = reinterpret_cast<WindowTimer*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        try {
          self->mCallback();
        } catch (...) { // nothing may unwind into the system's dispatch
        }
      }
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  const Callback mCallback;
  win::ModuleWindowClass mClass;
  HWND mWindow = nullptr;
};

} // namespace

std::unique_ptr<MainThreadTimer> MainThreadTimer::Create(Callback callback, int periodMs) {
  try {
    auto timer = std::make_unique<WindowTimer>(std::move(callback), periodMs);
    if (timer->IsRunning())
      return timer;
  } catch (...) { // out of memory: no timer, as when the system gives none
  }
  return nullptr;
}

} // namespace iplug
