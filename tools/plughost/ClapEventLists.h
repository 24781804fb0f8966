#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "clap/events.h"

namespace plughost {

// Input events for one process or flush call. Events are copied in whole (header.size bytes);
// filling allocates, handing the list to a plug-in does not.
class ClapInputEventList {
public:
  ClapInputEventList();
  ClapInputEventList(const ClapInputEventList&) = delete;
  ClapInputEventList& operator=(const ClapInputEventList&) = delete;

  void Add(const clap_event_header_t& event);
  void AddParamValue(clap_id paramId, double value, uint32_t time = 0,
                     uint16_t spaceId = CLAP_CORE_EVENT_SPACE_ID);
  void Clear() { mEvents.clear(); }
  size_t Size() const { return mEvents.size(); }

  const clap_input_events_t* List() const { return &mList; }

private:
  static uint32_t CLAP_ABI SizeOf(const clap_input_events_t* list);
  static const clap_event_header_t* CLAP_ABI Get(const clap_input_events_t* list, uint32_t index);

  std::vector<std::unique_ptr<uint64_t[]>> mEvents; // 8-byte aligned copies
  clap_input_events_t mList;
};

// Collects the parameter-value events a plug-in sends; other events are accepted and dropped.
class ClapOutputEventList {
public:
  ClapOutputEventList();
  ClapOutputEventList(const ClapOutputEventList&) = delete;
  ClapOutputEventList& operator=(const ClapOutputEventList&) = delete;

  const clap_output_events_t* List() const { return &mList; }
  const std::vector<clap_event_param_value_t>& ParamValues() const { return mParamValues; }
  // Gesture begins, values and ends in the order pushed.
  struct Gesture {
    char kind; // 'b'egin, 'v'alue, 'e'nd
    clap_id paramId;
    double value;
  };
  const std::vector<Gesture>& Gestures() const { return mGestures; }
  int Pushed() const { return mPushed; }
  void Clear();

private:
  static bool CLAP_ABI TryPush(const clap_output_events_t* list, const clap_event_header_t* event);

  std::vector<clap_event_param_value_t> mParamValues;
  std::vector<Gesture> mGestures;
  int mPushed = 0;
  clap_output_events_t mList;
};

} // namespace plughost
