#pragma once
// The game's look for a slider: a "trough" skeleton for its track, a
// "troughHandle" picture for its handle with a large hit area for a finger,
// and arrows that neither show nor take up room.

#include "gui/Slider.h"
#include "gui/SliderArrow.h"
#include "gui/SliderHandle.h"

namespace GUI {

class TumblixSliderHandle : public SliderHandle {
public:
  // An 80 by 80 hit rectangle round its centre.
  TumblixSliderHandle();
  void draw(video::Canvas &canvas) override;
};

class TumblixSliderArrow : public SliderArrow {
public:
  void draw(video::Canvas &) override {}
  math::Rectangle localRectangle() const override { return math::Rectangle(); }
};

class TumblixSlider : public Slider {
public:
  // Owns the parts; starts at 0.
  TumblixSlider(SliderHandle *handle, SliderArrow *backArrow, SliderArrow *forwardArrow);
  // The "trough" skeleton, posed at its start.
  void drawTrack(video::Canvas &canvas) override;
};

} // namespace GUI
