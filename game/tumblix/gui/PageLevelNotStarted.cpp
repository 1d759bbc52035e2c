#include "tumblix/gui/PageLevelNotStarted.h"

#include "gui/RichTextWidget.h"
#include "tumblix/engine/host/LevelRefusal.h"
#include "tumblix/gui/PageKit.h"

namespace GUI {

PageLevelNotStarted::PageLevelNotStarted()
    : PageMessageCard(pageNames().pages.levelNotStarted, String(), Symbol::intern(L"ok")) {
  // Over the in-game cards too (pause, level failed, tester options), which
  // a start refused from inside play leaves where they were.
  setLayerName(pageNames().layers.foregroundMenuOver);
}

String PageLevelNotStarted::wordsFor(const LevelRefusal &refusal) {
  String text =
      (refusal.reset ? String(L"Your game could not be reset: ")
                     : String::format(L"Level %u could not be started: ", refusal.level + 1)) +
      refusal.what + L".";
  // The file's own name: the folders are the install's, and the log names
  // the whole path.
  if (!refusal.file.isEmpty()) {
    const int slash = refusal.file.reverseFind(L'/');
    text +=
        String(L" (") + refusal.file.substring(uint32_t(slash + 1), refusal.file.length()) + L")";
  }
  return text;
}

void PageLevelNotStarted::tell(const LevelRefusal &refusal) {
  words()->richText().setText(wordsFor(refusal));
  enter();
}

} // namespace GUI
