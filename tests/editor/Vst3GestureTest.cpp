// Editor gestures as a VST3 host sees them: edits through its component handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Brindlewick.h"
#include "iplug/igraphics/IGraphics.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

class RecordingHandler : public IComponentHandler {
public:
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return 2; }
  uint32 PLUGIN_API release() override { return 1; }
  tresult PLUGIN_API beginEdit(ParamID id) override { return Record('b', id, 0.0); }
  tresult PLUGIN_API performEdit(ParamID id, ParamValue v) override { return Record('v', id, v); }
  tresult PLUGIN_API endEdit(ParamID id) override { return Record('e', id, 0.0); }
  tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }

  std::string kinds;
  std::vector<ParamID> ids;
  std::vector<ParamValue> values;

private:
  tresult Record(char kind, ParamID id, ParamValue v) {
    kinds += kind;
    ids.push_back(id);
    if (kind == 'v')
      values.push_back(v);
    return kResultOk;
  }
};

} // namespace

TEST(Vst3Gesture, KnobDragIsOneEditAndTheControllerShowsItsValue) {
  auto* plugin = new Brindlewick(iplug::PluginCreationInfo{});
  IEditController* controller = plugin;
  ASSERT_EQ(static_cast<IComponent*>(plugin)->initialize(nullptr), kResultOk);
  RecordingHandler handler;
  controller->setComponentHandler(&handler);
  plugin->OpenWindow(nullptr);
  iplug::igraphics::IGraphics& g = *plugin->GetUI();
  g.OnMouseDown(50, 48, {});
  g.OnMouseDrag(50, 30, 0, -18, {});
  g.OnMouseDrag(50, 3, 0, -27, {});
  g.OnMouseUp(50, 3, {});
  EXPECT_EQ(handler.kinds, "bvve");
  for (ParamID id : handler.ids)
    EXPECT_EQ(id, static_cast<ParamID>(kPressureL));
  EXPECT_NEAR(handler.values.back(), 0.125, 1e-6);
  EXPECT_EQ(controller->getParamNormalized(kPressureL), handler.values.back());
  EXPECT_EQ(plugin->GetParam(kPressureL)->GetNormalized(), handler.values.back());
  plugin->CloseWindow();
  controller->setComponentHandler(nullptr);
  static_cast<IComponent*>(plugin)->terminate();
  static_cast<IComponent*>(plugin)->release();
}

TEST(Vst3Gesture, ControllerSideValuesMoveTheOpenEditor) {
  auto* plugin = new Brindlewick(iplug::PluginCreationInfo{});
  IEditController* controller = plugin;
  ASSERT_EQ(static_cast<IComponent*>(plugin)->initialize(nullptr), kResultOk);
  plugin->OpenWindow(nullptr);
  controller->setParamNormalized(kDryWet, 0.25);
  int checked = 0;
  plugin->GetUI()->ForControlWithParam(kDryWet, [&](iplug::igraphics::IControl& c) {
    EXPECT_EQ(c.GetValue(), 0.25);
    ++checked;
  });
  EXPECT_EQ(checked, 1);
  plugin->CloseWindow();
  static_cast<IComponent*>(plugin)->terminate();
  static_cast<IComponent*>(plugin)->release();
}
