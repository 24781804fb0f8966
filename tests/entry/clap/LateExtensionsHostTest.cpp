// A host built the way a widely used CLAP helper library builds one: it reads the plug-in's
// extensions only once init has returned, and a timer or descriptor registered before then has
// no on_timer / on_fd to go to. That library throws there, and its host ends; this one counts.
#include <atomic>
#include <cstring>
#include <vector>

#include "ClapModuleFixture.h"
#include "clap/ext/posix-fd-support.h"
#include "clap/ext/timer-support.h"

namespace clap_module_test {
namespace {

// Use it in this order: Record to create the plug-in, Init, then RunRequestedCallback and
// FireTimers, which call through mPlugin without checking it. The object must outlive the plug-in,
// which still unregisters its timers through the record during destroy. host_data holds the
// object's address, and the atomic member rules out copying or moving it.
class LateExtensionsHost {
public:
  LateExtensionsHost() {
    mHost.clap_version = CLAP_VERSION;
    mHost.host_data = this;
    mHost.name = "late-extensions";
    mHost.vendor = "";
    mHost.url = "";
    mHost.version = "1.0";
    mHost.get_extension = &GetExtension;
    mHost.request_restart = [](const clap_host_t*) {};
    mHost.request_process = [](const clap_host_t*) {};
    // Only notes the request. on_main_thread runs later from RunRequestedCallback, never from
    // inside the plug-in's own call.
    mHost.request_callback = [](const clap_host_t* host) { From(host).mCallbackPending = true; };
  }

  const clap_host_t* Record() const { return &mHost; }

  bool Init(const clap_plugin_t* plugin) {
    mPlugin = plugin;
    if (!plugin->init(plugin))
      return false;
    // Until these two assignments the pointers are null, which is how RegisterTimer and RegisterFd
    // recognise a call made too early. They also stay null if init fails.
    mPluginTimers = static_cast<const clap_plugin_timer_support_t*>(
        plugin->get_extension(plugin, CLAP_EXT_TIMER_SUPPORT));
    mPluginFds = static_cast<const clap_plugin_posix_fd_support_t*>(
        plugin->get_extension(plugin, CLAP_EXT_POSIX_FD_SUPPORT));
    return true;
  }
  bool RunRequestedCallback() {
    // The flag is cleared before the call, so a request made inside on_main_thread is kept for the
    // next run. Several requests in a row count as one.
    if (!mCallbackPending.exchange(false))
      return false;
    mPlugin->on_main_thread(mPlugin);
    return true;
  }
  // mPluginTimers needs no check, since RegisterTimer adds an entry only once it is set. The loop
  // walks mTimers itself, so on_timer must not add or remove timers while it runs.
  void FireTimers() {
    for (const Timer& timer : mTimers)
      mPluginTimers->on_timer(mPlugin, timer.id);
  }

  struct Timer {
    clap_id id;
    uint32_t periodMs;
  };
  const std::vector<Timer>& Timers() const { return mTimers; }
  int Misuses() const { return mMisuses; }

private:
  static LateExtensionsHost& From(const clap_host_t* host) {
    return *static_cast<LateExtensionsHost*>(host->host_data);
  }

  static const void* GetExtension(const clap_host_t*, const char* id) {
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0)
      return &kTimerSupport;
    if (std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT) == 0)
      return &kFdSupport;
    return nullptr;
  }
  // A refused call is counted and leaves the id unwritten. Accepted timers are numbered from 1 and
  // a number is not used again after removal.
  static bool RegisterTimer(const clap_host_t* host, uint32_t periodMs, clap_id* id) {
    LateExtensionsHost& self = From(host);
    if (!self.mPluginTimers) {
      ++self.mMisuses;
      return false;
    }
    *id = self.mNextId++;
    self.mTimers.push_back({*id, periodMs});
    return true;
  }
  static bool UnregisterTimer(const clap_host_t* host, clap_id id) {
    auto& timers = From(host).mTimers;
    const auto before = timers.size();
    std::erase_if(timers, [&](const Timer& t) { return t.id == id; });
    // The list shrinks only if the id was registered, so an unknown id gives false.
    return timers.size() < before;
  }
  // Descriptors are accepted or refused but not stored, as no test here signals one.
  static bool RegisterFd(const clap_host_t* host, int, clap_posix_fd_flags_t) {
    LateExtensionsHost& self = From(host);
    if (!self.mPluginFds)
      ++self.mMisuses;
    return self.mPluginFds != nullptr;
  }

  static constexpr clap_host_timer_support_t kTimerSupport{&RegisterTimer, &UnregisterTimer};
  static constexpr clap_host_posix_fd_support_t kFdSupport{
      &RegisterFd, [](const clap_host_t*, int, clap_posix_fd_flags_t) { return true; },
      [](const clap_host_t*, int) { return true; }};

  clap_host_t mHost{};
  const clap_plugin_t* mPlugin = nullptr;
  const clap_plugin_timer_support_t* mPluginTimers = nullptr; // read once init has returned
  const clap_plugin_posix_fd_support_t* mPluginFds = nullptr;
  // Atomic because CLAP lets a plug-in request a callback from any thread.
  std::atomic<bool> mCallbackPending{false};
  std::vector<Timer> mTimers;
  clap_id mNextId = 1;
  int mMisuses = 0;
};

using ClapLateExtensionsHostTest = ClapModuleTest;

TEST_F(ClapLateExtensionsHostTest, TimersWaitUntilInitHasReturnedAndIdleKeepsItsPeriod) {
  LateExtensionsHost host;
  const clap_plugin_t* plugin = factory->create_plugin(factory, host.Record(), kPluginId);
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(host.Init(plugin));
  EXPECT_EQ(host.Misuses(), 0);
  EXPECT_TRUE(host.Timers().empty());

  // The callback init asked for starts the idle work on its 20 ms timer, and activation keeps it.
  ASSERT_TRUE(host.RunRequestedCallback());
  ASSERT_EQ(host.Timers().size(), 1u);
  EXPECT_EQ(host.Timers()[0].periodMs, 20u);
  // Shows that the registered timer has a working on_timer to go to.
  host.FireTimers();
  ASSERT_TRUE(plugin->activate(plugin, 48000.0, 1, 512));
  plugin->deactivate(plugin);
  // Exactly one timer, so activation neither added a second nor dropped the first.
  ASSERT_EQ(host.Timers().size(), 1u);
  EXPECT_EQ(host.Timers()[0].periodMs, 20u);

  plugin->destroy(plugin);
  // The plug-in has to unregister the timer itself during destroy; nothing else empties this list.
  EXPECT_TRUE(host.Timers().empty());
  EXPECT_EQ(host.Misuses(), 0);
}

} // namespace
} // namespace clap_module_test
