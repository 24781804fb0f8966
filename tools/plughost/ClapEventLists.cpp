/*
 * Host side of CLAP's two event lists: one queues events for a plugin to read, the other records
 * what a plugin pushes back. The C structs carry the object in ctx, and the static callbacks cast
 * it back to reach the members.
 */
#include "ClapEventLists.h"

#include <cstring>

namespace plughost {

// Because ctx holds this, the object must stay at its address while a plugin uses the list.
ClapInputEventList::ClapInputEventList() : mList{this, &SizeOf, &Get} {}

// Keeps the order of the calls and does not sort, so callers must add events by ascending time, as
// CLAP requires.
void ClapInputEventList::Add(const clap_event_header_t& event) {
  // A size below the header's is raised, so that the copy always holds a full header.
  const uint32_t size = event.size < sizeof(clap_event_header_t) ? sizeof(clap_event_header_t) : event.size;
  // Allocated as 64-bit words to align the doubles and pointers inside events. Sizes round up: 20
  // bytes take 27 / 8 = 3 words.
  auto copy = std::make_unique<uint64_t[]>((size + 7) / 8);
  std::memcpy(copy.get(), &event, size);
  reinterpret_cast<clap_event_header_t*>(copy.get())->size = size;
  mEvents.push_back(std::move(copy));
}

void ClapInputEventList::AddParamValue(clap_id paramId, double value, uint32_t time, uint16_t spaceId) {
  clap_event_param_value_t event{};
  event.header.size = sizeof(event);
  event.header.time = time;
  event.header.space_id = spaceId;
  event.header.type = CLAP_EVENT_PARAM_VALUE;
  event.param_id = paramId;
  // In CLAP, -1 is a wildcard: the value applies to the parameter as a whole, not to one note.
  event.note_id = -1;
  event.port_index = -1;
  event.channel = -1;
  event.key = -1;
  event.value = value;
  Add(event.header);
}

uint32_t ClapInputEventList::SizeOf(const clap_input_events_t* list) {
  return static_cast<uint32_t>(static_cast<const ClapInputEventList*>(list->ctx)->mEvents.size());
}

const clap_event_header_t* ClapInputEventList::Get(const clap_input_events_t* list, uint32_t index) {
  const auto& events = static_cast<const ClapInputEventList*>(list->ctx)->mEvents;
  return index < events.size() ? reinterpret_cast<const clap_event_header_t*>(events[index].get()) : nullptr;
}

ClapOutputEventList::ClapOutputEventList() : mList{this, &TryPush} {}

void ClapOutputEventList::Clear() {
  mParamValues.clear();
  mGestures.clear();
  mPushed = 0;
}

// Returns false only for a null event; kinds that are not recorded are still counted and accepted.
bool ClapOutputEventList::TryPush(const clap_output_events_t* list, const clap_event_header_t* event) {
  auto& self = *static_cast<ClapOutputEventList*>(list->ctx);
  if (!event)
    return false;
  ++self.mPushed;
  // Type numbers have meaning only within their space, and the size check keeps memcpy inside the
  // event.
  if (event->space_id == CLAP_CORE_EVENT_SPACE_ID && event->type == CLAP_EVENT_PARAM_VALUE &&
      event->size >= sizeof(clap_event_param_value_t)) {
    clap_event_param_value_t copy;
    std::memcpy(&copy, event, sizeof(copy));
    self.mParamValues.push_back(copy);
    // Values join the gestures too, which preserves their relative order: a drag reads b, v, v, e.
    self.mGestures.push_back({'v', copy.param_id, copy.value});
  }
  const bool begin = event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN,
             end = event->type == CLAP_EVENT_PARAM_GESTURE_END;
  if (event->space_id == CLAP_CORE_EVENT_SPACE_ID && (begin || end) &&
      event->size >= sizeof(clap_event_param_gesture_t)) {
    clap_event_param_gesture_t copy;
    std::memcpy(&copy, event, sizeof(copy));
    self.mGestures.push_back({begin ? 'b' : 'e', copy.param_id, 0.0});
  }
  return true;
}

} // namespace plughost
