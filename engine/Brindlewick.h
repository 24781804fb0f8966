#pragma once

#include <array>
#include <atomic>
#include <iterator>

#include "engine/BlockDerivations.h"
#include "engine/DspState.h"
#include "engine/Parameters.h"
#include "iplug/IPeakAvgSender.h"

// One source, one base per deliverable: the framework's wrapper for its host interface.
#if defined(BRINDLEWICK_API_VST3)
#include "iplug/vst3/IPlugVST3.h"
using BrindlewickBase = iplug::IPlugVST3;
#elif defined(BRINDLEWICK_API_CLAP)
#include "iplug/clap/IPlugCLAP.h"
using BrindlewickBase = iplug::IPlugCLAP;
#else
#include "iplug/app/IPlugAPP.h"
using BrindlewickBase = iplug::IPlugAPP;
#endif

// The plug-in object: two-channel compressor with its parameters, meter senders and
// signal-processing state. The framework drives it through the hooks below.
class Brindlewick : public BrindlewickBase {
public:
  static constexpr int kMaxPieceFrames = 512;
  using Sender = iplug::IPeakAvgSender<2, 64>;

  explicit Brindlewick(const iplug::PluginCreationInfo& info);
  ~Brindlewick() override;

  // Framework hooks.
  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override {
    ProcessAudio(inputs, outputs, nFrames);
  }
  // The sidechain pair is read only while the detectors listen to it.
  bool ReadsInput(int channel) const override {
    return channel < 2 || mExtSidechain.load(std::memory_order_relaxed);
  }
  void OnReset() override { ResetForStream(); }
  void OnActivate(bool) override { ResetForStream(); }
  // Possibly on the audio thread: the lamps then wait for the next idle call.
  void OnProcessingStopped() override { ResetForStream(iplug::kHostAudio); }
  void OnParamChange(int paramIdx, iplug::EParamSource source) override {
    HandleParamChange(paramIdx, source);
  }
  void OnIdle() override {
    ForwardMeters();
    CarryOutEditorRefresh();
  }

  // Audio thread: the block road. inputs: main pair, sidechain pair; outputs: one pair.
  void ProcessAudio(iplug::sample** inputs, iplug::sample** outputs, int nFrames);
  // Thread that delivers the change; `source` tells the audio thread and recall apart.
  void HandleParamChange(int paramIdx, iplug::EParamSource source);
  // While processing is stopped; on the main thread unless source says the audio thread.
  void ResetForStream(iplug::EParamSource source = iplug::kHost);
  // Main thread, idle.
  void ForwardMeters();
  // Main thread: sets the ten lamps from the engine's state.
  void UpdateIndicators();
  // Puts the signal-processing state back to its starting values; never during a block.
  void ResetDsp();

  // True once a DSP reset is waiting for the next block.
  bool DspResetPending() const { return mPendingDspReset.load(std::memory_order_relaxed); }

  // Level data for the editor's meters: filled on the audio thread, drained on the main thread.
  Sender mInputSender;
  Sender mOutputSender;
  Sender mGRSender;

  // Written by one thread, read by another; relaxed, no order between them is relied on.
  std::atomic<bool> mClipping{false};
  std::atomic<bool> mSoftClipOn{true};
  std::atomic<bool> mLeftActive{true};
  std::atomic<bool> mRightActive{true};
  std::atomic<bool> mLinked{false};
  std::atomic<bool> mBypassed{false};
  std::atomic<bool> mExtSidechain{false};
  std::atomic<bool> mSidechainHPOn{false};
  std::atomic<bool> mGRLimitOnL{false};
  std::atomic<bool> mGRLimitOnR{false};

  // Audio thread: as last seen by ProcessAudio.
  std::array<bool, 4> mInputConnected{};

  // Signal-processing state: audio thread while a block runs.
  SidechainHighpass mSidechainHighpass{};
  FixedLowpass mDetectorLowpass{};
  FixedLowpass mOutputLowpass{};
  uint32_t mDenormSeedL = 0;
  uint32_t mDenormSeedR = 0;
  bool mAlternate = false;
  SoftClipState mClipL{};
  SoftClipState mClipR{};
  CompressorSide mCompL{};
  CompressorSide mCompR{};

private:
  enum EditorRefresh : unsigned { kRefreshLamps = 1u << 0, kRefreshValues = 1u << 1 };

  void ProcessPiece(iplug::sample** inputs, iplug::sample** outputs, int nFrames);
  // The loop's constants and features for a piece's settings, into mDerived.
  void MakeConstants(const BlockSettings& settings);
  void RequestEditorRefresh(unsigned what, iplug::EParamSource source);
  void CarryOutEditorRefresh();
  bool DspStateIsFinite() const;

  SeedGenerator mSeedGenerator;
  std::atomic<bool> mPendingDspReset{false};      // set by parameter changes, taken by the next block
  std::atomic<unsigned> mPendingEditorRefresh{0}; // set on the audio thread, taken at idle

  // Audio thread scratch, sized for one piece of a block.
  std::array<double, kMaxPieceFrames> mGRMeterL{}, mGRMeterR{};
  std::array<double, kMaxPieceFrames> mInputCopyL{}, mInputCopyR{};

  // Audio thread: the last per-frame values read and what was derived from them, so that
  // exp and tan run again only when the value changes.
  double mLastOutputDb = 0.0, mLastOutputGain = 1.0;
  double mLastHighpassHz = -1.0, mLastHighpassRate = -1.0;
  double mHighpassA1 = 0.0, mHighpassA2 = 0.0, mHighpassA3 = 0.0;
  // Audio thread: per-block quantities with the parameter values they came from.
  BlockDerivations mDerived;
  // The parameters of kBlockSettingParams, looked up once: the table does not change.
  std::array<const iplug::IParam*, std::size(kBlockSettingParams)> mSettingParams{};
};
