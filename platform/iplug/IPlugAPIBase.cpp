/*
 * Carries host parameter changes to the plug-in at once and to the editor later. The setters store
 * the value, give the notice on the calling thread and set a bit, which the next idle call on the
 * main thread collects.
 */
#include "iplug/IPlugAPIBase.h"

#include <algorithm>
#include <cmath>

#include "iplug/ChildProcesses.h"

namespace iplug {

IPlugAPIBase::IPlugAPIBase(const Config& config)
    : IPluginBase(config), mChangeWords((std::max(config.paramCount, 0) + 63) / 64),
      mHostChanges(std::make_unique<std::atomic<uint64_t>[]>(mChangeWords)) {}

void IPlugAPIBase::MarkHostChange(int paramIdx) {
  // Index 70 is bit 6 of word 1. The atomic OR keeps bits that other threads set in the same word.
  if (paramIdx >= 0 && paramIdx / 64 < mChangeWords)
    mHostChanges[paramIdx / 64].fetch_or(uint64_t{1} << (paramIdx % 64), std::memory_order_relaxed);
}

void IPlugAPIBase::OnMainThreadIdle() {
  for (int word = 0; word < mChangeWords; ++word) {
    // Reading and clearing in one step means a change marked during the loop waits for the next
    // idle call instead of being lost. Repeated changes to one parameter collapse into one send.
    uint64_t bits = mHostChanges[word].exchange(0, std::memory_order_relaxed);
    for (int bit = 0; bits; ++bit, bits >>= 1)
      if (bits & 1)
        if (const IParam* param = GetParam(word * 64 + bit))
          SendParameterValueFromDelegate(word * 64 + bit, param->GetNormalized());
  }
  OnIdle();
  // Also with the editor closed, where hosts still call in.
  ReapFinishedChildren();
}

void IPlugAPIBase::SetParameterValueFromHost(int paramIdx, double value, EParamSource source) {
  IParam* param = GetParam(paramIdx);
  if (!param || !std::isfinite(value))
    return;
  // Set would silently refuse a non-finite value, so the check above also keeps a false notice
  // from going out.
  param->Set(value);
  OnParamChange(paramIdx, source);
  MarkHostChange(paramIdx);
}

void IPlugAPIBase::SetParameterNormalizedFromHost(int paramIdx, double normalized, EParamSource source) {
  IParam* param = GetParam(paramIdx);
  if (!param || !std::isfinite(normalized))
    return;
  param->SetNormalized(normalized);
  OnParamChange(paramIdx, source);
  MarkHostChange(paramIdx);
}

} // namespace iplug
