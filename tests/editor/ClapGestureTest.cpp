// Editor gestures as a CLAP host sees them: output events from flush or process.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/Brindlewick.h"
#include "iplug/igraphics/IGraphics.h"

namespace {

// A flat copy of one output event, kept because the pushed header need not outlive the try_push
// call. Gesture events carry no value and are stored with 0.0.
struct Event {
  uint16_t type;
  clap_id param;
  double value;
};

// The callbacks are captureless lambdas, as C function pointers require, and find this object
// through host_data or ctx. Both hold its address, so a copied or moved FakeHost would still write
// into the first one.
struct FakeHost {
  FakeHost() {
    host.host_data = this;
    host.get_extension = [](const clap_host_t* h, const char* id) -> const void* {
      return std::string(id) == CLAP_EXT_PARAMS ? &static_cast<FakeHost*>(h->host_data)->params : nullptr;
    };
    host.request_restart = [](const clap_host_t*) {};
    host.request_process = [](const clap_host_t*) {};
    host.request_callback = [](const clap_host_t*) {};
    params.rescan = [](const clap_host_t*, clap_param_rescan_flags) {};
    params.clear = [](const clap_host_t*, clap_id, clap_param_clear_flags) {};
    // Only counts the request; a test has to call flush itself before queued events come out.
    params.request_flush = [](const clap_host_t* h) {
      ++static_cast<FakeHost*>(h->host_data)->flushRequests;
    };
    out.ctx = this;
    out.try_push = [](const clap_output_events_t* list, const clap_event_header_t* e) {
      auto& events = static_cast<FakeHost*>(list->ctx)->events;
      // The header's type decides the cast. Whatever is not a parameter value is read as a
      // gesture, so a further event type needs its own branch here.
      if (e->type == CLAP_EVENT_PARAM_VALUE) {
        const auto* v = reinterpret_cast<const clap_event_param_value_t*>(e);
        events.push_back({e->type, v->param_id, v->value});
      } else {
        events.push_back({e->type, reinterpret_cast<const clap_event_param_gesture_t*>(e)->param_id, 0.0});
      }
      return true;
    };
    // The input list is empty, so the events recorded in out do not answer automation from the
    // host.
    in.size = [](const clap_input_events_t*) -> uint32_t { return 0; };
    in.get = [](const clap_input_events_t*, uint32_t) -> const clap_event_header_t* { return nullptr; };
  }
  clap_host_t host{CLAP_VERSION_INIT, nullptr, "test", "", "", "1", nullptr, nullptr, nullptr, nullptr};
  clap_host_params_t params{};
  clap_output_events_t out{};
  clap_input_events_t in{};
  std::vector<Event> events;
  int flushRequests = 0;
};

const char* kFeatures[] = {nullptr};
const clap_plugin_descriptor_t kDescriptor = {CLAP_VERSION_INIT, "test.id", "T", "", "", "", "", "1", "",
                                              kFeatures};

void DragPressureUp(iplug::igraphics::IGraphics& g) {
  g.OnMouseDown(50, 48, {});
  // The y axis grows downwards: moving from 48 to 3 gives a delta of -45, an upward drag.
  g.OnMouseDrag(50, 3, 0, -45, {});
  g.OnMouseUp(50, 3, {});
}

class ClapGesture : public testing::Test {
protected:
  void SetUp() override {
    // The fixture never deletes plugin; record->destroy in TearDown ends its life. Since fake is a
    // member, it is still alive during that call.
    plugin = new Brindlewick({&kDescriptor, &fake.host});
    record = plugin->clapPlugin();
    ASSERT_TRUE(record->init(record));
    params = static_cast<const clap_plugin_params_t*>(record->get_extension(record, CLAP_EXT_PARAMS));
    // The window must be open before a test uses GetUI() to send mouse input.
    plugin->OpenWindow(nullptr);
  }
  void TearDown() override { record->destroy(record); }

  FakeHost fake;
  Brindlewick* plugin = nullptr;
  const clap_plugin_t* record = nullptr;
  const clap_plugin_params_t* params = nullptr;
};

} // namespace

TEST_F(ClapGesture, KnobDragWhileNotProcessingAsksForAFlushAndArrivesThere) {
  DragPressureUp(*plugin->GetUI());
  // The number of requests is left open, but at least one must come, and no event may appear
  // before flush supplies an output list.
  EXPECT_GE(fake.flushRequests, 1);
  EXPECT_TRUE(fake.events.empty());
  params->flush(record, &fake.in, &fake.out);
  ASSERT_EQ(fake.events.size(), 3u);
  EXPECT_EQ(fake.events[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
  EXPECT_EQ(fake.events[1].type, CLAP_EVENT_PARAM_VALUE);
  EXPECT_EQ(fake.events[2].type, CLAP_EVENT_PARAM_GESTURE_END);
  for (const Event& e : fake.events)
    EXPECT_EQ(e.param, static_cast<clap_id>(kPressureL));
  EXPECT_NEAR(fake.events[1].value, 0.125, 1e-9); // continuous: normalised
  EXPECT_EQ(plugin->GetParam(kPressureL)->GetNormalized(), fake.events[1].value);
}

TEST_F(ClapGesture, ToggleWhileProcessingArrivesWithTheNextBlockAsAPlainValue) {
  // CLAP wants activation before processing starts; the single frame processed below lies within
  // the 1 to 64 agreed here.
  ASSERT_TRUE(record->activate(record, 48000.0, 1, 64));
  ASSERT_TRUE(record->start_processing(record));
  // Taken after the start, so that only requests caused by the click can change the count.
  const int before = fake.flushRequests;
  plugin->GetUI()->OnMouseDown(350, 377, {}); // Link
  plugin->GetUI()->OnMouseUp(350, 377, {});
  EXPECT_EQ(fake.flushRequests, before);
  EXPECT_TRUE(plugin->mLinked); // the engine heard of it on the main thread

  float left[1] = {0}, right[1] = {0}, outL[1], outR[1];
  float* inputs[2] = {left, right};
  float* outputs[2] = {outL, outR};
  clap_audio_buffer_t in{inputs, nullptr, 2, 0, 0}, out{outputs, nullptr, 2, 0, 0};
  // The -1 says no steady time is available, and the null pointer that there is no transport; one
  // frame runs through one stereo input and one stereo output.
  clap_process_t process{-1, 1, nullptr, &in, &out, 1, 1, &fake.in, &fake.out};
  record->process(record, &process);
  // Gesture begin, value and gesture end arrive in one block, so index 1 is the value.
  ASSERT_EQ(fake.events.size(), 3u);
  EXPECT_EQ(fake.events[1].param, static_cast<clap_id>(kLink));
  EXPECT_EQ(fake.events[1].value, 1.0);
  // Undone in reverse order, so that TearDown destroys a plug-in that is no longer active.
  record->stop_processing(record);
  record->deactivate(record);
}
