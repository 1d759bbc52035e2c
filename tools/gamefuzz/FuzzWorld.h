#pragma once
// What the level-file, saved-game and profile readers need around them, made once:
// the game's application with its engine current, the screen "game" and the
// pages "game" and "pause". No window, no data tree, no front end.

#include "file/BufferBinary.h"
#include "framework/GameEngine.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "screen/ScreenRegistry.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/application/Tumblix.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/FixedScreen.h"

namespace gamefuzz {

class FuzzTumblix : public Tumblix {
public:
  FuzzTumblix() = default;
};

inline void addPage(const wchar_t *name) {
  auto *page = new GUI::Page;
  page->setName(Symbol::intern(name));
  GUI::PageFactory::instance()->addPage(page);
}

inline Tumblix &world() {
  static Tumblix *app = nullptr;
  if (!app) {
    app = new FuzzTumblix;
    Framework::setInstance(app);
    framework::GameEngine::setCurrent(new Engine);
    screen::ScreenRegistry &screens = screen::ScreenRegistry::instance();
    screens.addScreen(new screen::FixedScreen(L"game", {}));
    screens.switchScreen(SYM(L"game"));
    addPage(L"game");
    addPage(L"pause");
  }
  return *app;
}

// The user file (or the saved campaigns' file) read into a fresh profile;
// what it then writes goes to out. False when the bytes were refused.
inline bool readProfileFile(bool userFile, file::BufferBinary &in, file::BufferBinary &out) {
  in.seek(0);
  UserProfile::destroy();
  UserProfile &profile = UserProfile::instance();
  if (!(userFile ? profile.readFrom(in) : profile.readSavedCampaigns(in)))
    return false;
  if (userFile)
    profile.writeTo(out);
  else
    profile.writeSavedCampaigns(out);
  return true;
}

} // namespace gamefuzz
