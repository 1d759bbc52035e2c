// Every float a saved game holds, found where its writer puts it rather than
// from a list: the game's own application plays levels of the data tree
// that between them hold every kind of object (with a spark in flight, a
// charged and a frozen block, a camera move under way, a neutron, an
// explosion, a bolt of lightning, a group's score drop and a 3-D effect in
// each of the level's lists besides), then opens each of the game's pages
// over the level in turn, and writes its snapshot in each state. Each float
// the writer gives is read by the ranged reader, which names it; none is
// read plainly. Set to each value no play leaves it at, it is either
// refused, naming that field, or taken, played for seconds, written back
// with every float a number, and taken again. The states must hold every
// kind of record the writer writes: each saved kind of the level's objects,
// each effect list, and each kind of widget the game's pages hold; a kind
// none holds fails, named. Needs the generated data (texpack, fontmake,
// skeletonc and levelwriter on data/).

#include "FrontEndWorld.h"
#include "LevelWriter.h"
#include "ShownWhereItShows.h"
#include "billboard/Billboard2D.h"
#include "file/BufferBinary.h"
#include "file/SavedFloat.h"
#include "framework/CorvaneDatabase.h"
#include "framework/GameEngine.h"
#include "gamesupport/LevelFileBytes.h"
#include "gamesupport/SavedFieldCases.h"
#include "gui/AnimatedContainer.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/RichTextWidget.h"
#include "gui/SkeletonWidget.h"
#include "particle/Effect3D.h"
#include "particle/Effect3DList.h"
#include "particle/Effect3DRegistry.h"
#include "particle/ParticleSystemFactory.h"
#include "screen/ScreenRegistry.h"
#include "support/GLFixture.h"
#include "support/SavedFloatWatch.h"
#include "support/TempFolder.h"
#include "text/RichText.h"
#include "text/TextFormat.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/ball/Ball.h"
#include "tumblix/engine/blocks/Block.h"
#include "tumblix/engine/blocks/BlockGrid.h"
#include "tumblix/engine/blocks/BlockLightning.h"
#include "tumblix/engine/blocks/Chunk.h"
#include "tumblix/engine/blocks/Explosion.h"
#include "tumblix/engine/bodies/FloorArea.h"
#include "tumblix/engine/effects/GroupScoreDrop.h"
#include "tumblix/engine/effects/Neutron.h"
#include "tumblix/engine/effects/ScoreDrop.h"
#include "tumblix/engine/hazards/Chomp.h"
#include "tumblix/engine/hazards/Fire.h"
#include "tumblix/engine/hazards/Lava.h"
#include "tumblix/engine/hazards/MoneyBug.h"
#include "tumblix/engine/hazards/TarBall.h"
#include "tumblix/engine/hazards/Worm.h"
#include "tumblix/engine/level/Level.h"
#include "tumblix/engine/level/LevelCatalogue.h"
#include "tumblix/engine/level/LevelObjects.h"
#include "tumblix/engine/objects/EffectLists.h"
#include "tumblix/engine/passages/Door.h"
#include "tumblix/engine/passages/Gate.h"
#include "tumblix/engine/passages/Secret.h"
#include "tumblix/engine/passages/Switch.h"
#include "tumblix/engine/passages/Tube.h"
#include "tumblix/engine/scoring/Coin.h"
#include "tumblix/gui/GameFrontEnd.h"
#include "tumblix/scores/UserProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace {

constexpr float frame = 1.0f / 30.0f;
// Seconds of play a taken value is played for.
constexpr int playedFrames = 60;

// The values no play leaves a saved float at, or that only a long game
// does.
const float wrongValues[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::max(),
                             -std::numeric_limits<float>::max(),
                             -1.0f,
                             0.0f,
                             16777216.0f,
                             4294967296.0f,
                             std::nextafter(4294967296.0f, std::numeric_limits<float>::infinity())};

// The kinds of object a level file holds, as the level writer plans them.
struct Kind {
  const char *name;
  size_t (*count)(const levelwriter::LevelPlan &);
};
const Kind kinds[] = {
    {"coins", [](const levelwriter::LevelPlan &p) { return p.coins.size(); }},
    {"lava", [](const levelwriter::LevelPlan &p) { return p.lavas.size(); }},
    {"chomps", [](const levelwriter::LevelPlan &p) { return p.chomps.size(); }},
    {"fires", [](const levelwriter::LevelPlan &p) { return p.fires.size(); }},
    {"money bugs", [](const levelwriter::LevelPlan &p) { return p.moneyBugs.size(); }},
    {"doors", [](const levelwriter::LevelPlan &p) { return p.doors.size(); }},
    {"switches", [](const levelwriter::LevelPlan &p) { return p.switches.size(); }},
    {"gates", [](const levelwriter::LevelPlan &p) { return p.gates.size(); }},
    {"worms", [](const levelwriter::LevelPlan &p) { return p.worms.size(); }},
    {"tar balls", [](const levelwriter::LevelPlan &p) { return p.tarBalls.size(); }},
    {"secrets", [](const levelwriter::LevelPlan &p) { return p.secrets.size(); }},
    {"tubes", [](const levelwriter::LevelPlan &p) { return p.tubes.size(); }},
};

// Levels of the catalogue that between them hold every kind, few of them:
// each next one holds the most kinds the ones before lack.
std::vector<levelwriter::LevelPlan> coveringLevels() {
  std::vector<levelwriter::LevelPlan> plans;
  std::vector<std::string> errors;
  EXPECT_TRUE(levelwriter::planLevels(std::string(CORVANE_SOURCE_DIR) + "/data", plans, errors));
  std::set<std::string> lacking;
  for (const Kind &kind : kinds)
    lacking.insert(kind.name);
  std::vector<levelwriter::LevelPlan> chosen;
  while (!lacking.empty()) {
    const levelwriter::LevelPlan *best = nullptr;
    size_t bestCount = 0;
    for (const levelwriter::LevelPlan &plan : plans) {
      size_t count = 0;
      for (const Kind &kind : kinds)
        count += lacking.count(kind.name) && kind.count(plan) > 0;
      if (count > bestCount) {
        best = &plan;
        bestCount = count;
      }
    }
    if (!best) {
      std::string names;
      for (const std::string &name : lacking)
        names += " " + name;
      ADD_FAILURE() << "no level of the catalogue holds" << names;
      break;
    }
    for (const Kind &kind : kinds)
      if (kind.count(*best) > 0)
        lacking.erase(kind.name);
    chosen.push_back(*best);
  }
  return chosen;
}

uint32_t catalogueIndex(const std::string &name) {
  LevelCatalogue &catalogue = LevelCatalogue::instance();
  for (uint32_t i = 0; i < catalogue.levelCount(); ++i)
    if (gametest::utf8(catalogue.levelName(i)) == name)
      return i;
  ADD_FAILURE() << name << " is no level of the catalogue";
  return 0;
}

std::string shown(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(value));
  return text;
}

float floatAt(const std::string &bytes, uint32_t at) {
  float value;
  std::memcpy(&value, &bytes[at], 4);
  return value;
}

// A snapshot as its writer gives it: the bytes and where each float lies.
struct Written {
  std::string bytes;
  std::vector<uint32_t> floats;
};

std::string typeName(const std::type_info &type) {
  int status = 0;
  char *name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  const std::string text = status == 0 && name ? name : type.name();
  std::free(name);
  return text;
}

// One kind of the level's objects, as the level's own lists give them.
struct ObjectKind {
  std::string name;
  // The class is seen here: false for a kind added to the level whose header
  // this test lacks, which it cannot count.
  bool known;
  // It writes a record of its own to the level's state.
  bool saved;
  uint32_t (*count)(const LevelObjects &);
};

template <typename T>
concept Complete = requires {
  sizeof(T);
};
template <typename T>
concept WritesRecord = requires(const T &object, file::ByteReceiver &out) {
  object.write(out);
};

template <typename List> struct KindOf;
template <typename T> struct KindOf<ObjectList<T>> { using type = T; };

template <typename T> ObjectKind objectKind() {
  std::string name = typeName(typeid(T *));
  name.pop_back();
  if constexpr (Complete<T>)
    return {name, true, WritesRecord<T>,
            [](const LevelObjects &objects) { return objects.all<T>().size(); }};
  else
    return {name, false, false, nullptr};
}

template <typename... Lists> std::vector<ObjectKind> objectKindsOf(std::tuple<Lists...> *) {
  return {objectKind<typename KindOf<Lists>::type>()...};
}

// Every kind the level keeps a list of.
std::vector<ObjectKind> objectKinds() {
  return objectKindsOf(static_cast<LevelObjects::Lists *>(nullptr));
}

void eachWidget(GUI::Widget &widget, const std::function<void(GUI::Widget &)> &visit) {
  visit(widget);
  for (GUI::Widget *child : widget.children())
    eachWidget(*child, visit);
}

// The kinds of widget in the page's tree, the page's own among them.
std::set<std::string> widgetKinds(GUI::Page &page) {
  std::set<std::string> kinds;
  eachWidget(page, [&](GUI::Widget &widget) { kinds.insert(typeName(typeid(widget))); });
  return kinds;
}

// Fields the states hold only because they set them: the parts of a record
// written only when they differ from what a new one holds, and the animated
// container no page of the game holds of its own. Each is read in one of
// the states. They are not found in the code as the kinds are, so they are
// listed.
const wchar_t *const setParts[] = {
    L"a skeleton widget's time",
    L"a skeleton widget's time offset",
    L"a skeleton widget's scale",
    L"a skeleton widget's rotation",
    L"a skeleton widget's colour",
    L"an image's colour",
    L"an image's billboard's size",
    L"an image's billboard's colour",
    L"an image's billboard's scale",
    L"an image's billboard's rotation",
    L"an image's billboard's texture corner",
    L"an image's billboard's origin",
    L"an image's billboard's position",
    L"a label's text's alignment",
    L"a label's text's scale",
    L"a label's text's colour",
    L"a label's text's background offset",
    L"a label's text's background colour",
    L"a label's text's drop shadow offset",
    L"a label's text's drop shadow colour",
    L"a label's text's underline",
    L"a label's text's underline colour",
    L"a label's text's strikeout",
    L"a label's text's fixed advance",
    L"a rich text widget's text's wrap width",
    L"a rich text widget's text's line spacing",
    L"a 3-D effect's velocity",
    L"a 3-D effect's scale",
    L"a 3-D effect's angle",
    L"a 3-D effect's colour",
    L"a 3-D effect's lifespan",
    L"an animated container's time shown",
};

// Where a float lies by the named field read last before it, which is
// most often its own record's.
std::string after(const std::map<uint32_t, std::wstring> &named, uint32_t at) {
  auto next = named.lower_bound(at);
  if (next == named.begin())
    return " (before any named field)";
  --next;
  return " (after " + gametest::utf8(String(next->second.c_str())) + ")";
}

// What the written states held between them.
struct Held {
  std::set<std::string> objects;
  std::set<std::wstring> effectLists;
  std::set<std::string> widgets;
  std::set<std::wstring> fields;
};

class SavedGame : public testing::Test {
protected:
  void SetUp() override {
    gltest::canvas();
    FrontEnd::install(&frontEnd);
    // A player who has every level open, past the tutorial.
    UserProfile &profile = UserProfile::instance();
    profile.setLevelsUnlocked(LevelCatalogue::instance().levelCount());
    file::BufferBinary bytes;
    profile.writeTo(bytes);
    folder.write("user.bin", gametest::bytesOf(bytes));
    UserProfile::destroy();

    app = new FolderTumblix(folder);
    std::string log = gametest::startUp(*app, String(CORVANE_SOURCE_DIR) + L"/data");
    // The game's particle systems, so that a 3-D effect lives as in play
    // (one without its system is finished at once, and not saved).
    testing::internal::CaptureStderr();
    corvaneDatabase()->particleSystemFactory().loadSource(String(CORVANE_SOURCE_DIR) +
                                                          L"/data/config/particleSystems.!");
    log += testing::internal::GetCapturedStderr();
    ASSERT_NE(Engine::instance(), nullptr) << log;
  }
  void TearDown() override {
    framework::GameEngine::deleteCurrent();
    gametest::tearDownGame();
  }

  // The level in play past its intro, with what play holds only now and
  // then: sparks flying to the ball, a charged and a frozen block, what a
  // power leaves for a second, and the camera on its way.
  Level *play(const levelwriter::LevelPlan &plan) {
    testing::internal::CaptureStderr();
    UserProfile::instance().setCurrentLevel(catalogueIndex(plan.name));
    Engine *engine = Engine::instance();
    engine->setMode(Engine::SINGLE_LEVEL);
    screen::ScreenRegistry::instance().switchScreen(SYM(L"game"));
    engine->restartLevel();
    // A game read back starts paused.
    if (GUI::Page *pause = GUI::PageFactory::page(SYM(L"pause")))
      pause->setState(GUI::Page::INACTIVE);
    // Past the ball's intro, where a large level shows the whole room first.
    for (int i = 0; i < 900 && !(engine->level() && engine->level()->state() == Level::PLAYING);
         ++i)
      engine->update(frame);
    Level *level = engine->level();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(level, nullptr) << plan.name << ": " << log;
    if (!level)
      return nullptr;
    EXPECT_EQ(level->state(), Level::PLAYING) << plan.name;
    std::vector<Block *> normal;
    for (const levelwriter::PlacedBlock &placed : plan.blocks)
      if (Block *block = level->blockGrid().blockAt(placed.column, placed.row))
        if (block->kind() == 0 && !block->isDead())
          normal.push_back(block);
    EXPECT_GE(normal.size(), 5u) << plan.name;
    if (normal.size() >= 5) {
      normal[0]->setCharge(1);
      normal[1]->freeze(false);
      level->ball().sparkSystem().emit(3, normal[2]->getPosition());
      testing::internal::CaptureStderr();
      startShortLived(*level, *normal[3], *normal[4]);
      testing::internal::GetCapturedStderr();
    }
    const math::Vector3 camera = level->cameraHome();
    level->moveCamera(camera + math::Vector3(6.0f, 3.0f, 4.0f), camera, 1.5f, true);
    level->update(frame);
    EXPECT_GT(level->cameraMove().elapsed, 0.0f);
    return level;
  }

  // What a power leaves for a second or so: a neutron and an explosion
  // off the block field, where they reach no block (the charged and the
  // frozen one stay), a bolt from one block to another, a group's score
  // drop, and in each of the level's effect lists a 3-D effect with every
  // part that an effect may leave at its default set.
  static void startShortLived(Level &level, const Block &from, const Block &to) {
    const math::Vector2i corner = level.blockGrid().origin() - math::Vector2i(8, 8);
    const math::Vector3 off(float(corner.x) * Block::cellSize, float(corner.y) * Block::cellSize,
                            0.0f);
    auto *neutron = new Neutron(level);
    neutron->launch(math::Vector2(off.x, off.y), math::Vector2(1.0f, 0.5f), from.color(), 0);
    level.addNeutron(neutron);
    auto *explosion = new Explosion(level);
    explosion->position = off;
    explosion->setGroup(level.takeGroupId());
    level.addExplosion(explosion);
    auto *bolt = new BlockLightning(level);
    bolt->setup(from.cell(), to.cell(), to.color(), level.takeGroupId(), 0);
    level.objects().add(bolt);
    level.addScore(100, level.takeGroupId(), from.centre());
    for (Symbol list : effectlists::all()) {
      auto *effect = new Effect3D(SYM(L"emberSwirl"), 5.0f);
      effect->location = from.centre();
      effect->velocity = math::Vector3(0.5f, 0.25f, 0.0f);
      effect->scale = 0.5f;
      effect->angle = 30.0f;
      effect->color = math::Color(1.0f, 0.5f, 0.25f, 0.75f);
      level.addEffect(effect, list);
    }
  }

  // Every open page's skeleton widgets, images (with their billboards) and
  // texts with each part their record writes only when it is set.
  static void dressOpenPages() {
    GUI::PageFactory &pages = *GUI::PageFactory::instance();
    for (Symbol name : pages.openPageNames())
      eachWidget(*pages.lookup(name), [](GUI::Widget &widget) {
        if (auto *skeleton = dynamic_cast<GUI::SkeletonWidget *>(&widget)) {
          skeleton->setAnimationTime(0.5f);
          skeleton->setAnimationOffset(0.25f);
          skeleton->setScale(math::Vector2(0.75f, 1.25f));
          skeleton->setRotation(15.0f);
          skeleton->setColor(math::Color(1.0f, 1.0f, 0.5f, 0.75f));
        } else if (auto *image = dynamic_cast<GUI::Image *>(&widget)) {
          image->setColor(math::Color(0.5f, 1.0f, 1.0f, 0.75f));
          if (Billboard2D *billboard = image->billboard())
            dress(*billboard);
        } else if (auto *label = dynamic_cast<GUI::Label *>(&widget)) {
          dress(label->text().format());
        } else if (auto *words = dynamic_cast<GUI::RichTextWidget *>(&widget)) {
          words->richText().setLineSpacing(2.0f);
          dress(words->richText().format());
        }
      });
  }

  static void dress(Billboard2D &billboard) {
    billboard.size += math::Vector2(1.0f, 1.0f);
    billboard.initialColor = math::Color(1.0f, 0.75f, 0.5f, 0.75f);
    billboard.initialScale = math::Vector2(1.25f, 0.75f);
    billboard.initialRotation = 10.0f;
    billboard.texCoords[0] += math::Vector2(0.125f, 0.125f);
    billboard.storedOrigin += math::Vector2(1.0f, 2.0f);
    billboard.position += math::Vector2(3.0f, 4.0f);
  }

  static void dress(text::TextFormat &format) {
    const math::Color tint(0.75f, 0.5f, 1.0f, 0.75f);
    format.alignment = math::Vector2(0.25f, 0.75f);
    format.scale = math::Vector2(1.25f, 1.25f);
    format.color = tint;
    format.backgroundPosition = math::Vector2(1.0f, 2.0f);
    format.backgroundColor = tint;
    format.dropShadowPosition = math::Vector2(1.0f, -1.0f);
    format.dropShadowColor = tint;
    format.underline = 1.0f;
    format.underlineColor = tint;
    format.strikeout = 1.0f;
    format.fixedWidth = true;
    format.fixedAdvance = 8.0f;
  }

  // What the game holds now that its snapshot writes: the level's objects
  // and effects, and the open pages' widgets.
  static void noteHeld(Held &held) {
    if (Level *level = Engine::instance()->level()) {
      for (const ObjectKind &kind : objectKinds())
        if (kind.known && kind.count(level->objects()) > 0)
          held.objects.insert(kind.name);
      Effect3DRegistry &effects = level->effects();
      for (uint32_t i = 0; i < effects.listCount(); ++i)
        if (effects.list(i)->count() > 0)
          held.effectLists.insert(effects.listName(i).text());
    }
    GUI::PageFactory &pages = *GUI::PageFactory::instance();
    for (Symbol name : pages.openPageNames())
      for (const std::string &kind : widgetKinds(*pages.lookup(name)))
        held.widgets.insert(kind);
  }

  Written write() {
    testing_support::FloatListingBuffer out;
    app->writeSnapshot(out);
    return {gametest::bytesOf(out), out.floats};
  }

  // Read through the watch: true when taken, with the reason when not.
  bool read(const std::string &bytes, std::string &why) {
    watch.reset(bytes);
    String reason;
    testing::internal::CaptureStderr();
    const bool taken = app->readSnapshot(watch, reason);
    testing::internal::GetCapturedStderr();
    why = gametest::utf8(reason);
    return taken;
  }

  // Seconds of the resumed game, its pages and its level.
  void playOn() {
    testing::internal::CaptureStderr();
    for (int i = 0; i < playedFrames; ++i) {
      app->update(frame);
      if (Level *level = Engine::instance()->level())
        level->update(frame);
    }
    testing::internal::GetCapturedStderr();
  }

  // Every float of a snapshot written now is a number.
  static void expectEveryFloatANumber(const Written &written, const std::string &what) {
    for (uint32_t at : written.floats)
      EXPECT_TRUE(std::isfinite(floatAt(written.bytes, at)))
          << what << ": the float at " << at << " is written as "
          << shown(floatAt(written.bytes, at));
  }

  testing_support::TempFolder folder;
  GameFrontEnd frontEnd;
  FolderTumblix *app = nullptr;
  testing_support::SavedReadWatch watch;
};

class SavedFloats : public SavedGame, public testing::WithParamInterface<size_t> {};

// Where the first float whose name holds each of the words lies, as a
// clean read names them.
uint32_t fieldAt(const std::map<uint32_t, std::wstring> &named,
                 std::initializer_list<const wchar_t *> words) {
  for (const auto &[at, name] : named) {
    bool all = true;
    for (const wchar_t *word : words)
      all = all && name.find(word) != std::wstring::npos;
    if (all)
      return at;
  }
  std::string said;
  for (const wchar_t *word : words)
    said += " \"" + gametest::utf8(String(word)) + "\"";
  ADD_FAILURE() << "no saved float is named with" << said;
  return 0;
}

} // namespace

// The writer's floats are each read by the ranged reader under a name, none
// plainly; and set to one value no play leaves them at, each is refused by
// that name or taken, played, written back as numbers and taken again. The
// states tried hold every kind of record the writer writes.
TEST_P(SavedFloats, EveryFloatTheWriterGivesIsRefusedByNameOrPlaysAndIsSavedBack) {
  const float value = wrongValues[GetParam()];
  Held held;
  // A name tried in one state is read by the same reader in the next.
  std::set<std::wstring> tried;
  const auto tryEachFloat = [&] {
    const Written written = write();
    noteHeld(held);
    ASSERT_FALSE(written.floats.empty());
    expectEveryFloatANumber(written, "as played");

    // A clean read names every float and reads none plainly.
    std::string why;
    ASSERT_TRUE(read(written.bytes, why)) << why;
    const std::map<uint32_t, std::wstring> names = watch.named;
    for (uint32_t at : watch.plain)
      ADD_FAILURE() << "the float at " << at << " is read plainly" << after(names, at);
    // One place of each name is tried: the others are read by the same
    // reader under the same rule.
    // By the field's name as any widget of its kind holds it, each with the
    // first place and the full name read there.
    std::map<std::wstring, std::pair<uint32_t, std::wstring>> fields;
    for (uint32_t at : written.floats) {
      const auto name = names.find(at);
      if (name == names.end()) {
        ADD_FAILURE() << "the float at " << at << " is read by no ranged reader"
                      << after(names, at);
        continue;
      }
      const std::wstring field = gametest::ownerless(name->second);
      fields.emplace(field, std::make_pair(at, name->second));
      held.fields.insert(field);
    }

    for (const auto &[field, place] : fields) {
      if (!tried.insert(field).second)
        continue;
      const uint32_t at = place.first;
      const std::string name = gametest::utf8(String(place.second.c_str()));
      SCOPED_TRACE(name + " at " + shown(value));
      std::string bytes = written.bytes;
      std::memcpy(&bytes[at], &value, 4);
      if (!read(bytes, why)) {
        EXPECT_NE(why.find(name), std::string::npos) << why;
        continue;
      }
      playOn();
      const Written back = write();
      expectEveryFloatANumber(back, "written back");
      EXPECT_TRUE(read(back.bytes, why)) << "written back and refused: " << why;
    }
    // The next state starts from the game as played.
    ASSERT_TRUE(read(written.bytes, why)) << why;
  };

  for (const levelwriter::LevelPlan &plan : coveringLevels()) {
    SCOPED_TRACE(plan.name);
    ASSERT_NE(play(plan), nullptr);
    tryEachFloat();
    if (HasFatalFailure())
      return;
  }
  // Each page of the game that holds a kind of widget no state held yet,
  // shown where play shows it, the last level in play under its screen.
  // The game's page holds one more, which a page
  // script may add to a page and none of the game's own pages holds: an
  // animated container, playing and shown for a while.
  GUI::PageFactory &pages = *GUI::PageFactory::instance();
  GUI::Page *game = pages.lookup(SYM(L"game"));
  ASSERT_NE(game, nullptr);
  auto *animated = new GUI::AnimatedContainer;
  animated->play(SYM(L"shakeIt"), 1.5f);
  animated->showFor(30.0f);
  game->addChild(animated);
  const container::Vector<Symbol> names = pages.pageNames();
  for (Symbol name : names) {
    GUI::Page *page = pages.lookup(name);
    if (!page)
      continue;
    bool holdsNew = false;
    for (const std::string &kind : widgetKinds(*page))
      holdsNew = holdsNew || !held.widgets.count(kind);
    if (!holdsNew)
      continue;
    SCOPED_TRACE(std::string("the page ") + gametest::utf8(name.text()) + " open");
    gametest::showWhereItShows(name);
    dressOpenPages();
    tryEachFloat();
    if (HasFatalFailure())
      return;
    if ((page = pages.lookup(name)))
      page->setState(GUI::Page::INACTIVE);
  }

  // Every kind of record the writer writes was in a state.
  for (const ObjectKind &kind : objectKinds()) {
    if (!kind.known)
      ADD_FAILURE() << "the level keeps objects of a kind this test does not see: " << kind.name;
    else if (kind.saved && !held.objects.count(kind.name))
      ADD_FAILURE() << "no state holds a " << kind.name;
  }
  for (Symbol list : effectlists::all())
    if (!held.effectLists.count(list.text()))
      ADD_FAILURE() << "no state holds a 3-D effect in the level's list \""
                    << gametest::utf8(list.text()) << "\"";
  for (Symbol name : pages.pageNames())
    if (GUI::Page *page = pages.lookup(name))
      for (const std::string &kind : widgetKinds(*page))
        if (!held.widgets.count(kind))
          ADD_FAILURE() << "no state holds a " << kind << " (on the page "
                        << gametest::utf8(name.text()) << ")";
  for (const wchar_t *part : setParts)
    if (!held.fields.count(part))
      ADD_FAILURE() << "no state holds " << gametest::utf8(String(part));
}

std::string valueName(const testing::TestParamInfo<size_t> &info) {
  static const char *const names[] = {"NaN",          "Infinity",   "MinusInfinity", "Largest",
                                      "MinusLargest", "MinusOne",   "Zero",          "TwoTo24",
                                      "TwoTo32",      "PastTwoTo32"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EachWrongValue, SavedFloats,
                         testing::Range(size_t(0), std::size(wrongValues)), valueName);

// Games saved with one value no play leaves, played from the file at the
// next start: each is refused with the file kept aside, or resumed, played
// with the camera back over the ball and the fire turning, written back at
// the end and taken again.
TEST_F(SavedGame, DamagedValuesAreRefusedAndKeptOrPlayedAndSavedBack) {
  const levelwriter::LevelPlan *withFire = nullptr;
  const std::vector<levelwriter::LevelPlan> levels = coveringLevels();
  for (const levelwriter::LevelPlan &plan : levels)
    if (!plan.fires.empty() && !withFire)
      withFire = &plan;
  ASSERT_NE(withFire, nullptr);
  ASSERT_NE(play(*withFire), nullptr);
  const Written written = write();
  std::string why;
  ASSERT_TRUE(read(written.bytes, why)) << why;
  struct Case {
    const char *what;
    std::vector<std::pair<uint32_t, float>> values;
  };
  const Case cases[] = {
      {"a spark aged -3.4e38",
       {{fieldAt(watch.named, {L"spark", L"age"}), -std::numeric_limits<float>::max()}}},
      {"a camera move under way at 2^24 s of 2^32 s",
       {{fieldAt(watch.named, {L"camera move", L"time"}), 16777216.0f},
        {fieldAt(watch.named, {L"camera move", L"length"}), 4294967296.0f}}},
      {"a fire's phase of 3.4e38",
       {{fieldAt(watch.named, {L"fire", L"phase"}), std::numeric_limits<float>::max()}}},
      {"a block's charge age of -1e30", {{fieldAt(watch.named, {L"charge age"}), -1e30f}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = written.bytes;
    for (const auto &[at, value] : c.values) {
      ASSERT_GT(at, 0u);
      std::memcpy(&bytes[at], &value, 4);
    }
    folder.write("snapshot.bin", bytes);
    testing::internal::CaptureStderr();
    const bool taken = app->readSnapshot();
    const std::string log = testing::internal::GetCapturedStderr();
    if (!taken) {
      EXPECT_NE(log.find("Snapshot refused: "), std::string::npos) << log;
      EXPECT_NE(log.find("It is kept as snapshot.bin.damaged."), std::string::npos) << log;
      EXPECT_EQ(folder.read("snapshot.bin.damaged"), bytes);
      std::filesystem::remove(folder.path("snapshot.bin.damaged"));
      continue;
    }
    Level *level = Engine::instance()->level();
    ASSERT_NE(level, nullptr);
    const auto &fires = level->objects().all<Fire>();
    ASSERT_FALSE(fires.isEmpty());
    const float angle = fires[0]->spokeAngle();
    playOn();
    level = Engine::instance()->level();
    ASSERT_NE(level, nullptr);
    // Moves last a second or two: this one has ended, and the camera
    // follows the ball again.
    EXPECT_FALSE(level->cameraMove().moveXY || level->cameraMove().moveZ);
    EXPECT_NE(level->objects().all<Fire>()[0]->spokeAngle(), angle);
    app->writeSnapshot();
    const Written back = write();
    expectEveryFloatANumber(back, "written back");
    testing::internal::CaptureStderr();
    const bool again = app->readSnapshot();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(again) << said;
  }
}
