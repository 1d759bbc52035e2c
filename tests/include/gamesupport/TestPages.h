#pragma once
// What tests of the game's pages share: a bare page of the given name,
// registered with the page factory (which owns it), for tests that watch
// what the game tells its pages; texts as UTF-8; the sounds pages play.

#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/PageSound.h"
#include "xstring/String.h"
#include "xstring/Symbol.h"

#include <string>
#include <vector>

namespace gametest {

inline GUI::Page *addPage(const wchar_t *name, bool modal = false) {
  auto *page = new GUI::Page;
  page->setName(Symbol::intern(name));
  page->setModal(modal);
  GUI::PageFactory::instance()->addPage(page);
  return page;
}

inline std::string utf8(const String &text) {
  container::Vector<char> bytes;
  text.toUtf8(bytes);
  return bytes.data();
}

// Notes every sound the pages play, by name.
class NotingSounds : public GUI::PageSoundPlayer {
public:
  void playSound(Symbol sound) override { played.push_back(utf8(sound.toString())); }
  std::vector<std::string> played;
};

} // namespace gametest
