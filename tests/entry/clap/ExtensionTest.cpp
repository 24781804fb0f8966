/*
 * Checks which extensions an initialised instance answers to, and what the latency, tail, render
 * and audio port ones report. Each case gets a fresh instance from the fixture. kLayouts is the
 * reference for the ports: ExpectPorts compares the plug-in's current ports with one row, and the
 * configuration case selects the rows in turn and repeats that comparison after each.
 */
#include <string>

#include "ClapModuleFixture.h"

namespace clap_module_test {
namespace {

using ClapExtensionTest = ClapInstanceTest;

TEST_F(ClapExtensionTest, AnswersExactlyTheExtensionsOfItsTable) {
  for (const char* id :
       {CLAP_EXT_STATE, CLAP_EXT_RENDER, CLAP_EXT_LATENCY, CLAP_EXT_AUDIO_PORTS, CLAP_EXT_AUDIO_PORTS_CONFIG,
        CLAP_EXT_PARAMS, CLAP_EXT_TAIL, CLAP_EXT_GUI}) // and the main loop's, by platform (MainLoop*Test.cpp)
    EXPECT_NE(Plugin()->get_extension(Plugin(), id), nullptr) << id;
  // Real identifiers are mixed with altered spellings, such as one letter short, a trailing blank
  // or capitals, so only an exact match passes. The log, thread-check and event-registry
  // extensions belong to the host's side of CLAP.
  for (const char* id :
       {CLAP_EXT_STATE_CONTEXT, CLAP_EXT_PRESET_LOAD, CLAP_EXT_TRACK_INFO, CLAP_EXT_QUICK_CONTROLS,
        CLAP_EXT_NOTE_PORTS, CLAP_EXT_NOTE_NAME, CLAP_EXT_THREAD_POOL, CLAP_EXT_VOICE_INFO, CLAP_EXT_LOG,
        CLAP_EXT_THREAD_CHECK, CLAP_EXT_EVENT_REGISTRY, "clap.params.draft/0", "clap.param", "clap.params ",
        "CLAP.PARAMS", "clap.state-context/2", "clap.preset-load/2", "", static_cast<const char*>(nullptr)})
    EXPECT_EQ(Plugin()->get_extension(Plugin(), id), nullptr) << (id ? id : "(null)");
}

TEST_F(ClapExtensionTest, HasNoLatencyNoTailAndTakesEveryRenderMode) {
  auto latency = instance->Extension<clap_plugin_latency_t>(CLAP_EXT_LATENCY);
  auto tail = instance->Extension<clap_plugin_tail_t>(CLAP_EXT_TAIL);
  auto render = instance->Extension<clap_plugin_render_t>(CLAP_EXT_RENDER);
  ASSERT_TRUE(latency && tail && render);
  EXPECT_EQ(latency->get(Plugin()), 0u);
  EXPECT_EQ(tail->get(Plugin()), 0u);
  EXPECT_FALSE(render->has_hard_realtime_requirement(Plugin()));
  // 7 is neither of CLAP's two modes, yet set must accept it.
  for (clap_plugin_render_mode mode :
       {clap_plugin_render_mode{CLAP_RENDER_OFFLINE}, clap_plugin_render_mode{CLAP_RENDER_REALTIME}, 7})
    EXPECT_TRUE(render->set(Plugin(), mode)) << mode;
  ASSERT_TRUE(instance->Start());
  EXPECT_EQ(tail->get(Plugin()), 0u); // also asked on the audio thread
  instance->Stop();
}

// The name reads main input, dot, sidechain, dash, output: "2.1-2" is a stereo main input with a
// mono sidechain and a stereo output. A sidechain of 0 means there is no second input port at all.
struct PortLayout {
  std::string name;
  uint32_t mainIn, sidechain, out;
};
// The order matters: row i is compared with the configuration at index i, and the last row is also
// the layout expected of a new instance.
const PortLayout kLayouts[] = {{"1-1", 1, 0, 1},   {"1.1-1", 1, 1, 1}, {"1.2-1", 1, 2, 1},
                               {"1.2-2", 1, 2, 2}, {"2.1-1", 2, 1, 1}, {"2.1-2", 2, 1, 2},
                               {"2-2", 2, 0, 2},   {"2.2-2", 2, 2, 2}};

// Tells only mono from the rest, which is enough for a table holding just 1 and 2 as port widths.
const char* PortType(uint32_t channels) {
  return channels == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
}

void ExpectPorts(const clap_plugin_t* plugin, const clap_plugin_audio_ports_t* ports,
                 const PortLayout& layout) {
  // The helper runs once per layout, so the trace puts the layout's name into any failure message.
  SCOPED_TRACE(layout.name);
  ASSERT_EQ(ports->count(plugin, true), layout.sidechain ? 2u : 1u);
  ASSERT_EQ(ports->count(plugin, false), 1u);
  clap_audio_port_info_t info{};
  ASSERT_TRUE(ports->get(plugin, 0, true, &info));
  EXPECT_EQ(info.channel_count, layout.mainIn);
  EXPECT_TRUE(info.flags & CLAP_AUDIO_PORT_IS_MAIN);
  EXPECT_TRUE(info.flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS);
  EXPECT_STREQ(info.port_type, PortType(layout.mainIn));
  // The invalid id says that the main input has no output port to share a buffer with for in-place
  // processing.
  EXPECT_EQ(info.in_place_pair, CLAP_INVALID_ID);
  EXPECT_GT(std::string(info.name).size(), 0u);
  if (layout.sidechain) {
    ASSERT_TRUE(ports->get(plugin, 1, true, &info));
    EXPECT_EQ(info.channel_count, layout.sidechain);
    EXPECT_FALSE(info.flags & CLAP_AUDIO_PORT_IS_MAIN);
    EXPECT_STREQ(info.port_type, PortType(layout.sidechain));
  }
  // Asks for the first index past the end: 2 when there is a sidechain, otherwise 1.
  EXPECT_FALSE(ports->get(plugin, layout.sidechain ? 2 : 1, true, &info));
  ASSERT_TRUE(ports->get(plugin, 0, false, &info));
  EXPECT_EQ(info.channel_count, layout.out);
  EXPECT_TRUE(info.flags & CLAP_AUDIO_PORT_IS_MAIN);
  EXPECT_FALSE(ports->get(plugin, 1, false, &info));
  // The index is valid here, so the refusal comes from the null record.
  EXPECT_FALSE(ports->get(plugin, 0, false, nullptr));
}

TEST_F(ClapExtensionTest, OffersTheEightConfigurationsAndStartsInTheWidest) {
  auto ports = instance->Extension<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS);
  auto configs = instance->Extension<clap_plugin_audio_ports_config_t>(CLAP_EXT_AUDIO_PORTS_CONFIG);
  ASSERT_TRUE(ports && configs);
  // Hosts that never choose a configuration get the widest.
  ExpectPorts(Plugin(), ports, kLayouts[7]);

  ASSERT_EQ(configs->count(Plugin()), 8u);
  for (uint32_t i = 0; i < 8; ++i) {
    const PortLayout& layout = kLayouts[i];
    clap_audio_ports_config_t config{};
    ASSERT_TRUE(configs->get(Plugin(), i, &config));
    EXPECT_STREQ(config.name, layout.name.c_str());
    EXPECT_EQ(config.input_port_count, layout.sidechain ? 2u : 1u);
    EXPECT_EQ(config.output_port_count, 1u);
    EXPECT_TRUE(config.has_main_input);
    EXPECT_EQ(config.main_input_channel_count, layout.mainIn);
    EXPECT_STREQ(config.main_input_port_type, PortType(layout.mainIn));
    EXPECT_TRUE(config.has_main_output);
    EXPECT_EQ(config.main_output_channel_count, layout.out);
    EXPECT_STREQ(config.main_output_port_type, PortType(layout.out));
    // select goes by the configuration's id, not its index, so the id just read is passed on. The
    // port list must follow at once, without an activation in between.
    ASSERT_TRUE(configs->select(Plugin(), config.id));
    ExpectPorts(Plugin(), ports, layout);
  }
  clap_audio_ports_config_t config{};
  EXPECT_FALSE(configs->get(Plugin(), 8, &config));
  EXPECT_FALSE(configs->get(Plugin(), 0, nullptr));
  // Neither value is the id of a configuration. These refusals must also leave the layout alone:
  // the loop ended on "2.2-2", and that is what is still expected after the stop below.
  EXPECT_FALSE(configs->select(Plugin(), 8));
  EXPECT_FALSE(configs->select(Plugin(), CLAP_INVALID_ID));

  // The layout stays put while active.
  ASSERT_TRUE(instance->Start());
  EXPECT_FALSE(configs->select(Plugin(), 0));
  instance->Stop();
  ExpectPorts(Plugin(), ports, kLayouts[7]);
  // The same id that was refused while active is taken now, so it was the active state that stood
  // in the way.
  EXPECT_TRUE(configs->select(Plugin(), 0));
}

} // namespace
} // namespace clap_module_test
