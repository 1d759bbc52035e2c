#pragma once
// A level the engine would not start, as the engine hands it up: the front
// end tells the player, the program its terminal. A level is refused before
// play (its file missing, empty, unreadable or damaged, or what must give
// way to its game did not), so nothing of it was ever shown, and nothing of
// the level in play went. A reset of the game refused so is told the same
// way.

#include "xstring/String.h"

#include <cstdint>

struct LevelRefusal {
  // The catalogue's index; the player counts from 1.
  uint32_t level = 0;
  // The level's file; empty for an index past the catalogue.
  String file;
  // What was wrong, in a few words a player reads ("its file is missing").
  String what;
  // The reader's own reason for a damaged file (the field it stopped at);
  // empty when there is none.
  String detail;
  // Chosen from inside play: the level in play stays, and the card shows
  // over the page the start was chosen on.
  bool fromPlay = false;
  // Not the level's own: what must give way to any new game did not (a saved
  // game kept at the start that could not be moved aside), so no other level
  // would start either.
  bool anyLevel = false;
  // The refusal is of a reset of the game, not of a level's start.
  bool reset = false;

  // The whole account for a log or a terminal: what, the file, the detail.
  String account() const {
    String text = what;
    if (!file.isEmpty())
      text += String(L": ") + file;
    if (!detail.isEmpty())
      text += String(L" (") + detail + L")";
    return text;
  }
};
