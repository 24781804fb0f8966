/*
 * Loads the built module, creates plugin instances through its factory and assembles the process
 * blocks that tests hand to them. Setup goes from module to factory to instance, and teardown runs
 * the other way. A refused creation or init is recorded as a test failure without throwing, so the
 * plugin pointer can be null and has to be checked before use.
 */
#include "ClapModuleFixture.h"

#include "ClapAudioBuffer.h"

namespace clap_module_test {

void ClapInstanceTest::SetUp() {
  ClapModuleTest::SetUp();
  instance = std::make_unique<ClapInstance>(factory);
  ASSERT_NE(instance->plugin, nullptr);
}

void ClapInstanceTest::TearDown() {
  // The instance goes first, because destroying it runs code of the module that the base teardown
  // releases.
  instance.reset();
  ClapModuleTest::TearDown();
}

void ClapModuleTest::SetUp() {
  std::string error;
  module = plughost::ClapModule::Load(kModulePath, error);
  ASSERT_TRUE(module) << error;
  ASSERT_TRUE(module->Init());
  factory = module->PluginFactory();
  ASSERT_NE(factory, nullptr);
}

ClapInstance::ClapInstance(const clap_plugin_factory_t* factory) {
  host.SetLogQuiet(true);
  plugin = factory->create_plugin(factory, host.Record(), kPluginId);
  // A refused init leaves the pointer set, so the instance is still destroyed with the object.
  if (plugin && !plugin->init(plugin))
    ADD_FAILURE() << "init refused";
  if (!plugin)
    ADD_FAILURE() << "create_plugin refused";
}

ClapInstance::~ClapInstance() {
  Destroy();
}

void ClapInstance::Destroy() {
  if (plugin)
    plugin->destroy(plugin);
  // Cleared so that the destructor, after an explicit call, does not destroy the same instance
  // twice.
  plugin = nullptr;
}

bool ClapInstance::Start(double sampleRate, uint32_t maxFrames) {
  // If activation is refused, start_processing is not called.
  return plugin->activate(plugin, sampleRate, 1, maxFrames) && plugin->start_processing(plugin);
}

void ClapInstance::Stop() {
  plugin->stop_processing(plugin);
  plugin->deactivate(plugin);
}

double ClapInstance::Value(clap_id id) const {
  double value = -1.0;
  EXPECT_TRUE(Params()->get_value(plugin, id, &value)) << id;
  return value;
}

std::vector<double> ClapInstance::Values() const {
  std::vector<double> values;
  for (clap_id id = 0; id < kParamCount; ++id)
    values.push_back(Value(id));
  return values;
}

void ClapInstance::Set(clap_id id, double hostValue) {
  plughost::ClapInputEventList events;
  events.AddParamValue(id, hostValue);
  plughost::ClapOutputEventList out;
  Params()->flush(plugin, events.List(), out.List());
}

template <typename T>
ClapBlock<T>::ClapBlock(uint32_t frames, uint32_t mainChannels, int sidechainChannels,
                        uint32_t outputChannels)
    : main(mainChannels, std::vector<T>(frames)),
      sidechain(static_cast<size_t>(sidechainChannels > 0 ? sidechainChannels : 0), std::vector<T>(frames)),
      output(outputChannels, std::vector<T>(frames)), mInputs(sidechainChannels >= 0 ? 2 : 1),
      mFrames(frames) {}

// The returned record points into this object, and the next call overwrites it. Channel pointers
// are gathered anew each time, so samples or whole channel vectors may be replaced between calls.
template <typename T> const clap_process_t* ClapBlock<T>::Process() {
  auto point = [](std::vector<std::vector<T>>& channels, std::vector<T*>& pointers,
                  clap_audio_buffer_t& buffer) {
    pointers.clear();
    for (auto& channel : channels)
      pointers.push_back(channel.data());
    buffer = plughost::ClapAudioBuffer(pointers);
  };
  point(main, mMainPointers, mInputs[0]);
  if (mInputs.size() > 1)
    point(sidechain, mSidechainPointers, mInputs[1]);
  point(output, mOutputPointers, mOutput);
  mProcess = clap_process_t{};
  // In CLAP, -1 says that no steady time is available.
  mProcess.steady_time = -1;
  mProcess.frames_count = mFrames;
  mProcess.audio_inputs = mInputs.data();
  mProcess.audio_inputs_count = static_cast<uint32_t>(mInputs.size());
  mProcess.audio_outputs = &mOutput;
  mProcess.audio_outputs_count = 1;
  mProcess.in_events = events.List();
  return &mProcess;
}

template class ClapBlock<float>;
template class ClapBlock<double>;

} // namespace clap_module_test
