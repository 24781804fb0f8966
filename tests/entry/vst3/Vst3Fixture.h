#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vst3HostObjects.h"
#include "Vst3Module.h"
#include "vst3/IAudioProcessor.h"
#include "vst3/IComponent.h"
#include "vst3/IEditController.h"
#include "vst3/IPluginFactory.h"

namespace vst3test {

using plughost::Vst3MemoryStream;
using plughost::Vst3ParameterChanges;
using plughost::Vst3Ptr;

// The built bundle, loaded once for the test program as a host loads it.
plughost::Vst3Module& Module();

inline constexpr Steinberg::Vst::ParamID kHostBypassId = 65536;
inline constexpr int kStateBytes = 212;

// One instance made through the factory and initialised with a host context.
struct Instance {
  Vst3Ptr<Steinberg::Vst::IComponent> component;
  Vst3Ptr<Steinberg::Vst::IAudioProcessor> processor;
  Vst3Ptr<Steinberg::Vst::IEditController> controller;

  // Activates every bus, sets processing up, activates and switches processing on.
  void Start(Steinberg::int32 sampleSize = Steinberg::Vst::kSample32, int maxFrames = 512,
             double rate = 48000.0);
  std::vector<uint8_t> State();
  Steinberg::tresult Recall(Vst3MemoryStream& stream) { return component->setState(&stream); }
};

// Makes an instance; initialised unless told otherwise. Fails the test when it cannot.
Instance Create(plughost::Vst3HostApplication* context, bool initialize = true);

// Buffers of one block in the layout the plug-in starts with: stereo main in, stereo sidechain,
// stereo out. Pointers are rebuilt by Data(), so the vectors may be refilled between blocks.
template <typename T> struct Rig {
  explicit Rig(int frames);
  Steinberg::Vst::ProcessData& Data(int frames);
  Steinberg::Vst::ProcessData& Data() { return Data(static_cast<int>(out[0].size())); }

  std::vector<std::vector<T>> main, sidechain, out;
  Vst3ParameterChanges changes;
  Steinberg::Vst::AudioBusBuffers inputBuses[2]{};
  Steinberg::Vst::AudioBusBuffers outputBus{};

private:
  std::vector<T*> mMain, mSidechain, mOut;
  Steinberg::Vst::ProcessData mData{};
};

// A compressible test signal: a tone with some noise on both channels, different per channel.
std::vector<double> TestSignal(int frames, int channel, double rate = 48000.0);

// Runs `signal` (per channel) through a started instance in blocks and returns the output.
template <typename T>
std::vector<std::vector<double>> Render(Instance& instance, const std::vector<std::vector<double>>& signal,
                                        int blockSize, Vst3ParameterChanges* firstBlockChanges = nullptr);

// Normalised values of the parameters the tests set, by their own units.
double PercentNormalized(double percent);
double OutputDbNormalized(double dB);

} // namespace vst3test
