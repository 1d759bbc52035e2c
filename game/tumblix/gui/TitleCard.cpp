/*
 * A skeleton widget that, when stretched along x, redraws its "left" and "right" nodes through
 * side bar renderables that cancel the stretch. draw fills in each side's node and stretch just
 * before the skeleton draws, and the one-shot hook applies the substitute to that drawing only.
 */
#include "tumblix/gui/TitleCard.h"

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "billboard/Billboard2D.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace GUI {

TitleCard::TitleCard() {
  m_sides[0].outward = -1.0f;
  m_sides[1].outward = 1.0f;
}

void TitleCard::draw(video::Canvas &canvas) {
  animation::Skeleton *s = skeleton();
  const float stretch = scale().x;
  // Unstretched cards draw their nodes as they are; a stretch of 0 or less is skipped, since
  // SideBar divides by it.
  if (s && stretch > 0.0f && stretch != 1.0f) {
    static const Symbol names[2] = {Symbol::intern(L"left"), Symbol::intern(L"right")};
    for (int i = 0; i < 2; ++i) {
      m_sides[i].node = s->findNode(names[i]);
      m_sides[i].stretch = stretch;
      // Drawn instead of the node's own picture by this drawing only.
      if (m_sides[i].node)
        m_sides[i].node->setOneShot(&m_sides[i]);
    }
  }
  SkeletonWidget::draw(canvas);
}

void TitleCard::SideBar::render(video::Canvas &canvas) {
  const BillboardChannel &pictures = node->billboardChannel;
  Billboard2D *bar = pictures.billboardAt(pictures.age());
  if (!bar)
    return;
  // Scaling by 1/stretch about the outer edge keeps that edge where the stretched card put it. For
  // example, a right bar 10 wide at stretch 2 has outer = 5: its outer edge stays at local x 5
  // while it shows 10 pixels wide on screen instead of 20.
  const float outer = 0.5f * bar->size.x * bar->initialScale.x * outward;
  canvas.pushMatrix();
  canvas.translate(outer, 0.0f);
  canvas.scale(1.0f / stretch, 1.0f);
  canvas.translate(-outer, 0.0f);
  bar->render(canvas);
  canvas.popMatrix();
}

TitleCard *addTitleCard(Widget *parent, float x, float y, Symbol skeleton) {
  auto *card = new TitleCard;
  card->setPosition(math::Vector2(x, y));
  card->setSkeleton(skeleton);
  card->setAnimate(true);
  // The card is laid out 320 wide, so a 640-wide window gives a stretch of 2.
  card->setScale(math::Vector2(video::Window::screenSize().x / 320.0f, 1.0f));
  parent->addChild(card);
  return card;
}

} // namespace GUI
