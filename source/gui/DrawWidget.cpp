#include "gui/DrawWidget.h"

#include "gui/DictionaryRead.h"
#include "quip/Interpreter.h"
#include "quip/ScriptManager.h"

namespace GUI {

void DrawWidget::load(const quip::Dictionary &d) {
  Widget::load(d);
  readCode(d, SYM(L"onDraw"), m_onDraw);
}

void DrawWidget::draw(video::Canvas &) {
  if (m_onDraw.count() == 0)
    return;
  if (quip::Interpreter *script = spawnScript(scriptName(), m_onDraw))
    script->scriptManager()->finish(script);
}

Symbol DrawWidget::scriptName() const {
  if (m_scriptName.isEmpty() || m_namedFor != name()) {
    m_namedFor = name();
    m_scriptName =
        Symbol::intern(name().isEmpty() ? String(L"onDraw") : name().toString() + L" onDraw");
  }
  return m_scriptName;
}

} // namespace GUI
