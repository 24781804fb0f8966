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

// A write that moves fewer bytes than offered (a full or failing host stream) loses state.
bool WriteAll(IBStream& stream, const void* bytes, int32 size) {
  int32 written = 0;
  return stream.write(const_cast<void*>(bytes), size, &written) == kResultOk && written == size;
}

} // namespace

// The parameter chunk, then the host-bypass flag; a host stream that does not take either
// whole gets a failure, so it does not store a state that is not ours.
tresult PLUGIN_API IPlugVST3::getState(IBStream* state) {
  if (!state)
    return kInvalidArgument;
  try {
    IByteChunk chunk;
    if (!SerializeParams(chunk))
      return kResultFalse;
    const uint8 flag[4] = {static_cast<uint8>(IsHostBypassed() ? 1 : 0), 0, 0, 0};
    if (!WriteAll(*state, chunk.GetData(), chunk.Size()) || !WriteAll(*state, flag, sizeof(flag)))
      return kResultFalse;
  } catch (const std::bad_alloc&) {
    return kResultFalse;
  }
  return kResultOk;
}

// Recall: everything the stream holds is read first, the parameters are applied (and
// announced) from it, then the flag is read again from the stream right after the parameter
// section. The flag only tells the controller what to show: the processor bypasses once the
// host sends the bypass parameter with a block. Whatever fails after values were applied, the
// controller shows the values the engine now runs, and the recall reports the failure.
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
    uint8 flagBytes[4] = {};
    int32 delivered = 0;
    // No flag to read after a short section.
    const bool flagRead = end >= 0 && state->seek(start + end, IBStream::kIBSeekSet, nullptr) == kResultOk &&
                          ReadUpTo(*state, flagBytes, sizeof(flagBytes), delivered);
    RefreshControllerValues();
    if (flagRead)
      SetControllerBypass(LittleEndianInt32(flagBytes));
    SendCurrentParamValuesFromDelegate();
    if (!flagRead)
      return kResultFalse;
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  return kResultOk;
}

// A value the host sets on the controller side goes into the plug-in's parameter as well, which
// the state is saved from, so a save right after it keeps it; the change hook does not run. The
// editor's controls follow it (main thread).
void IPlugVST3::onParamNormalizedSet(ParamID id) {
  IParam* param = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  const Parameter* shown = parameters.find(id);
  if (!param || !shown)
    return;
  param->SetNormalized(shown->getNormalized());
  SendParameterValueFromDelegate(static_cast<int>(id), param->GetNormalized());
}

} // namespace iplug
