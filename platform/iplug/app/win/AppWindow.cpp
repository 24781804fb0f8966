/*
 * Builds and runs the main window: a frame with a menu, and a child area in its client space that
 * becomes the editor's parent. Create comes before Show, OpenEditor and Run, since they use the
 * windows it makes. Messages arrive at WindowProc, which finds the object in the window's user
 * data and passes them to Handle for commands, idle ticks and queued requests. Message boxes and
 * the Preferences dialog wait in mPending until ShowPending takes them from the message loop,
 * except a box raised while Preferences is open.
 */
#include "iplug/app/win/AppWindow.h"

#include <cstdio>
#include <shellapi.h>

#include "iplug/app/win/AppResourceIds.h"
#include "iplug/app/win/PreferencesDialog.h"
#include "iplug/win/WideText.h"

namespace iplug {

namespace {

constexpr UINT_PTR kIdleTimer = 1;
constexpr UINT kIdlePeriodMs = 20;
constexpr UINT kShowPendingMessage = WM_APP + 1;
// No sizing border or maximize box, so the user cannot resize the frame; its size follows the
// editor through ResizeEditorArea. WS_CLIPCHILDREN keeps the frame from painting over the editor
// area.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
const wchar_t kEditorAreaClass[] = L"BrindlewickEditorArea";

// The outer size of a window whose client area, below the menu, is width × height.
SIZE OuterSize(int width, int height) {
  RECT rect = {0, 0, width, height};
  // The call pushes left and top below zero, so the size is the difference of the edges: a left of
  // -3 and a right of 603 give 606 for a client width of 600.
  AdjustWindowRectEx(&rect, kWindowStyle, TRUE, 0);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace

// mClassName reads mInfo, not the moved-from parameter, so mInfo must stay declared before
// mClassName.
AppWindow::AppWindow(HINSTANCE instance, AppShell& shell, Info info)
    : mInstance(instance), mShell(shell), mInfo(std::move(info)), mClassName(Widen(mInfo.productName)) {}

AppWindow::~AppWindow() {
  // The editor goes first, while its parent window still exists. DestroyWindow then sends messages
  // through WindowProc to this object, whose members are all still alive here.
  CloseEditor();
  if (mWindow)
    DestroyWindow(mWindow);
}

bool AppWindow::Create() {
  WNDCLASSEXW main{};
  main.cbSize = sizeof(main);
  main.lpfnWndProc = &AppWindow::WindowProc;
  main.hInstance = mInstance;
  main.hIcon = LoadIconW(mInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
  main.hIconSm = main.hIcon;
  main.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
  main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  main.lpszMenuName = MAKEINTRESOURCEW(IDR_APP_MENU);
  main.lpszClassName = mClassName.c_str();
  // The editor's parent: a plain child window, as a host's window would be; the panel's grey
  // until an editor covers it.
  WNDCLASSEXW area{};
  area.cbSize = sizeof(area);
  area.lpfnWndProc = DefWindowProcW;
  area.hInstance = mInstance;
  area.hCursor = main.hCursor;
  area.hbrBackground = CreateSolidBrush(RGB(0x40, 0x40, 0x40));
  area.lpszClassName = kEditorAreaClass;
  if (!RegisterClassExW(&main) || !RegisterClassExW(&area)) {
    std::fprintf(stderr, "%s: cannot register the window classes: %s\n", mInfo.productName.c_str(),
                 SystemErrorText(GetLastError()).c_str());
    return false;
  }
  const SIZE size = OuterSize(mInfo.editorWidth, mInfo.editorHeight);
  // Passing `this` lets WindowProc store the object at WM_NCCREATE. mWindow stays null until the
  // call returns, so messages sent during creation get default handling.
  mWindow = CreateWindowExW(0, mClassName.c_str(), mClassName.c_str(), kWindowStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr, mInstance, this);
  if (mWindow)
    mEditorArea =
        CreateWindowExW(0, kEditorAreaClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                        mInfo.editorWidth, mInfo.editorHeight, mWindow, nullptr, mInstance, nullptr);
  mAccelerators = LoadAcceleratorsW(mInstance, MAKEINTRESOURCEW(IDR_APP_ACCELERATORS));
  if (!mWindow || !mEditorArea) {
    std::fprintf(stderr, "%s: cannot create the window: %s\n", mInfo.productName.c_str(),
                 SystemErrorText(GetLastError()).c_str());
    return false;
  }
  mPreferences = std::make_unique<PreferencesDialog>(mInstance, mShell);
  // Without a callback the timer arrives as WM_TIMER in Handle. The loop of a message box or modal
  // dialog dispatches it too, so the shell keeps idling while one is up.
  SetTimer(mWindow, kIdleTimer, kIdlePeriodMs, nullptr);
  return true;
}

void AppWindow::Show() {
  ShowWindow(mWindow, SW_SHOWNORMAL);
  UpdateWindow(mWindow);
}

int AppWindow::Run() {
  MSG message;
  BOOL got;
  // GetMessageW gives 0 for WM_QUIT and -1 for an error, hence the test for more than 0; an error
  // becomes exit status 1, a quit the code given to PostQuitMessage.
  while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
    // Given the main window, the table also takes keys sent to the editor's window.
    if (mAccelerators && TranslateAcceleratorW(mWindow, mAccelerators, &message))
      continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return got < 0 ? 1 : static_cast<int>(message.wParam);
}

void AppWindow::Quit() {
  PostQuitMessage(0);
}

void AppWindow::OpenEditor() {
  IPlugAPP* plugin = mShell.Plugin();
  if (!plugin || mEditorOpen)
    return;
  // The editor's size at the system's scale, which the window takes before the editor opens.
  int width = 0, height = 0;
  plugin->Editor().GetSize(width, height);
  // Should the size still be 0 × 0, ResizeEditorArea refuses it and the area keeps the size it
  // had.
  ResizeEditorArea(width, height);
  mEditorOpen = plugin->AppOpenEditorIn(mEditorArea);
  if (!mEditorOpen)
    std::fprintf(stderr, "%s: the editor could not open\n", mInfo.productName.c_str());
}

void AppWindow::CloseEditor() {
  if (!mEditorOpen)
    return;
  // Cleared before the plug-in is called, so a nested or later call, such as the destructor's
  // after WM_ENDSESSION, returns at once.
  mEditorOpen = false;
  if (IPlugAPP* plugin = mShell.Plugin())
    plugin->AppCloseEditor();
}

bool AppWindow::ResizeEditorArea(int width, int height) {
  if (width <= 0 || height <= 0 || !mWindow)
    return false;
  const SIZE size = OuterSize(width, height);
  SetWindowPos(mEditorArea, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(mWindow, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void AppWindow::ShowMessageBox(const std::string& title, const std::string& text,
                               std::function<void()> closed) {
  // Over an open dialog the box comes at once, as its answer to Apply or OK.
  if (const HWND dialog = mPreferences ? mPreferences->Window() : nullptr) {
    // Blocks until the box is closed, so here `closed` runs before ShowMessageBox returns; on the
    // queued path below it runs later, from ShowPending.
    MessageBoxW(dialog, Widen(text).c_str(), Widen(title).c_str(), MB_OK | MB_ICONERROR);
    if (closed)
      closed();
    return;
  }
  mPending.push_back({false, Widen(title), Widen(text), std::move(closed)});
  PostMessageW(mWindow, kShowPendingMessage, 0, 0);
}

void AppWindow::ShowPreferences() {
  if (mPreferences && mPreferences->Window())
    return;
  // Preferences shares the queue with the boxes, so it opens after those already waiting.
  mPending.push_back({true, {}, {}, {}});
  PostMessageW(mWindow, kShowPendingMessage, 0, 0);
}

void AppWindow::ShowPending() {
  // A box's own loop hands on the messages posted meanwhile: they wait for this one.
  if (mShowingPending)
    return;
  mShowingPending = true;
  while (!mPending.empty()) {
    // Copied and removed before it is shown, because the box's loop or `closed` may add entries to
    // mPending. The while loop picks those up as well. Two queued boxes post two messages: the
    // first shows both, and the second finds the queue empty.
    const Pending next = mPending.front();
    mPending.pop_front();
    if (next.preferences) {
      mPreferences->Run(mWindow);
      continue;
    }
    MessageBoxW(mWindow, next.text.c_str(), next.title.c_str(), MB_OK | MB_ICONERROR);
    if (next.closed)
      next.closed();
  }
  mShowingPending = false;
}

void AppWindow::ShowAbout() {
  const std::wstring text = Widen(mInfo.productName + "\nVersion " + mInfo.version + "\nby " + mInfo.maker);
  MessageBoxW(mWindow, text.c_str(), Widen("About " + mInfo.productName).c_str(), MB_OK | MB_ICONINFORMATION);
}

void AppWindow::OnCommand(int command) {
  switch (command) {
  case IDM_PREFERENCES:
    ShowPreferences();
    break;
  case IDM_QUIT:
    Quit();
    break;
  case IDM_READ_MANUAL: {
    // ShellExecuteW returns a number dressed as an HINSTANCE: above 32 means success, anything
    // else is an error code.
    const auto result = reinterpret_cast<intptr_t>(
        ShellExecuteW(mWindow, L"open", Widen(mInfo.manualPath).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32)
      break;
    // As on Linux, said in the window too: a program started from the desktop has no console.
    std::fprintf(stderr, "%s: cannot open the manual %s\n", mInfo.productName.c_str(),
                 mInfo.manualPath.c_str());
    ShowMessageBox("Read Manual", "No program to open the manual could be started. The manual is " +
                                      mInfo.manualPath);
    break;
  }
  case IDM_ABOUT:
    ShowAbout();
    break;
  default:
    break;
  }
}

LRESULT AppWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_COMMAND:
    // The low word is the command's number; the high word only tells a menu choice (0) from an
    // accelerator (1), which are treated alike.
    OnCommand(LOWORD(wParam));
    return 0;
  case WM_TIMER:
    if (wParam == kIdleTimer)
      mShell.Idle();
    return 0;
  case kShowPendingMessage:
    ShowPending();
    return 0;
  case WM_CLOSE:
    Quit(); // the window goes when the shell has stopped
    return 0;
  case WM_ENDSESSION:
    // The session ends without a return to the message loop: the settings are written now.
    if (wParam) {
      // A zero wParam means the session goes on after all, and nothing is closed. Otherwise the
      // editor closes before the shell stops, the order AppMain keeps too.
      CloseEditor();
      mShell.Stop();
    }
    return 0;
  default:
    return DefWindowProcW(mWindow, message, wParam, lParam);
  }
}

LRESULT CALLBACK AppWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<AppWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Covers messages that come before WM_NCCREATE, with no object stored, and those during
  // creation, when Handle would pass a null mWindow to DefWindowProcW.
  if (!self || !self->mWindow)
    return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

} // namespace iplug
