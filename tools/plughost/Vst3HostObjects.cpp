/*
 * Implements the objects a VST3 plug-in calls back into: a byte stream, the parameter changes of a
 * block, the host application and the component handler. The stream keeps one position that reads,
 * writes and seeks share, so whoever reads back what was written has to rewind first. Parameter
 * changes go from Add into one queue per parameter, which the plug-in then reads by index. Edits
 * and restart requests are only appended to lists, and nothing here acts on them.
 */
#include "Vst3HostObjects.h"

#include <algorithm>
#include <cstring>

#include "vst3/UString.h"

namespace plughost {

using namespace Steinberg;
using namespace Steinberg::Vst;

tresult PLUGIN_API Vst3MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
  ++mReads;
  mLargestRead = std::max(mLargestRead, numBytes);
  if (numBytesRead)
    *numBytesRead = 0;
  if (!buffer || numBytes < 0)
    return kInvalidArgument;
  const int64_t available = std::max<int64_t>(0, static_cast<int64_t>(mBytes.size()) - mPosition);
  if (available == 0 && mFailAtEnd)
    return kResultFalse;
  // The smallest of the three limits wins: with 10 bytes, position 8, a request for 4 and a chunk
  // limit of 1, one byte is read and the position becomes 9.
  const int32 count = static_cast<int32>(std::min<int64_t>({available, numBytes, mMaxChunk}));
  if (count > 0)
    std::memcpy(buffer, mBytes.data() + mPosition, static_cast<size_t>(count));
  mPosition += count;
  if (numBytesRead)
    *numBytesRead = count;
  return kResultOk;
}

tresult PLUGIN_API Vst3MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
  ++mWrites;
  if (numBytesWritten)
    *numBytesWritten = 0;
  if (!buffer || numBytes < 0)
    return kInvalidArgument;
  const auto room =
      mCapacity > static_cast<size_t>(mPosition) ? mCapacity - static_cast<size_t>(mPosition) : 0;
  // A write past the capacity is cut short and still succeeds: capacity 10, position 8 and 5 bytes
  // asked store 2, which numBytesWritten reports.
  numBytes = static_cast<int32>(std::min(static_cast<size_t>(numBytes), room));
  const auto end = static_cast<size_t>(mPosition) + static_cast<size_t>(numBytes);
  // After a seek beyond the end, the resize fills the gap with zeros.
  if (mBytes.size() < end)
    mBytes.resize(end);
  if (numBytes > 0)
    std::memcpy(mBytes.data() + mPosition, buffer, static_cast<size_t>(numBytes));
  mPosition = static_cast<int64_t>(end);
  if (numBytesWritten)
    *numBytesWritten = numBytes;
  return kResultOk;
}

tresult PLUGIN_API Vst3MemoryStream::seek(int64 pos, int32 mode, int64* result) {
  int64_t base = mode == IBStream::kIBSeekSet   ? 0
                 : mode == IBStream::kIBSeekCur ? mPosition
                 : mode == IBStream::kIBSeekEnd ? static_cast<int64_t>(mBytes.size())
                                                : -1;
  // The -1 of an unknown mode is refused here, before the position changes. Positions beyond the
  // end are allowed; read finds nothing available there.
  if (mFailSeeks || base < 0 || base + pos < 0)
    return kInvalidArgument;
  mPosition = base + pos;
  if (result)
    *result = mPosition;
  return kResultOk;
}

tresult PLUGIN_API Vst3MemoryStream::tell(int64* pos) {
  if (!pos)
    return kInvalidArgument;
  *pos = mPosition;
  return kResultOk;
}

tresult PLUGIN_API Vst3ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value) {
  if (index < 0 || index >= getPointCount())
    return kInvalidArgument;
  sampleOffset = mPoints[static_cast<size_t>(index)].first;
  value = mPoints[static_cast<size_t>(index)].second;
  return kResultOk;
}

tresult PLUGIN_API Vst3ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index) {
  index = getPointCount();
  // Points stay in the order they were added; nothing sorts them by offset.
  mPoints.emplace_back(sampleOffset, value);
  return kResultOk;
}

void Vst3ParameterChanges::Add(ParamID id, int32 sampleOffset, ParamValue value) {
  int32 index = 0;
  int32 pointIndex = 0;
  addParameterData(id, index)->addPoint(sampleOffset, value, pointIndex);
}

IParamValueQueue* PLUGIN_API Vst3ParameterChanges::getParameterData(int32 index) {
  return index >= 0 && index < getParameterCount() ? mQueues[static_cast<size_t>(index)].get() : nullptr;
}

IParamValueQueue* PLUGIN_API Vst3ParameterChanges::addParameterData(const ParamID& id, int32& index) {
  for (size_t i = 0; i < mQueues.size(); ++i) {
    if (mQueues[i]->getParameterId() == id) {
      index = static_cast<int32>(i);
      return mQueues[i].get();
    }
  }
  index = getParameterCount();
  // Each queue is a separate allocation, so pointers already handed out stay valid while the
  // vector grows, until Clear.
  mQueues.push_back(std::make_unique<Vst3ParamValueQueue>(id));
  return mQueues.back().get();
}

tresult PLUGIN_API Vst3HostApplication::getName(String128 name) {
  if (!name)
    return kInvalidArgument;
  Utf8ToString128("plughost", name);
  return kResultOk;
}

// Messages between processor and controller are not offered: no plug-in of ours needs them.
tresult PLUGIN_API Vst3HostApplication::createInstance(TUID, TUID, void** obj) {
  if (obj)
    *obj = nullptr;
  return kNoInterface;
}

tresult PLUGIN_API Vst3ComponentHandler::beginEdit(ParamID id) {
  mEdits.push_back({'b', id, 0.0});
  return kResultOk;
}

tresult PLUGIN_API Vst3ComponentHandler::performEdit(ParamID id, ParamValue value) {
  mEdits.push_back({'p', id, value});
  return kResultOk;
}

tresult PLUGIN_API Vst3ComponentHandler::endEdit(ParamID id) {
  mEdits.push_back({'e', id, 0.0});
  return kResultOk;
}

tresult PLUGIN_API Vst3ComponentHandler::restartComponent(int32 flags) {
  mRestarts.push_back(flags);
  return kResultOk;
}

std::string Vst3IdText(const char* cid) {
  FUID id;
  std::memcpy(id.data, cid, sizeof(id.data));
  // Thirty-two digits and the terminating zero.
  char text[33];
  id.toString(text);
  return text;
}

} // namespace plughost
