#pragma once

#include <atomic>
#include <cstdint>

#include "clap/clap.h"

namespace clap::helpers {

// Where an instance stands in the interface's life cycle.
enum class PluginState { Created, Initialized, Active, Processing };

// Turns one clap_plugin record and the extension records into virtual calls. Every host call
// enters through a static function here that checks the instance's state and the arguments and
// answers misuse with the interface's refusal (false, null, 0, CLAP_PROCESS_ERROR, or nothing)
// before any override runs; no exception gets past it. An override therefore only ever sees
// calls in the state the interface allows, with usable pointers: non-null event lists, an index
// below its count, a frame count within the activated maximum.
//
// Misuse that can be repaired is repaired: deactivate while processing stops processing first;
// destroy while active deactivates first. The two parameters only complete the name; Plugin<0, 0>
// is the one built.
template <int MisuseAnswer, int CheckLevel> class Plugin {
public:
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // The record handed to the host; its plugin_data leads back to this object.
  const clap_plugin_t* clapPlugin() const noexcept { return &mPlugin; }

protected:
  // Must not call the host: the interface allows that only from init on.
  Plugin(const clap_plugin_descriptor_t* desc, const clap_host_t* host) noexcept;
  virtual ~Plugin() = default;

  // Life cycle. Main thread: init, activate, deactivate, onMainThread, aboutToDestroy. Audio
  // thread: startProcessing, stopProcessing, reset, process.
  virtual bool init() { return true; }
  // maxFrames is at least 1 and at least minFrames; sampleRate is finite and positive.
  virtual bool activate(double /*sampleRate*/, uint32_t /*minFrames*/, uint32_t /*maxFrames*/) {
    return true;
  }
  virtual void deactivate() {}
  virtual bool startProcessing() { return true; }
  virtual void stopProcessing() {}
  virtual void reset() {}
  virtual clap_process_status process(const clap_process_t* /*process*/) { return CLAP_PROCESS_SLEEP; }
  virtual void onMainThread() {}
  // Runs in destroy, inactive, while every part of the object still stands.
  virtual void aboutToDestroy() {}

  // The extension table. The default answers the records below whose gate is open.
  virtual const void* extension(const char* id) { return builtInExtension(id); }
  // The record this adapter keeps for id when its gate is open, else null.
  const void* builtInExtension(const char* id) const noexcept;

  // clap.params. Main thread but paramsFlush: the audio thread while active, the main thread
  // otherwise, never during process.
  virtual bool implementsParams() const noexcept { return false; }
  virtual uint32_t paramsCount() { return 0; }
  virtual bool paramsInfo(uint32_t /*index*/, clap_param_info_t* /*info*/) { return false; }
  virtual bool paramsValue(clap_id /*id*/, double* /*value*/) { return false; }
  // size is at least 1; a true answer leaves display terminated within size.
  virtual bool paramsValueToText(clap_id /*id*/, double /*value*/, char* /*display*/, uint32_t /*size*/) {
    return false;
  }
  virtual bool paramsTextToValue(clap_id /*id*/, const char* /*display*/, double* /*value*/) { return false; }
  virtual void paramsFlush(const clap_input_events_t* /*in*/, const clap_output_events_t* /*out*/) {}

  // clap.state, main thread. The streams have their function.
  virtual bool implementsState() const noexcept { return false; }
  virtual bool stateSave(const clap_ostream_t* /*stream*/) { return false; }
  virtual bool stateLoad(const clap_istream_t* /*stream*/) { return false; }

  // clap.audio-ports, main thread.
  virtual bool implementsAudioPorts() const noexcept { return false; }
  virtual uint32_t audioPortsCount(bool /*isInput*/) { return 0; }
  virtual bool audioPortsInfo(uint32_t /*index*/, bool /*isInput*/, clap_audio_port_info_t* /*info*/) {
    return false;
  }

  // clap.audio-ports-config, main thread; audioPortsSetConfig only while inactive.
  virtual bool implementsAudioPortsConfig() const noexcept { return false; }
  virtual uint32_t audioPortsConfigCount() { return 0; }
  virtual bool audioPortsGetConfig(uint32_t /*index*/, clap_audio_ports_config_t* /*config*/) {
    return false;
  }
  virtual bool audioPortsSetConfig(clap_id /*configId*/) { return false; }

  // clap.latency, main thread.
  virtual bool implementsLatency() const noexcept { return false; }
  virtual uint32_t latencyGet() { return 0; }

  // clap.tail, main or audio thread.
  virtual bool implementsTail() const noexcept { return false; }
  virtual uint32_t tailGet() { return 0; }

  // clap.render, main thread.
  virtual bool implementsRender() const noexcept { return false; }
  virtual bool renderHasHardRealtimeRequirement() { return false; }
  virtual bool renderSetMode(clap_plugin_render_mode /*mode*/) { return false; }

  // clap.gui, main thread, from init on. Pointer arguments are non-null, the api texts included.
  virtual bool implementsGui() const noexcept { return false; }
  virtual bool guiIsApiSupported(const char* /*api*/, bool /*isFloating*/) { return false; }
  virtual bool guiGetPreferredApi(const char** /*api*/, bool* /*isFloating*/) { return false; }
  virtual bool guiCreate(const char* /*api*/, bool /*isFloating*/) { return false; }
  virtual void guiDestroy() {}
  virtual bool guiSetScale(double /*scale*/) { return false; }
  virtual bool guiGetSize(uint32_t* /*width*/, uint32_t* /*height*/) { return false; }
  virtual bool guiCanResize() { return false; }
  virtual bool guiGetResizeHints(clap_gui_resize_hints_t* /*hints*/) { return false; }
  virtual bool guiAdjustSize(uint32_t* /*width*/, uint32_t* /*height*/) { return false; }
  virtual bool guiSetSize(uint32_t /*width*/, uint32_t /*height*/) { return false; }
  virtual bool guiSetParent(const clap_window_t* /*window*/) { return false; }
  virtual bool guiSetTransient(const clap_window_t* /*window*/) { return false; }
  virtual void guiSuggestTitle(const char* /*title*/) {}
  virtual bool guiShow() { return false; }
  virtual bool guiHide() { return false; }

  // clap.timer-support and clap.posix-fd-support, main thread, from init on.
  virtual bool implementsTimerSupport() const noexcept { return false; }
  virtual void onTimer(clap_id /*timerId*/) {}
  virtual bool implementsPosixFdSupport() const noexcept { return false; }
  virtual void onPosixFd(int /*fd*/, clap_posix_fd_flags_t /*flags*/) {}

  const clap_host_t* host() const noexcept { return mHost; }
  // A host extension, or null. Only from init on.
  template <typename T> const T* hostExtension(const char* id) const noexcept {
    if (!mHost || !mHost->get_extension || !id)
      return nullptr;
    return static_cast<const T*>(mHost->get_extension(mHost, id));
  }
  // Any thread; nothing when the host has no such callback.
  void requestHostCallback() const noexcept;

  PluginState state() const noexcept { return mState.load(std::memory_order_acquire); }
  bool isActive() const noexcept { return state() >= PluginState::Active; }
  bool isProcessing() const noexcept { return state() == PluginState::Processing; }
  // The largest block of the current activation.
  uint32_t maxFramesCount() const noexcept { return mMaxFrames.load(std::memory_order_relaxed); }

private:
  static Plugin* from(const clap_plugin_t* plugin) noexcept;
  static Plugin* fromInitialized(const clap_plugin_t* plugin) noexcept;

  static bool clapInit(const clap_plugin_t* plugin) noexcept;
  static void clapDestroy(const clap_plugin_t* plugin) noexcept;
  static bool clapActivate(const clap_plugin_t* plugin, double sampleRate, uint32_t minFrames,
                           uint32_t maxFrames) noexcept;
  static void clapDeactivate(const clap_plugin_t* plugin) noexcept;
  static bool clapStartProcessing(const clap_plugin_t* plugin) noexcept;
  static void clapStopProcessing(const clap_plugin_t* plugin) noexcept;
  static void clapReset(const clap_plugin_t* plugin) noexcept;
  static clap_process_status clapProcess(const clap_plugin_t* plugin, const clap_process_t* process) noexcept;
  static const void* clapGetExtension(const clap_plugin_t* plugin, const char* id) noexcept;
  static void clapOnMainThread(const clap_plugin_t* plugin) noexcept;

  static uint32_t clapParamsCount(const clap_plugin_t* plugin) noexcept;
  static bool clapParamsInfo(const clap_plugin_t* plugin, uint32_t index, clap_param_info_t* info) noexcept;
  static bool clapParamsValue(const clap_plugin_t* plugin, clap_id id, double* value) noexcept;
  static bool clapParamsValueToText(const clap_plugin_t* plugin, clap_id id, double value, char* display,
                                    uint32_t size) noexcept;
  static bool clapParamsTextToValue(const clap_plugin_t* plugin, clap_id id, const char* display,
                                    double* value) noexcept;
  static void clapParamsFlush(const clap_plugin_t* plugin, const clap_input_events_t* in,
                              const clap_output_events_t* out) noexcept;

  static bool clapStateSave(const clap_plugin_t* plugin, const clap_ostream_t* stream) noexcept;
  static bool clapStateLoad(const clap_plugin_t* plugin, const clap_istream_t* stream) noexcept;

  static uint32_t clapAudioPortsCount(const clap_plugin_t* plugin, bool isInput) noexcept;
  static bool clapAudioPortsInfo(const clap_plugin_t* plugin, uint32_t index, bool isInput,
                                 clap_audio_port_info_t* info) noexcept;

  static uint32_t clapAudioPortsConfigCount(const clap_plugin_t* plugin) noexcept;
  static bool clapAudioPortsGetConfig(const clap_plugin_t* plugin, uint32_t index,
                                      clap_audio_ports_config_t* config) noexcept;
  static bool clapAudioPortsSetConfig(const clap_plugin_t* plugin, clap_id configId) noexcept;

  static uint32_t clapLatencyGet(const clap_plugin_t* plugin) noexcept;
  static uint32_t clapTailGet(const clap_plugin_t* plugin) noexcept;
  static bool clapRenderHasHardRealtimeRequirement(const clap_plugin_t* plugin) noexcept;
  static bool clapRenderSet(const clap_plugin_t* plugin, clap_plugin_render_mode mode) noexcept;

  static bool clapGuiIsApiSupported(const clap_plugin_t* plugin, const char* api, bool isFloating) noexcept;
  static bool clapGuiGetPreferredApi(const clap_plugin_t* plugin, const char** api,
                                     bool* isFloating) noexcept;
  static bool clapGuiCreate(const clap_plugin_t* plugin, const char* api, bool isFloating) noexcept;
  static void clapGuiDestroy(const clap_plugin_t* plugin) noexcept;
  static bool clapGuiSetScale(const clap_plugin_t* plugin, double scale) noexcept;
  static bool clapGuiGetSize(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height) noexcept;
  static bool clapGuiCanResize(const clap_plugin_t* plugin) noexcept;
  static bool clapGuiGetResizeHints(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints) noexcept;
  static bool clapGuiAdjustSize(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height) noexcept;
  static bool clapGuiSetSize(const clap_plugin_t* plugin, uint32_t width, uint32_t height) noexcept;
  static bool clapGuiSetParent(const clap_plugin_t* plugin, const clap_window_t* window) noexcept;
  static bool clapGuiSetTransient(const clap_plugin_t* plugin, const clap_window_t* window) noexcept;
  static void clapGuiSuggestTitle(const clap_plugin_t* plugin, const char* title) noexcept;
  static bool clapGuiShow(const clap_plugin_t* plugin) noexcept;
  static bool clapGuiHide(const clap_plugin_t* plugin) noexcept;
  static void clapOnTimer(const clap_plugin_t* plugin, clap_id timerId) noexcept;
  static void clapOnPosixFd(const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags) noexcept;

  // Stops processing and deactivates as far as needed to reach Initialized; main thread.
  void leaveActiveState() noexcept;

  static const clap_plugin_params_t kParams;
  static const clap_plugin_state_t kState;
  static const clap_plugin_audio_ports_t kAudioPorts;
  static const clap_plugin_audio_ports_config_t kAudioPortsConfig;
  static const clap_plugin_latency_t kLatency;
  static const clap_plugin_tail_t kTail;
  static const clap_plugin_render_t kRender;
  static const clap_plugin_gui_t kGui;
  static const clap_plugin_timer_support_t kTimerSupport;
  static const clap_plugin_posix_fd_support_t kPosixFdSupport;

  clap_plugin_t mPlugin;
  const clap_host_t* const mHost;
  // Written by the main thread (init, activate, deactivate) and by the audio thread (start and
  // stop processing); read by both.
  std::atomic<PluginState> mState{PluginState::Created};
  std::atomic<uint32_t> mMaxFrames{0}; // main thread writes at activation
};

extern template class Plugin<0, 0>;

} // namespace clap::helpers
