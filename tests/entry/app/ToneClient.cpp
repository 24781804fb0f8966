/*
 * Plays four signals and records two inputs inside JACK's process callback, so both share one
 * position counter. The constructor opens the client, registers the ports and activates it;
 * ConnectTo then wires those ports to the program's. Play fills the shared buffers before it
 * raises mPlaying, and from then on the callback moves mPosition forward until it reaches mLength,
 * which is what Done() checks before the recording is read.
 */
#include "ToneClient.h"

#include <algorithm>
#include <cstring>

namespace app_test {

ToneClient::ToneClient(const std::string& name) {
  // The library tells of every failed connection on stderr; the test waits for those.
  jack_set_error_function([](const char*) {});
  jack_set_info_function([](const char*) {});
  jack_status_t status;
  // JackNoStartServer makes the open fail instead of launching a server.
  mClient = jack_client_open(name.c_str(), JackNoStartServer, &status);
  if (!mClient)
    return;
  for (size_t c = 0; c < mOut.size(); ++c)
    mOut[c] = jack_port_register(mClient, ("out_" + std::to_string(c + 1)).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                 JackPortIsOutput, 0);
  for (size_t c = 0; c < mIn.size(); ++c)
    mIn[c] = jack_port_register(mClient, ("in_" + std::to_string(c + 1)).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                JackPortIsInput, 0);
  // JACK takes a process callback only while the client is inactive, so this comes before
  // jack_activate.
  jack_set_process_callback(mClient, &ToneClient::Process, this);
  if (jack_activate(mClient) != 0) {
    // Clearing the pointer makes Open() report false and leaves the destructor nothing to close.
    jack_client_close(mClient);
    mClient = nullptr;
  }
}

ToneClient::~ToneClient() {
  if (mClient) {
    jack_deactivate(mClient);
    jack_client_close(mClient);
  }
}

bool ToneClient::PortExists(const std::string& name) const {
  return mClient && jack_port_by_name(mClient, name.c_str()) != nullptr;
}

bool ToneClient::PortConnected(const std::string& name) const {
  jack_port_t* port = mClient ? jack_port_by_name(mClient, name.c_str()) : nullptr;
  // JACK returns null, not an empty list, for a port without connections.
  const char** connections = port ? jack_port_get_all_connections(mClient, port) : nullptr;
  if (connections)
    jack_free(connections);
  return connections != nullptr;
}

bool ToneClient::ConnectTo(const std::string& program) {
  bool ok = true;
  for (size_t c = 0; c < mOut.size(); ++c) {
    // The program counts ports from 0 and the system from 1: "inport 0" pairs with capture_1.
    const std::string input = program + ":inport " + std::to_string(c);
    // The dummy driver's capture ports would add their own signal.
    jack_disconnect(mClient, ("system:capture_" + std::to_string(c + 1)).c_str(), input.c_str());
    // After one failure the remaining connects are skipped, but the loop still removes the capture
    // connections.
    ok = ok && jack_connect(mClient, jack_port_name(mOut[c]), input.c_str()) == 0;
  }
  for (size_t c = 0; c < mIn.size(); ++c)
    ok = ok && jack_connect(mClient, (program + ":outport " + std::to_string(c)).c_str(),
                            jack_port_name(mIn[c])) == 0;
  return ok;
}

void ToneClient::Play(const std::array<std::vector<float>, 4>& signals) {
  mSignals = signals;
  mLength = signals[0].size();
  // Sized here so that the callback never allocates.
  for (auto& r : mRecorded)
    r.assign(mLength, 0.0f);
  mPosition.store(0, std::memory_order_relaxed);
  mPlaying.store(true, std::memory_order_release);
}

int ToneClient::Process(jack_nframes_t nFrames, void* data) {
  auto* self = static_cast<ToneClient*>(data);
  float* out[4];
  for (size_t c = 0; c < 4; ++c) {
    out[c] = static_cast<float*>(jack_port_get_buffer(self->mOut[c], nFrames));
    // JACK doesn't clear output buffers, so silence has to be written, also before and after the
    // signals.
    std::memset(out[c], 0, nFrames * sizeof(float));
  }
  if (!self->mPlaying.load(std::memory_order_acquire))
    return 0;
  const size_t pos = self->mPosition.load(std::memory_order_relaxed);
  // With 100 samples and periods of 64 this gives 64, then 36, then 0 for every later period.
  const size_t n = std::min<size_t>(nFrames, self->mLength - pos);
  for (size_t c = 0; c < 4; ++c)
    std::copy_n(self->mSignals[c].data() + pos, n, out[c]);
  for (size_t c = 0; c < 2; ++c) {
    const auto* in = static_cast<const float*>(jack_port_get_buffer(self->mIn[c], nFrames));
    std::copy_n(in, n, self->mRecorded[c].data() + pos);
  }
  // Stored after the copies, so a thread that sees Done() also sees the recorded samples.
  self->mPosition.store(pos + n, std::memory_order_release);
  return 0;
}

} // namespace app_test
