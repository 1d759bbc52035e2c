#pragma once
// The bonus-colour counter: the colour's name and how many charges of it
// the ball carries ("Yellow x3!"), glowing in that colour. Up for 1.0 s
// after its 0.5 s entry, then it leaves by itself; each pickup restarts it
// where the level places it.

#include "gui/Page.h"

namespace GUI {

class Image;
class Label;

class PageBonusCharge : public Page {
public:
  PageBonusCharge();

  // The level's bonus colour and count.
  void afterEnter() override;
  // The middle of the window, or where the level puts the card (see
  // BonusCardPlace.h).
  bool keepsSavedPlace(math::Vector2 place) const override;

  Image *glow() const { return m_glow; }
  Label *countLabel() const { return m_count; }

private:
  Image *m_glow;
  Label *m_count;
};

} // namespace GUI
