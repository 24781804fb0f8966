#pragma once

namespace iplug::igraphics {

// How far the editor's own zoom goes, and its smallest size in editor units.
inline constexpr float kMinDrawScale = 0.5f;
inline constexpr float kMaxDrawScale = 4.f;
inline constexpr int kMinEditorSize = 64;

} // namespace iplug::igraphics
