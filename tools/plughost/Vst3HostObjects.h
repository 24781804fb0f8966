#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vst3/IBStream.h"
#include "vst3/IEditController.h"
#include "vst3/IHostApplication.h"
#include "vst3/IParameterChanges.h"

namespace plughost {

// Holds one reference to a VST3 interface and releases it when it goes.
template <class T> class Vst3Ptr {
public:
  Vst3Ptr() = default;
  explicit Vst3Ptr(T* adopted) : mPtr(adopted) {}
  Vst3Ptr(const Vst3Ptr&) = delete;
  Vst3Ptr& operator=(const Vst3Ptr&) = delete;
  Vst3Ptr(Vst3Ptr&& other) noexcept : mPtr(std::exchange(other.mPtr, nullptr)) {}
  Vst3Ptr& operator=(Vst3Ptr&& other) noexcept {
    if (this != &other) {
      reset();
      mPtr = std::exchange(other.mPtr, nullptr);
    }
    return *this;
  }
  ~Vst3Ptr() { reset(); }

  void reset() {
    if (mPtr)
      mPtr->release();
    mPtr = nullptr;
  }
  T* get() const { return mPtr; }
  T* operator->() const { return mPtr; }
  explicit operator bool() const { return mPtr != nullptr; }

  // Asks any interface of the same object for this one; empty when it is not offered.
  template <class From> static Vst3Ptr Query(From* from) {
    void* obj = nullptr;
    if (!from || from->queryInterface(T::iid, &obj) != Steinberg::kResultOk)
      return Vst3Ptr();
    return Vst3Ptr(static_cast<T*>(obj));
  }

private:
  T* mPtr = nullptr;
};

// Host objects live as members or on the stack: their counts are kept for checking but never
// delete anything.
template <class... Interfaces> class Vst3HostObject : public Interfaces... {
public:
  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID _iid, void** obj) override {
    if (!obj)
      return Steinberg::kInvalidArgument;
    *obj = nullptr;
    return (Answer<Interfaces>(_iid, obj) || ...) ? Steinberg::kResultOk : Steinberg::kNoInterface;
  }
  Steinberg::uint32 PLUGIN_API addRef() override { return ++mRefs; }
  Steinberg::uint32 PLUGIN_API release() override { return --mRefs; }
  // References others hold, beyond the owner's own.
  int ExtraReferences() const { return static_cast<int>(mRefs.load()) - 1; }

private:
  template <class I> bool Answer(const Steinberg::TUID _iid, void** obj) {
    if (!Steinberg::iidEqual(_iid, I::iid) && !Steinberg::iidEqual(_iid, Steinberg::FUnknown::iid))
      return false;
    addRef();
    *obj = static_cast<I*>(this);
    return true;
  }

  std::atomic<Steinberg::uint32> mRefs{1};
};

// A state stream over memory. It can hand out at most maxChunk bytes a read, report failure
// for reads at its end, and stand inside a larger container (bytes before `origin` are not
// the plug-in's).
class Vst3MemoryStream final : public Vst3HostObject<Steinberg::IBStream> {
public:
  explicit Vst3MemoryStream(std::vector<uint8_t> bytes = {}) : mBytes(std::move(bytes)) {}

  const std::vector<uint8_t>& Bytes() const { return mBytes; }
  void SetMaxChunk(int32_t maxChunk) { mMaxChunk = maxChunk; }
  void SetFailReadsAtEnd(bool fail) { mFailAtEnd = fail; }
  // A full host stream: writes take what still fits and report success.
  void SetCapacity(size_t capacity) { mCapacity = capacity; }
  void SetFailSeeks(bool fail) { mFailSeeks = fail; }
  void Rewind(int64_t position = 0) { mPosition = position; }
  int Reads() const { return mReads; }
  int Writes() const { return mWrites; }
  int32_t LargestRead() const { return mLargestRead; }

  Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes,
                                     Steinberg::int32* numBytesRead) override;
  Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                      Steinberg::int32* numBytesWritten) override;
  Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode,
                                     Steinberg::int64* result) override;
  Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;

private:
  std::vector<uint8_t> mBytes;
  int64_t mPosition = 0;
  int32_t mMaxChunk = INT32_MAX;
  bool mFailAtEnd = false;
  size_t mCapacity = SIZE_MAX;
  bool mFailSeeks = false;
  int mReads = 0;
  int mWrites = 0;
  int32_t mLargestRead = 0;
};

class Vst3ParamValueQueue final : public Vst3HostObject<Steinberg::Vst::IParamValueQueue> {
public:
  explicit Vst3ParamValueQueue(Steinberg::Vst::ParamID id) : mId(id) {}

  Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
  Steinberg::int32 PLUGIN_API getPointCount() override {
    return static_cast<Steinberg::int32>(mPoints.size());
  }
  Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                         Steinberg::Vst::ParamValue& value) override;
  Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                         Steinberg::int32& index) override;

private:
  Steinberg::Vst::ParamID mId;
  std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> mPoints;
};

// The parameter changes of one block, one queue per parameter in the order first added.
class Vst3ParameterChanges final : public Vst3HostObject<Steinberg::Vst::IParameterChanges> {
public:
  void Add(Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value);
  void Clear() { mQueues.clear(); }
  bool Empty() const { return mQueues.empty(); }

  Steinberg::int32 PLUGIN_API getParameterCount() override {
    return static_cast<Steinberg::int32>(mQueues.size());
  }
  Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
  Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                Steinberg::int32& index) override;

private:
  std::vector<std::unique_ptr<Vst3ParamValueQueue>> mQueues;
};

class Vst3HostApplication final : public Vst3HostObject<Steinberg::Vst::IHostApplication> {
public:
  Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
  Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID _iid,
                                               void** obj) override;
};

// Takes the controller's edits and restart requests and keeps them for inspection.
class Vst3ComponentHandler final : public Vst3HostObject<Steinberg::Vst::IComponentHandler> {
public:
  struct Edit {
    char kind; // 'b'egin, 'p'erform, 'e'nd
    Steinberg::Vst::ParamID id;
    Steinberg::Vst::ParamValue value;
  };
  const std::vector<Edit>& Edits() const { return mEdits; }
  const std::vector<Steinberg::int32>& Restarts() const { return mRestarts; }

  Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                            Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

private:
  std::vector<Edit> mEdits;
  std::vector<Steinberg::int32> mRestarts;
};

// The 32-digit text of a class identifier, the same on every platform.
std::string Vst3IdText(const char* cid);

} // namespace plughost
