#include "tumblix/gui/PageLevelLocked.h"

#include "gui/AppearAnimations.h"
#include "gui/Box.h"
#include "gui/Image.h"
#include "gui/RichTextWidget.h"
#include "gui/WidgetMakers.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/gui/ScorePageParts.h"

namespace GUI {

PageLevelLocked::PageLevelLocked() {
  const PageNames &n = pageNames();
  setName(n.pages.levelLocked);
  setLayerName(n.layers.foreground);
  setModal(true);
  stateTransition(ENTER).duration = 0.3f;
  stateTransition(EXIT).duration = 0.2f;

  Box *veil = addScreenBox(this, math::Color(0.0f, 0.0f, 0.0f, 0.75f));
  addFade(veil, 0.0f, 0.3f, 0.2f);

  m_popup = addCentredPopup(this, 0.9f, 0.1f, 0.3f, false);

  m_words = new RichTextWidget;
  m_words->setPosition(math::Vector2(0.0f, 60.0f));
  m_words->setAlign(RichTextWidget::CENTER, RichTextWidget::MIDDLE);
  m_words->richText().format().setFont(n.fonts.fontMedium);
  m_words->richText().format().color = math::Color::black;
  m_words->richText().setJustification(1);
  m_words->richText().setWidth(280.0f);
  m_words->richText().setText(String(L"You have not yet unlocked this level!"));
  m_popup->addChild(m_words);

  m_ok = addPlainButton(m_popup, PlainButton::RECTANGLE, String(L"OK"), 0.0f, -60.0f, 100.0f);
  static const Symbol okName = Symbol::intern(L"ok");
  m_ok->setName(okName);
  m_ok->addListener(this);
}

void PageLevelLocked::clicked(Button *button) {
  if (button == m_ok)
    exit();
}

} // namespace GUI
