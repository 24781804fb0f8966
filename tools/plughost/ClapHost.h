#pragma once

#include <atomic>
#include <string>

#include "clap/ext/log.h"
#include "clap/ext/params.h"
#include "clap/ext/state.h"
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

  static const clap_host_log_t kLog;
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
};

} // namespace plughost
