#pragma once

#include "iplug/igraphics/IControl.h"
#include "iplug/igraphics/ILayer.h"

// The printed scales over the meters. Each draws relative to its own centre and changes nothing
// after construction, so it is drawn once into a layer that each redraw of the meter beneath
// shows again; they take no input of their own.

// Over the gain-reduction meter: five grey ticks with their labels.
class GRMeterFrame : public iplug::igraphics::IControl {
public:
  explicit GRMeterFrame(const iplug::igraphics::IRECT& bounds);
  ~GRMeterFrame() override = default;
  void Draw(iplug::igraphics::IGraphics& g) override;

  iplug::igraphics::IText mLabelText;

private:
  void DrawScale(iplug::igraphics::IGraphics& g);
  iplug::igraphics::ILayerPtr mLayer;
};

// Over the input and the output meters: five labels, no ticks.
class StdMeterFrame : public iplug::igraphics::IControl {
public:
  explicit StdMeterFrame(const iplug::igraphics::IRECT& bounds);
  ~StdMeterFrame() override = default;
  void Draw(iplug::igraphics::IGraphics& g) override;

  iplug::igraphics::IText mLabelText;

private:
  void DrawScale(iplug::igraphics::IGraphics& g);
  iplug::igraphics::ILayerPtr mLayer;
};
