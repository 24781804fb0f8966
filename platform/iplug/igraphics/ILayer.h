#pragma once

#include <memory>

#include "iplug/igraphics/IGraphicsStructs.h"

namespace iplug::igraphics {

// What a control drew once into an image of its own, shown again each time it redraws until the
// context's scale or size changes. Made by IGraphics::StartLayer / EndLayer; owned by the control.
class ILayer {
public:
  ILayer(std::shared_ptr<void> image, const IRECT& pixels, unsigned generation)
      : mImage(std::move(image)), mPixels(pixels), mGeneration(generation) {}

  const std::shared_ptr<void>& Image() const { return mImage; } // the back end's
  const IRECT& PixelBounds() const { return mPixels; }
  unsigned Generation() const { return mGeneration; }

private:
  std::shared_ptr<void> mImage;
  IRECT mPixels;
  unsigned mGeneration;
};

using ILayerPtr = std::unique_ptr<ILayer>;

} // namespace iplug::igraphics
