/*
 * Builds a modal card on the foreground layer: a 75% black screen box faded with the page's 0.3 s
 * entry and 0.2 s exit, a centred popup holding the words, and an OK button whose click exits the
 * page.
 */
#include "tumblix/gui/PageMessageCard.h"

#include "gui/AppearAnimations.h"
#include "gui/Box.h"
#include "gui/Image.h"
#include "gui/RichTextWidget.h"
#include "gui/WidgetMakers.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/gui/ScorePageParts.h"

namespace GUI {

PageMessageCard::PageMessageCard(Symbol name, const String &words, Symbol okName) {
  setName(name);
  setLayerName(pageNames().layers.foreground);
  setModal(true);
  stateTransition(ENTER).duration = 0.3f;
  stateTransition(EXIT).duration = 0.2f;

  addFade(addScreenBox(this, math::Color(0.0f, 0.0f, 0.0f, 0.75f)), 0.0f, 0.3f, 0.2f);
  m_popup = addCentredPopup(this, 0.9f, 0.1f, 0.3f, false);
  m_words = addPopupWords(m_popup, words);
  m_ok = addPlainButton(m_popup, PlainButton::RECTANGLE, String(L"OK"), 0.0f, -60.0f, 100.0f);
  // An empty okName leaves the button with the name addPlainButton gave it.
  if (!okName.isEmpty())
    m_ok->setName(okName);
  m_ok->addListener(this);
}

void PageMessageCard::clicked(Button *button) {
  if (button == m_ok)
    exit();
}

} // namespace GUI
