/*
 * Defines the binary records in which host and plug-in exchange notes, parameter changes,
 * transport and MIDI within a block. A receiver asks the input list for its size, gets each header
 * by index, checks space_id and type, and only then casts the header pointer to the matching
 * struct. Events going the other way are offered one by one to try_push. Field order, widths and
 * enum values are a binary contract with separately built modules, so the checks at the end pin
 * the layout.
 */
#pragma once

#include "clap/fixedpoint.h"
#include "clap/id.h"

#ifdef __cplusplus
extern "C" {
#endif

// Every event starts with this header; size counts the whole event, header included.
typedef struct clap_event_header {
  uint32_t size;
  uint32_t time; // frame offset within the block
  // A type number has meaning only within its space, so both fields must be compared before the
  // event is cast.
  uint16_t space_id;
  uint16_t type;
  uint32_t flags;
} clap_event_header_t;

static const uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

// Bits for the header's flags field; they combine, so test each with a mask rather than comparing
// the whole field.
enum clap_event_flags {
  CLAP_EVENT_IS_LIVE = 1 << 0,
  CLAP_EVENT_DONT_RECORD = 1 << 1,
};

// Types within the core space.
enum {
  // Values are implicit and count up from 0, making PARAM_VALUE 5 and MIDI2 12. Inserting or
  // reordering a line would renumber the ones after it and break the agreement with the other
  // side.
  CLAP_EVENT_NOTE_ON,
  CLAP_EVENT_NOTE_OFF,
  CLAP_EVENT_NOTE_CHOKE,
  CLAP_EVENT_NOTE_END,
  CLAP_EVENT_NOTE_EXPRESSION,
  CLAP_EVENT_PARAM_VALUE,
  CLAP_EVENT_PARAM_MOD,
  CLAP_EVENT_PARAM_GESTURE_BEGIN,
  CLAP_EVENT_PARAM_GESTURE_END,
  CLAP_EVENT_TRANSPORT,
  CLAP_EVENT_MIDI,
  CLAP_EVENT_MIDI_SYSEX,
  CLAP_EVENT_MIDI2,
};

// key ends at byte 26 and velocity needs 8-byte alignment, so six bytes of padding put it at 32.
typedef struct clap_event_note {
  clap_event_header_t header;
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  double velocity;
} clap_event_note_t;

// Numbered from 0 for VOLUME to 6 for PRESSURE; these go into expression_id and, like the event
// types, must keep their order.
enum {
  CLAP_NOTE_EXPRESSION_VOLUME,
  CLAP_NOTE_EXPRESSION_PAN,
  CLAP_NOTE_EXPRESSION_TUNING,
  CLAP_NOTE_EXPRESSION_VIBRATO,
  CLAP_NOTE_EXPRESSION_EXPRESSION,
  CLAP_NOTE_EXPRESSION_BRIGHTNESS,
  CLAP_NOTE_EXPRESSION_PRESSURE,
};
typedef int32_t clap_note_expression;

// expression_id takes bytes 16 to 19, which moves note_id to 20, whereas a plain note event has it
// at 16. Both structs are 40 bytes, so the size cannot tell them apart; the type must.
typedef struct clap_event_note_expression {
  clap_event_header_t header;
  clap_note_expression expression_id;
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  double value;
} clap_event_note_expression_t;

// value is the plain value in the parameter's own range. A target of -1 means every one.
typedef struct clap_event_param_value {
  clap_event_header_t header;
  clap_id param_id;
  // Being a pointer, it sits at 24 rather than 20, after four bytes of padding behind param_id.
  void* cookie; // the one from clap_param_info, or null
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  double value;
} clap_event_param_value_t;

// Same layout as the value event up to the last field, but amount is an offset, not a new value:
// with a parameter at 0.5, an amount of 0.2 makes the effective value 0.7 and leaves the stored
// 0.5 alone.
typedef struct clap_event_param_mod {
  clap_event_header_t header;
  clap_id param_id;
  void* cookie;
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  double amount; // added to the parameter's value
} clap_event_param_mod_t;

// Begin and end share this struct and differ only in the header's type. With no 8-byte field it is
// 20 bytes and 4-byte aligned.
typedef struct clap_event_param_gesture {
  clap_event_header_t header;
  clap_id param_id;
} clap_event_param_gesture_t;

// The HAS bits tell which transport fields carry data; the others describe the playback state.
// Playing with a known tempo, for example, is 1 | 16 = 17.
enum clap_transport_flags {
  CLAP_TRANSPORT_HAS_TEMPO = 1 << 0,
  CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1 << 1,
  CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1 << 2,
  CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1 << 3,
  CLAP_TRANSPORT_IS_PLAYING = 1 << 4,
  CLAP_TRANSPORT_IS_RECORDING = 1 << 5,
  CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1 << 6,
  CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1 << 7,
};

// Read tempo, the positions and the time signature only when the matching HAS bit is set in this
// struct's own flags, which are separate from header.flags. Beat and second positions are
// fixed-point integers and need converting before they are mixed with the double tempo.
typedef struct clap_event_transport {
  clap_event_header_t header;
  uint32_t flags;
  clap_beattime song_pos_beats;
  clap_sectime song_pos_seconds;
  double tempo;     // beats per minute
  double tempo_inc; // per frame
  clap_beattime loop_start_beats;
  clap_beattime loop_end_beats;
  clap_sectime loop_start_seconds;
  clap_sectime loop_end_seconds;
  clap_beattime bar_start;
  int32_t bar_number;
  uint16_t tsig_num;
  uint16_t tsig_denom;
} clap_event_transport_t;

typedef struct clap_event_midi {
  clap_event_header_t header;
  uint16_t port_index;
  // The three bytes end at 21, and the header's 4-byte alignment rounds the struct up to 24.
  uint8_t data[3];
} clap_event_midi_t;

// The message bytes lie outside the struct: this size counts them, while header.size covers the
// event record. Copying the struct copies the pointer, not the bytes.
typedef struct clap_event_midi_sysex {
  clap_event_header_t header;
  uint16_t port_index;
  const uint8_t* buffer;
  uint32_t size;
} clap_event_midi_sysex_t;

typedef struct clap_event_midi2 {
  clap_event_header_t header;
  uint16_t port_index;
  uint32_t data[4];
} clap_event_midi2_t;

// The events of one block, ordered by time. The list owns them.
typedef struct clap_input_events {
  void* ctx;
  uint32_t(CLAP_ABI* size)(const struct clap_input_events* list);
  // Valid indices run from 0 to size(list) - 1. The returned pointer addresses the header at the
  // start of the full event.
  const clap_event_header_t*(CLAP_ABI* get)(const struct clap_input_events* list, uint32_t index);
} clap_input_events_t;

// try_push copies the event; false when it could not be queued.
typedef struct clap_output_events {
  void* ctx;
  // The event is passed by its header, so header.size must cover the full struct for a copy to
  // include the fields behind it.
  bool(CLAP_ABI* try_push)(const struct clap_output_events* list, const clap_event_header_t* event);
} clap_output_events_t;

#if CLAP_LAYOUT_CHECKED
CLAP_LAYOUT_CHECK(sizeof(clap_event_header_t) == 16);
CLAP_LAYOUT_CHECK(alignof(clap_event_header_t) == 4);
CLAP_LAYOUT_CHECK(offsetof(clap_event_header_t, time) == 4);
CLAP_LAYOUT_CHECK(offsetof(clap_event_header_t, space_id) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_event_header_t, type) == 10);
CLAP_LAYOUT_CHECK(offsetof(clap_event_header_t, flags) == 12);

CLAP_LAYOUT_CHECK(sizeof(clap_event_note_t) == 40);
CLAP_LAYOUT_CHECK(offsetof(clap_event_note_t, note_id) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_event_note_t, key) == 24);
CLAP_LAYOUT_CHECK(offsetof(clap_event_note_t, velocity) == 32);
CLAP_LAYOUT_CHECK(sizeof(clap_event_note_expression_t) == 40);
CLAP_LAYOUT_CHECK(offsetof(clap_event_note_expression_t, note_id) == 20);
CLAP_LAYOUT_CHECK(offsetof(clap_event_note_expression_t, value) == 32);

CLAP_LAYOUT_CHECK(sizeof(clap_event_param_value_t) == 56);
CLAP_LAYOUT_CHECK(alignof(clap_event_param_value_t) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_event_param_value_t, param_id) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_event_param_value_t, cookie) == 24);
CLAP_LAYOUT_CHECK(offsetof(clap_event_param_value_t, note_id) == 32);
CLAP_LAYOUT_CHECK(offsetof(clap_event_param_value_t, port_index) == 36);
CLAP_LAYOUT_CHECK(offsetof(clap_event_param_value_t, channel) == 38);
CLAP_LAYOUT_CHECK(offsetof(clap_event_param_value_t, key) == 40);
CLAP_LAYOUT_CHECK(offsetof(clap_event_param_value_t, value) == 48);
CLAP_LAYOUT_CHECK(sizeof(clap_event_param_mod_t) == 56);
CLAP_LAYOUT_CHECK(offsetof(clap_event_param_mod_t, amount) == 48);
CLAP_LAYOUT_CHECK(sizeof(clap_event_param_gesture_t) == 20);
CLAP_LAYOUT_CHECK(alignof(clap_event_param_gesture_t) == 4);
CLAP_LAYOUT_CHECK(offsetof(clap_event_param_gesture_t, param_id) == 16);

// 104 is bar_number at 96 plus four bytes, then two 16-bit signature fields at 100 and 102, with
// no tail padding.
CLAP_LAYOUT_CHECK(sizeof(clap_event_transport_t) == 104);
CLAP_LAYOUT_CHECK(offsetof(clap_event_transport_t, song_pos_beats) == 24);
CLAP_LAYOUT_CHECK(offsetof(clap_event_transport_t, tempo) == 40);
CLAP_LAYOUT_CHECK(offsetof(clap_event_transport_t, bar_start) == 88);
CLAP_LAYOUT_CHECK(offsetof(clap_event_transport_t, bar_number) == 96);
CLAP_LAYOUT_CHECK(offsetof(clap_event_transport_t, tsig_num) == 100);
CLAP_LAYOUT_CHECK(offsetof(clap_event_transport_t, tsig_denom) == 102);

CLAP_LAYOUT_CHECK(sizeof(clap_event_midi_t) == 24);
CLAP_LAYOUT_CHECK(offsetof(clap_event_midi_t, data) == 18);
CLAP_LAYOUT_CHECK(sizeof(clap_event_midi_sysex_t) == 40);
CLAP_LAYOUT_CHECK(offsetof(clap_event_midi_sysex_t, buffer) == 24);
CLAP_LAYOUT_CHECK(offsetof(clap_event_midi_sysex_t, size) == 32);
CLAP_LAYOUT_CHECK(sizeof(clap_event_midi2_t) == 36);
CLAP_LAYOUT_CHECK(offsetof(clap_event_midi2_t, data) == 20);

CLAP_LAYOUT_CHECK(sizeof(clap_input_events_t) == 24);
CLAP_LAYOUT_CHECK(offsetof(clap_input_events_t, size) == 8);
CLAP_LAYOUT_CHECK(offsetof(clap_input_events_t, get) == 16);
CLAP_LAYOUT_CHECK(sizeof(clap_output_events_t) == 16);
CLAP_LAYOUT_CHECK(offsetof(clap_output_events_t, try_push) == 8);
#endif

#ifdef __cplusplus
}
#endif
