#pragma once

#include <array>
#include <atomic>
#include <jack/jack.h>
#include <string>
#include <vector>

namespace app_test {

// The test's own JACK client: four outputs that play given signals into the program's inputs
// and two inputs that record its outputs, starting in the same period.
class ToneClient {
public:
  // Null client when the server named by JACK_DEFAULT_SERVER is not there.
  explicit ToneClient(const std::string& name);
  ~ToneClient();

  bool Open() const { return mClient != nullptr; }
  bool PortExists(const std::string& name) const;
  bool PortConnected(const std::string& name) const;
  // Feeds `program`'s four inputs from us and its two outputs to us, and nothing else.
  bool ConnectTo(const std::string& program);
  // Plays the signals (all of one length) from the next period on, recording as long.
  void Play(const std::array<std::vector<float>, 4>& signals);
  bool Done() const { return mPosition.load(std::memory_order_acquire) >= mLength; }
  const std::array<std::vector<float>, 2>& Recording() const { return mRecorded; }

private:
  static int Process(jack_nframes_t nFrames, void* self);

  jack_client_t* mClient = nullptr;
  std::array<jack_port_t*, 4> mOut{};
  std::array<jack_port_t*, 2> mIn{};
  std::array<std::vector<float>, 4> mSignals;
  std::array<std::vector<float>, 2> mRecorded;
  size_t mLength = 0;
  std::atomic<bool> mPlaying{false};
  std::atomic<size_t> mPosition{0};
};

} // namespace app_test
