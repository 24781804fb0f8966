#pragma once

// Extensions known here by their identifier alone: nothing in this system offers or uses
// their records, but a plug-in answers them (with null) by name.

#ifdef __cplusplus
extern "C" {
#endif

static const char CLAP_EXT_NOTE_PORTS[] = "clap.note-ports";
static const char CLAP_EXT_NOTE_NAME[] = "clap.note-name";
static const char CLAP_EXT_THREAD_POOL[] = "clap.thread-pool";
static const char CLAP_EXT_VOICE_INFO[] = "clap.voice-info";
static const char CLAP_EXT_EVENT_REGISTRY[] = "clap.event-registry";

// Drafts of this interface version.
static const char CLAP_EXT_STATE_CONTEXT[] = "clap.state-context.draft/1";
static const char CLAP_EXT_PRESET_LOAD[] = "clap.preset-load.draft/0";
static const char CLAP_EXT_TRACK_INFO[] = "clap.track-info.draft/0";
static const char CLAP_EXT_QUICK_CONTROLS[] = "clap.quick-controls.draft/0";

#ifdef __cplusplus
}
#endif
