/*
 * Checks that calls are accepted or refused according to an instance's state, and that instances
 * come and go without leaving threads behind. The first case takes one raw plug-in through
 * created, initialised, active, processing and back, trying calls that do not fit at each stage,
 * so the order of its lines is the test itself. The others cover repeated creation, creation on
 * two threads at once, and an instance that never gets its init.
 */
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "ClapModuleFixture.h"
#include "support/ThreadCount.h"

namespace clap_module_test {
namespace {

using namespace std::chrono_literals;

using testing_support::ThreadCount;

using ClapLifecycleTest = ClapModuleTest;

TEST_F(ClapLifecycleTest, RefusesCallsInTheWrongState) {
  plughost::ClapHost host;
  const clap_plugin_t* plugin = factory->create_plugin(factory, host.Record(), kPluginId);
  ASSERT_NE(plugin, nullptr);
  // Before init: nothing but get_extension and destroy.
  EXPECT_FALSE(plugin->activate(plugin, 48000.0, 1, 512));
  EXPECT_FALSE(plugin->start_processing(plugin));
  auto params = static_cast<const clap_plugin_params_t*>(plugin->get_extension(plugin, CLAP_EXT_PARAMS));
  ASSERT_NE(params, nullptr);
  // The extension is already handed out before init but reports no parameters. The same pointer
  // gives 26 once init has run, so it need not be fetched again.
  EXPECT_EQ(params->count(plugin), 0u);
  // This call and the next return nothing; the check is that they come back and leave the instance
  // ready for init.
  plugin->on_main_thread(plugin);
  plugin->deactivate(plugin);

  ASSERT_TRUE(plugin->init(plugin));
  EXPECT_FALSE(plugin->init(plugin));
  EXPECT_EQ(params->count(plugin), 26u);
  EXPECT_FALSE(plugin->start_processing(plugin)); // not active
  plugin->stop_processing(plugin);
  plugin->reset(plugin);
  plugin->deactivate(plugin);

  struct Activation {
    double rate;
    uint32_t minFrames, maxFrames;
  };
  // The list covers rates that are not finite, not positive or out of range, and frame limits that
  // make no sense. The pair 0 and 0 is refused for its maximum, not its minimum, since 0 with 64
  // is accepted below. A refusal must leave the instance inactive, as the first process call then
  // confirms.
  for (const Activation& a :
       {Activation{std::nan(""), 1, 512}, Activation{std::numeric_limits<double>::infinity(), 1, 512},
        Activation{0.0, 1, 512}, Activation{-44100.0, 1, 512}, Activation{48000.0, 0, 0},
        Activation{48000.0, 64, 32}, Activation{48000.0, 1, UINT32_MAX}, Activation{999.0, 1, 512},
        Activation{1.0e12, 1, 512}}) // rates the meters cannot count in
    EXPECT_FALSE(plugin->activate(plugin, a.rate, a.minFrames, a.maxFrames))
        << a.rate << " " << a.minFrames << " " << a.maxFrames;

  // 64 frames is exactly the maximum activated below, so this block is accepted where tooLong, one
  // frame more, is refused.
  ClapBlock<float> block(64, 2, 2, 2);
  EXPECT_EQ(plugin->process(plugin, block.Process()), CLAP_PROCESS_ERROR); // not active
  ASSERT_TRUE(plugin->activate(plugin, 48000.0, 0, 64));                   // some hosts give no minimum
  EXPECT_FALSE(plugin->activate(plugin, 48000.0, 1, 64));
  EXPECT_EQ(plugin->process(plugin, block.Process()), CLAP_PROCESS_ERROR); // not processing
  ASSERT_TRUE(plugin->start_processing(plugin));
  EXPECT_FALSE(plugin->start_processing(plugin));
  EXPECT_EQ(plugin->process(plugin, block.Process()), CLAP_PROCESS_TAIL);
  EXPECT_EQ(plugin->process(plugin, nullptr), CLAP_PROCESS_ERROR);
  ClapBlock<float> tooLong(65, 2, 2, 2);
  EXPECT_EQ(plugin->process(plugin, tooLong.Process()), CLAP_PROCESS_ERROR);
  clap_process_t noArrays = *block.Process();
  noArrays.audio_inputs = nullptr;
  EXPECT_EQ(plugin->process(plugin, &noArrays), CLAP_PROCESS_ERROR);
  // Copied afresh to bring the inputs back, so that only the output array is missing this time.
  noArrays = *block.Process();
  noArrays.audio_outputs = nullptr;
  EXPECT_EQ(plugin->process(plugin, &noArrays), CLAP_PROCESS_ERROR);

  auto configs = static_cast<const clap_plugin_audio_ports_config_t*>(
      plugin->get_extension(plugin, CLAP_EXT_AUDIO_PORTS_CONFIG));
  EXPECT_FALSE(configs->select(plugin, 0)); // not while active

  // Deactivating while processing stops processing first.
  plugin->deactivate(plugin);
  EXPECT_EQ(plugin->process(plugin, block.Process()), CLAP_PROCESS_ERROR);
  // Succeeds only if deactivate really left the active state, since the same call was refused
  // above.
  EXPECT_TRUE(configs->select(plugin, 0));
  ASSERT_TRUE(plugin->activate(plugin, 44100.0, 1, 64));
  ASSERT_TRUE(plugin->start_processing(plugin));
  EXPECT_EQ(plugin->process(plugin, block.Process()), CLAP_PROCESS_TAIL);

  // A record that does not lead back to an instance is refused.
  clap_plugin_t stray = *plugin;
  // The copy keeps its version, descriptor and functions and loses only plugin_data. The calls go
  // through the real plug-in's functions with the copy as their argument.
  stray.plugin_data = nullptr;
  EXPECT_FALSE(plugin->init(&stray));
  EXPECT_EQ(plugin->process(&stray, block.Process()), CLAP_PROCESS_ERROR);
  EXPECT_EQ(plugin->get_extension(&stray, CLAP_EXT_PARAMS), nullptr);
  EXPECT_EQ(params->count(&stray), 0u);
  EXPECT_FALSE(plugin->init(nullptr));
  plugin->destroy(nullptr);

  // Destroyed while processing: the instance winds itself down first.
  plugin->destroy(plugin);
}

TEST_F(ClapLifecycleTest, TwoHundredCyclesLeaveNoThreadBehind) {
  {
    // A sanitizer's runtime may start a thread of its own with the first one an instance starts
    // (its timer, at activation).
    ClapInstance warmUp(factory);
    ASSERT_TRUE(warmUp.Start());
  }
  // Taken after the warm-up instance is gone, so the baseline already holds any thread that
  // outlasts a first instance.
  const int threadsBefore = ThreadCount();
  for (int cycle = 0; cycle < 200; ++cycle) {
    ClapInstance instance(factory);
    ASSERT_NE(instance.plugin, nullptr);
    // Odd cycles run at 44100 and even ones at 96000, so neighbouring instances differ in rate.
    ASSERT_TRUE(instance.Start(cycle % 2 ? 44100.0 : 96000.0, 128));
    ClapBlock<float> block(128, 2, 2, 2);
    for (size_t i = 0; i < 128; ++i)
      block.main[0][i] = block.main[1][i] = 0.5f * std::sin(0.05f * i);
    for (int b = 0; b < 3; ++b)
      ASSERT_EQ(instance.plugin->process(instance.plugin, block.Process()), CLAP_PROCESS_TAIL);
    // On Linux the callback requested by init is what starts the idle timer, so running it gives
    // destroy something to stop.
    instance.host.RunRequestedCallback(instance.plugin);
    // Cycles 0, 3, 6 up to 198 skip the stop, so 67 of the 200 instances are destroyed while still
    // processing.
    if (cycle % 3 != 0) // and sometimes destroyed while still active
      instance.Stop();
  }
  EXPECT_EQ(ThreadCount(), threadsBefore);
}

TEST_F(ClapLifecycleTest, TwoThreadsCreatingAtOnceBothGetWorkingInstances) {
  std::atomic<int> ready{0};
  std::atomic<int> working{0};
  auto create = [&] {
    ++ready;
    // Each thread spins until the other has arrived, so that their first creations overlap as
    // closely as possible.
    while (ready.load() < 2) {
    }
    for (int round = 0; round < 10; ++round) {
      ClapInstance instance(factory);
      // A failed round is skipped instead of asserted, and shows up as a total below 20. The
      // instance is still destroyed at the end of the loop body.
      if (!instance.plugin || !instance.Start())
        continue;
      ClapBlock<double> block(64, 2, 2, 2);
      block.main[0].assign(64, 0.25);
      if (instance.plugin->process(instance.plugin, block.Process()) == CLAP_PROCESS_TAIL &&
          std::isfinite(block.output[0][63]))
        ++working;
      instance.Stop();
    }
  };
  std::thread first(create), second(create);
  first.join();
  second.join();
  // Two threads with ten rounds each, every round adding one if it produced a finite sample.
  EXPECT_EQ(working.load(), 20);
}

TEST_F(ClapLifecycleTest, AnInstanceNeverInitialisedStartsNoTimer) {
  // The temporary is created, initialised and destroyed within this statement, so threads that
  // stay after a first instance are already in the count below. The braces matter: with round
  // brackets the line would declare a variable named factory.
  ClapInstance{factory};
  plughost::ClapHost host;
  const int threadsBefore = ThreadCount();
  const clap_plugin_t* plugin = factory->create_plugin(factory, host.Record(), kPluginId);
  ASSERT_NE(plugin, nullptr);
  // Long enough for two periods of the 20 ms idle timer, so one started by create_plugin would
  // show up as a callback request or an extra thread.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(host.CallbackRequests(), 0);
  EXPECT_EQ(ThreadCount(), threadsBefore);
  plugin->destroy(plugin);
}

} // namespace
} // namespace clap_module_test
