#pragma once

#include "vst3/IMessage.h"

namespace Steinberg::Vst::ChannelContext {

// Keys of the list the host hands over: strings UTF-16, integers int64, colour ARGB in an int64.
inline constexpr IAttributeList::AttrID kChannelUIDKey = "channel uid";
inline constexpr IAttributeList::AttrID kChannelUIDLengthKey = "channel uid length";
inline constexpr IAttributeList::AttrID kChannelNameKey = "channel name";
inline constexpr IAttributeList::AttrID kChannelNameLengthKey = "channel name length";
inline constexpr IAttributeList::AttrID kChannelColorKey = "channel color";
inline constexpr IAttributeList::AttrID kChannelIndexKey = "channel index";

class IInfoListener : public FUnknown {
public:
  virtual tresult PLUGIN_API setChannelContextInfos(IAttributeList* list) = 0;

  static constexpr FUID iid{0x0F194781, 0x8D984ADA, 0xBBA0C1EF, 0xC011D8D0};

protected:
  ~IInfoListener() = default;
};

} // namespace Steinberg::Vst::ChannelContext
