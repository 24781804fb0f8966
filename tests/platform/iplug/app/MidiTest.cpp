/*
 * Checks which raw byte messages AppMidi::Accept takes for a chosen input channel and how it fills
 * the message.
 */
#include <gtest/gtest.h>

#include <vector>

#include "iplug/app/AppMidi.h"

TEST(AppMidi, TakesShortMessagesOfTheChosenChannel) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    int inputChannel;
    bool accepted;
  };
  // The low four bits of a status byte count channels from 0, so 0x93 is channel 4. An
  // inputChannel of 0 accepts all channels.
  const Case cases[] = {
      {"note on, all channels", {0x93, 60, 100}, 0, true},
      {"note on, its channel", {0x93, 60, 100}, 4, true},
      {"note on, another channel", {0x93, 60, 100}, 5, false},
      {"program change, two bytes", {0xC0, 7}, 1, true},
      {"clock passes any channel filter", {0xF8}, 9, true},
      {"system exclusive", {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, 0, false},
      {"running status without a status byte", {60, 100}, 0, false},
      {"empty", {}, 0, false},
  };
  for (const Case& c : cases) {
    iplug::IMidiMsg msg;
    EXPECT_EQ(iplug::AppMidi::Accept(c.bytes.data(), c.bytes.size(), c.inputChannel, msg), c.accepted)
        << c.name;
    // A refused message is not inspected. Missing data bytes read as 0, as for the one-byte clock.
    if (c.accepted) {
      EXPECT_EQ(msg.status, c.bytes[0]) << c.name;
      EXPECT_EQ(msg.data1, c.bytes.size() > 1 ? c.bytes[1] : 0) << c.name;
    }
  }
}
