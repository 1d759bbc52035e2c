/*
 * Gives sliders the game's look: the handle draws a "troughHandle" billboard over an 80 by 80 hit
 * area, and the track draws the "trough" skeleton on each draw.
 */
#include "tumblix/gui/TumblixSlider.h"

#include "animation/Skeleton.h"
#include "animation/SkeletonStore.h"
#include "billboard/Billboard2D.h"
#include "file/Database.h"

namespace GUI {

TumblixSliderHandle::TumblixSliderHandle() { rectangle().set(-40.0f, -40.0f, 80.0f, 80.0f); }

void TumblixSliderHandle::draw(video::Canvas &canvas) {
  static const Symbol troughHandle = Symbol::intern(L"troughHandle");
  // A billboard is built on every draw, looked up by name in the current database.
  Billboard2D billboard(Database::current(), troughHandle);
  billboard.render(canvas);
}

TumblixSlider::TumblixSlider(SliderHandle *handle, SliderArrow *backArrow,
                             SliderArrow *forwardArrow)
    : Slider(handle, backArrow, forwardArrow) {
  // The finger-sized hit area stays whatever the handle's length.
  setFitHandleHitArea(false);
  setPercent(0.0f);
}

void TumblixSlider::drawTrack(video::Canvas &canvas) {
  static const Symbol trough = Symbol::intern(L"trough");
  Database *database = Database::current();
  // With no current database or skeleton store, the track is not drawn.
  SkeletonStore *store = database ? SkeletonStore::of(*database) : nullptr;
  if (!store)
    return;
  animation::Skeleton *skeleton = store->skeleton(trough);
  // Posing at time 0 on every draw keeps the track still at its first frame.
  skeleton->animate(0.0f);
  skeleton->render(canvas);
}

} // namespace GUI
