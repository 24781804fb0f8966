#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "clap/helpers/plugin.h"
#include "iplug/IPlugAPIBase.h"
#include "iplug/IPlugProcessor.h"
#include "iplug/IPlugQueue.h"
#include "iplug/MainThreadTimer.h"
#include "iplug/Timer.h"
#include "iplug/igraphics/HostedEditor.h"

namespace iplug {

// What the module's factory hands the plug-in's constructor; it lives only for that call.
struct PluginCreationInfo {
  const clap_plugin_descriptor_t* descriptor; // must outlive the instance: its record points at it
  const clap_host_t* host;
};

// The framework's CLAP wrapper. Hosts see: the parameters by index as ids (continuous ones
// normalised to 0..1, the others plain and stepped), the parameter chunk as the whole state,
// the channel configurations as port configurations (the widest one selected at first), latency
// and tail 0, and CLAP_PROCESS_TAIL from every block. The adapter below it has already checked
// each call's state and arguments.
class IPlugCLAP : public IPlugAPIBase, public IPlugProcessor, public clap::helpers::Plugin<0, 0> {
public:
  IPlugCLAP(const PluginCreationInfo& info, const Config& config);
  ~IPlugCLAP() override;

  const std::string& GetHostName() const { return mHostName; }
  const std::string& GetHostVersion() const { return mHostVersion; }
  // Main thread: the host's last render mode was offline.
  bool GetRenderingOffline() const { return mRenderingOffline; }

  static constexpr int kIdlePeriodMs = 20;
  static constexpr size_t kStateReadBlock = 256;         // bytes asked of the host per read
  static constexpr size_t kStateLimit = size_t{1} << 20; // a longer state is refused unread

private:
  // Life cycle.
  bool init() override;
  bool activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) override;
  void deactivate() override;
  void reset() override {} // runs no product code: the compressor keeps its state
  clap_process_status process(const clap_process_t* process) override;
  void onMainThread() override;
  void aboutToDestroy() override;
  const void* extension(const char* id) override;

  // clap.params (IPlugCLAPParams.cpp).
  bool implementsParams() const noexcept override { return true; }
  uint32_t paramsCount() override;
  bool paramsInfo(uint32_t index, clap_param_info_t* info) override;
  bool paramsValue(clap_id id, double* value) override;
  bool paramsValueToText(clap_id id, double value, char* display, uint32_t size) override;
  bool paramsTextToValue(clap_id id, const char* display, double* value) override;
  void paramsFlush(const clap_input_events_t* in, const clap_output_events_t* out) override;
  // Every parameter-value event of the core space, in list order; other events are ignored.
  // The list's size is asked here, so that a block without events costs only that call.
  void ApplyParamEvents(const clap_input_events_t* events, EParamSource source) {
    if (const uint32_t count = events->size(events))
      ApplyParamEventList(events, count, source);
  }
  void ApplyParamEventList(const clap_input_events_t* events, uint32_t count, EParamSource source);

  // Editor gestures (IPlugCLAPParams.cpp): queued on the main thread, sent as output events
  // from the next process or flush; a host that is not processing is asked for a flush.
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  void QueueGesture(uint16_t type, int paramIdx, double hostValue);
  void SendQueuedGestures(const clap_output_events_t* out);

  // clap.state (IPlugCLAPState.cpp).
  bool implementsState() const noexcept override { return true; }
  bool stateSave(const clap_ostream_t* stream) override;
  bool stateLoad(const clap_istream_t* stream) override;

  // clap.audio-ports and clap.audio-ports-config (IPlugCLAPPorts.cpp).
  bool implementsAudioPorts() const noexcept override { return true; }
  uint32_t audioPortsCount(bool isInput) override;
  bool audioPortsInfo(uint32_t index, bool isInput, clap_audio_port_info_t* info) override;
  bool implementsAudioPortsConfig() const noexcept override { return true; }
  uint32_t audioPortsConfigCount() override;
  bool audioPortsGetConfig(uint32_t index, clap_audio_ports_config_t* config) override;
  bool audioPortsSetConfig(clap_id configId) override;
  size_t WidestConfig() const;

  bool implementsLatency() const noexcept override { return true; }
  uint32_t latencyGet() override;
  bool implementsTail() const noexcept override { return true; }
  uint32_t tailGet() override { return 0; }
  // clap.gui, embedded only, in the platform's window API (IPlugCLAPGui.cpp).
  bool implementsGui() const noexcept override { return true; }
  bool guiIsApiSupported(const char* api, bool isFloating) override;
  bool guiGetPreferredApi(const char** api, bool* isFloating) override;
  bool guiCreate(const char* api, bool isFloating) override;
  void guiDestroy() override;
  bool guiSetScale(double scale) override;
  bool guiGetSize(uint32_t* width, uint32_t* height) override;
  bool guiCanResize() override { return false; } // only the corner handle resizes
  bool guiGetResizeHints(clap_gui_resize_hints_t* hints) override;
  bool guiAdjustSize(uint32_t* width, uint32_t* height) override;
  bool guiSetSize(uint32_t width, uint32_t height) override;
  bool guiSetParent(const clap_window_t* window) override;
  bool guiSetTransient(const clap_window_t*) override { return false; }
  void guiSuggestTitle(const char*) override {}
  bool guiShow() override;
  bool guiHide() override;
  // The corner handle's new size goes to the host first and is applied once it agrees.
  void EditorResizeFromUI(int width, int height, float drawScale) override;

  // Main-loop hooks: the host's timers and the X connection's descriptor, where the platform
  // needs them (AnswersMainLoopExtensions).
  bool implementsTimerSupport() const noexcept override { return true; }
  void onTimer(clap_id timerId) override;
  bool implementsPosixFdSupport() const noexcept override { return true; }
  void onPosixFd(int fd, clap_posix_fd_flags_t flags) override;

  // What differs by platform (IPlugCLAPMainLoopLinux.cpp, IPlugCLAPMainLoopWin.cpp): the window
  // API and its parent, whether clap.timer-support and clap.posix-fd-support are answered, and
  // what drives idle work and frames.
  static const char* GuiApi();
  static void* ParentOf(const clap_window_t& window);
  static bool AnswersMainLoopExtensions();
  // Idle work and, where the host's loop draws the frames, a frame; main thread only.
  void Tick();
  // Starts what calls Tick where it needs nothing of the host (from the constructor), starts or
  // adjusts it where it does (from init on); StopTicks ends it for good.
  void StartTicks();
  void ScheduleTicks();
  void StopTicks();
  // After the editor's window opened, before it closes.
  void EditorOpened();
  void EditorClosing();
  void CloseEditorWindow();

  bool implementsRender() const noexcept override { return true; }
  bool renderHasHardRealtimeRequirement() override { return false; }
  bool renderSetMode(clap_plugin_render_mode mode) override;

  struct GestureEvent {
    uint16_t type = 0;
    uint32_t paramId = 0;
    double value = 0.0; // as the host takes it: normalised or plain, as the parameter travels
  };
  static constexpr size_t kGestureQueueSize = 1024;

  const std::string mHostName;
  const std::string mHostVersion;
  // Main thread, from init to destroy.
  std::unique_ptr<Timer> mIdleTimer;                 // Linux, when the host has no timers for us
  std::unique_ptr<MainThreadTimer> mMainThreadTimer; // Windows
  const clap_host_timer_support_t* mHostTimers = nullptr;
  const clap_host_posix_fd_support_t* mHostFds = nullptr;
  const clap_host_gui_t* mHostGui = nullptr;
  clap_id mTickTimer = CLAP_INVALID_ID;
  int mTickPeriodMs = 0;
  int mWatchedFd = -1;
  igraphics::HostedEditor mEditor{*this, GetConfig()};
  bool mGuiCreated = false;
  bool mGuiVisible = false;
  size_t mConfigIndex;                                   // main thread, changed only while inactive
  bool mRenderingOffline = false;                        // main thread
  const clap_host_params_t* mHostParams = nullptr;       // main thread: found at init
  IPlugQueue<GestureEvent, kGestureQueueSize> mGestures; // main thread pushes; process or flush pops
};

} // namespace iplug
