/*
 * Puts a C++ plug-in object behind CLAP's table of C functions. The static entries recover the
 * object from plugin_data, check what the host passed, and call the matching method with
 * exceptions caught, so overrides run only on checked calls. The shared mState climbs from Created
 * through Initialized and Active to Processing: a step up is stored only after its method
 * succeeded, a step down whatever its method did. Extension queries are answered with static
 * tables whose entries refuse until init has succeeded.
 */
#include "clap/helpers/plugin.h"

#include <climits>
#include <cmath>

#include "clap/helpers/id.h"

namespace clap::helpers {

namespace {

// No exception may reach the host: a throwing override answers with the refusal.
template <typename R, typename F> R Guarded(R refusal, F&& call) noexcept {
  try {
    return call();
  } catch (...) {
    // The refusal is whatever the entry chose: false, 0, null or CLAP_PROCESS_ERROR. Work the
    // override did before it threw is not undone.
    return refusal;
  }
}

// For calls without a result: the exception is dropped and the caller carries on as if the call
// had returned. leaveActiveState and clapDestroy depend on this to finish their remaining steps.
template <typename F> void GuardedVoid(F&& call) noexcept {
  try {
    call();
  } catch (...) {
  }
}

// With a size of 0 a loop over the list ends before it asks for an event; NoEventsGet still
// answers null to a caller that asks anyway.
uint32_t CLAP_ABI NoEventsSize(const clap_input_events_t*) {
  return 0;
}
const clap_event_header_t* CLAP_ABI NoEventsGet(const clap_input_events_t*, uint32_t) {
  return nullptr;
}
// Refuses every event, the same answer an override gets from a real list that cannot take one.
bool CLAP_ABI NoEventsPush(const clap_output_events_t*, const clap_event_header_t*) {
  return false;
}

// Stand in for the event lists a host left out, so that overrides never meet a null list.
const clap_input_events_t kNoInputEvents{nullptr, &NoEventsSize, &NoEventsGet};
const clap_output_events_t kNoOutputEvents{nullptr, &NoEventsPush};

// A list counts as usable only if its functions are set too, since overrides call through them. A
// usable list comes back as the same pointer, which clapProcess compares to see whether anything
// was replaced.
const clap_input_events_t* UsableOrEmpty(const clap_input_events_t* list) {
  return list && list->size && list->get ? list : &kNoInputEvents;
}
const clap_output_events_t* UsableOrEmpty(const clap_output_events_t* list) {
  return list && list->try_push ? list : &kNoOutputEvents;
}

} // namespace

// plugin_data holds this object's own address, the way back from the C record to the object, so
// the object must stay where it was built. The descriptor is kept by pointer, not copied, and has
// to live as long as the instance.
template <int A, int B>
Plugin<A, B>::Plugin(const clap_plugin_descriptor_t* desc, const clap_host_t* host) noexcept : mHost(host) {
  mPlugin.desc = desc;
  mPlugin.plugin_data = this;
  mPlugin.init = &clapInit;
  mPlugin.destroy = &clapDestroy;
  mPlugin.activate = &clapActivate;
  mPlugin.deactivate = &clapDeactivate;
  mPlugin.start_processing = &clapStartProcessing;
  mPlugin.stop_processing = &clapStopProcessing;
  mPlugin.reset = &clapReset;
  mPlugin.process = &clapProcess;
  mPlugin.get_extension = &clapGetExtension;
  mPlugin.on_main_thread = &clapOnMainThread;
}

// Asks the host to call on_main_thread later, which arrives in clapOnMainThread and is dropped
// there if init has not succeeded by then. Without a host, or without its function, nothing
// happens and the caller is not told.
template <int A, int B> void Plugin<A, B>::requestHostCallback() const noexcept {
  if (mHost && mHost->request_callback)
    mHost->request_callback(mHost);
}

// An extension is offered only if the object says it implements it; otherwise the answer is null,
// just as for an unknown id. The tables are static members, so a pointer handed out does not
// depend on the life of one instance.
template <int A, int B> const void* Plugin<A, B>::builtInExtension(const char* id) const noexcept {
  if (!id)
    return nullptr;
  if (SameId(id, CLAP_EXT_PARAMS))
    return implementsParams() ? &kParams : nullptr;
  if (SameId(id, CLAP_EXT_STATE))
    return implementsState() ? &kState : nullptr;
  if (SameId(id, CLAP_EXT_AUDIO_PORTS))
    return implementsAudioPorts() ? &kAudioPorts : nullptr;
  if (SameId(id, CLAP_EXT_AUDIO_PORTS_CONFIG))
    return implementsAudioPortsConfig() ? &kAudioPortsConfig : nullptr;
  if (SameId(id, CLAP_EXT_LATENCY))
    return implementsLatency() ? &kLatency : nullptr;
  if (SameId(id, CLAP_EXT_TAIL))
    return implementsTail() ? &kTail : nullptr;
  if (SameId(id, CLAP_EXT_RENDER))
    return implementsRender() ? &kRender : nullptr;
  if (SameId(id, CLAP_EXT_GUI))
    return implementsGui() ? &kGui : nullptr;
  if (SameId(id, CLAP_EXT_TIMER_SUPPORT))
    return implementsTimerSupport() ? &kTimerSupport : nullptr;
  if (SameId(id, CLAP_EXT_POSIX_FD_SUPPORT))
    return implementsPosixFdSupport() ? &kPosixFdSupport : nullptr;
  return nullptr;
}

// The record must belong to a live object, since plugin_data is read from it. The final comparison
// accepts only the record inside the object itself: a copy of the record carries the same
// plugin_data but lies at another address, and gets null.
template <int A, int B> Plugin<A, B>* Plugin<A, B>::from(const clap_plugin_t* plugin) noexcept {
  if (!plugin || !plugin->plugin_data)
    return nullptr;
  auto* self = static_cast<Plugin*>(plugin->plugin_data);
  return &self->mPlugin == plugin ? self : nullptr;
}

// The gate for the extension entries and on_main_thread. Initialized, Active and Processing all
// pass; an entry that needs a narrower state tests for it itself, as clapAudioPortsSetConfig does.
// After a failed init the state is still Created, so the gate stays shut.
template <int A, int B> Plugin<A, B>* Plugin<A, B>::fromInitialized(const clap_plugin_t* plugin) noexcept {
  Plugin* self = from(plugin);
  return self && self->state() != PluginState::Created ? self : nullptr;
}

// Steps down to Initialized: from Processing it runs stopProcessing and then deactivate, from
// Active only deactivate, and from Created or Initialized nothing. The second test is no else
// branch, because it has to see the state the first one has just stored.
template <int A, int B> void Plugin<A, B>::leaveActiveState() noexcept {
  if (state() == PluginState::Processing) {
    GuardedVoid([&] { stopProcessing(); });
    // Stored even if stopProcessing threw; otherwise the next test would still find Processing and
    // deactivate would be skipped.
    mState.store(PluginState::Active, std::memory_order_release);
  }
  if (state() == PluginState::Active) {
    GuardedVoid([&] { deactivate(); });
    mState.store(PluginState::Initialized, std::memory_order_release);
  }
}

// Life cycle.

template <int A, int B> bool Plugin<A, B>::clapInit(const clap_plugin_t* plugin) noexcept {
  Plugin* self = from(plugin);
  // A second init after a successful one is refused without touching the object.
  if (!self || self->state() != PluginState::Created)
    return false;
  // A failure leaves the state at Created, so init may be called again and destroy still works.
  if (!Guarded(false, [&] { return self->init(); }))
    return false;
  // Until this store the state is Created, so a host that calls back into an extension from within
  // init is refused; a parameter count asked for there is 0.
  self->mState.store(PluginState::Initialized, std::memory_order_release);
  return true;
}

// Takes the object in whatever state it is: a host that skipped stop or deactivate still has both
// methods run, in order. aboutToDestroy comes after them, while the object is still whole.
template <int A, int B> void Plugin<A, B>::clapDestroy(const clap_plugin_t* plugin) noexcept {
  Plugin* self = from(plugin);
  if (!self)
    return;
  self->leaveActiveState();
  GuardedVoid([&] { self->aboutToDestroy(); });
  // The record is a member of the object, so the host's pointer to it is dead after this line.
  GuardedVoid([&] { delete self; });
}

template <int A, int B>
bool Plugin<A, B>::clapActivate(const clap_plugin_t* plugin, double sampleRate, uint32_t minFrames,
                                uint32_t maxFrames) noexcept {
  Plugin* self = from(plugin);
  // An active plug-in must be deactivated before it can take a new rate or block size.
  if (!self || self->state() != PluginState::Initialized)
    return false;
  // NaN compares false with everything, so the test against zero alone would let it through;
  // isfinite stops it, and infinity too.
  if (!std::isfinite(sampleRate) || sampleRate <= 0.0)
    return false;
  // maxFrames runs from 1 to 2147483647, so that it also fits a signed 32-bit integer. minFrames
  // may be 0 or equal to maxFrames: 64 and 512 pass, 512 and 64 are refused.
  if (maxFrames == 0 || maxFrames > static_cast<uint32_t>(INT32_MAX) || minFrames > maxFrames)
    return false;
  // Stored before activate runs, so the new limit already holds while the override works. A failed
  // activation leaves it behind without effect, since clapProcess refuses outside Processing.
  self->mMaxFrames.store(maxFrames, std::memory_order_relaxed);
  if (!Guarded(false, [&] { return self->activate(sampleRate, minFrames, maxFrames); }))
    return false;
  self->mState.store(PluginState::Active, std::memory_order_release);
  return true;
}

// Also takes a plug-in that is still Processing, whose stopProcessing then runs first. Before
// activation the call does nothing.
template <int A, int B> void Plugin<A, B>::clapDeactivate(const clap_plugin_t* plugin) noexcept {
  if (Plugin* self = from(plugin))
    self->leaveActiveState();
}

// Succeeds only from Active, so a second start without a stop answers false and leaves the
// processing state alone. If the override refuses, the state stays Active and the host may try
// again.
template <int A, int B> bool Plugin<A, B>::clapStartProcessing(const clap_plugin_t* plugin) noexcept {
  Plugin* self = from(plugin);
  if (!self || self->state() != PluginState::Active)
    return false;
  if (!Guarded(false, [&] { return self->startProcessing(); }))
    return false;
  self->mState.store(PluginState::Processing, std::memory_order_release);
  return true;
}

// Ignored outside Processing, so stopProcessing is not run twice for one start. Unlike a start it
// cannot be refused: the state returns to Active even if the override throws.
template <int A, int B> void Plugin<A, B>::clapStopProcessing(const clap_plugin_t* plugin) noexcept {
  Plugin* self = from(plugin);
  if (!self || self->state() != PluginState::Processing)
    return;
  GuardedVoid([&] { self->stopProcessing(); });
  self->mState.store(PluginState::Active, std::memory_order_release);
}

// Leaves the state as it is, so a plug-in that was processing goes on without a new start.
template <int A, int B> void Plugin<A, B>::clapReset(const clap_plugin_t* plugin) noexcept {
  Plugin* self = from(plugin);
  if (self && self->isActive())
    GuardedVoid([&] { self->reset(); });
}

template <int A, int B>
clap_process_status Plugin<A, B>::clapProcess(const clap_plugin_t* plugin,
                                              const clap_process_t* process) noexcept {
  Plugin* self = from(plugin);
  if (!self || !process || self->state() != PluginState::Processing)
    return CLAP_PROCESS_ERROR;
  // An override may size its buffers by the maxFrames given to activate, so a longer block must
  // not reach it. With a limit of 512, blocks of 0 to 512 frames pass and 513 is refused.
  if (process->frames_count > self->maxFramesCount())
    return CLAP_PROCESS_ERROR;
  // No ports with a null array is fine; a count without its array is not. Only the arrays
  // themselves are tested, so the channels inside each port are left to the override.
  if ((process->audio_inputs_count > 0 && !process->audio_inputs) ||
      (process->audio_outputs_count > 0 && !process->audio_outputs))
    return CLAP_PROCESS_ERROR;
  const clap_input_events_t* inEvents = UsableOrEmpty(process->in_events);
  const clap_output_events_t* outEvents = UsableOrEmpty(process->out_events);
  // The record is copied only to replace a list the host left unusable.
  if (inEvents == process->in_events && outEvents == process->out_events)
    return Guarded<clap_process_status>(CLAP_PROCESS_ERROR, [&] { return self->process(process); });
  // A shallow copy: the audio arrays are still the host's, only the event lists may differ. It
  // lives on the stack until the return, so an override must not keep the pointer it is given.
  clap_process_t checked = *process;
  checked.in_events = inEvents;
  checked.out_events = outEvents;
  return Guarded<clap_process_status>(CLAP_PROCESS_ERROR, [&] { return self->process(&checked); });
}

// Uses from rather than fromInitialized, so a host may ask for extensions before init has
// succeeded. The query goes to extension, not straight to builtInExtension.
template <int A, int B>
const void* Plugin<A, B>::clapGetExtension(const clap_plugin_t* plugin, const char* id) noexcept {
  Plugin* self = from(plugin);
  if (!self || !id)
    return nullptr;
  return Guarded<const void*>(nullptr, [&] { return self->extension(id); });
}

template <int A, int B> void Plugin<A, B>::clapOnMainThread(const clap_plugin_t* plugin) noexcept {
  if (Plugin* self = fromInitialized(plugin))
    GuardedVoid([&] { self->onMainThread(); });
}

// clap.params

template <int A, int B> uint32_t Plugin<A, B>::clapParamsCount(const clap_plugin_t* plugin) noexcept {
  Plugin* self = fromInitialized(plugin);
  // The type of the refusal fixes the type of the result, so 0u keeps the count unsigned where a
  // plain 0 would pass it through int.
  return self ? Guarded(0u, [&] { return self->paramsCount(); }) : 0;
}

template <int A, int B>
bool Plugin<A, B>::clapParamsInfo(const clap_plugin_t* plugin, uint32_t index,
                                  clap_param_info_t* info) noexcept {
  Plugin* self = fromInitialized(plugin);
  if (!self || !info)
    return false;
  // The count is asked anew on each call, inside the guard because it may throw as well. With 3
  // parameters the override sees indexes 0 to 2, and 3 is answered with false.
  return Guarded(false, [&] { return index < self->paramsCount() && self->paramsInfo(index, info); });
}

template <int A, int B>
bool Plugin<A, B>::clapParamsValue(const clap_plugin_t* plugin, clap_id id, double* value) noexcept {
  Plugin* self = fromInitialized(plugin);
  if (!self || !value)
    return false;
  // An id is not an index and cannot be checked against the count; refusing an unknown one is up
  // to the override.
  return Guarded(false, [&] { return self->paramsValue(id, value); });
}

template <int A, int B>
bool Plugin<A, B>::clapParamsValueToText(const clap_plugin_t* plugin, clap_id id, double value, char* display,
                                         uint32_t size) noexcept {
  Plugin* self = fromInitialized(plugin);
  // A size of 0 has no room for the terminating zero, and size - 1 below would wrap round to
  // 4294967295.
  if (!self || !display || size == 0)
    return false;
  if (!Guarded(false, [&] { return self->paramsValueToText(id, value, display, size); }))
    return false;
  // Ends the text even if the override filled the whole buffer: with a size of 16 the zero goes to
  // display[15]. A shorter text that has its own terminator is not changed.
  display[size - 1] = '\0';
  return true;
}

template <int A, int B>
bool Plugin<A, B>::clapParamsTextToValue(const clap_plugin_t* plugin, clap_id id, const char* display,
                                         double* value) noexcept {
  Plugin* self = fromInitialized(plugin);
  if (!self || !display || !value)
    return false;
  return Guarded(false, [&] { return self->paramsTextToValue(id, display, value); });
}

// Needs no active state, so parameter changes get through while no blocks are processed. Each list
// is replaced on its own: a null input list does not cost the override its output list.
template <int A, int B>
void Plugin<A, B>::clapParamsFlush(const clap_plugin_t* plugin, const clap_input_events_t* in,
                                   const clap_output_events_t* out) noexcept {
  if (Plugin* self = fromInitialized(plugin))
    GuardedVoid([&] { self->paramsFlush(UsableOrEmpty(in), UsableOrEmpty(out)); });
}

// clap.state

template <int A, int B>
bool Plugin<A, B>::clapStateSave(const clap_plugin_t* plugin, const clap_ostream_t* stream) noexcept {
  Plugin* self = fromInitialized(plugin);
  // A stream without its write function is refused here, so stateSave can call it untested;
  // clapStateLoad does the same for read.
  if (!self || !stream || !stream->write)
    return false;
  return Guarded(false, [&] { return self->stateSave(stream); });
}

template <int A, int B>
bool Plugin<A, B>::clapStateLoad(const clap_plugin_t* plugin, const clap_istream_t* stream) noexcept {
  Plugin* self = fromInitialized(plugin);
  if (!self || !stream || !stream->read)
    return false;
  // Nothing is rolled back here when the load fails or throws, so what a half-read state leaves
  // behind is decided by stateLoad alone.
  return Guarded(false, [&] { return self->stateLoad(stream); });
}

// clap.audio-ports

template <int A, int B>
uint32_t Plugin<A, B>::clapAudioPortsCount(const clap_plugin_t* plugin, bool isInput) noexcept {
  Plugin* self = fromInitialized(plugin);
  return self ? Guarded(0u, [&] { return self->audioPortsCount(isInput); }) : 0;
}

template <int A, int B>
bool Plugin<A, B>::clapAudioPortsInfo(const clap_plugin_t* plugin, uint32_t index, bool isInput,
                                      clap_audio_port_info_t* info) noexcept {
  Plugin* self = fromInitialized(plugin);
  if (!self || !info)
    return false;
  return Guarded(false, [&] {
    // Inputs and outputs are counted apart, and the index is held against its own direction: with
    // 2 inputs and 1 output, index 1 exists only for isInput true.
    return index < self->audioPortsCount(isInput) && self->audioPortsInfo(index, isInput, info);
  });
}

// clap.audio-ports-config

template <int A, int B>
uint32_t Plugin<A, B>::clapAudioPortsConfigCount(const clap_plugin_t* plugin) noexcept {
  Plugin* self = fromInitialized(plugin);
  return self ? Guarded(0u, [&] { return self->audioPortsConfigCount(); }) : 0;
}

template <int A, int B>
bool Plugin<A, B>::clapAudioPortsGetConfig(const clap_plugin_t* plugin, uint32_t index,
                                           clap_audio_ports_config_t* config) noexcept {
  Plugin* self = fromInitialized(plugin);
  if (!self || !config)
    return false;
  return Guarded(false, [&] {
    return index < self->audioPortsConfigCount() && self->audioPortsGetConfig(index, config);
  });
}

template <int A, int B>
bool Plugin<A, B>::clapAudioPortsSetConfig(const clap_plugin_t* plugin, clap_id configId) noexcept {
  Plugin* self = fromInitialized(plugin);
  // The port layout must not change under an active plug-in; the host has to deactivate it first.
  if (!self || self->isActive())
    return false;
  return Guarded(false, [&] { return self->audioPortsSetConfig(configId); });
}

// clap.latency, clap.tail, clap.render

template <int A, int B> uint32_t Plugin<A, B>::clapLatencyGet(const clap_plugin_t* plugin) noexcept {
  Plugin* self = fromInitialized(plugin);
  // 0 is also the answer before init and after an exception, so a host cannot tell these from a
  // true zero; the same holds for clapTailGet.
  return self ? Guarded(0u, [&] { return self->latencyGet(); }) : 0;
}

template <int A, int B> uint32_t Plugin<A, B>::clapTailGet(const clap_plugin_t* plugin) noexcept {
  Plugin* self = fromInitialized(plugin);
  return self ? Guarded(0u, [&] { return self->tailGet(); }) : 0;
}

template <int A, int B>
bool Plugin<A, B>::clapRenderHasHardRealtimeRequirement(const clap_plugin_t* plugin) noexcept {
  Plugin* self = fromInitialized(plugin);
  // An override that throws counts as having no such requirement.
  return self && Guarded(false, [&] { return self->renderHasHardRealtimeRequirement(); });
}

template <int A, int B>
bool Plugin<A, B>::clapRenderSet(const clap_plugin_t* plugin, clap_plugin_render_mode mode) noexcept {
  Plugin* self = fromInitialized(plugin);
  return self && Guarded(false, [&] { return self->renderSetMode(mode); });
}

// clap.gui

template <int A, int B>
bool Plugin<A, B>::clapGuiIsApiSupported(const clap_plugin_t* plugin, const char* api,
                                         bool isFloating) noexcept {
  Plugin* self = fromInitialized(plugin);
  // The gui entries with a bool answer share this chain: it stops at the first false, so the
  // override runs only for an initialised object and with its pointers set, and a refusal looks
  // the same whatever its cause.
  return self && api && Guarded(false, [&] { return self->guiIsApiSupported(api, isFloating); });
}

template <int A, int B>
bool Plugin<A, B>::clapGuiGetPreferredApi(const clap_plugin_t* plugin, const char** api,
                                          bool* isFloating) noexcept {
  Plugin* self = fromInitialized(plugin);
  return self && api && isFloating &&
         Guarded(false, [&] { return self->guiGetPreferredApi(api, isFloating); });
}

template <int A, int B>
bool Plugin<A, B>::clapGuiCreate(const clap_plugin_t* plugin, const char* api, bool isFloating) noexcept {
  Plugin* self = fromInitialized(plugin);
  return self && api && Guarded(false, [&] { return self->guiCreate(api, isFloating); });
}

// Whether an editor exists is not tracked here, so a destroy, show or resize without an earlier
// create still reaches the override.
template <int A, int B> void Plugin<A, B>::clapGuiDestroy(const clap_plugin_t* plugin) noexcept {
  if (Plugin* self = fromInitialized(plugin))
    GuardedVoid([&] { self->guiDestroy(); });
}

template <int A, int B>
bool Plugin<A, B>::clapGuiSetScale(const clap_plugin_t* plugin, double scale) noexcept {
  Plugin* self = fromInitialized(plugin);
  // The scale goes on as the host gave it, without a range test like the one for the sample rate
  // in clapActivate; judging it is left to guiSetScale.
  return self && Guarded(false, [&] { return self->guiSetScale(scale); });
}

template <int A, int B>
bool Plugin<A, B>::clapGuiGetSize(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height) noexcept {
  Plugin* self = fromInitialized(plugin);
  return self && width && height && Guarded(false, [&] { return self->guiGetSize(width, height); });
}

template <int A, int B> bool Plugin<A, B>::clapGuiCanResize(const clap_plugin_t* plugin) noexcept {
  Plugin* self = fromInitialized(plugin);
  return self && Guarded(false, [&] { return self->guiCanResize(); });
}

template <int A, int B>
bool Plugin<A, B>::clapGuiGetResizeHints(const clap_plugin_t* plugin,
                                         clap_gui_resize_hints_t* hints) noexcept {
  Plugin* self = fromInitialized(plugin);
  return self && hints && Guarded(false, [&] { return self->guiGetResizeHints(hints); });
}

template <int A, int B>
bool Plugin<A, B>::clapGuiAdjustSize(const clap_plugin_t* plugin, uint32_t* width,
                                     uint32_t* height) noexcept {
  Plugin* self = fromInitialized(plugin);
  // Both values travel in and out: they arrive as the size the host proposes and return as the
  // size the override settles on.
  return self && width && height && Guarded(false, [&] { return self->guiAdjustSize(width, height); });
}

template <int A, int B>
bool Plugin<A, B>::clapGuiSetSize(const clap_plugin_t* plugin, uint32_t width, uint32_t height) noexcept {
  Plugin* self = fromInitialized(plugin);
  return self && Guarded(false, [&] { return self->guiSetSize(width, height); });
}

template <int A, int B>
bool Plugin<A, B>::clapGuiSetParent(const clap_plugin_t* plugin, const clap_window_t* window) noexcept {
  Plugin* self = fromInitialized(plugin);
  // The api text says which kind of handle the window record holds, so a window without it could
  // not be read. The handle itself is not tested.
  return self && window && window->api && Guarded(false, [&] { return self->guiSetParent(window); });
}

template <int A, int B>
bool Plugin<A, B>::clapGuiSetTransient(const clap_plugin_t* plugin, const clap_window_t* window) noexcept {
  Plugin* self = fromInitialized(plugin);
  return self && window && window->api && Guarded(false, [&] { return self->guiSetTransient(window); });
}

template <int A, int B>
void Plugin<A, B>::clapGuiSuggestTitle(const clap_plugin_t* plugin, const char* title) noexcept {
  Plugin* self = fromInitialized(plugin);
  // A null title is dropped, and the host has no way to learn of it.
  if (self && title)
    GuardedVoid([&] { self->guiSuggestTitle(title); });
}

template <int A, int B> bool Plugin<A, B>::clapGuiShow(const clap_plugin_t* plugin) noexcept {
  Plugin* self = fromInitialized(plugin);
  return self && Guarded(false, [&] { return self->guiShow(); });
}

template <int A, int B> bool Plugin<A, B>::clapGuiHide(const clap_plugin_t* plugin) noexcept {
  Plugin* self = fromInitialized(plugin);
  return self && Guarded(false, [&] { return self->guiHide(); });
}

// clap.timer-support, clap.posix-fd-support

template <int A, int B>
void Plugin<A, B>::clapOnTimer(const clap_plugin_t* plugin, clap_id timerId) noexcept {
  // An event from a timer registered during init is dropped if it arrives before init has
  // returned. The id is passed on unchecked, so the override has to match it with its own timers.
  if (Plugin* self = fromInitialized(plugin))
    GuardedVoid([&] { self->onTimer(timerId); });
}

template <int A, int B>
void Plugin<A, B>::clapOnPosixFd(const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags) noexcept {
  if (Plugin* self = fromInitialized(plugin))
    GuardedVoid([&] { self->onPosixFd(fd, flags); });
}

// The initialisers are positional and must keep the order of the interface's members.
template <int A, int B>
const clap_plugin_params_t Plugin<A, B>::kParams = {&clapParamsCount,       &clapParamsInfo,
                                                    &clapParamsValue,       &clapParamsValueToText,
                                                    &clapParamsTextToValue, &clapParamsFlush};
template <int A, int B> const clap_plugin_state_t Plugin<A, B>::kState = {&clapStateSave, &clapStateLoad};
template <int A, int B>
const clap_plugin_audio_ports_t Plugin<A, B>::kAudioPorts = {&clapAudioPortsCount, &clapAudioPortsInfo};
template <int A, int B>
const clap_plugin_audio_ports_config_t Plugin<A, B>::kAudioPortsConfig = {
    &clapAudioPortsConfigCount, &clapAudioPortsGetConfig, &clapAudioPortsSetConfig};
template <int A, int B> const clap_plugin_latency_t Plugin<A, B>::kLatency = {&clapLatencyGet};
template <int A, int B> const clap_plugin_tail_t Plugin<A, B>::kTail = {&clapTailGet};
template <int A, int B>
const clap_plugin_render_t Plugin<A, B>::kRender = {&clapRenderHasHardRealtimeRequirement, &clapRenderSet};

// Order matters most here, because several entries share one signature: clapGuiShow and
// clapGuiHide, or clapGuiSetParent and clapGuiSetTransient, could change places and still compile.
template <int A, int B>
const clap_plugin_gui_t Plugin<A, B>::kGui = {&clapGuiIsApiSupported,
                                              &clapGuiGetPreferredApi,
                                              &clapGuiCreate,
                                              &clapGuiDestroy,
                                              &clapGuiSetScale,
                                              &clapGuiGetSize,
                                              &clapGuiCanResize,
                                              &clapGuiGetResizeHints,
                                              &clapGuiAdjustSize,
                                              &clapGuiSetSize,
                                              &clapGuiSetParent,
                                              &clapGuiSetTransient,
                                              &clapGuiSuggestTitle,
                                              &clapGuiShow,
                                              &clapGuiHide};
template <int A, int B> const clap_plugin_timer_support_t Plugin<A, B>::kTimerSupport = {&clapOnTimer};
template <int A, int B> const clap_plugin_posix_fd_support_t Plugin<A, B>::kPosixFdSupport = {&clapOnPosixFd};

// The member definitions above are visible only in this source, so code for them exists just for
// the arguments instantiated here; another pair needs a line of its own, or its users will not
// link.
template class Plugin<0, 0>;

} // namespace clap::helpers
