#pragma once

// Tags by which the engine reaches editor controls that are bound to no parameter. Control
// tags and parameter indices are separate number spaces.
enum EControlTags {
  kTagSoftClipLED = 0,
  kTagClipLED = 1,
  kTagBypassLED = 2,
  kTagExtSidechainLED = 3,
  kTagMidSideLED = 4,
  kTagLinkLED = 5,
  kTagLeftActiveLED = 6,
  kTagRightActiveLED = 7,
  kTagGRLimitLEDL = 8,
  kTagGRLimitLEDR = 9,
  kTagOutputMeter = 16,
  kTagInputMeter = 17,
  kTagGRMeter = 18,
  kTagHelpText = 25,
};
