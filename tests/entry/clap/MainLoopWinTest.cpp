#include <windows.h>

#include <chrono>
#include <memory>
#include <cwchar>
#include <thread>

#include "ClapModuleFixture.h"
#include "support/ThreadCount.h"

// On Windows window messages serve the plug-in: idle work runs on a timer of a message-only
// window of the module's own, with no thread and no call asked of the host.
namespace clap_module_test {
namespace {

using namespace std::chrono_literals;

using ClapMainLoopTest = ClapModuleTest;

// This process's message-only windows of the module's timer class, found by its name's start.
int TimerWindows() {
  static const wchar_t kPrefix[] = L"IPlugMainThreadTimer-";
  int count = 0;
  HWND window = nullptr;
  while ((window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr))) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    if (process != GetCurrentProcessId())
      continue;
    if (std::wcsncmp(name, kPrefix, std::wcslen(kPrefix)) == 0)
      ++count;
  }
  return count;
}

void PumpFor(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&msg);
    std::this_thread::sleep_for(2ms);
  }
}

TEST_F(ClapMainLoopTest, AnswersNoneOfTheHostsMainLoopExtensions) {
  ClapInstance instance(factory);
  ASSERT_NE(instance.plugin, nullptr);
  for (const char* id : {CLAP_EXT_TIMER_SUPPORT, CLAP_EXT_POSIX_FD_SUPPORT})
    EXPECT_EQ(instance.plugin->get_extension(instance.plugin, id), nullptr) << id;
}

TEST_F(ClapMainLoopTest, IdleRunsOnAWindowTimerOfItsOwnUntilDestroy) {
  ClapInstance{factory};
  const int threadsBefore = testing_support::ThreadCount();
  const int windowsBefore = TimerWindows();
  auto instance = std::make_unique<ClapInstance>(factory);
  ASSERT_NE(instance->plugin, nullptr);
  EXPECT_EQ(TimerWindows(), windowsBefore + 1);
  ASSERT_TRUE(instance->Start());
  PumpFor(100ms); // the timer's messages, dispatched as a host's loop would
  instance->Stop();
  EXPECT_EQ(instance->host.CallbackRequests(), 0);
  EXPECT_EQ(testing_support::ThreadCount(), threadsBefore);
  instance->plugin->destroy(instance->plugin);
  instance->plugin = nullptr;
  EXPECT_EQ(TimerWindows(), windowsBefore);
}

} // namespace
} // namespace clap_module_test
