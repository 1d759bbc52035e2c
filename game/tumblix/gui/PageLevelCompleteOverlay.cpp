/*
 * Builds the dark overlay that sits behind the level-complete score card, and refreshes it on each
 * entry. The constructor adds a backdrop that fades in over 1 s, a light skeleton, a title and a
 * high-score label that fade in after the backdrop. afterEnter fills the title and score from the
 * current profile and clears the new-record flag. update waits until the page has been ACTIVE for
 * more than NEW_RECORD_DELAY and the engine reports a new record, then calls showNewRecord once.
 * afterRestore sets the flag ahead of time for a page already past the delay, so a restored page
 * does not play the record again.
 */
#include "tumblix/gui/PageLevelCompleteOverlay.h"

#include "animation/AnimationDefinition.h"
#include "gui/AppearAnimations.h"
#include "gui/Box.h"
#include "gui/Label.h"
#include "gui/RichTextWidget.h"
#include "gui/SkeletonWidget.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
#include "particle/ParticleSystem.h"
#include "particle/ParticleSystemDefinition.h"
#include "particle/ParticleSystemFactory.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/host/GameProfile.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/gui/LevelInPlay.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/scores/ScoreTexts.h"
#include "video/RenderGroup.h"
#include "video/Window.h"

namespace GUI {

namespace {

constexpr int LINEAR = 1;
// How long the page has been active before a new record shows.
constexpr float NEW_RECORD_DELAY = 4.0f;

// Alpha from 0 to 1 in the active state.
animation::AnimationDefinition *activeFadeIn(float delay, float duration) {
  auto *fade = new animation::AnimationDefinition;
  // Each call makes a new definition, so each widget gets its own animation.
  fade->setChannel(animation::AnimationDefinition::COLOR_A,
                   makeChannel(0.0f, delay, 1.0f, duration, LINEAR));
  return fade;
}

String highScoreText(uint32_t score) {
  // Used both for the profile's stored score and for a new record's total, so the two read alike.
  return String(L"High Score: ") + formatWithSeparators(score);
}

} // namespace

PageLevelCompleteOverlay::PageLevelCompleteOverlay() {
  const PageNames &n = pageNames();
  setName(n.pages.levelCompleteOverlay);
  setLayerName(n.layers.foregroundMenu);

  const float cx = video::Window::screenCenter().x;
  // The light, the title and the score are placed from this one height: the title at yT + 50 and
  // the score at yT - 20.
  const float yT = 0.77f * video::Window::screenSize().y;
  const math::Color plum = plumColor();

  m_backdrop = addScreenBox(this, math::Color(0.13725491f, 0.05882353f, 0.12941177f, 1.0f));
  m_backdrop->setAnimation(ACTIVE, activeFadeIn(0.0f, 1.0f));

  m_light = addSkeleton(this, cx, yT, SYM(L"levelCompleteLight"), true);

  m_title = new RichTextWidget;
  m_title->setPosition(math::Vector2(cx, yT + 50.0f));
  m_title->setAlign(RichTextWidget::CENTER, RichTextWidget::MIDDLE);
  m_title->richText().format().setFont(n.fonts.font);
  m_title->richText().format().color = plum;
  m_title->richText().setJustification(1);
  m_title->richText().setWidth(140.0f);
  addChild(m_title);
  // The title starts once the backdrop's 1 s fade has ended and takes 0.2 s; the high score below
  // uses the same timing.
  m_title->setAnimation(ACTIVE, activeFadeIn(1.0f, 0.2f));

  m_highScore = addLabel(this, cx, yT - 20.0f, n.fonts.fontSmall, plum);
  m_highScore->setAnimation(ACTIVE, activeFadeIn(1.0f, 0.2f));
}

void PageLevelCompleteOverlay::afterEnter() {
  m_light->setAnimationTime(0.0f);
  const GameProfile *profile = FrontEnd::currentProfile();
  // With no profile the title reads "Level 1 Complete!"; with currentLevel 4 it reads "Level 5
  // Complete!".
  const uint32_t level = profile ? profile->currentLevel() : 0;
  m_title->richText().setText(String::format(L"Level %u Complete!", level + 1));
  uint32_t score = 0;
  // The score is read only for an index inside the catalogue; otherwise 0 is shown.
  if (profile && level < LevelCatalogue::instance().levelCount())
    score = profile->levelScore(level);
  m_highScore->setText(highScoreText(score));
  // Cleared on every entry, so each completion can show its record once.
  m_newRecordShown = false;
}

void PageLevelCompleteOverlay::afterRestore() {
  // False when restored before the delay, so update can still show the record later.
  m_newRecordShown = state() == ACTIVE && stateTime() > NEW_RECORD_DELAY;
}

void PageLevelCompleteOverlay::update(float dt) {
  Page::update(dt);
  const Engine *engine = Engine::instance();
  // Without the m_newRecordShown check the sparkles and sound would repeat every frame; stateTime
  // must pass 4.0 s strictly.
  if (m_newRecordShown || !engine || !engine->newRecord() || state() != ACTIVE ||
      stateTime() <= NEW_RECORD_DELAY)
    return;
  showNewRecord();
}

void PageLevelCompleteOverlay::showNewRecord() {
  // The label switches from the stored score to this level's total, the new record.
  m_highScore->setText(highScoreText(levelValues().total));
  ParticleSystemFactory *factory = ParticleSystemFactory::current();
  // The group is the one for the foregroundMenu layer, the same layer as the page. Without a
  // factory or a group no sparkles are made, but the text, the sound and the flag still change.
  video::RenderGroup *group =
      video::RenderGroupTable::exists()
          ? video::RenderGroupTable::instance().find(pageNames().layers.foregroundMenu)
          : nullptr;
  if (factory && group) {
    // Made where it shows: a system bursts as it is made, and moving it
    // afterwards would leave that burst behind.
    ParticleSystem *sparkle = factory->definition(SYM(L"newHighScoreSparkle"))
                                  ->instantiate(m_highScore->toScreen(math::Vector2()), 0.0f);
    group->addRenderable(sparkle);
  }
  playGameSound(SYM(L"highScore"));
  // Set last, so update never calls this again until the next entry.
  m_newRecordShown = true;
}

} // namespace GUI
