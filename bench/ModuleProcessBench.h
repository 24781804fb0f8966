#pragma once

#include "Rounds.h"

// The CLAP and VST3 modules as built, loaded by path, processing 64-bit blocks at the default
// settings; compared with the engine called directly on the same blocks.
void AddModuleBenchmarks(Rounds& rounds);
void PrintModuleRatios(const Rounds& rounds);
