/*
 * Loads a screen's name, page sets and script table from a dictionary. On entering, it resets the
 * screen's clock and brings the page factory's open pages in line with those sets. Scripts are
 * arrays in the script table, found through procedure(). runScript spawns one on the registry's
 * shared script manager and returns once it is spawned, while callScript also finishes it before
 * returning. Both need ScreenRegistry::setServices to have supplied a script manager, and the
 * event log entry on entering is written only when a log was set.
 */
#include "screen/Screen.h"

#include "error/Log.h"
#include "gui/PageFactory.h"
#include "quip/Interpreter.h"
#include "quip/KeyWarnings.h"
#include "quip/ReadContext.h"
#include "quip/ScriptManager.h"
#include "screen/ScreenRegistry.h"

namespace screen {

namespace {
// Each page name of the list under key; an element that is no symbol is
// said and skipped.
void addNames(const quip::Dictionary &dictionary, Symbol key,
              container::HashTable<Symbol, bool> &names) {
  // A key that is missing or holds no array adds nothing, and names already in the table stay, so
  // loading twice adds to the sets rather than replacing them.
  const quip::Token *list = dictionary.lookupTyped(key, quip::TYPE_ARRAY);
  if (!list)
    return;
  const quip::Array &array = list->array();
  for (uint32_t i = 0; i < array.count(); ++i) {
    if (array[i].isSymbol())
      names.put(array[i].symbol(), true);
    else
      quip::warnKey(String(), key,
                    String::format(L"element %u is no page name: ", i) + array[i].toReportString());
  }
}
} // namespace

void Screen::load(const quip::Dictionary &dictionary) {
  // A name of any other type is ignored, and the old name stays.
  if (const quip::Token *name = dictionary.lookupTyped(SYM(L"name"), quip::TYPE_SYMBOL))
    m_name = name->symbol();
  addNames(dictionary, SYM(L"allowPages"), m_allowedPages);
  addNames(dictionary, SYM(L"openPages"), m_openPages);
  // The whole script table is replaced only when the key holds a dictionary.
  if (const quip::Token *scripts = dictionary.lookupTyped(SYM(L"scripts"), quip::TYPE_DICTIONARY))
    m_scripts = scripts->dictionary();
}

void Screen::enterPages(Symbol) {
  GUI::PageFactory *pages = GUI::PageFactory::instance();
  container::Vector<Symbol> closing;
  const container::Vector<Symbol> &registered = pages->pageNames();
  // Closing comes before opening: with registered pages a, b and c, open {a} and allowed {b}, only
  // c closes, and an allowed page already shown is left as it is.
  for (uint32_t i = 0; i < registered.size(); ++i)
    if (!m_openPages.contains(registered[i]) && !m_allowedPages.contains(registered[i]))
      closing.push(registered[i]);
  pages->exitPages(closing);

  container::Vector<Symbol> opening;
  m_openPages.forEach([&](const Symbol &page, const bool &) {
    // A page nobody registered cannot open; say so and go on with the rest.
    if (pages->contains(page))
      opening.push(page);
    else
      logLine(String(L"Screen ") + quip::shownName(m_name.text()) + L" opens unknown page " +
              quip::shownName(page.text()));
  });
  pages->enterPages(opening);
}

void Screen::enter(Symbol previous) {
  m_time = 0.0;
  enterPages(previous);
  if (ScreenRegistry::EventLog log = ScreenRegistry::eventLog())
    log(String(L"Enter screen"), m_name.toString());
}

// The procedure under the name; a value that is no procedure is said.
const quip::Token *Screen::procedure(Symbol scriptName) const {
  // A missing name returns null with nothing logged; an array counts as a procedure.
  const quip::Token *procedure = m_scripts.lookup(scriptName);
  if (!procedure || procedure->isArray())
    return procedure;
  logLine(String(L"Screen ") + quip::shownName(m_name.text()) + L": script " +
          quip::shownName(scriptName.text()) + L" is not a procedure: " +
          procedure->toReportString());
  return nullptr;
}

bool Screen::runScript(Symbol scriptName, const quip::Dictionary &argument) {
  const quip::Token *procedure = this->procedure(scriptName);
  quip::ScriptManager *scripts = ScreenRegistry::scriptManager();
  // A missing script manager gives the same message as a missing script.
  if (!procedure || !scripts) {
    logLine(String(L"Screen ") + quip::shownName(m_name.text()) + L" does not have script named " +
            quip::shownName(scriptName.text()));
    return false;
  }
  quip::Interpreter *interpreter = scripts->spawn(scriptName, *procedure);
  if (!interpreter)
    return false;
  interpreter->push(quip::Token(argument));
  return true;
}

void Screen::callScript(Symbol method, const quip::Dictionary &argument) {
  const quip::Token *procedure = this->procedure(method);
  quip::ScriptManager *scripts = ScreenRegistry::scriptManager();
  if (!procedure || !scripts)
    return;
  // The procedure is copied: the code may replace the screen's scripts.
  quip::Token code = *procedure;
  quip::Interpreter *interpreter = scripts->spawn(method, code);
  if (!interpreter)
    return;
  interpreter->push(quip::Token(argument));
  scripts->finish(interpreter);
}

} // namespace screen
