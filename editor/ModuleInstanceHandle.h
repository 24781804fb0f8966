#pragma once

// The module's instance handle: set by each deliverable's entry code, read when the editor
// opens, so that the window layer finds this module's window class and embedded font.
extern void* ModuleInstanceHandle;
