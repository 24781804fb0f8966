#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ClapEventLists.h"
#include "ClapHost.h"
#include "ClapModule.h"
#include "LoadedPlugin.h"
#include "clap/clap.h"

namespace plughost {

// One instance of a plug-in from a .clap file, created and driven as a host does: the module
// opened and initialised, the instance created with our host record and initialised, its
// extensions looked up once.
class ClapPlugin final : public LoadedPlugin {
public:
  // pluginId empty: the factory's first plug-in. prepareHost, when given, sets the host record up
  // before the instance exists. Null, with the reason in error, on failure.
  static std::unique_ptr<ClapPlugin> Open(const std::string& path, const std::string& pluginId,
                                          std::string& error,
                                          const std::function<void(ClapHost&)>& prepareHost = nullptr);
  ~ClapPlugin() override; // deactivates, destroys the instance, then deinitialises the module

  PluginDescription Describe() const override;
  std::vector<ParameterDescription> Parameters() override;
  std::vector<LayoutDescription> Layouts() override;
  bool SelectLayout(size_t index) override;
  std::vector<PortDescription> Ports() override;
  bool SetParameterValue(size_t index, double value) override;
  bool TextToValue(size_t index, const std::string& text, double& value) override;
  void QueueParameterById(uint32_t id, double value) override { mPendingEvents.AddParamValue(id, value); }
  bool Activate(double sampleRate, int maxFrames) override;
  void Deactivate() override;
  bool Process(const AudioBlock<float>& block) override;
  bool Process(const AudioBlock<double>& block) override;
  bool SaveState(std::vector<uint8_t>& state) override;
  bool LoadState(const std::vector<uint8_t>& state) override;
  void Idle() override;
  // The gesture events the plug-in has sent so far, in order; any thread.
  std::vector<ClapOutputEventList::Gesture> GestureLog() const;

  const clap_plugin_t* Raw() const { return mPlugin; }
  ClapHost& Host() { return *mHost; }
  clap_process_status LastProcessStatus() const { return mLastStatus; }

private:
  ClapPlugin(std::unique_ptr<ClapModule> module, std::unique_ptr<ClapHost> host, const clap_plugin_t* plugin);

  template <typename T> struct PortBuffers {
    std::vector<std::vector<T*>> channels; // per port
    std::vector<T> silence;                // fed to channels the block lacks
    std::vector<T> sink;                   // takes outputs the block has no room for
  };

  template <typename T>
  bool ProcessBlock(const AudioBlock<T>& block, PortBuffers<T>& inputs, PortBuffers<T>& outputs);
  template <typename T>
  void SizeBuffers(PortBuffers<T>& buffers, const std::vector<PortDescription>& ports, bool isInput,
                   int frames);
  bool ParameterId(size_t index, clap_id& id);

  // Declared first so that they go last: the module outlives the host record, which outlives
  // the instance (destroyed in the destructor's body).
  std::unique_ptr<ClapModule> mModule;
  std::unique_ptr<ClapHost> mHost;
  const clap_plugin_t* mPlugin;

  const clap_plugin_params_t* mParams = nullptr;
  const clap_plugin_state_t* mState = nullptr;
  const clap_plugin_audio_ports_t* mPorts = nullptr;
  const clap_plugin_audio_ports_config_t* mPortsConfig = nullptr;

  bool mActive = false;
  bool mProcessing = false;
  int mMaxFrames = 0;
  int64_t mSteadyTime = 0;
  clap_process_status mLastStatus = CLAP_PROCESS_ERROR;

  std::vector<PortDescription> mActivePorts; // as they stood at activation
  PortBuffers<float> mInputs32, mOutputs32;
  PortBuffers<double> mInputs64, mOutputs64;
  std::vector<clap_audio_buffer_t> mInputBuffers, mOutputBuffers;
  ClapInputEventList mPendingEvents; // parameter changes for the next block
  ClapOutputEventList mOutputEvents;
  void KeepGestures();
  // Every gesture event the plug-in sent, from process (audio thread) or flush (main thread).
  mutable std::mutex mGestureMutex;
  std::vector<ClapOutputEventList::Gesture> mGestureLog;
};

} // namespace plughost
