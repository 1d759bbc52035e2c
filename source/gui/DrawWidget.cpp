#include "gui/DrawWidget.h"

#include "gui/DictionaryRead.h"
#include "quip/Interpreter.h"
#include "quip/ReadContext.h"
#include "quip/ScriptManager.h"
#include "quip/Token.h"

namespace GUI {

void DrawWidget::load(const quip::Dictionary &d) {
  Widget::load(d);
  // The code runs long after the load's scopes close: the file and the
  // widget they name, or the builtin that gave the code, are kept for what
  // the drawing builtins say. A load that gives no new code (a script moving
  // the widget) leaves them naming where the code came from.
  if (!readCode(d, SYM(L"onDraw"), m_onDraw))
    return;
  m_loadedFrom = quip::ReadContext::owner();
  m_scriptName = Symbol();
}

void DrawWidget::draw(video::Canvas &) {
  if (m_onDraw.count() == 0)
    return;
  Symbol name = scriptName();
  quip::ReadContext reading(m_scope);
  if (quip::Interpreter *script = spawnScript(name, m_onDraw)) {
    // Drawing code is run for what it draws and leaves nothing: no value is
    // asked of it, which would be said as a stack underflow every frame.
    script->runToCompletion();
    if (script->stackSize() == 0)
      script->push(quip::Token());
    script->scriptManager()->finish(script);
  }
}

Symbol DrawWidget::scriptName() const {
  if (m_scriptName.isEmpty() || m_namedFor != name()) {
    m_namedFor = name();
    m_scope = name().isEmpty() ? String(L"onDraw") : name().toString() + L" onDraw";
    m_scriptName = Symbol::intern(m_scope);
    if (!m_loadedFrom.isEmpty())
      m_scope = m_loadedFrom + L": " + m_scope;
  }
  return m_scriptName;
}

} // namespace GUI
