#pragma once

#include <memory>

#include "iplug/igraphics/IGraphicsCairo.h"
#include "iplug/igraphics/IHostedWindow.h"
#include "iplug/igraphics/WindowPointer.h"
#include "iplug/igraphics/win/Win32Window.h"

namespace iplug::igraphics {

// The graphics context in a Windows host's window: the cairo image shown in a child window of
// the host's HWND, the window's messages turned into the context's input, frames from the
// window's own timer. Without a parent it stays offscreen. All of it on the host's main thread.
class IGraphicsWin : public IGraphicsCairo, public IHostedWindow {
public:
  IGraphicsWin(IGEditorDelegate& dlg, int w, int h, int fps = 60, float scale = 1.f);
  ~IGraphicsWin() override;

  // parent is the host's HWND. Returns the editor's HWND, or null when there is no parent or no
  // window could be made.
  void* OpenWindow(void* parent) override;
  void CloseWindow() override;
  void* GetWindow() override;
  void PlatformResize() override;
  void HideMouseCursor(bool hide) override;
  // Checks for a connection first; then the system's handler for the address, without waiting.
  bool OpenURL(const char* url) override;
  // A system message box owned by the top-level window around the editor: modal, it returns
  // when the user closes it and keeps the host's windows painting meanwhile. Offscreen the
  // editor's own box stands in.
  EMsgBoxResult ShowMessageBox(const char* str, const char* title, EMsgBoxType type,
                               IMsgBoxCompletionHandlerFunc completionHandler = nullptr) override;

  void ShowWindow(bool visible) override;
  void OnFrame() override;

private:
  bool OnWindowEvent(const Win32Event& event);

  std::unique_ptr<Win32Window> mWindow;
  WindowPointer mPointer;
};

} // namespace iplug::igraphics
