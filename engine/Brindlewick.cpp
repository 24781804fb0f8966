#include "engine/Brindlewick.h"

#include "editor/EditorFunctions.h"
#include "engine/BrindlewickConfig.h"

// Members are built in declaration order (senders: input, output, gain reduction) and, should
// construction fail part-way, released in reverse.
Brindlewick::Brindlewick(const iplug::PluginCreationInfo& info) : BrindlewickBase(info, kBrindlewickConfig) {
  InitParameters(*this);
  for (size_t i = 0; i < mSettingParams.size(); ++i)
    mSettingParams[i] = iplug::IPluginBase::GetParam(kBlockSettingParams[i]);
  mMakeGraphicsFunc = EditorGraphicsFunction{this};
  mLayoutFunc = EditorLayoutFunction{this};
}

Brindlewick::~Brindlewick() = default;
