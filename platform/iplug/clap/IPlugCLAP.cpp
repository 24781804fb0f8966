#include "iplug/clap/IPlugCLAP.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "clap/helpers/id.h"

namespace iplug {

namespace {

std::string HostText(const clap_host_t* host, const char* clap_host_t::*field) {
  return host && host->*field ? host->*field : "";
}

struct ExtensionEntry {
  const char* id;
  bool answered;
};

// Compared in this order.
const ExtensionEntry kExtensions[] = {
    {CLAP_EXT_STATE, true},
    {CLAP_EXT_STATE_CONTEXT, false},
    {CLAP_EXT_PRESET_LOAD, false},
    {CLAP_EXT_RENDER, true},
    {CLAP_EXT_TRACK_INFO, false},
    {CLAP_EXT_LATENCY, true},
    {CLAP_EXT_AUDIO_PORTS, true},
    {CLAP_EXT_AUDIO_PORTS_CONFIG, true},
    {CLAP_EXT_PARAMS, true},
    {CLAP_EXT_QUICK_CONTROLS, false},
    {CLAP_EXT_NOTE_PORTS, false}, // no MIDI in or out
    {CLAP_EXT_NOTE_NAME, false},
    {CLAP_EXT_THREAD_POOL, false},
    {CLAP_EXT_TIMER_SUPPORT, true}, // where the host's main loop drives idle work and the editor
    {CLAP_EXT_POSIX_FD_SUPPORT, true},
    {CLAP_EXT_GUI, true},
    {CLAP_EXT_VOICE_INFO, false},
    {CLAP_EXT_TAIL, true},
};
static_assert(std::size(kExtensions) == 18);

// A port's channels in the sample format T, or null for each when the port is in the other one.
template <typename T> T* const* ChannelsIn(const clap_audio_buffer_t& port) {
  if constexpr (sizeof(T) == sizeof(double))
    return port.data64;
  else
    return port.data64 ? nullptr : port.data32;
}

// Hands the host's buffers to the block hook: slots 0 and 1 the main input, 2 and 3 the
// sidechain, 0 and 1 the main output. Whatever is missing or in the other sample format counts as
// not connected.
template <typename T> void RunBlock(IPlugProcessor& processor, const clap_process_t& process) {
  const T* in[kMaxInputChannels] = {};
  T* out[kMaxOutputChannels] = {};
  for (uint32_t port = 0; port < std::min<uint32_t>(process.audio_inputs_count, 2); ++port) {
    const clap_audio_buffer_t& buffer = process.audio_inputs[port];
    if (T* const* channels = ChannelsIn<T>(buffer))
      for (uint32_t c = 0; c < std::min<uint32_t>(buffer.channel_count, 2); ++c)
        in[2 * port + c] = channels[c];
  }
  if (process.audio_outputs_count > 0) {
    const clap_audio_buffer_t& buffer = process.audio_outputs[0];
    if (T* const* channels = ChannelsIn<T>(buffer))
      for (uint32_t c = 0; c < std::min<uint32_t>(buffer.channel_count, kMaxOutputChannels); ++c)
        out[c] = channels[c];
  }
  processor.ProcessBuffers(in, kMaxInputChannels, out, kMaxOutputChannels,
                           static_cast<int>(process.frames_count));
}

// The block's sample format is the main output's, or the main input's when there is no output.
bool IsWide(const clap_process_t& process) {
  const clap_audio_buffer_t* leading = nullptr;
  if (process.audio_outputs_count > 0 && process.audio_outputs[0].channel_count > 0)
    leading = &process.audio_outputs[0];
  else if (process.audio_inputs_count > 0)
    leading = &process.audio_inputs[0];
  return !leading || leading->data64 != nullptr;
}

bool InBlockFormat(const clap_audio_buffer_t& port, bool wide) {
  return wide ? ChannelsIn<double>(port) != nullptr : ChannelsIn<float>(port) != nullptr;
}

// Every output the block hook does not write gets silence: ports after the main one, channels
// after the second, and buffers in the other sample format. Kept out of line: the usual block
// never needs it, and inlined it would cost that block its register set-up.
[[gnu::noinline]] void SilenceUnwritten(clap_audio_buffer_t& port, bool isMain, bool wide, uint32_t frames) {
  const bool sameFormat = InBlockFormat(port, wide);
  for (uint32_t c = 0; c < port.channel_count; ++c) {
    if (isMain && sameFormat && c < kMaxOutputChannels)
      continue;
    if (port.data64 && port.data64[c])
      std::fill_n(port.data64[c], frames, 0.0);
    else if (port.data32 && port.data32[c])
      std::fill_n(port.data32[c], frames, 0.0f);
  }
}

} // namespace

IPlugCLAP::IPlugCLAP(const PluginCreationInfo& info, const Config& config)
    : IPlugAPIBase(config), IPlugProcessor(config), Plugin(info.descriptor, info.host),
      mHostName(HostText(info.host, &clap_host_t::name)),
      mHostVersion(HostText(info.host, &clap_host_t::version)), mConfigIndex(WidestConfig()) {
  StartTicks();
}

IPlugCLAP::~IPlugCLAP() = default;

// The host may be called from init on, not while the instance is being created. Timers and
// descriptors wait for the first on_main_thread all the same: hosts built on a common helper
// library read our extensions only once init has returned, and end the process when we register
// a timer before that.
bool IPlugCLAP::init() {
  mHostParams = hostExtension<clap_host_params_t>(CLAP_EXT_PARAMS);
  mHostTimers = hostExtension<clap_host_timer_support_t>(CLAP_EXT_TIMER_SUPPORT);
  mHostFds = hostExtension<clap_host_posix_fd_support_t>(CLAP_EXT_POSIX_FD_SUPPORT);
  mHostGui = hostExtension<clap_host_gui_t>(CLAP_EXT_GUI);
  if (mHostTimers && (!mHostTimers->register_timer || !mHostTimers->unregister_timer))
    mHostTimers = nullptr;
  if (mHostFds && (!mHostFds->register_fd || !mHostFds->unregister_fd))
    mHostFds = nullptr;
  if (AnswersMainLoopExtensions()) // elsewhere our own window timer does the idle work
    requestHostCallback();
  return true;
}

// The editor goes first; nothing the timer calls may outlive the instance.
void IPlugCLAP::aboutToDestroy() {
  guiDestroy();
  StopTicks();
  CloseWindow(); // an editor opened without clap.gui, as tests open one
}

bool IPlugCLAP::activate(double sampleRate, uint32_t, uint32_t maxFrames) {
  if (!IsUsableSampleRate(sampleRate))
    return false;
  SetSampleRate(sampleRate);
  SetBlockSize(static_cast<int>(std::min<uint32_t>(maxFrames, INT_MAX)));
  OnActivate(true);
  OnParamReset(kReset);
  OnReset();
  ScheduleTicks(); // a host that never calls on_main_thread still gets its idle work done
  return true;
}

void IPlugCLAP::deactivate() {
  OnActivate(false);
}

clap_process_status IPlugCLAP::process(const clap_process_t* process) {
  ApplyParamEvents(process->in_events, kHostAudio);

  const bool wide = IsWide(*process);
  if (wide)
    RunBlock<double>(*this, *process);
  else
    RunBlock<float>(*this, *process);
  for (uint32_t port = 0; port < process->audio_outputs_count; ++port) {
    clap_audio_buffer_t& buffer = process->audio_outputs[port];
    // The usual main output, written whole by the hook, needs no pass over its channels.
    const bool allWritten =
        port == 0 && buffer.channel_count <= kMaxOutputChannels && InBlockFormat(buffer, wide);
    if (!allWritten)
      SilenceUnwritten(buffer, port == 0, wide, process->frames_count);
    buffer.constant_mask = 0;
  }
  if (!mGestures.Empty())
    SendQueuedGestures(process->out_events);
  return CLAP_PROCESS_TAIL;
}

const void* IPlugCLAP::extension(const char* id) {
  const bool mainLoop = clap::helpers::SameId(id, CLAP_EXT_TIMER_SUPPORT) ||
                        clap::helpers::SameId(id, CLAP_EXT_POSIX_FD_SUPPORT);
  if (mainLoop && !AnswersMainLoopExtensions())
    return nullptr;
  for (const ExtensionEntry& entry : kExtensions)
    if (clap::helpers::SameId(id, entry.id))
      return entry.answered ? builtInExtension(id) : nullptr;
  return nullptr;
}

uint32_t IPlugCLAP::latencyGet() {
  return static_cast<uint32_t>(std::max(GetConfig().latency, 0));
}

bool IPlugCLAP::renderSetMode(clap_plugin_render_mode mode) {
  mRenderingOffline = mode == CLAP_RENDER_OFFLINE;
  return true;
}

} // namespace iplug
