#include "tumblix/gui/PageLevelNotStarted.h"

#include "gui/AppearAnimations.h"
#include "gui/Box.h"
#include "gui/Image.h"
#include "gui/RichTextWidget.h"
#include "gui/WidgetMakers.h"
#include "tumblix/engine/host/LevelRefusal.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/gui/PlainButton.h"
#include "tumblix/gui/ScorePageParts.h"

namespace GUI {

namespace {

// The file's name without its folders: the folders are the install's, and
// the log names the whole path.
String baseName(const String &path) {
  uint32_t slash = path.length();
  while (slash > 0 && path[slash - 1] != L'/')
    --slash;
  return path.substring(slash, path.length() - slash);
}

} // namespace

PageLevelNotStarted::PageLevelNotStarted() {
  const PageNames &n = pageNames();
  setName(n.pages.levelNotStarted);
  setLayerName(n.layers.foreground);
  setModal(true);
  stateTransition(ENTER).duration = 0.3f;
  stateTransition(EXIT).duration = 0.2f;

  addFade(addScreenBox(this, math::Color(0.0f, 0.0f, 0.0f, 0.75f)), 0.0f, 0.3f, 0.2f);
  m_popup = addCentredPopup(this, 0.9f, 0.1f, 0.3f, false);
  m_words = addPopupWords(m_popup, String());
  m_ok = addPlainButton(m_popup, PlainButton::RECTANGLE, String(L"OK"), 0.0f, -60.0f, 100.0f);
  static const Symbol okName = Symbol::intern(L"ok");
  m_ok->setName(okName);
  m_ok->addListener(this);
}

String PageLevelNotStarted::wordsFor(const LevelRefusal &refusal) {
  String text =
      String::format(L"Level %u could not be started: ", refusal.level + 1) + refusal.what + L".";
  if (!refusal.file.isEmpty())
    text += String(L" (") + baseName(refusal.file) + L")";
  return text;
}

void PageLevelNotStarted::tell(const LevelRefusal &refusal) {
  m_words->richText().setText(wordsFor(refusal));
  enter();
}

void PageLevelNotStarted::clicked(Button *button) {
  if (button == m_ok)
    exit();
}

} // namespace GUI
