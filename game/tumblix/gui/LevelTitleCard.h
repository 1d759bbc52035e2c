#pragma once
// The level's title card, on the ball's intro and on the pause page.

namespace GUI {

class Label;
class SkeletonWidget;

// The card plays from its start; the labels show the profile's current
// level, counted from one, and the score recorded on it (0 without a
// profile or past the catalogue).
void showLevelTitle(SkeletonWidget *card, Label *levelLabel, Label *scoreLabel);
// The labels alone, the card playing on.
void showLevelNamed(Label *levelLabel, Label *scoreLabel);

} // namespace GUI
