/*
 * Covers the screen with opaque black whose alpha animation is set for the ACTIVE state. Entering
 * plays the intro sound, and update exits the page once it has been ACTIVE for SHOWN_TIME.
 */
#include "tumblix/gui/PageLoadedSnapshot.h"

#include "animation/AnimationDefinition.h"
#include "gui/AppearAnimations.h"
#include "gui/Box.h"
#include "gui/PageSound.h"
#include "gui/WidgetMakers.h"
#include "tumblix/gui/PageKit.h"

namespace GUI {

namespace {
constexpr int LINEAR = 1;
}

PageLoadedSnapshot::PageLoadedSnapshot() {
  const PageNames &n = pageNames();
  setName(n.pages.loadedSnapshot);
  setLayerName(n.layers.foregroundHighest);
  m_cover = addScreenBox(this, math::Color(0.0f, 0.0f, 0.0f, 1.0f));
  auto *fade = new animation::AnimationDefinition;
  // The fade channel is timed by SHOWN_TIME, the same constant update waits for, so the page
  // leaves as the cover clears.
  fade->setChannel(animation::AnimationDefinition::COLOR_A,
                   makeChannel(1.0f, 0.0f, -1.0f, SHOWN_TIME, LINEAR));
  m_cover->setAnimation(ACTIVE, fade);
}

void PageLoadedSnapshot::afterEnter() { playSound(SYM(L"intro")); }

void PageLoadedSnapshot::update(float dt) {
  Page::update(dt);
  if (state() == ACTIVE && stateTime() >= SHOWN_TIME)
    exit();
}

} // namespace GUI
