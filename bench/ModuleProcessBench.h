#pragma once

#include "Rounds.h"

// The CLAP and VST3 modules as built, loaded by path, processing 64-bit and 32-bit blocks of
// each benchmark size at the default settings; compared with the engine called directly on the
// same blocks, and 32-bit with 64-bit.
void AddModuleBenchmarks(Rounds& rounds);
void PrintModuleRatios(const Rounds& rounds);
