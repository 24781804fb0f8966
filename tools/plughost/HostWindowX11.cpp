/*
 * Puts a plug-in's editor on screen under X11 by wrapping an X11Window for the host. Open makes
 * the window and registers its connection's descriptor with the editor loop, so that readable data
 * leads to ProcessEvents and from there to the event callback. That callback records a close
 * request, which Closed reports. The loop is held by reference and must outlive the window.
 */
#include "HostWindow.h"

#include "iplug/igraphics/linux/X11Window.h"
#include "vst3/IPlugView.h"

namespace plughost {

namespace {

// A top-level X11 window on a connection of its own, its events read when the loop sees them.
class X11HostWindow final : public HostWindow {
public:
  X11HostWindow(EditorRunLoop& loop) : mLoop(loop) {}
  // The loop's handler captures this object and uses mWindow, so it is taken off while the window,
  // and with it the descriptor, still exists. After a failed Open mWindow is null and nothing was
  // registered.
  ~X11HostWindow() override {
    if (mWindow)
      mLoop.RemoveFd(mWindow->ConnectionFd());
  }

  bool Open(const std::string& title, int width, int height, std::string& error) {
    iplug::igraphics::X11Window::Options options;
    options.width = width;
    options.height = height;
    options.title = title.c_str();
    // The callback captures this, so the object must stay at its address; Create keeps it on the
    // heap from the start.
    mWindow = iplug::igraphics::X11Window::Create(
        options,
        [this](const iplug::igraphics::X11Event& e) {
          if (e.kind == iplug::igraphics::X11Event::Kind::CloseRequest)
            mClosed = true;
          return true; // a top-level window has nobody to pass keys to
        },
        error);
    if (!mWindow)
      return false;
    mLoop.AddFd(mWindow->ConnectionFd(), EditorRunLoop::kRead,
                [this](int, uint32_t) { mWindow->ProcessEvents(); });
    return true;
  }

  // The id itself is the pointer's value, not an address to follow; ClapWindow turns it back into
  // an id.
  void* Parent() const override { return reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow->Id())); }
  int Width() const override { return mWindow->Width(); }
  int Height() const override { return mWindow->Height(); }
  void Resize(int width, int height) override { mWindow->Resize(width, height); }
  void ProcessEvents() override { mWindow->ProcessEvents(); }
  bool Capture(std::vector<uint32_t>& pixels) override { return mWindow->Capture(pixels); }
  void ScreenSize(int& width, int& height) const override { mWindow->ScreenSize(width, height); }
  bool Closed() const override { return mClosed; }

private:
  EditorRunLoop& mLoop;
  std::unique_ptr<iplug::igraphics::X11Window> mWindow;
  bool mClosed = false;
};

} // namespace

std::unique_ptr<HostWindow> HostWindow::Create(const std::string& title, int width, int height,
                                               EditorRunLoop& loop, std::string& error) {
  auto window = std::make_unique<X11HostWindow>(loop);
  if (!window->Open(title, width, height, error))
    return nullptr;
  return window;
}

const char* HostWindow::ClapWindowApi() {
  return CLAP_WINDOW_API_X11;
}

clap_window_t HostWindow::ClapWindow(void* parent) {
  clap_window_t window{};
  window.api = CLAP_WINDOW_API_X11;
  window.x11 = static_cast<clap_xwnd>(reinterpret_cast<uintptr_t>(parent));
  return window;
}

const char* HostWindow::Vst3PlatformType() {
  return Steinberg::kPlatformTypeX11EmbedWindowID;
}

} // namespace plughost
