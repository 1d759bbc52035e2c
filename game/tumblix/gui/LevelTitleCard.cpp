/*
 * Fills the level title card's two labels from the current profile; only showLevelTitle also
 * rewinds the card's animation to its start.
 */
#include "tumblix/gui/LevelTitleCard.h"

#include "gui/Label.h"
#include "gui/SkeletonWidget.h"
#include "tumblix/engine/host/FrontEnd.h"
#include "tumblix/engine/host/GameProfile.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/scores/ScoreTexts.h"

namespace GUI {

void showLevelTitle(SkeletonWidget *card, Label *levelLabel, Label *scoreLabel) {
  card->setAnimationTime(0.0f);
  showLevelNamed(levelLabel, scoreLabel);
}

void showLevelNamed(Label *levelLabel, Label *scoreLabel) {
  const GameProfile *profile = FrontEnd::currentProfile();
  const uint32_t level = profile ? profile->currentLevel() : 0;
  // The profile counts levels from zero, so level 0 reads "Level 1".
  levelLabel->setText(String::format(L"Level %u", level + 1));
  uint32_t score = 0;
  // A level at or past the catalogue's count shows a score of 0, and the profile is not asked for
  // it.
  if (profile && level < LevelCatalogue::instance().levelCount())
    score = profile->levelScore(level);
  scoreLabel->setText(String(L"High score: ") + formatWithSeparators(score));
}

} // namespace GUI
