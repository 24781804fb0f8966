/*
 * Puts a plug-in's editor on screen under Win32: a top-level window is made to hold the editor as
 * a child, and its contents can be read back as pixels. Create builds the object and Open
 * registers the window class, makes the window and ties the two together through the window's user
 * data. Messages then travel from ProcessEvents through the system to Proc, which finds the object
 * again by that user data. Everything belongs to the creating thread, since Win32 queues messages
 * per thread.
 */
#include <windows.h>

#include "HostWindow.h"
#include "vst3/IPlugView.h"

namespace plughost {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// A top-level Win32 window as a Windows host's plug-in window is: the editor a child of it.
class Win32HostWindow final : public HostWindow {
public:
  ~Win32HostWindow() override {
    if (mWindow) {
      // DestroyWindow sends messages to Proc; with the user data cleared they get default handling
      // and do not reach a half-destroyed object.
      SetWindowLongPtrW(mWindow, GWLP_USERDATA, 0);
      DestroyWindow(mWindow);
    }
    // The class can go only after its window. mClass is zero where the name was already
    // registered, so that registration is left alone.
    if (mClass)
      UnregisterClassW(reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(mClass)), GetModuleHandleW(nullptr));
  }

  bool Open(const std::string& title, int width, int height, std::string& error) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &Win32HostWindow::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"PlughostEditorHost";
    mClass = RegisterClassExW(&wc);
    // A class that already exists is no failure: the window below is made by class name, not by
    // atom.
    if (!mClass && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      error = "the host's window class could not be registered";
      return false;
    }
    // The size asked for is the client area's. Adjusting grows the rectangle outwards to take in
    // frame and title bar, so left and top turn negative and the outer size is the difference of
    // the edges.
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, kStyle, FALSE, 0);
    const std::wstring wideTitle(title.begin(), title.end());
    mWindow = CreateWindowExW(0, L"PlughostEditorHost", wideTitle.c_str(), kStyle, 0, 0, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!mWindow) {
      error = "the host's window could not be made";
      return false;
    }
    // Messages sent while CreateWindowExW runs arrive before this, so Proc must cope with a null
    // object.
    SetWindowLongPtrW(mWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(mWindow, SW_SHOWNORMAL);
    UpdateWindow(mWindow);
    return true;
  }

  void* Parent() const override { return mWindow; }
  int Width() const override { return ClientSize().right; }
  int Height() const override { return ClientSize().bottom; }

  void Resize(int width, int height) override {
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, kStyle, FALSE, 0);
    SetWindowPos(mWindow, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void ProcessEvents() override {
    MSG msg;
    // The null window filter takes messages for all of this thread's windows, which is how the
    // editor's child windows get theirs.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  // The client area as the screen shows it, child windows included, copied into a DIB.
  bool Capture(std::vector<uint32_t>& pixels) override {
    const int w = Width(), h = Height();
    if (w <= 0 || h <= 0)
      return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A negative height makes the bitmap top-down, so the first word is the top left pixel, as
    // Capture's row order needs.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC window = GetDC(mWindow);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    if (memory && bitmap && bits) {
      HGDIOBJ old = SelectObject(memory, bitmap);
      copied = BitBlt(memory, 0, 0, w, h, window, 0, 0, SRCCOPY) != FALSE;
      // GDI may batch its drawing; the flush makes the copy complete before the bits are read
      // directly.
      GdiFlush();
      // A bitmap still selected into a device context cannot be deleted, so the old one goes back
      // first.
      SelectObject(memory, old);
      if (copied) {
        // The bits belong to the bitmap and are gone after DeleteObject, so they are copied out
        // here. At 32 bits a pixel the rows have no padding, so w × h words cover the image.
        const auto* words = static_cast<const uint32_t*>(bits);
        pixels.assign(words, words + static_cast<size_t>(w) * static_cast<size_t>(h));
        // The top byte of a BI_RGB word carries no colour; clearing it makes equal colours equal
        // words, 0xFF102030 becoming 0x00102030.
        for (uint32_t& p : pixels)
          p &= 0xFFFFFF;
      }
    }
    if (bitmap)
      DeleteObject(bitmap);
    if (memory)
      DeleteDC(memory);
    ReleaseDC(mWindow, window);
    return copied;
  }

  void ScreenSize(int& width, int& height) const override {
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
  }
  bool Closed() const override { return mClosed; }

private:
  RECT ClientSize() const {
    RECT r{};
    GetClientRect(mWindow, &r);
    return r;
  }

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32HostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The default handling of WM_CLOSE destroys the window. Here the wish is just noted, and the
    // window stays valid until the destructor.
    if (self && message == WM_CLOSE) {
      self->mClosed = true;
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  ATOM mClass = 0;
  HWND mWindow = nullptr;
  bool mClosed = false;
};

} // namespace

std::unique_ptr<HostWindow> HostWindow::Create(const std::string& title, int width, int height,
                                               EditorRunLoop&, std::string& error) {
  auto window = std::make_unique<Win32HostWindow>();
  if (!window->Open(title, width, height, error))
    return nullptr;
  return window;
}

const char* HostWindow::ClapWindowApi() {
  return CLAP_WINDOW_API_WIN32;
}

clap_window_t HostWindow::ClapWindow(void* parent) {
  clap_window_t window{};
  window.api = CLAP_WINDOW_API_WIN32;
  window.win32 = parent;
  return window;
}

const char* HostWindow::Vst3PlatformType() {
  return Steinberg::kPlatformTypeHWND;
}

} // namespace plughost
