#pragma once
// A named state of the user interface: the pages that must be open while it
// is current, the pages that may stay open, and named script procedures.
// Games derive their screens from it.

#include "container/HashTable.h"
#include "quip/Dictionary.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

namespace screen {

class Screen {
public:
  Screen() = default;
  Screen(const Screen &) = delete;
  Screen &operator=(const Screen &) = delete;
  virtual ~Screen() = default;

  virtual void update(float dt) { m_time += dt; }
  // A named method that a screen class handles natively; none by default.
  virtual void callMethod(Symbol method, const quip::Dictionary &argument) {
    (void)method;
    (void)argument;
  }
  // Closes the shown pages it neither opens nor allows, then opens its own.
  virtual void enterPages(Symbol previous);
  virtual void leave(Symbol next) { (void)next; }

  // "name", "allowPages", "openPages", "scripts"; a missing key changes nothing.
  void load(const quip::Dictionary &dictionary);
  // Zeroes the time, opens the pages and records "Enter screen" in the event log.
  void enter(Symbol previous);
  // Starts the named procedure with the argument on its stack; false, with
  // the message logged, when the screen has no such script.
  bool runScript(Symbol scriptName, const quip::Dictionary &argument);
  // Runs the named procedure to its end at once, on the screens' script
  // manager, with a dictionary sharing the argument's body on its stack (so
  // the caller sees what it changes). Nothing, and no message, when the
  // screen keeps no procedure under the name; a value there that is no
  // procedure is said.
  void callScript(Symbol method, const quip::Dictionary &argument);

  Symbol name() const { return m_name; }
  void setName(Symbol name) { m_name = name; }
  double time() const { return m_time; }
  bool opensPage(Symbol page) const { return m_openPages.contains(page); }
  bool allowsPage(Symbol page) const { return m_allowedPages.contains(page); }
  const quip::Dictionary &scripts() const { return m_scripts; }

protected:
  const quip::Token *procedure(Symbol scriptName) const;

  Symbol m_name;
  container::HashTable<Symbol, bool> m_openPages;
  container::HashTable<Symbol, bool> m_allowedPages;
  // Seconds since it was entered: a screen may stay as long as the program
  // runs.
  double m_time = 0.0;
  quip::Dictionary m_scripts;
};

} // namespace screen
