#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "EditorRunLoop.h"
#include "clap/ext/gui.h"
#include "clap/ext/log.h"
#include "clap/ext/params.h"
#include "clap/ext/posix-fd-support.h"
#include "clap/ext/state.h"
#include "clap/ext/timer-support.h"
#include "clap/host.h"
#include "clap/plugin.h"

namespace plughost {

// The host record handed to create_plugin. A plug-in's request_callback, from any thread, is
// remembered and answered by RunRequestedCallback on the owner's main thread. The counters let
// a caller see what the plug-in asked for.
class ClapHost {
public:
  explicit ClapHost(const char* name = "plughost", const char* version = "1.0.0");
  ClapHost(const ClapHost&) = delete;
  ClapHost& operator=(const ClapHost&) = delete;

  const clap_host_t* Record() const { return &mHost; }

  // Main thread: one on_main_thread when a callback was asked for since the last run.
  bool RunRequestedCallback(const clap_plugin_t* plugin);

  int CallbackRequests() const { return mCallbackRequests.load(); }
  int RestartRequests() const { return mRestartRequests.load(); }
  int ProcessRequests() const { return mProcessRequests.load(); }
  int ParamRescans() const { return mParamRescans.load(); }
  int StateMarkedDirty() const { return mStateDirty.load(); }
  int FlushRequests() const { return mFlushRequests.load(); }

  // Log messages of the plug-in go to standard error unless silenced.
  void SetLogQuiet(bool quiet) { mLogQuiet = quiet; }

  // The editor's side (ClapHostGui.cpp). Timers and descriptors go to the run loop, while one is
  // given; without one, registering them fails. Withheld extensions are not offered at all, as
  // by hosts that lack them. Main thread, before the plug-in's init for the withholding.
  void SetRunLoop(EditorRunLoop* loop) { mRunLoop = loop; }
  void WithholdTimerSupport(bool withhold) { mWithholdTimers = withhold; }
  void WithholdFdSupport(bool withhold) { mWithholdFds = withhold; }
  // Answers the plug-in's request_resize; none accepts nothing.
  void SetResizeHandler(std::function<bool(uint32_t, uint32_t)> handler) {
    mResizeHandler = std::move(handler);
  }
  // Main thread: the plug-in's on_timer / on_fd, found by the owner after init.
  void SetPluginForCallbacks(const clap_plugin_t* plugin);
  const std::vector<std::pair<uint32_t, uint32_t>>& ResizeRequests() const { return mResizeRequests; }
  int TimerRegistrations() const { return mTimerRegistrations; }
  // Main-thread CPU time spent inside the plug-in's on_timer, on_fd and on_main_thread calls.
  double PluginCallbackSeconds() const {
    double seconds = 0.0;
    for (const CallbackCost& cost : mCallbackCosts)
      seconds += cost.seconds;
    return seconds;
  }
  enum class CallbackKind { Timer, Fd, MainThread, Count };
  struct CallbackCost {
    double seconds = 0.0; // main-thread CPU time
    long calls = 0;
  };
  const CallbackCost& PluginCallbackCost(CallbackKind kind) const {
    return mCallbackCosts[static_cast<int>(kind)];
  }
  int FdRegistrations() const { return mFdRegistrations; }

private:
  static ClapHost& From(const clap_host_t* host) { return *static_cast<ClapHost*>(host->host_data); }

  static const void* CLAP_ABI GetExtension(const clap_host_t* host, const char* id);
  static void CLAP_ABI RequestRestart(const clap_host_t* host);
  static void CLAP_ABI RequestProcess(const clap_host_t* host);
  static void CLAP_ABI RequestCallback(const clap_host_t* host);
  static void CLAP_ABI Log(const clap_host_t* host, clap_log_severity severity, const char* message);
  static void CLAP_ABI ParamsRescan(const clap_host_t* host, clap_param_rescan_flags flags);
  static void CLAP_ABI ParamsClear(const clap_host_t* host, clap_id id, clap_param_clear_flags flags);
  static void CLAP_ABI ParamsRequestFlush(const clap_host_t* host);
  static void CLAP_ABI StateMarkDirty(const clap_host_t* host);

  static bool CLAP_ABI RegisterTimer(const clap_host_t* host, uint32_t periodMs, clap_id* timerId);
  static bool CLAP_ABI UnregisterTimer(const clap_host_t* host, clap_id timerId);
  static bool CLAP_ABI RegisterFd(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
  static bool CLAP_ABI ModifyFd(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
  static bool CLAP_ABI UnregisterFd(const clap_host_t* host, int fd);
  static void CLAP_ABI GuiResizeHintsChanged(const clap_host_t* host);
  static bool CLAP_ABI GuiRequestResize(const clap_host_t* host, uint32_t width, uint32_t height);
  static bool CLAP_ABI GuiRequestShow(const clap_host_t* host);
  static bool CLAP_ABI GuiRequestHide(const clap_host_t* host);
  static void CLAP_ABI GuiClosed(const clap_host_t* host, bool wasDestroyed);
  // Runs one of the plug-in's main-thread callbacks, adding up its CPU time.
  template <typename F> void TimedCallback(CallbackKind kind, F&& call);
  // The editor extensions this host offers, or null.
  const void* EditorExtension(const char* id) const;

  static const clap_host_log_t kLog;
  static const clap_host_timer_support_t kTimerSupport;
  static const clap_host_posix_fd_support_t kFdSupport;
  static const clap_host_gui_t kGui;
  static const clap_host_params_t kParams;
  static const clap_host_state_t kState;

  clap_host_t mHost;
  std::atomic<bool> mCallbackPending{false};
  std::atomic<int> mCallbackRequests{0};
  std::atomic<int> mRestartRequests{0};
  std::atomic<int> mProcessRequests{0};
  std::atomic<int> mParamRescans{0};
  std::atomic<int> mStateDirty{0};
  std::atomic<int> mFlushRequests{0};
  std::atomic<bool> mLogQuiet{false};

  // Main thread.
  EditorRunLoop* mRunLoop = nullptr;
  bool mWithholdTimers = false;
  bool mWithholdFds = false;
  const clap_plugin_timer_support_t* mPluginTimers = nullptr;
  const clap_plugin_posix_fd_support_t* mPluginFds = nullptr;
  const clap_plugin_t* mPlugin = nullptr;
  std::function<bool(uint32_t, uint32_t)> mResizeHandler;
  std::vector<std::pair<uint32_t, uint32_t>> mResizeRequests;
  int mTimerRegistrations = 0;
  CallbackCost mCallbackCosts[static_cast<int>(CallbackKind::Count)];
  int mFdRegistrations = 0;
};

} // namespace plughost
