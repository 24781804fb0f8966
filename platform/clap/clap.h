#pragma once

// Every declaration of the plug-in interface that this system uses.

#include "clap/entry.h"
#include "clap/factory.h"
#include "clap/plugin-features.h"
#include "clap/plugin.h"

#include "clap/ext/audio-ports-config.h"
#include "clap/ext/audio-ports.h"
#include "clap/ext/gui.h"
#include "clap/ext/latency.h"
#include "clap/ext/log.h"
#include "clap/ext/named-only.h"
#include "clap/ext/params.h"
#include "clap/ext/posix-fd-support.h"
#include "clap/ext/render.h"
#include "clap/ext/state.h"
#include "clap/ext/tail.h"
#include "clap/ext/thread-check.h"
#include "clap/ext/timer-support.h"
