#include "iplug/app/AppAudio.h"

#include <RtAudio.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <thread>

#include "iplug/app/BlockCutter.h"
#include "iplug/app/IPlugAPP.h"

namespace iplug {

namespace {

// RtAudio's error callback takes no user pointer; the program runs one stream at a time.
std::atomic<bool> StreamErrorRaised{false};
char StreamErrorText[256] = {};
std::atomic<bool> BufferSizeChanged{false};

// May run on the stream's thread: copies into fixed storage, allocates nothing.
void OnStreamError(RtAudioError::Type type, const std::string& text) {
  if (type == RtAudioError::WARNING || type == RtAudioError::DEBUG_WARNING) {
    // RtAudio's JACK back end answers every period of another size than the stream opened at
    // with this warning instead of a callback: the server's buffer size has changed.
    if (text.find("buffer size has changed") != std::string::npos)
      BufferSizeChanged.store(true, std::memory_order_release);
    return;
  }
  if (StreamErrorRaised.load(std::memory_order_acquire))
    return;
  const size_t n = std::min(text.size(), sizeof(StreamErrorText) - 1);
  std::memcpy(StreamErrorText, text.data(), n);
  StreamErrorText[n] = '\0';
  StreamErrorRaised.store(true, std::memory_order_release);
}

RtAudio::Api ApiByName(const std::string& api) {
  return RtAudio::getCompiledApiByName(api);
}

// The window thread polls about every 20 ms: a second without a callback is a lost stream, and
// a lost stream that RtAudio is closing itself gets two seconds for it.
constexpr int kIdleCallsWithoutCallback = 50;
constexpr int kIdleCallsForItsOwnClose = 100;

} // namespace

// One opened stream and what its callback works with. The callback's user data, so that a
// lost stream still being closed never meets the next one's state.
struct AppAudio::Stream {
  IPlugAPP* plugin = nullptr;
  MidiQueue* midiIn = nullptr;
  BlockCutter cutter; // audio thread while the stream runs
  // Where each plug-in channel sits in the device buffers, or -1.
  std::array<int, kMaxInputChannels> inputSlot{};
  std::array<int, kMaxOutputChannels> outputSlot{};
  int deviceOutputs = 0; // channels in the output buffer

  // The hand-over between the window thread and the callback: once `detached` is set and
  // `inCallback` seen clear, no callback touches the plug-in again.
  std::atomic<bool> detached{false};
  std::atomic<bool> inCallback{false};
  std::atomic<unsigned> callbacks{0}; // counted by the callback, watched at idle
  unsigned lastCallbacks = 0;         // window thread
  int idleWithoutCallback = 0;        // window thread

  std::unique_ptr<RtAudio> rt; // last: closed and destroyed before the state its callback uses

  void Detach() {
    detached.store(true, std::memory_order_seq_cst);
    // A block takes well under a millisecond; once the stream is closed this does not wait.
    while (inCallback.load(std::memory_order_seq_cst))
      std::this_thread::yield();
  }
  void Run(double* output, double* input, int nFrames);
};

AppAudio::AppAudio() = default;

AppAudio::~AppAudio() {
  Close();
  // At exit a lost stream still being closed by RtAudio gets a moment more.
  for (int i = 0; mDying && i < 200; ++i) {
    std::string unused;
    Poll(unused); // no stream of its own by now: only the dying one's close is watched
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (mDying)
    Shut(*mDying);
}

std::vector<std::string> AppAudio::CompiledApis() {
  std::vector<RtAudio::Api> apis;
  RtAudio::getCompiledApi(apis);
  std::vector<std::string> names;
  for (RtAudio::Api api : apis)
    if (api != RtAudio::RTAUDIO_DUMMY)
      names.push_back(RtAudio::getApiName(api));
  return names;
}

std::string AppAudio::ApiDisplayName(const std::string& api) {
  return RtAudio::getApiDisplayName(ApiByName(api));
}

std::vector<AudioDeviceInfo> AppAudio::ListDevices(const std::string& api) {
  std::vector<AudioDeviceInfo> devices;
  try {
    RtAudio::Api which = ApiByName(api);
    if (which == RtAudio::UNSPECIFIED)
      return devices;
    RtAudio rt(which);
    rt.showWarnings(false);
    const unsigned count = rt.getDeviceCount();
    for (unsigned id = 0; id < count; ++id) {
      try {
        RtAudio::DeviceInfo info = rt.getDeviceInfo(id);
        if (!info.probed)
          continue;
        AudioDeviceInfo d;
        d.id = id;
        d.name = info.name;
        d.inputChannels = static_cast<int>(info.inputChannels);
        d.outputChannels = static_cast<int>(info.outputChannels);
        for (unsigned rate : info.sampleRates)
          d.sampleRates.push_back(static_cast<int>(rate));
        d.preferredSampleRate = static_cast<int>(info.preferredSampleRate);
        d.isDefaultInput = info.isDefaultInput;
        d.isDefaultOutput = info.isDefaultOutput;
        devices.push_back(std::move(d));
      } catch (const std::exception&) {
        // A device that cannot be asked is not offered.
      }
    }
  } catch (const std::exception&) {
    devices.clear();
  }
  return devices;
}

bool AppAudio::Open(const AudioStreamChoice& choice, IPlugAPP& plugin, const std::string& streamName,
                    MidiQueue* midiIn, std::string& error) {
  Close();
  if (!choice.Usable()) {
    error = "no output device";
    return false;
  }

  // RtAudio opens a run of consecutive channels: the span from the lowest channel chosen to
  // the highest, of which the plug-in takes the chosen ones.
  auto span = [](const auto& channels, int& first, int& count) {
    int lo = 0, hi = 0;
    for (int ch : channels)
      if (ch > 0) {
        lo = lo == 0 ? ch : std::min(lo, ch);
        hi = std::max(hi, ch);
      }
    first = lo > 0 ? lo - 1 : 0;
    count = lo > 0 ? hi - lo + 1 : 0;
  };
  auto stream = std::make_unique<Stream>();
  int firstIn = 0, firstOut = 0, deviceInputs = 0;
  span(choice.inputChannels, firstIn, deviceInputs);
  span(choice.outputChannels, firstOut, stream->deviceOutputs);
  if (!choice.input)
    deviceInputs = 0;
  for (int c = 0; c < kMaxInputChannels; ++c)
    stream->inputSlot[c] =
        (deviceInputs > 0 && choice.inputChannels[c] > 0) ? choice.inputChannels[c] - 1 - firstIn : -1;
  for (int c = 0; c < kMaxOutputChannels; ++c)
    stream->outputSlot[c] = choice.outputChannels[c] > 0 ? choice.outputChannels[c] - 1 - firstOut : -1;
  stream->plugin = &plugin;
  stream->midiIn = midiIn;

  try {
    stream->rt = std::make_unique<RtAudio>(ApiByName(choice.api));
    RtAudio& rt = *stream->rt;
    rt.showWarnings(true);
    RtAudio::StreamParameters out;
    out.deviceId = choice.output->id;
    out.nChannels = static_cast<unsigned>(stream->deviceOutputs);
    out.firstChannel = static_cast<unsigned>(firstOut);
    RtAudio::StreamParameters in;
    if (deviceInputs > 0) {
      in.deviceId = choice.input->id;
      in.nChannels = static_cast<unsigned>(deviceInputs);
      in.firstChannel = static_cast<unsigned>(firstIn);
    }
    RtAudio::StreamOptions options;
    options.flags = RTAUDIO_NONINTERLEAVED;
    options.streamName = streamName;
    unsigned bufferFrames = static_cast<unsigned>(std::max(choice.bufferSize, 1));

    StreamErrorRaised.store(false, std::memory_order_release);
    BufferSizeChanged.store(false, std::memory_order_release);
    rt.openStream(&out, deviceInputs > 0 ? &in : nullptr, RTAUDIO_FLOAT64,
                  static_cast<unsigned>(choice.sampleRate), &bufferFrames, &AppAudio::Callback, stream.get(),
                  &options, &OnStreamError);
    if (!rt.isStreamOpen())
      throw std::runtime_error(StreamErrorRaised.load() ? StreamErrorText : "the stream did not open");
    mSampleRate = static_cast<int>(rt.getStreamSampleRate());
    if (mSampleRate <= 0)
      mSampleRate = choice.sampleRate;
    mBufferFrames = static_cast<int>(bufferFrames);

    // The stream's rate reaches the plug-in before its first block.
    plugin.AppStartStream(mSampleRate, BlockCutter::kBlockFrames);
    rt.startStream();
    if (StreamErrorRaised.load(std::memory_order_acquire))
      throw std::runtime_error(StreamErrorText);
    mStream = std::move(stream);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
  }
  Shut(*stream);
  return false;
}

void AppAudio::Shut(Stream& stream) {
  stream.Detach();
  if (!stream.rt)
    return;
  try {
    if (stream.rt->isStreamRunning())
      stream.rt->abortStream();
  } catch (const std::exception&) {
  }
  try {
    if (stream.rt->isStreamOpen())
      stream.rt->closeStream();
  } catch (const std::exception&) {
  }
  stream.rt.reset();
}

void AppAudio::Close() {
  if (mStream) {
    Shut(*mStream);
    mStream.reset();
  }
}

AppAudio::StreamChange AppAudio::Poll(std::string& reason) {
  if (mDying && (!mDying->rt->isStreamOpen() || ++mDyingIdleCalls > kIdleCallsForItsOwnClose)) {
    Shut(*mDying);
    mDying.reset();
  }
  if (!mStream)
    return StreamChange::kNone;

  Stream& s = *mStream;
  bool closingItself = false;
  if (BufferSizeChanged.load(std::memory_order_acquire)) {
    reason = "the device's buffer size changed";
    Close();
    return StreamChange::kBufferSizeChanged;
  }
  if (StreamErrorRaised.load(std::memory_order_acquire)) {
    reason = StreamErrorText; // RtAudio has aborted the stream, and closes nothing itself
  } else if (!s.rt->isStreamOpen()) {
    reason = "the device closed the stream";
  } else if (!s.rt->isStreamRunning()) {
    reason = "the device stopped the stream";
    closingItself = true; // as RtAudio's JACK back end does when the server goes
  } else {
    const unsigned calls = s.callbacks.load(std::memory_order_relaxed);
    s.idleWithoutCallback = calls == s.lastCallbacks ? s.idleWithoutCallback + 1 : 0;
    s.lastCallbacks = calls;
    if (s.idleWithoutCallback < kIdleCallsWithoutCallback)
      return StreamChange::kNone;
    reason = "the device stopped calling back";
  }

  s.Detach();
  if (closingItself) {
    mDying = std::move(mStream);
    mDyingIdleCalls = 0;
  } else {
    Close();
  }
  return StreamChange::kLost;
}

int AppAudio::Callback(void* outputBuffer, void* inputBuffer, unsigned nFrames, double, unsigned,
                       void* userData) {
  auto& stream = *static_cast<Stream*>(userData);
  stream.inCallback.store(true, std::memory_order_seq_cst);
  if (!stream.detached.load(std::memory_order_seq_cst))
    stream.Run(static_cast<double*>(outputBuffer), static_cast<double*>(inputBuffer),
               static_cast<int>(nFrames));
  else if (outputBuffer)
    std::fill_n(static_cast<double*>(outputBuffer), static_cast<size_t>(stream.deviceOutputs) * nFrames, 0.0);
  stream.inCallback.store(false, std::memory_order_seq_cst);
  return 0;
}

void AppAudio::Stream::Run(double* output, double* input, int nFrames) {
  callbacks.fetch_add(1, std::memory_order_relaxed);
  // Non-interleaved: each device channel is one run of nFrames samples.
  const double* in[kMaxInputChannels];
  double* out[kMaxOutputChannels];
  for (int c = 0; c < kMaxInputChannels; ++c)
    in[c] = (input && inputSlot[c] >= 0) ? input + inputSlot[c] * nFrames : nullptr;
  for (int c = 0; c < kMaxOutputChannels; ++c)
    out[c] = (output && outputSlot[c] >= 0) ? output + outputSlot[c] * nFrames : nullptr;
  // Device channels in the span that no plug-in output takes stay silent.
  if (output)
    for (int ch = 0; ch < deviceOutputs; ++ch)
      if (ch != outputSlot[0] && ch != outputSlot[1])
        std::fill(output + ch * nFrames, output + (ch + 1) * nFrames, 0.0);

  IPlugAPP& p = *plugin;
  MidiQueue* midi = midiIn;
  cutter.Process(p, in, out, nFrames, [&p, midi] {
    IMidiMsg msg;
    if (midi)
      while (midi->Pop(msg))
        p.ProcessMidiMsg(msg);
  });
}

} // namespace iplug
