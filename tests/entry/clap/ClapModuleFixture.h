#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClapEventLists.h"
#include "ClapHost.h"
#include "ClapModule.h"
#include "clap/clap.h"

namespace clap_module_test {

inline const std::string kModulePath = BRINDLEWICK_CLAP_PATH;
inline constexpr const char* kPluginId = "com.QuillfenDSP.Brindlewick";
inline constexpr int kParamCount = 26;

// The built module, loaded by path and initialised, as a host has it before creating instances.
class ClapModuleTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override { module.reset(); }

  std::unique_ptr<plughost::ClapModule> module;
  const clap_plugin_factory_t* factory = nullptr;
};

// One instance created with a host record of its own and initialised; destroyed with the
// object, before its host record goes.
class ClapInstance {
public:
  explicit ClapInstance(const clap_plugin_factory_t* factory);
  ~ClapInstance();
  ClapInstance(const ClapInstance&) = delete;
  ClapInstance& operator=(const ClapInstance&) = delete;

  template <typename T> const T* Extension(const char* id) const {
    return static_cast<const T*>(plugin->get_extension(plugin, id));
  }
  const clap_plugin_params_t* Params() const { return Extension<clap_plugin_params_t>(CLAP_EXT_PARAMS); }
  const clap_plugin_state_t* State() const { return Extension<clap_plugin_state_t>(CLAP_EXT_STATE); }

  // activate, then start_processing.
  bool Start(double sampleRate = 48000.0, uint32_t maxFrames = 512);
  void Stop(); // stop_processing, then deactivate

  double Value(clap_id id) const;
  std::vector<double> Values() const;
  // Through flush, as a host sets a value while no block runs.
  void Set(clap_id id, double hostValue);
  // destroy now rather than at the end of the object's life.
  void Destroy();

  plughost::ClapHost host;
  const clap_plugin_t* plugin = nullptr;
};

// The module with one instance created and initialised.
class ClapInstanceTest : public ClapModuleTest {
protected:
  void SetUp() override;
  void TearDown() override;
  const clap_plugin_t* Plugin() const { return instance->plugin; }

  std::unique_ptr<ClapInstance> instance;
};

// Buffers of one block for the three ports (main input, sidechain input, output) of a layout.
// Channels counted 0 leave the port out; a sidechain count of -1 leaves the port list at one input.
template <typename T> class ClapBlock {
public:
  ClapBlock(uint32_t frames, uint32_t mainChannels, int sidechainChannels, uint32_t outputChannels);

  // The process record for the block, with the events given since the last call.
  const clap_process_t* Process();

  std::vector<std::vector<T>> main, sidechain, output;
  plughost::ClapInputEventList events;

private:
  std::vector<T*> mMainPointers, mSidechainPointers, mOutputPointers;
  std::vector<clap_audio_buffer_t> mInputs;
  clap_audio_buffer_t mOutput{};
  clap_process_t mProcess{};
  uint32_t mFrames;
};

extern template class ClapBlock<float>;
extern template class ClapBlock<double>;

} // namespace clap_module_test
