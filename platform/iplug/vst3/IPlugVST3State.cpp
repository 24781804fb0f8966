#include <cmath>
#include <new>
#include <vector>

#include "iplug/IByteChunk.h"
#include "iplug/vst3/IPlugVST3.h"
#include "vst3/StreamReader.h"

namespace iplug {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Hosts hand over state 128 bytes at a time; ours is 212, so a megabyte is never ours.
constexpr int32 kReadBlockBytes = 128;
constexpr size_t kMaxStateBytes = 1 << 20;

void ReadStateBytes(IBStream& stream, IByteChunk& chunk) {
  std::vector<uint8> bytes;
  ReadToEnd(stream, kReadBlockBytes, kMaxStateBytes, bytes);
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
}

int32 LittleEndianInt32(const uint8 (&bytes)[4]) {
  return static_cast<int32>(uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 |
                            uint32(bytes[3]) << 24);
}

} // namespace

// The parameter chunk in one write, then the host-bypass flag; a host stream's answers to
// the writes change nothing.
tresult PLUGIN_API IPlugVST3::getState(IBStream* state) {
  if (!state)
    return kInvalidArgument;
  try {
    IByteChunk chunk;
    if (!SerializeParams(chunk))
      return kResultFalse;
    uint8 flag[4] = {static_cast<uint8>(IsHostBypassed() ? 1 : 0), 0, 0, 0};
    state->write(chunk.GetData(), chunk.Size(), nullptr);
    state->write(flag, sizeof(flag), nullptr);
  } catch (const std::bad_alloc&) {
    return kResultFalse;
  }
  return kResultOk;
}

// Recall: everything the stream holds is read first, the parameters are applied (and
// announced) from it, then the flag is read again from the stream right after the parameter
// section. The flag only tells the controller what to show: the processor bypasses once the
// host sends the bypass parameter with a block.
tresult PLUGIN_API IPlugVST3::setState(IBStream* state) {
  if (!state)
    return kInvalidArgument;
  try {
    // Positions count from where our data starts, which inside a host's container is not 0.
    int64 start = 0;
    if (state->tell(&start) != kResultOk || start < 0)
      start = 0;
    IByteChunk chunk;
    ReadStateBytes(*state, chunk);
    const int end = UnserializeParams(chunk, 0);
    if (end < 0) {
      // No flag to read after a short section; the values applied so far are what the
      // engine runs, so the controller shows them.
      RefreshControllerValues();
      SendCurrentParamValuesFromDelegate();
      return kResultFalse;
    }
    uint8 flagBytes[4] = {};
    int32 delivered = 0;
    state->seek(start + end, IBStream::kIBSeekSet, nullptr);
    if (!ReadUpTo(*state, flagBytes, sizeof(flagBytes), delivered))
      return kResultFalse;
    RefreshControllerValues();
    SetControllerBypass(LittleEndianInt32(flagBytes));
    SendCurrentParamValuesFromDelegate();
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  return kResultOk;
}

// The same bytes as setState, taken for display only: the controller shows the values the
// state holds, and nothing reaches the processor or the engine's hooks.
tresult PLUGIN_API IPlugVST3::setComponentState(IBStream* state) {
  if (!state)
    return kInvalidArgument;
  try {
    IByteChunk chunk;
    ReadStateBytes(*state, chunk);
    int pos = 0;
    for (int i = 0; i < NParams() && pos >= 0; ++i) {
      double value = 0.0;
      pos = chunk.GetDouble(value, pos);
      Parameter* shown = parameters.find(static_cast<ParamID>(i));
      if (pos >= 0 && shown && std::isfinite(value))
        shown->setNormalized(GetParam(i)->ToNormalized(value));
    }
    if (pos < 0)
      return kResultFalse;
    int32 flag = 0;
    chunk.GetInt32(flag, pos);
    SetControllerBypass(flag);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  return kResultOk;
}

} // namespace iplug
