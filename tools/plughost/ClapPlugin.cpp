/*
 * Drives one CLAP plug-in instance from loading to destruction behind the LoadedPlugin interface.
 * Open builds the module, host record and instance in that order, and the constructor then looks
 * up the extensions, each of which may be missing. Activate fixes the port shapes and sizes the
 * buffers that ProcessBlock fills with channel pointers for each block. Parameter changes wait in
 * mPendingEvents while active and are flushed directly while inactive; both ways collect the
 * plug-in's gestures into a log guarded by a mutex.
 */
#include "ClapPlugin.h"

#include <cstring>

#include "ClapAudioBuffer.h"
#include "ClapStreams.h"

namespace plughost {

namespace {

// Descriptor strings may be null, and a std::string must not be built from a null pointer.
std::string Text(const char* text) {
  return text ? text : "";
}

// The cast is unchecked, so the caller must pair T with the id it belongs to. A missing extension
// comes back as null.
template <typename T> const T* PluginExtension(const clap_plugin_t* plugin, const char* id) {
  return static_cast<const T*>(plugin->get_extension(plugin, id));
}

} // namespace

std::unique_ptr<ClapPlugin> ClapPlugin::Open(const std::string& path, const std::string& pluginId,
                                             std::string& error,
                                             const std::function<void(ClapHost&)>& prepareHost) {
  // From here on an early return destroys the module, which runs deinit if Init succeeded and then
  // unloads the library.
  std::unique_ptr<ClapModule> module = ClapModule::Load(path, error);
  if (!module)
    return nullptr;
  if (!module->Init()) {
    error = path + ": init refused";
    return nullptr;
  }
  const clap_plugin_factory_t* factory = module->PluginFactory();
  if (!factory) {
    error = path + ": no plug-in factory";
    return nullptr;
  }
  std::string id = pluginId;
  if (id.empty()) {
    // With a count of 0 the descriptor is never asked for, and first stays null for the check
    // below.
    const clap_plugin_descriptor_t* first =
        factory->get_plugin_count(factory) > 0 ? factory->get_plugin_descriptor(factory, 0) : nullptr;
    if (!first || !first->id) {
      error = path + ": the factory lists no plug-in";
      return nullptr;
    }
    id = first->id;
  }
  auto host = std::make_unique<ClapHost>();
  // Must come before create_plugin and init, since the plug-in may already ask for extensions or
  // register timers there.
  if (prepareHost)
    prepareHost(*host);
  const clap_plugin_t* plugin = factory->create_plugin(factory, host->Record(), id.c_str());
  if (!plugin) {
    error = path + ": no plug-in \"" + id + "\"";
    return nullptr;
  }
  if (!plugin->init(plugin)) {
    // An instance that refused init still has to be destroyed, while its host record and module
    // exist.
    plugin->destroy(plugin);
    error = path + ": the plug-in's init refused";
    return nullptr;
  }
  return std::unique_ptr<ClapPlugin>(new ClapPlugin(std::move(module), std::move(host), plugin));
}

ClapPlugin::ClapPlugin(std::unique_ptr<ClapModule> module, std::unique_ptr<ClapHost> host,
                       const clap_plugin_t* plugin)
    : mModule(std::move(module)), mHost(std::move(host)), mPlugin(plugin) {
  mParams = PluginExtension<clap_plugin_params_t>(mPlugin, CLAP_EXT_PARAMS);
  mState = PluginExtension<clap_plugin_state_t>(mPlugin, CLAP_EXT_STATE);
  mPorts = PluginExtension<clap_plugin_audio_ports_t>(mPlugin, CLAP_EXT_AUDIO_PORTS);
  mPortsConfig = PluginExtension<clap_plugin_audio_ports_config_t>(mPlugin, CLAP_EXT_AUDIO_PORTS_CONFIG);
  // Timers and descriptors registered during the plug-in's init start reaching it from here.
  mHost->SetPluginForCallbacks(mPlugin);
}

ClapPlugin::~ClapPlugin() {
  Deactivate();
  // The plug-in may still call the host from destroy, so the host goes only afterwards, with the
  // members.
  mPlugin->destroy(mPlugin);
  mHost->SetPluginForCallbacks(nullptr);
}

PluginDescription ClapPlugin::Describe() const {
  PluginDescription description;
  description.format = "CLAP";
  const clap_plugin_descriptor_t* desc = mPlugin->desc;
  if (!desc)
    return description;
  description.id = Text(desc->id);
  description.name = Text(desc->name);
  description.vendor = Text(desc->vendor);
  description.version = Text(desc->version);
  description.url = Text(desc->url);
  description.description = Text(desc->description);
  // The list ends with a null pointer; a null list counts as empty.
  for (const char* const* feature = desc->features; feature && *feature; ++feature)
    description.features.emplace_back(*feature);
  return description;
}

std::vector<ParameterDescription> ClapPlugin::Parameters() {
  std::vector<ParameterDescription> parameters;
  if (!mParams)
    return parameters;
  const uint32_t count = mParams->count(mPlugin);
  for (uint32_t i = 0; i < count; ++i) {
    clap_param_info_t info{};
    if (!mParams->get_info(mPlugin, i, &info))
      continue;
    ParameterDescription parameter;
    parameter.id = info.id;
    // The name sits in a fixed-size array; strnlen stops at its end even if the plug-in left out
    // the terminator.
    parameter.name.assign(info.name, strnlen(info.name, sizeof(info.name)));
    parameter.group.assign(info.module, strnlen(info.module, sizeof(info.module)));
    parameter.minValue = info.min_value;
    parameter.maxValue = info.max_value;
    parameter.defaultValue = info.default_value;
    parameter.stepped = (info.flags & CLAP_PARAM_IS_STEPPED) != 0;
    mParams->get_value(mPlugin, info.id, &parameter.value);
    char text[CLAP_NAME_SIZE] = {};
    if (mParams->value_to_text(mPlugin, info.id, parameter.value, text, sizeof(text)))
      parameter.valueText.assign(text, strnlen(text, sizeof(text)));
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

std::vector<LayoutDescription> ClapPlugin::Layouts() {
  std::vector<LayoutDescription> layouts;
  // Listing works by selecting each configuration, which must not happen while the plug-in is
  // active.
  if (!mPortsConfig || mActive)
    return layouts;
  const uint32_t count = mPortsConfig->count(mPlugin);
  for (uint32_t i = 0; i < count; ++i) {
    clap_audio_ports_config_t config{};
    // The selection is not undone: the plug-in is left in the last configuration it accepted, so a
    // caller that wants a particular one selects it afterwards.
    if (!mPortsConfig->get(mPlugin, i, &config) || !mPortsConfig->select(mPlugin, config.id))
      continue;
    // The configuration record has no sidechain width: read the ports it brings.
    LayoutDescription layout = CurrentLayout();
    layout.name.assign(config.name, strnlen(config.name, sizeof(config.name)));
    layouts.push_back(std::move(layout));
  }
  return layouts;
}

bool ClapPlugin::SelectLayout(size_t index) {
  if (!mPortsConfig || mActive || index >= mPortsConfig->count(mPlugin))
    return false;
  clap_audio_ports_config_t config{};
  return mPortsConfig->get(mPlugin, static_cast<uint32_t>(index), &config) &&
         mPortsConfig->select(mPlugin, config.id);
}

std::vector<PortDescription> ClapPlugin::Ports() {
  std::vector<PortDescription> ports;
  if (!mPorts)
    return ports;
  // Inputs come first, then outputs, and the port index starts again at 0 for each direction.
  for (bool isInput : {true, false}) {
    const uint32_t count = mPorts->count(mPlugin, isInput);
    for (uint32_t i = 0; i < count; ++i) {
      clap_audio_port_info_t info{};
      if (!mPorts->get(mPlugin, i, isInput, &info))
        continue;
      PortDescription port;
      port.name.assign(info.name, strnlen(info.name, sizeof(info.name)));
      port.isInput = isInput;
      port.isMain = (info.flags & CLAP_AUDIO_PORT_IS_MAIN) != 0;
      port.channels = static_cast<int>(info.channel_count);
      ports.push_back(std::move(port));
    }
  }
  return ports;
}

// Turns a list position into the plug-in's own id. True also means that mParams is not null, which
// the callers rely on when they use it next.
bool ClapPlugin::ParameterId(size_t index, clap_id& id) {
  clap_param_info_t info{};
  if (!mParams || index >= mParams->count(mPlugin) ||
      !mParams->get_info(mPlugin, static_cast<uint32_t>(index), &info))
    return false;
  id = info.id;
  return true;
}

bool ClapPlugin::SetParameterValue(size_t index, double value) {
  clap_id id = 0;
  if (!ParameterId(index, id))
    return false;
  if (mActive) {
    // Delivered at time 0 of the next processed block. True means queued, not yet applied.
    mPendingEvents.AddParamValue(id, value);
    return true;
  }
  // Inactive: flush on the main thread delivers it at once.
  ClapInputEventList events;
  events.AddParamValue(id, value);
  // Emptied first, so that KeepGestures adds only what this flush sends.
  mOutputEvents.Clear();
  mParams->flush(mPlugin, events.List(), mOutputEvents.List());
  KeepGestures();
  return true;
}

bool ClapPlugin::TextToValue(size_t index, const std::string& text, double& value) {
  clap_id id = 0;
  return ParameterId(index, id) && mParams->text_to_value(mPlugin, id, text.c_str(), &value);
}

// Makes one pointer list per port of the given direction. A stereo main input with a mono
// sidechain gives lists of 2 and 1 pointers, null until ProcessBlock fills them. One silence and
// one sink buffer, each of the largest block length, serve all the ports of that direction.
template <typename T>
void ClapPlugin::SizeBuffers(PortBuffers<T>& buffers, const std::vector<PortDescription>& ports, bool isInput,
                             int frames) {
  buffers.channels.clear();
  for (const PortDescription& port : ports)
    if (port.isInput == isInput)
      buffers.channels.emplace_back(static_cast<size_t>(port.channels > 0 ? port.channels : 0), nullptr);
  buffers.silence.assign(static_cast<size_t>(frames), T(0));
  buffers.sink.assign(static_cast<size_t>(frames), T(0));
}

bool ClapPlugin::Activate(double sampleRate, int maxFrames) {
  if (mActive || maxFrames <= 0)
    return false;
  // Read before activate, so the buffers below follow the layout selected at this moment.
  mActivePorts = Ports();
  if (!mPlugin->activate(mPlugin, sampleRate, 1, static_cast<uint32_t>(maxFrames)))
    return false;
  mActive = true;
  mMaxFrames = maxFrames;
  SizeBuffers(mInputs32, mActivePorts, true, maxFrames);
  SizeBuffers(mOutputs32, mActivePorts, false, maxFrames);
  // Both sample types are prepared, as the caller chooses one with each Process call. Their port
  // counts are equal, so a single set of clap_audio_buffer_t serves both.
  SizeBuffers(mInputs64, mActivePorts, true, maxFrames);
  SizeBuffers(mOutputs64, mActivePorts, false, maxFrames);
  mInputBuffers.assign(mInputs32.channels.size(), clap_audio_buffer_t{});
  mOutputBuffers.assign(mOutputs32.channels.size(), clap_audio_buffer_t{});
  return true;
}

void ClapPlugin::Deactivate() {
  // Processing has to stop before the plug-in is deactivated. The flags make a repeated call do
  // nothing, which the destructor relies on.
  if (mProcessing)
    mPlugin->stop_processing(mPlugin);
  mProcessing = false;
  if (mActive)
    mPlugin->deactivate(mPlugin);
  mActive = false;
}

template <typename T>
bool ClapPlugin::ProcessBlock(const AudioBlock<T>& block, PortBuffers<T>& inputs, PortBuffers<T>& outputs) {
  // After activation with 512 frames, blocks of 0 to 512 are taken and 513 is refused. A refused
  // block leaves the queued parameter changes for the next one.
  if (!mActive || block.frames < 0 || block.frames > mMaxFrames)
    return false;
  // Processing starts with the first block. If the plug-in declines, the flag stays false and the
  // next block tries again.
  if (!mProcessing) {
    if (!mPlugin->start_processing(mPlugin))
      return false;
    mProcessing = true;
  }
  // Starts at 0 for every block and is shared by all the input ports.
  int sidechainCursor = 0;
  for (size_t port = 0; port < inputs.channels.size(); ++port) {
    auto& channels = inputs.channels[port];
    for (size_t c = 0; c < channels.size(); ++c)
      channels[c] = block.InputFor(port, c, sidechainCursor, inputs.silence.data());
    mInputBuffers[port] = ClapAudioBuffer(channels);
  }
  for (size_t port = 0; port < outputs.channels.size(); ++port) {
    auto& channels = outputs.channels[port];
    for (size_t c = 0; c < channels.size(); ++c)
      channels[c] = block.OutputFor(port, c, outputs.sink.data());
    mOutputBuffers[port] = ClapAudioBuffer(channels);
  }

  clap_process_t process{};
  process.steady_time = mSteadyTime;
  process.frames_count = static_cast<uint32_t>(block.frames);
  process.audio_inputs = mInputBuffers.data();
  process.audio_outputs = mOutputBuffers.data();
  process.audio_inputs_count = static_cast<uint32_t>(mInputBuffers.size());
  process.audio_outputs_count = static_cast<uint32_t>(mOutputBuffers.size());
  process.in_events = mPendingEvents.List();
  mOutputEvents.Clear();
  process.out_events = mOutputEvents.List();
  mLastStatus = mPlugin->process(mPlugin, &process);
  // Cleared even when process reports an error, so each change is handed over once.
  mPendingEvents.Clear();
  KeepGestures();
  // Counts frames handed to the plug-in: after two blocks of 512 the third sees 1024. Activate
  // does not reset it.
  mSteadyTime += block.frames;
  return mLastStatus != CLAP_PROCESS_ERROR;
}

bool ClapPlugin::Process(const AudioBlock<float>& block) {
  return ProcessBlock(block, mInputs32, mOutputs32);
}
bool ClapPlugin::Process(const AudioBlock<double>& block) {
  return ProcessBlock(block, mInputs64, mOutputs64);
}

bool ClapPlugin::SaveState(std::vector<uint8_t>& state) {
  ClapMemoryOutputStream stream;
  if (!mState || !mState->save(mPlugin, stream.Stream()))
    return false;
  // Assigned only after a successful save, so on failure the caller's state is unchanged.
  state = stream.Bytes();
  return true;
}

bool ClapPlugin::LoadState(const std::vector<uint8_t>& state) {
  ClapMemoryInputStream stream(state);
  return mState && mState->load(mPlugin, stream.Stream());
}

void ClapPlugin::KeepGestures() {
  // Blocks without gestures, on the audio thread, return before taking the lock.
  if (mOutputEvents.Gestures().empty())
    return;
  std::lock_guard<std::mutex> lock(mGestureMutex);
  mGestureLog.insert(mGestureLog.end(), mOutputEvents.Gestures().begin(), mOutputEvents.Gestures().end());
}

std::vector<ClapOutputEventList::Gesture> ClapPlugin::GestureLog() const {
  std::lock_guard<std::mutex> lock(mGestureMutex);
  // Returns a copy made under the lock, so the caller can read it while new gestures arrive.
  return mGestureLog;
}

// Has to be called repeatedly on the main thread, or the plug-in's callback requests go
// unanswered.
void ClapPlugin::Idle() {
  mHost->RunRequestedCallback(mPlugin);
}

} // namespace plughost
