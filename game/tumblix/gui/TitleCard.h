#pragma once
// The cards behind the pause page's, the ball's intro's and the level
// complete page's words: a skeleton drawn 320 wide, stretched across the
// window (by window width / 320 along x). The stretch widens the card, not
// its frame: the skeleton's side bars, its nodes "left" and "right", keep
// the thickness they have at 320 pixels, each from the card's outer edge
// inwards, so that all four edges stay as thick as each other.

#include "gui/SkeletonWidget.h"
#include "video/Renderable.h"
#include "xstring/Symbol.h"

namespace animation {
class Node;
}

namespace GUI {

class TitleCard : public SkeletonWidget {
public:
  TitleCard();

protected:
  void draw(video::Canvas &canvas) override;

private:
  // A side bar drawn in its node's place, undoing the stretch about its
  // outer edge.
  class SideBar : public video::Renderable {
  public:
    void render(video::Canvas &canvas) override;
    animation::Node *node = nullptr;
    // -1 on the left, 1 on the right.
    float outward = 1.0f;
    float stretch = 1.0f;
  };
  SideBar m_sides[2];
};

// A title card of the skeleton at (x, y) on the parent, playing, stretched
// to the window's width.
TitleCard *addTitleCard(Widget *parent, float x, float y, Symbol skeleton);

} // namespace GUI
