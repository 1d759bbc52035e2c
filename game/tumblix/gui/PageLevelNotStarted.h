#pragma once
// The word over the level list or the home menu when a level could not be
// started: a dimmed screen, the popup card naming the level as the player
// counts it and what was wrong with its file, and OK, which closes it.
// Modal. The words are the card's own record in a saved game, so a game
// left under the card resumes with the same words.

#include "tumblix/gui/PageMessageCard.h"

struct LevelRefusal;

namespace GUI {

class PageLevelNotStarted : public PageMessageCard {
public:
  PageLevelNotStarted();

  // "Level N could not be started: <what>." with the file's own name
  // after it, when there is a file.
  static String wordsFor(const LevelRefusal &refusal);
  // Takes the words for the refusal and enters.
  void tell(const LevelRefusal &refusal);
};

} // namespace GUI
