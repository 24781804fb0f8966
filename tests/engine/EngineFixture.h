#pragma once

#include <cstring>
#include <utility>
#include <vector>

#include "engine/Brindlewick.h"
#include "support/Signals.h"

// A Brindlewick that records what it hands the editor side, started as a host would start
// it: the reset notice, then a stream reset.
class TestPlugin : public Brindlewick {
public:
  using Message = Sender::Message;

  explicit TestPlugin(double sampleRate = 48000.0) : Brindlewick(iplug::PluginCreationInfo{}) {
    SetSampleRate(sampleRate);
    OnParamReset(iplug::kReset);
    ResetForStream();
    Forget();
  }

  void SendControlValueFromDelegate(int ctrlTag, double value) override {
    lamps.emplace_back(ctrlTag, value);
  }
  void SendControlMsgFromDelegate(int ctrlTag, int, int size, const void* data) override {
    Message m;
    std::memcpy(&m, data, size < int(sizeof(m)) ? size : sizeof(m));
    (void)ctrlTag;
    meters.push_back(m);
  }
  void SendCurrentParamValuesFromDelegate() override { ++valueSends; }

  // Sets a parameter as the host does on the main thread.
  void Change(int paramIdx, double value, iplug::EParamSource source = iplug::kHost) {
    SetParameterValueFromHost(paramIdx, value, source);
  }

  // Runs one block through the framework with every given channel connected.
  void Run(testing_support::StereoBlock& block, int connectedInputs = 2) {
    ProcessBuffers(block.inputs, connectedInputs, block.outputs, 2, block.frames);
  }

  int MetersWithTag(int tag) const {
    int n = 0;
    for (const Message& m : meters)
      n += m.ctrlTag == tag;
    return n;
  }

  void Forget() {
    lamps.clear();
    meters.clear();
    valueSends = 0;
  }

  std::vector<std::pair<int, double>> lamps;
  std::vector<Message> meters;
  int valueSends = 0;
};
