// The builtins a script calls on every frame allocate nothing once their
// arguments are made: the drawing builtins with a pen made once, text
// measures, coordinates, volumes, asset tests, page and widget state, and
// the language's own numbers, arrays and dictionaries. Each case makes its
// arguments once, then pushes them and calls its builtins again and again,
// as a draw area's code does each frame; sounds of a loaded bank are played
// and stopped, and a loop of the language's builtins runs two thousand
// turns. Before, each pen builtin made its keys' quoted names on every call,
// fault or not; the text measures and the layer switches copied their text
// argument, which the code still shared; a widget set by readDict or
// readDictPathed made its scope's name; the player made a new record of
// each sound it started; and playV and queueV named their reading scopes
// for each number they took.

#include "audio/Library.h"
#include "audio/Player.h"
#include "billboard/Billboard2D.h"
#include "bindings/Bindings.h"
#include "framework/GameEngine.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/WidgetRegistry.h"
#include "support/AllocationCount.h"
#include "support/AudioTestSupport.h"
#include "support/BuiltinCases.h"
#include "support/FrameworkTestSupport.h"
#include "support/NullCanvas.h"
#include "support/ScriptSteps.h"
#include "surface/PixelBuffer.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Canvas.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

#include <string>
#include <vector>

namespace {

struct SteadyCall {
  // Run once: the values it leaves are the arguments, bottom first.
  const wchar_t *arguments;
  // The builtins called in turn on them, separated by blanks.
  const wchar_t *calls;
};

class BuiltinCallAllocation : public quiptest::BuiltinTest {
protected:
  BuiltinCallAllocation() {
    framework = new testing_support::TestFramework;
    Framework::setInstance(framework);
    bindings::registerFrameworkBuiltins(manager.builtins(), false);
    framework::GameEngine::setCurrent(new framework::NullEngine);
    previous = video::Canvas::instance();
    canvas.resetMatrices();
    video::Canvas::setInstance(&canvas);
    // The billboard's texture and the canvas's line texture, so that lines
    // and billboards draw as in a game, not from a placeholder.
    CorvaneDatabase *database = corvaneDatabase();
    for (const wchar_t *name : {L"solid", L"corvaneCanvasLine"}) {
      auto *pixels = new PixelBuffer;
      pixels->create(8, 8, PixelBuffer::RGB888);
      database->textureManager().addTexture(
          new TextureSimple(database, Symbol::intern(name), pixels));
    }
    // A font the text measures find: every glyph 8 wide.
    auto *font = new Font;
    font->setName(Symbol::intern(L"font"));
    font->setMetrics(2.0f, 10.0f, 8.0f, 4.0f);
    for (unsigned c = '!'; c <= '~'; ++c) {
      auto *glyph = new Billboard2D;
      glyph->size = math::Vector2(8.0f, 10.0f);
      font->setGlyph(c, glyph);
    }
    database->fontFactory().insert(font);
    video::LayerManager::instance().addLayer(new video::Layer(Symbol::intern(L"gui")));
    start(L"framework: made: (texture: solid:) defineBillboard");
  }
  ~BuiltinCallAllocation() override {
    GUI::WidgetRegistry::destroyInstance();
    video::Canvas::setInstance(previous);
    framework::GameEngine::deleteCurrent();
    testing_support::tearDownFramework();
  }

  std::vector<quip::Builtin> builtins(const wchar_t *calls) {
    std::vector<quip::Builtin> found;
    std::wstring names(calls);
    size_t at = 0;
    while (at < names.size()) {
      size_t end = names.find(L' ', at);
      if (end == std::wstring::npos)
        end = names.size();
      const std::wstring name = names.substr(at, end - at);
      const quip::Token *bound = manager.builtins().lookup(Symbol::intern(name.c_str()));
      EXPECT_TRUE(bound && bound->isBuiltin()) << quiptest::utf8(String(name.c_str()));
      if (bound && bound->isBuiltin())
        found.push_back(bound->builtin());
      at = end + 1;
    }
    return found;
  }

  // The allocations of a hundred steady calls of each case, after three to
  // warm up; a call that fails is a case that tests nothing, so it counts.
  void expectSteadyCallsAllocateNothing(const SteadyCall *cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const SteadyCall &c = cases[i];
      SCOPED_TRACE(quiptest::utf8(String(c.arguments)) + " | " + quiptest::utf8(String(c.calls)));
      quip::Interpreter *interpreter = start(c.arguments);
      std::vector<quip::Token> arguments(interpreter->stackSize());
      for (size_t k = arguments.size(); k-- > 0;)
        interpreter->pop(arguments[k]);
      const std::vector<quip::Builtin> functions = builtins(c.calls);
      int failed = 0;
      auto call = [&] {
        for (const quip::Token &argument : arguments)
          interpreter->push(argument);
        for (quip::Builtin function : functions)
          function(interpreter, &failed);
        quip::Token result;
        while (interpreter->stackSize() > 0)
          interpreter->pop(result);
      };
      for (int k = 0; k < 3; ++k)
        call();
      allocationCount = 0;
      allocationCounting = true;
      for (int k = 0; k < 100; ++k)
        call();
      allocationCounting = false;
      EXPECT_EQ(allocationCount, 0);
      EXPECT_EQ(failed, 0);
    }
  }

  testing_support::TestFramework *framework = nullptr;
  testing_support::NullCanvas canvas;
  video::Canvas *previous = nullptr;
};

#define EXPECT_STEADY(cases)                                                                       \
  expectSteadyCallsAllocateNothing(cases, sizeof(cases) / sizeof((cases)[0]))

TEST_F(BuiltinCallAllocation, DrawingWithAPenMadeOnce) {
  static const SteadyCall cases[] = {
      {L"20 10 (x: 5 y: 6 color: [1 0.5 0 1])", L"fillRect"},
      {L"20 10 (x: 5 y: 6 color: [1 0.5 0 1] lineWidth: 2)", L"strokeRect"},
      {L"30 40 (x: 5 y: 6 color: [1 0.5 0 1] lineWidth: 2)", L"lineto"},
      {L"1 -1 (x: 5 y: 6 color: [1 0.5 0 1] lineWidth: 2)", L"rlineto"},
      {L"(texture: solid: size: [40 40]) (x: 5 y: 6)", L"drawBillboard"},
      {L"(texture: solid: size: [40 40] position: [1 2]) (x: 5 y: 6)", L"drawBillboard"},
      {L"3 4 30 2 2", L"pushMatrix scaleMatrix rotateMatrix translateMatrix popMatrix"},
  };
  EXPECT_STEADY(cases);
}

TEST_F(BuiltinCallAllocation, EngineQueriesAndSettings) {
  static const SteadyCall cases[] = {
      {L"100 200", L"toWorld"},
      {L"100 200", L"toScreen"},
      {L"100 200", L"isOnScreen"},
      {L"", L"mouseX mouseY resolutionX resolutionY screenCenterX screenCenterY"},
      {L"", L"fullScreenEnabled isFramerateCapped gameEngineName"},
      {L"0.5 0.5 0.5", L"setVolume setSoundEffectsVolume setMusicVolume"},
      {L"", L"volume soundEffectsVolume musicVolume"},
      {L"framework: made:", L"billboardExists"},
      {L"framework: nothing:", L"particleSystemExists"},
      {L"framework: nothing:", L"skeletonExists"},
      {L"nothing:", L"pageExists"},
      {L"[100 200]", L"screenPositionToPan"},
      {L"\"Score 100\" font:", L"stringWidth"},
      {L"\"Score 100\" font:", L"stringHeight"},
      {L"\"gui\"", L"layerShow"},
      {L"framework: made: (size: [9 9])", L"prototypeRead"},
      {L"(fullScreen: false:)", L"gameEngineRead"},
  };
  EXPECT_STEADY(cases);
}

// Sounds of a loaded bank started and stopped, as a page's code plays a
// sound on a tap or a game's on a hit; before, each start made the
// player's record of the sound anew.
TEST_F(BuiltinCallAllocation, SoundsOfALoadedBank) {
  testing::internal::CaptureStderr();
  const bool opened = audio::Player::instance().initialize();
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(opened) << log;
  testing_support::TempFolder folder;
  container::Vector<soundpack::BankEntry> entries;
  entries.push(testing_support::toneEntry(L"tone", 2.0f));
  ASSERT_TRUE(soundpack::writeBank(entries, folder.wide("sounds.dat")));
  ASSERT_TRUE(corvaneDatabase()->audioLibrary().loadSoundBank(folder.wide("sounds.dat")));
  static const SteadyCall cases[] = {
      {L"tone:", L"play stopAllSound"},
      {L"tone:", L"loop stopAllSound"},
      {L"tone: (volume: 0.5 pan: -1)", L"playV stopAllSound"},
      {L"tone:", L"queue"},
      {L"tone: (volume: 0.5)", L"queueV"},
  };
  EXPECT_STEADY(cases);
  // Started at the player's update, a queued sound plays from a kept record
  // too.
  const quip::Builtin queue = builtins(L"queue")[0];
  quip::Interpreter *interpreter = start(L"");
  const quip::Token tone(Symbol::intern(L"tone"), false);
  audio::Player &player = audio::Player::instance();
  int failed = 0;
  uint32_t started = 0;
  const auto frame = [&] {
    interpreter->push(tone);
    queue(interpreter, &failed);
    player.update();
    started += player.soundCount();
    player.stopAll();
  };
  frame();
  allocationCount = 0;
  allocationCounting = true;
  for (int i = 0; i < 20; ++i)
    frame();
  allocationCounting = false;
  EXPECT_EQ(allocationCount, 0);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(started, 21u);
}

// A page's widgets set and asked by name, as a page's code does each frame.
TEST_F(BuiltinCallAllocation, PagesAndWidgets) {
  quip::Interpreter *made = start(L"(name: stage: layer: gui: state: active: children: [(name: "
                                  L"panel: size: [10 10]) box]) page");
  quip::Token name;
  ASSERT_EQ(made->stackSize(), 1u);
  made->pop(name);
  ASSERT_TRUE(name.isSymbol());
  auto *page = dynamic_cast<GUI::Page *>(GUI::WidgetRegistry::instance()->take(name.symbol()));
  ASSERT_NE(page, nullptr);
  GUI::PageFactory::instance()->addPage(page);
  static const SteadyCall cases[] = {
      {L"stage:", L"pageExists"},
      {L"stage:", L"pageState"},
      {L"stage: [20 30]", L"pageSetPosition"},
      {L"stage: panel: (position: [5 6] visible: true:)", L"readDict"},
      {L"[stage: panel:] (position: [5 6])", L"readDictPathed"},
  };
  EXPECT_STEADY(cases);
}

TEST_F(BuiltinCallAllocation, TheLanguagesNumbersArraysAndDictionaries) {
  static const SteadyCall cases[] = {
      {L"3 4", L"+"},
      {L"3 4", L"-"},
      {L"3 4", L"*"},
      {L"3 4", L"/"},
      {L"3 4", L"modulus"},
      {L"3 4", L"max"},
      {L"3 4", L"min"},
      {L"3 4", L"=="},
      {L"3 4", L"!="},
      {L"3 4", L"<"},
      {L"3 4", L">"},
      {L"3 4", L"<="},
      {L"3 4", L">="},
      {L"-3.5", L"neg abs round floor ceil"},
      {L"true: false:", L"and"},
      {L"true: false:", L"or"},
      {L"true:", L"not"},
      {L"1 2 3 0", L"dup swap pop index"},
      {L"[1 2 3] 1", L"at"},
      {L"[1 2 3] dup 1 9", L"put"},
      {L"[1 2 3]", L"size"},
      {L"(a: 1 b: 2) b:", L"lookup"},
      {L"(a: 1 b: 2) c: 3", L"lookupElse"},
      {L"(a: 1 b: 2) b:", L"hasKey"},
      {L"(a: 1 b: 2) dup b: 5", L"insert"},
      {L"[1 2] [3 4]", L"distance2D"},
      {L"\"words\"", L"stringLength"},
  };
  EXPECT_STEADY(cases);
}

// A procedure that loops by calling itself last, reading and writing a
// dictionary and an array and working numbers on each turn: two thousand
// turns allocate no more than ten (the run's own start-up aside).
TEST_F(BuiltinCallAllocation, TheLanguagesBuiltinsInALoop) {
  const auto allocations = [&](int turns) {
    const std::wstring text =
        L"d: (a: 1) def v: [1 2 3] def"
        L" turn: { dup 0 > { d a: lookup 1 + pop d a: 5 insert v 1 at 2 * pop 3 4 max pop"
        L" 1 - turn } { pop } ifelse } def " +
        std::to_wstring(turns) + L" turn";
    const quip::Array code = quip::translate(String(text.c_str()), String(L"loop"));
    allocationCount = 0;
    allocationCounting = true;
    quip::Interpreter *interpreter = manager.spawn(Symbol::intern(L"loop"), code);
    testing_support::runUntilItWaits(interpreter);
    allocationCounting = false;
    EXPECT_EQ(interpreter->stackSize(), 0u);
    return allocationCount;
  };
  allocations(2010);
  const long few = allocations(10);
  EXPECT_LE(allocations(2010), few);
}

} // namespace
