#include "iplug/app/AppAudio.h"

#include <RtAudio.h>
#include <algorithm>
#include <cstring>
#include <exception>

#include "iplug/app/IPlugAPP.h"

namespace iplug {

namespace {

// RtAudio's error callback takes no user pointer; the program runs one stream at a time.
std::atomic<bool> StreamErrorRaised{false};
char StreamErrorText[256] = {};

// May run on the stream's thread: copies into fixed storage, allocates nothing.
void OnStreamError(RtAudioError::Type type, const std::string& text) {
  if (type == RtAudioError::WARNING || type == RtAudioError::DEBUG_WARNING)
    return;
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

// The window thread checks about every 20 ms; a second without a callback is a lost stream.
constexpr int kIdleCallsWithoutCallback = 50;

} // namespace

AppAudio::AppAudio() = default;

AppAudio::~AppAudio() {
  Close();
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
  int firstIn = 0, firstOut = 0;
  span(choice.inputChannels, firstIn, mDeviceInputs);
  span(choice.outputChannels, firstOut, mDeviceOutputs);
  if (!choice.input)
    mDeviceInputs = 0;
  for (int c = 0; c < kMaxInputChannels; ++c)
    mInputSlot[c] =
        (mDeviceInputs > 0 && choice.inputChannels[c] > 0) ? choice.inputChannels[c] - 1 - firstIn : -1;
  for (int c = 0; c < kMaxOutputChannels; ++c)
    mOutputSlot[c] = choice.outputChannels[c] > 0 ? choice.outputChannels[c] - 1 - firstOut : -1;

  try {
    auto rt = std::make_unique<RtAudio>(ApiByName(choice.api));
    rt->showWarnings(true);
    RtAudio::StreamParameters out;
    out.deviceId = choice.output->id;
    out.nChannels = static_cast<unsigned>(mDeviceOutputs);
    out.firstChannel = static_cast<unsigned>(firstOut);
    RtAudio::StreamParameters in;
    if (mDeviceInputs > 0) {
      in.deviceId = choice.input->id;
      in.nChannels = static_cast<unsigned>(mDeviceInputs);
      in.firstChannel = static_cast<unsigned>(firstIn);
    }
    RtAudio::StreamOptions options;
    options.flags = RTAUDIO_NONINTERLEAVED;
    options.streamName = streamName;
    unsigned bufferFrames = static_cast<unsigned>(std::max(choice.bufferSize, 1));

    StreamErrorRaised.store(false, std::memory_order_release);
    mPlugin = &plugin;
    mMidiIn = midiIn;
    rt->openStream(&out, mDeviceInputs > 0 ? &in : nullptr, RTAUDIO_FLOAT64,
                   static_cast<unsigned>(choice.sampleRate), &bufferFrames, &AppAudio::Callback, this,
                   &options, &OnStreamError);
    if (!rt->isStreamOpen())
      throw std::runtime_error(StreamErrorRaised.load() ? StreamErrorText : "the stream did not open");
    mSampleRate = static_cast<int>(rt->getStreamSampleRate());
    if (mSampleRate <= 0)
      mSampleRate = choice.sampleRate;
    mBufferFrames = static_cast<int>(bufferFrames);

    // The stream's rate reaches the plug-in before its first block.
    mCutter.Reset();
    plugin.AppStartStream(mSampleRate, BlockCutter::kBlockFrames);
    mCallbacks.store(0, std::memory_order_relaxed);
    mLastCallbacks = 0;
    mIdleWithoutCallback = 0;
    mLostTold = false;
    mRtAudio = std::move(rt);
    mRtAudio->startStream();
    if (StreamErrorRaised.load(std::memory_order_acquire))
      throw std::runtime_error(StreamErrorText);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
  }
  Close();
  return false;
}

void AppAudio::Close() {
  if (mRtAudio) {
    try {
      if (mRtAudio->isStreamRunning())
        mRtAudio->abortStream();
    } catch (const std::exception&) {
    }
    try {
      if (mRtAudio->isStreamOpen())
        mRtAudio->closeStream();
    } catch (const std::exception&) {
    }
    mRtAudio.reset();
  }
  mPlugin = nullptr;
  mMidiIn = nullptr;
}

bool AppAudio::CheckLost(std::string& reason) {
  if (!mRtAudio || mLostTold)
    return false;
  if (StreamErrorRaised.load(std::memory_order_acquire)) {
    reason = StreamErrorText;
  } else if (!mRtAudio->isStreamOpen() || !mRtAudio->isStreamRunning()) {
    reason = "the device closed the stream";
  } else {
    const unsigned calls = mCallbacks.load(std::memory_order_relaxed);
    mIdleWithoutCallback = calls == mLastCallbacks ? mIdleWithoutCallback + 1 : 0;
    mLastCallbacks = calls;
    if (mIdleWithoutCallback < kIdleCallsWithoutCallback)
      return false;
    reason = "the device stopped calling back";
  }
  mLostTold = true;
  return true;
}

int AppAudio::Callback(void* outputBuffer, void* inputBuffer, unsigned nFrames, double, unsigned,
                       void* userData) {
  static_cast<AppAudio*>(userData)->RunCallback(static_cast<double*>(outputBuffer),
                                                static_cast<double*>(inputBuffer), static_cast<int>(nFrames));
  return 0;
}

void AppAudio::RunCallback(double* output, double* input, int nFrames) {
  mCallbacks.fetch_add(1, std::memory_order_relaxed);
  // Non-interleaved: each device channel is one run of nFrames samples.
  const double* in[kMaxInputChannels];
  double* out[kMaxOutputChannels];
  for (int c = 0; c < kMaxInputChannels; ++c)
    in[c] = (input && mInputSlot[c] >= 0) ? input + mInputSlot[c] * nFrames : nullptr;
  for (int c = 0; c < kMaxOutputChannels; ++c)
    out[c] = (output && mOutputSlot[c] >= 0) ? output + mOutputSlot[c] * nFrames : nullptr;
  // Device channels in the span that no plug-in output takes stay silent.
  if (output)
    for (int ch = 0; ch < mDeviceOutputs; ++ch)
      if (ch != mOutputSlot[0] && ch != mOutputSlot[1])
        std::fill(output + ch * nFrames, output + (ch + 1) * nFrames, 0.0);

  IPlugAPP& plugin = *mPlugin;
  MidiQueue* midi = mMidiIn;
  mCutter.Process(plugin, in, out, nFrames, [&plugin, midi] {
    IMidiMsg msg;
    if (midi)
      while (midi->Pop(msg))
        plugin.ProcessMidiMsg(msg);
  });
}

} // namespace iplug
