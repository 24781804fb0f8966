#pragma once

#include <string>

#include "Rounds.h"

constexpr int kBenchFrames[] = {512, 64};

std::string EngineBenchName(const char* setting, int frames);
std::string FloorBenchName(int frames);

// The engine on the standalone wrapper for every setting and block size, and the floor loop.
void AddEngineBenchmarks(Rounds& rounds);
void PrintEngineRatios(const Rounds& rounds);
