#pragma once
// The builtins under test beside a framework of the tests' own: its script
// manager runs the screens' and widgets' code (with "count" too), its
// documents folder is a temporary one, and a game engine of the test's own
// may be made current.

#include "BindingTestSupport.h"

#include "audio/MusicPlayer.h"
#include "audio/Player.h"
#include "audio/SoundscapeManager.h"
#include "framework/BetaLog.h"
#include "framework/Framework.h"
#include "framework/GameEngine.h"
#include "framework/InputState.h"
#include "screen/ScreenRegistry.h"
#include "support/TempFolder.h"

#include <fstream>
#include <sstream>
#include <string>

namespace bindingtest {

class HookFramework : public Framework {
public:
  String applicationName() override { return String(L"HookTest"); }
  String documentsPath() override { return documents; }
  String documents;
};

// Counts the engine's hooks and answers a centre of its own.
class CountingEngine : public framework::GameEngine {
public:
  CountingEngine() : GameEngine(Symbol::intern(L"counting")) {}
  void levelInit() override { ++inits; }
  void levelRestart() override { ++restarts; }
  void levelBegin() override { ++begins; }
  void loadOptions() override { ++loads; }
  void saveOptions() override { ++saves; }
  math::Vector2 viewCenter() override { return math::Vector2(12.0f, 34.0f); }
  int inits = 0, restarts = 0, begins = 0, loads = 0, saves = 0;
};

class FrameworkBindingTest : public BindingTest {
protected:
  FrameworkBindingTest() {
    framework = new HookFramework;
    framework->documents = folder.wide();
    Framework::setInstance(framework);
    quip::registerBuiltin(framework->scriptManager().builtins(), L"count",
                          [](quip::Interpreter *, int *) { ++g_counted; });
  }
  ~FrameworkBindingTest() override {
    GUI::PageFactory::destroyInstance();
    screen::ScreenRegistry::destroyInstance();
    framework::GameEngine::deleteCurrent();
    if (framework::BetaLog::exists())
      framework::BetaLog::destroy();
    Framework::destroyInstance();
    audio::MusicPlayer::destroyInstance();
    audio::SoundscapeManager::destroyInstance();
    audio::Player::destroyInstance();
    framework::InputState::destroyInstance();
    Database::setCurrent(database->name());
  }

  // The value a script leaves on top.
  quip::Token value(const wchar_t *text) {
    quip::Interpreter *interpreter = start(text);
    quip::Token top;
    if (interpreter->stackSize() > 0)
      interpreter->pop(top);
    return top;
  }

  std::string betaLog() {
    std::ifstream in(folder.path("beta.txt"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  testing_support::TempFolder folder;
  HookFramework *framework = nullptr;
};

} // namespace bindingtest
