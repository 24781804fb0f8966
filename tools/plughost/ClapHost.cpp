/*
 * Fills in the clap_host_t record a plug-in receives and answers the calls made through it.
 * host_data carries the ClapHost, which is how the static callbacks get back to their instance.
 * Most requests are only counted for the caller to read; a callback request also raises a flag
 * that RunRequestedCallback takes down later.
 */
#include "ClapHost.h"

#include <cstdio>
#include <cstring>

namespace plughost {

const clap_host_log_t ClapHost::kLog{&ClapHost::Log};
const clap_host_params_t ClapHost::kParams{&ClapHost::ParamsRescan, &ClapHost::ParamsClear,
                                           &ClapHost::ParamsRequestFlush};
const clap_host_state_t ClapHost::kState{&ClapHost::StateMarkDirty};

ClapHost::ClapHost(const char* name, const char* version) {
  mHost.clap_version = CLAP_VERSION;
  mHost.host_data = this;
  // Only the pointers are stored, so the name and version strings must live as long as this host.
  mHost.name = name;
  mHost.vendor = "";
  mHost.url = "";
  mHost.version = version;
  mHost.get_extension = &GetExtension;
  mHost.request_restart = &RequestRestart;
  mHost.request_process = &RequestProcess;
  mHost.request_callback = &RequestCallback;
}

const void* ClapHost::GetExtension(const clap_host_t* host, const char* id) {
  if (!id)
    return nullptr;
  if (std::strcmp(id, CLAP_EXT_LOG) == 0)
    return &kLog;
  if (std::strcmp(id, CLAP_EXT_PARAMS) == 0)
    return &kParams;
  if (std::strcmp(id, CLAP_EXT_STATE) == 0)
    return &kState;
  // Other ids go on to the editor extensions, some of which can be withheld.
  return From(host).EditorExtension(id);
}

void ClapHost::RequestRestart(const clap_host_t* host) {
  ++From(host).mRestartRequests;
}
void ClapHost::RequestProcess(const clap_host_t* host) {
  ++From(host).mProcessRequests;
}

void ClapHost::RequestCallback(const clap_host_t* host) {
  ClapHost& self = From(host);
  ++self.mCallbackRequests;
  // The flag merges requests: three before the next run count as 3 but lead to one on_main_thread.
  self.mCallbackPending.store(true);
}

void ClapHost::Log(const clap_host_t* host, clap_log_severity severity, const char* message) {
  if (!From(host).mLogQuiet.load())
    std::fprintf(stderr, "plug-in log (%d): %s\n", static_cast<int>(severity), message ? message : "");
}

void ClapHost::ParamsRescan(const clap_host_t* host, clap_param_rescan_flags) {
  ++From(host).mParamRescans;
}
void ClapHost::ParamsClear(const clap_host_t*, clap_id, clap_param_clear_flags) {}
void ClapHost::ParamsRequestFlush(const clap_host_t* host) {
  ++From(host).mFlushRequests;
}
void ClapHost::StateMarkDirty(const clap_host_t* host) {
  ++From(host).mStateDirty;
}

} // namespace plughost
