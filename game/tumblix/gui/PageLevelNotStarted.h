#pragma once
// The word over the level list or the home menu when a level could not be
// started (over the pause, failed or tester options card for a start chosen
// there during play, the level in play kept under it), or over the options
// when the game could not be reset: a dimmed screen, the popup card naming
// the level as the player counts it and what was wrong with its file (or
// what kept the game from being reset), and OK, which closes it. Modal. The card tells of the start
// it followed, in the run that showed it: a game left under it resumes at a later start without it
// (the file may be back), on the page it lay over; a window made again at another size in the same
// run shows it again, with the same words.

#include "tumblix/gui/PageMessageCard.h"

struct LevelRefusal;

namespace GUI {

class PageLevelNotStarted : public PageMessageCard {
public:
  PageLevelNotStarted();

  // "Level N could not be started: <what>." ("Your game could not be
  // reset: <what>." for a reset) with the file's own name after it, when
  // there is a file.
  static String wordsFor(const LevelRefusal &refusal);
  // Takes the words for the refusal and enters.
  void tell(const LevelRefusal &refusal);

  bool outlastsItsRun() const override { return false; }
};

} // namespace GUI
