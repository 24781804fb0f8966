#include <chrono>
#include <thread>

#include "ClapModuleFixture.h"

// On Linux the host's main loop serves the plug-in: it asks for the host's timers and
// descriptors, or for on_main_thread calls where the host has no timers.
namespace clap_module_test {
namespace {

using namespace std::chrono_literals;

template <typename Condition> bool WaitFor(Condition condition, std::chrono::milliseconds limit = 5000ms) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

using ClapMainLoopTest = ClapModuleTest;

TEST_F(ClapMainLoopTest, AnswersTheHostsMainLoopExtensions) {
  ClapInstance instance(factory);
  ASSERT_NE(instance.plugin, nullptr);
  for (const char* id : {CLAP_EXT_TIMER_SUPPORT, CLAP_EXT_POSIX_FD_SUPPORT})
    EXPECT_NE(instance.plugin->get_extension(instance.plugin, id), nullptr) << id;
}

TEST_F(ClapMainLoopTest, IdleTimerAsksForMainThreadCallbacksUntilDestroy) {
  auto instance = std::make_unique<ClapInstance>(factory);
  ASSERT_NE(instance->plugin, nullptr);
  plughost::ClapHost& host = instance->host;
  // init asks for one callback, which starts the timer: a host without timers of its own gets
  // a request every period from then on.
  EXPECT_EQ(host.CallbackRequests(), 1);
  EXPECT_TRUE(host.RunRequestedCallback(instance->plugin));
  ASSERT_TRUE(WaitFor([&] { return host.CallbackRequests() >= 3; })) << host.CallbackRequests();
  EXPECT_TRUE(host.RunRequestedCallback(instance->plugin)); // runs the framework's idle
  ASSERT_TRUE(instance->Start());
  instance->Stop();

  // Nothing calls the host once destroy has returned.
  instance->plugin->destroy(instance->plugin);
  instance->plugin = nullptr;
  const int requests = host.CallbackRequests();
  std::this_thread::sleep_for(60ms);
  EXPECT_EQ(host.CallbackRequests(), requests);
}

} // namespace
} // namespace clap_module_test
