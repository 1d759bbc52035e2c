/*
 * Keeps the process-wide set of screens by name, each built by a factory registered under the
 * screen's "name" and then owned and deleted by the registry. loadScreens runs a script on the
 * shared script manager and turns each dictionary it leaves on the stack into a screen.
 * switchScreen moves between screens, telling listeners and the screens in a fixed order. The
 * script manager and event log sit in file-level pointers set by setServices, which Screen also
 * reads, so setServices must come before loadScreens.
 */
#include "screen/ScreenRegistry.h"

#include "error/Log.h"
#include "quip/Interpreter.h"
#include "quip/ReadContext.h"
#include "quip/ScriptManager.h"
#include "screen/Screen.h"

namespace screen {

namespace {
ScreenRegistry *theRegistry = nullptr;
quip::ScriptManager *g_scripts = nullptr;
ScreenRegistry::EventLog g_log = nullptr;
} // namespace

void ScreenRegistry::setServices(quip::ScriptManager *scripts, EventLog log) {
  g_scripts = scripts;
  g_log = log;
}
quip::ScriptManager *ScreenRegistry::scriptManager() { return g_scripts; }
ScreenRegistry::EventLog ScreenRegistry::eventLog() { return g_log; }

ScreenRegistry &ScreenRegistry::instance() {
  // Made on first use; after destroyInstance, the next call makes a fresh, empty registry.
  if (!theRegistry)
    theRegistry = new ScreenRegistry;
  return *theRegistry;
}

void ScreenRegistry::destroyInstance() {
  delete theRegistry;
  theRegistry = nullptr;
}

ScreenRegistry::~ScreenRegistry() { clear(); }

void ScreenRegistry::registerFactory(Symbol name, Factory factory) {
  m_factories.put(name, factory);
}

void ScreenRegistry::addScreen(Screen *screen) {
  if (!screen)
    return;
  // Re-adding the same pointer deletes nothing. A different screen under the same name deletes the
  // old one and, if that one was current, becomes current without leave or enter.
  Screen *old = m_screens.get(screen->name());
  m_screens.put(screen->name(), screen);
  if (old && old != screen) {
    if (old == m_current)
      m_current = screen;
    delete old;
  }
}

Screen *ScreenRegistry::createScreen(const quip::Dictionary &dictionary) {
  Symbol name;
  if (const quip::Token *token = dictionary.lookupTyped(SYM(L"name"), quip::TYPE_SYMBOL))
    name = token->symbol();
  // The screen's keys are read inside a scope naming it.
  const String scope = L"screen " + quip::shownName(name.text());
  quip::ReadContext reading(scope);
  // The "name" key selects the factory, so a dictionary without one looks up the empty symbol.
  Factory *factory = m_factories.lookup(name);
  if (!factory || !*factory) {
    logLine(String(L"No screen factory named ") + quip::shownName(name.text()));
    return nullptr;
  }
  Screen *screen = (*factory)(dictionary);
  if (!screen) {
    logLine(String(L"Screen factory ") + quip::shownName(name.text()) + L" made no screen");
    return nullptr;
  }
  addScreen(screen);
  return screen;
}

void ScreenRegistry::loadScreens(const quip::Array &code) {
  // Old screens are deleted and the current screen cleared even when no script manager is set.
  clear();
  if (!g_scripts)
    return;
  quip::ScriptManager &scripts = *g_scripts;
  quip::Interpreter *interpreter = scripts.spawn(code);
  if (!interpreter)
    return;
  interpreter->runToCompletion();
  // The values are copied out before the interpreter goes.
  container::Vector<quip::Dictionary> screens;
  const quip::Array &values = interpreter->operands();
  for (uint32_t i = 0; i < values.count(); ++i) {
    if (values[i].isDictionary())
      screens.push(values[i].dictionary());
    else
      logLine(String::format(L"Screens: value %u is no screen dictionary: ", i) +
              values[i].toReportString() + L"; skipped");
  }
  // The interpreter is finished only after the dictionaries are copied out, and the screens are
  // made after that.
  scripts.finish(interpreter);
  for (uint32_t i = 0; i < screens.size(); ++i)
    createScreen(screens[i]);
}

void ScreenRegistry::clear() {
  m_screens.forEach([](const Symbol &, Screen *const &screen) { delete screen; });
  m_screens.clear();
  m_current = nullptr;
}

bool ScreenRegistry::switchScreen(Symbol name) {
  // Switching to the current screen does nothing and returns false.
  if (m_current && m_current->name() == name)
    return false;
  Screen *next = m_screens.get(name);
  if (!next) {
    logLine(String(L"No screen named ") + quip::shownName(name.text()) + L"; staying on " +
            quip::shownName(currentScreenName().text()));
    return false;
  }
  Symbol previous = Symbol::emptySymbol();
  if (m_current) {
    // Order: listeners hear screenLeaving, the old screen's leave runs, the current screen
    // changes, listeners hear screenEntered, and only then does the new screen's enter open its
    // pages; previous is the empty symbol on the first switch.
    for (uint32_t i = 0; i < m_listeners.size(); ++i)
      m_listeners[i]->screenLeaving(m_current, name);
    previous = m_current->name();
    m_current->leave(name);
  }
  m_current = next;
  for (uint32_t i = 0; i < m_listeners.size(); ++i)
    m_listeners[i]->screenEntered(m_current, previous);
  m_current->enter(previous);
  return true;
}

bool ScreenRegistry::setCurrentByName(Symbol name) {
  // Sets the current screen without leave, enter or listeners; an unknown name leaves no current
  // screen.
  m_current = m_screens.get(name);
  return m_current != nullptr;
}

Symbol ScreenRegistry::currentScreenName() const {
  return m_current ? m_current->name() : Symbol::emptySymbol();
}

void ScreenRegistry::removeListener(ScreenListener *listener) {
  int index = m_listeners.indexOf(listener);
  if (index >= 0)
    m_listeners.removeAt(uint32_t(index));
}

void ScreenRegistry::update(float dt) {
  if (m_current)
    m_current->update(dt);
}

} // namespace screen
