#include "engine/Brindlewick.h"

#include "editor/EditorFunctions.h"
#include "engine/BrindlewickConfig.h"

// Members are built in declaration order (senders: input, output, gain reduction) and, should
// construction fail part-way, released in reverse.
Brindlewick::Brindlewick(const iplug::PluginCreationInfo& info) : BrindlewickBase(info, kBrindlewickConfig) {
  InitParameters(*this);
  mMakeGraphicsFunc = EditorGraphicsFunction{this};
  mLayoutFunc = EditorLayoutFunction{this};
}

Brindlewick::~Brindlewick() = default;
