/*
 * Checks what the audio thread relies on: processing and audio-side parameter changes allocate no
 * memory, and the main thread may change parameters, restore state and run idle work meanwhile.
 * The first test counts allocations on one thread; the second runs both sides at once and leaves
 * the verdict to ThreadSanitizer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EngineFixture.h"
#include "support/AllocationGuard.h"

using testing_support::AllocationGuard;
using testing_support::StereoBlock;

TEST(Realtime, ProcessingAndAudioThreadChangesNeverAllocate) {
  TestPlugin plugin;
  plugin.Change(kSidechainHP, 120);
  plugin.Change(kMidSide, 1);
  StereoBlock block(4096);
  block.in[0] = testing_support::Noise(4096, 0.9, 4);
  block.inputs[0] = block.in[0].data();
  std::vector<float> floatIn(4096, 0.25f), floatOut(4096);
  const float* fin[2] = {floatIn.data(), floatIn.data()};
  float* fout[2] = {floatOut.data(), floatOut.data()};

  // Must come after the buffers and the plugin, whose own allocations would otherwise be counted.
  AllocationGuard guard;
  for (int i = 0; i < 20; ++i) {
    // Goes through the kHostAudio path, which has to put editor work off without allocating.
    plugin.Change(i % 2 ? kLink : kBypass, i % 3 == 0, iplug::kHostAudio);
    plugin.Change(kPressureL, i * 5.0, iplug::kHostAudio);
    plugin.Run(block, 4);
    plugin.ProcessBuffers(fin, 2, fout, 2, 700);
    plugin.ProcessAudio(block.inputs, block.outputs, 0);
  }
  EXPECT_EQ(guard.Count(), 0u);
}

// One thread processes while another does everything a host's main thread may do meanwhile.
// Run under ThreadSanitizer this shows the hand-overs are race-free.
TEST(Realtime, MainThreadWorkDuringProcessingIsRaceFree) {
  TestPlugin plugin;
  iplug::IByteChunk state;
  plugin.SerializeParams(state);
  std::atomic<bool> stop{false};

  std::thread audio([&] {
    // The buffers belong to this thread, so the plugin is the one object both sides touch besides
    // the stop flag.
    StereoBlock block(256);
    block.in[0] = testing_support::Noise(256, 0.9, 8);
    block.in[2] = testing_support::Noise(256, 0.9, 9);
    block.inputs[0] = block.in[0].data();
    block.inputs[2] = block.in[2].data();
    int n = 0;
    while (!stop.load()) {
      plugin.Change(kOutput, (n % 7) - 3.0, iplug::kHostAudio);
      // Cycles through 2, 3 and 4 connected inputs, so the sidechain comes and goes.
      plugin.Run(block, 2 + (n % 3));
      ++n;
    }
  });

  for (int i = 0; i < 400; ++i) {
    plugin.Change(kLink, i % 2);
    plugin.Change(kPressureL, i % 100);
    plugin.Change(kGRLimitR, (i % 5) * 1.5);
    plugin.Change(kExtSidechain, i % 3 == 0);
    plugin.Change(kSidechainHP, 30 + i % 200);
    plugin.Change(kBypass, i % 11 == 0);
    plugin.Change(kSoftClip, i % 4 != 0);
    if (i % 10 == 0)
      plugin.UnserializeParams(state, 0);
    plugin.OnIdle();
    std::this_thread::yield();
  }
  // Stop before joining, or the loop never ends and join blocks.
  stop = true;
  audio.join();
  plugin.OnIdle();
  SUCCEED();
}
