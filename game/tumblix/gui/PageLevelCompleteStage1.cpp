/*
 * Builds the level-complete score card and runs its timed tally. afterEnter resets the card to
 * stage 0. From then on, update advances two timers each frame, eases the total toward its target
 * through showTotal, and moves to the next stage once per STAGE_DELAY. Each stage's setStage
 * starts a count from the previous target m_countTo, so the total carries over from stage to
 * stage. When OK is clicked, clicked switches screen by the engine's mode.
 */
#include "tumblix/gui/PageLevelCompleteStage1.h"

#include "animation/AnimationDefinition.h"
#include "gui/AppearAnimations.h"
#include "gui/Label.h"
#include "gui/SkeletonWidget.h"
#include "gui/WidgetMakers.h"
#include "math/GameColors.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/host/GameProfile.h"
#include "tumblix/engine/media/GameSound.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/LevelInPlay.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/TitleCard.h"
#include "tumblix/scores/ScoreTexts.h"
#include "tumblix/screen/GameScreens.h"
#include "video/Window.h"

#include <cmath>

namespace GUI {

namespace {

constexpr int EASE_IN_OUT = 2;
// Each count lasts 0.4 s, less than the 0.5 s between stages, so a count ends before the next one
// begins.
constexpr float STAGE_DELAY = 0.5f;
constexpr float COUNT_DURATION = 0.4f;
constexpr float PI = 3.14159265358979f;

// The running total as a score: exact halves go down, and nothing leaves the
// range a score is kept in.
uint32_t scoreShown(float value) {
  // Negative values and NaN both fail this test and give 0.
  if (!(value > 0.0f))
    return 0;
  // The float nearest 4294967295 is 2^32, so this clamps before a conversion that would be out of
  // range.
  if (value >= 4294967295.0f)
    return UINT32_MAX;
  const double down = std::floor(double(value));
  // 2.5 gives 2, since a fraction of exactly 0.5 goes down; 2.6 gives 3.
  return uint32_t(double(value) - down <= 0.5 ? down : down + 1.0);
}

// Right edge and vertical centre on the point.
Label *addRowLabel(Widget *card, float x, float y, const math::Color &color, const String &text) {
  Label *label = addLabel(card, x, y, pageNames().fonts.font, color, text);
  label->text().format().alignment = math::Vector2(1.0f, 0.5f);
  return label;
}

} // namespace

PageLevelCompleteStage1::PageLevelCompleteStage1() {
  const PageNames &n = pageNames();
  setName(n.pages.levelCompleteStage1);
  setLayerName(n.layers.foregroundMenuOver);
  // The card's entry lasts 2 s.
  stateTransition(ENTER).duration = 2.0f;

  const math::Vector2 size = video::Window::screenSize();
  const float cx = video::Window::screenCenter().x;

  m_card = addPlainContainer(this);
  m_card->setPosition(math::Vector2(cx, 0.27f * size.y));
  auto *rise = new animation::AnimationDefinition;
  rise->setChannel(animation::AnimationDefinition::TRANSLATION_Y,
                   makeBounceChannel(-300.0f, 0.0f, 300.0f, 0.5f, EASE_IN_OUT, 0.1f));
  m_card->setAnimation(ENTER, rise);

  m_cardSkeleton = addTitleCard(m_card, 0.0f, 0.0f, SYM(L"titleCardLevelComplete"));

  const math::Color cyan = cyanColor();
  const math::Color white = math::Color::white;
  // Rows run 30 apart from y 100 down to the total at y 10; names end at x 0 and values at x 140.
  // Only the total is white.
  addRowLabel(m_card, 0.0f, 100.0f, cyan, String(L"Score:"));
  m_scoreValue = addRowLabel(m_card, 140.0f, 100.0f, cyan, String());
  addRowLabel(m_card, 0.0f, 70.0f, cyan, String(L"Time Bonus:"));
  m_timeBonusValue = addRowLabel(m_card, 140.0f, 70.0f, cyan, String());
  addRowLabel(m_card, 0.0f, 40.0f, cyan, String(L"Ball Bonus:"));
  m_ballBonusValue = addRowLabel(m_card, 140.0f, 40.0f, cyan, String());
  addRowLabel(m_card, 0.0f, 10.0f, white, String(L"Total:"));
  m_totalValue = addRowLabel(m_card, 140.0f, 10.0f, white, String());
  // Each shown as the tally reaches it.
  for (Label *value : {m_scoreValue, m_timeBonusValue, m_ballBonusValue})
    value->setShownByPlay(true);

  m_ok = addGameButton(this, cx, 35.0f, n.pictures.splatSmall2, n.fonts.font, String(L"OK"),
                       plumColor(), white);
  // Interned once, on the first construction.
  static const Symbol okName = Symbol::intern(L"ok");
  m_ok->setName(okName);
  addBounceIn(m_ok, ENTER, 0.5f, 0.4f, 1.0f);
  m_ok->addListener(this);
}

uint32_t PageLevelCompleteStage1::campaignBase() {
  const Engine *engine = Engine::instance();
  const GameProfile *profile = FrontEnd::currentProfile();
  // Outside a campaign, or with no engine or profile, the count starts at 0.
  if (!engine || !profile || engine->mode() != Engine::CAMPAIGN)
    return 0;
  // The engine has added the level already; a restored game may hold a
  // campaign score below the level's total.
  const int64_t base = int64_t(profile->campaignScore()) - int64_t(levelValues().total);
  return base > 0 ? uint32_t(base) : 0;
}

void PageLevelCompleteStage1::afterEnter() {
  // Without this a second entry, already at stage 0, would skip setStage(0) and not reset.
  m_stage = NO_STAGE;
  setStage(0);
}

void PageLevelCompleteStage1::setStage(int stage) {
  if (stage == m_stage)
    return;
  m_stage = stage;
  // Each stage waits m_nextStageDelay from its own start.
  m_stageTimer = 0.0;
  const LevelValues level = levelValues();
  static const Symbol coin = SYM(L"coin");
  switch (stage) {
  case 0: {
    m_cardSkeleton->setAnimationTime(0.0f);
    m_scoreValue->setVisible(false);
    m_timeBonusValue->setVisible(false);
    m_ballBonusValue->setVisible(false);
    const uint32_t base = campaignBase();
    // Matches m_totalShown to the text just set, so showTotal does not write it again.
    m_totalShown = base;
    m_totalValue->setText(formatWithSeparators(base));
    // from equals to and the duration is 0, so showTotal holds the base still.
    m_countFrom = m_countTo = float(base);
    m_countDuration = 0.0f;
    m_countTime = 0.0;
    m_nextStageDelay = STAGE_DELAY;
    break;
  }
  case 1:
    // Counts on from the last target. With base 9000 and a score of 1500 it counts 9000 to 10500;
    // a time bonus of 500 then counts 10500 to 11000.
    startCount(m_countTo, m_countTo + float(level.score), COUNT_DURATION);
    m_nextStageDelay = STAGE_DELAY;
    m_scoreValue->setText(formatWithSeparators(level.score));
    m_scoreValue->setVisible(true);
    queueGameSound(coin, 1.0f);
    break;
  case 2:
    startCount(m_countTo, m_countTo + float(level.timeBonus), COUNT_DURATION);
    m_nextStageDelay = STAGE_DELAY;
    m_timeBonusValue->setText(formatWithSeparators(level.timeBonus));
    m_timeBonusValue->setVisible(true);
    queueGameSound(coin, 1.5f);
    break;
  case 3:
    startCount(m_countTo, m_countTo + float(level.ballBonus), COUNT_DURATION);
    m_nextStageDelay = STAGE_DELAY;
    m_ballBonusValue->setText(formatWithSeparators(level.ballBonus));
    m_ballBonusValue->setVisible(true);
    queueGameSound(coin, 2.0f);
    break;
  // NO_STAGE and any other value change nothing.
  default:
    break;
  }
}

void PageLevelCompleteStage1::startCount(float from, float to, float duration) {
  m_countFrom = from;
  m_countTo = to;
  m_countDuration = duration;
  m_countTime = 0.0;
}

void PageLevelCompleteStage1::showTotal() {
  float shown = m_countTo;
  // At or past the duration the exact target shows, and a zero duration is never divided by.
  if (m_countTime < m_countDuration) {
    const float p = float(m_countTime / double(m_countDuration));
    // Cosine ease: at p = 0.5, (1 - cos(pi/2)) / 2 = 0.5, so from 9000 to 10500 the total shows
    // 9750.
    shown = m_countFrom + (m_countTo - m_countFrom) * (1.0f - std::cos(PI * p)) / 2.0f;
  }
  // New text only for a new number: a frame that shows the same allocates
  // nothing.
  const uint32_t value = scoreShown(shown);
  if (value == m_totalShown)
    return;
  m_totalShown = value;
  m_totalValue->setText(formatWithSeparators(value));
}

void PageLevelCompleteStage1::update(float dt) {
  Page::update(dt);
  // Outside ENTER and ACTIVE the timers stand still.
  if (state() != ENTER && state() != ACTIVE)
    return;
  m_stageTimer += dt;
  m_countTime += dt;
  showTotal();
  // One stage an update at most, so that a long frame keeps them in order.
  if (m_stage + 1 < NO_STAGE && m_stageTimer >= m_nextStageDelay)
    setStage(m_stage + 1);
}

void PageLevelCompleteStage1::clicked(Button *button) {
  if (button != m_ok)
    return;
  const Engine *engine = Engine::instance();
  // With no engine the mode is NO_MODE, and OK changes no screen; the same holds for any mode
  // other than the two below.
  const uint32_t mode = engine ? engine->mode() : uint32_t(Engine::NO_MODE);
  screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
  if (mode == Engine::CAMPAIGN)
    screens.switchScreen(screen::screenNames().campaignScores);
  else if (mode == Engine::SINGLE_LEVEL)
    screens.switchScreen(screen::screenNames().levelSelect);
}

} // namespace GUI
