/*
 * Tests the World scene container and the WorldManager that lists worlds by name and path, loads
 * each one only when first selected, and keeps one as current. The Worlds fixture builds on
 * SceneTest and writes data files into a temporary folder. Its loadList helper writes a two-entry
 * world list plus one world file and feeds the list to the manager. The tests check the order of
 * object lifecycle steps through the g_log text the scene doubles append to. They also check
 * warnings captured from stderr, data faults noted for bad list and obstacle files, and the Scene
 * widget's refusal of a bad viewport or camera.
 */
#include "support/SceneTestSupport.h"

#include "file/DataFaults.h"
#include "framework/CorvaneDatabase.h"
#include "game/Obstacle.h"
#include "gui/LoadWidget.h"
#include "gui/Page.h"
#include "gui/PageFactory.h"
#include "gui/Scene.h"
#include "gui/SceneWorld.h"
#include "input/InputEvent.h"
#include "scene/Graph.h"
#include "support/TempFolder.h"
#include "world/SceneObjects.h"

#include <fstream>

using namespace scene_doubles;

namespace {

class Worlds : public SceneTest {
protected:
  // The base setup runs first, then the scene object makers, then the double makers; objects the
  // tests later cast to NotingObject come from these makers.
  void SetUp() override {
    SceneTest::SetUp();
    installSceneObjects();
    DoubleMakers::install();
  }
  // Clears the GUI's scene-world finder before the base teardown, since several tests select a
  // world that GUI::currentSceneWorld reaches through it.
  void TearDown() override {
    GUI::setSceneWorldFinder(nullptr);
    SceneTest::TearDown();
  }
  void write(const std::string &path, const std::string &contents) { folder.write(path, contents); }
  // The manager belongs to the fixture's database, so lists loaded earlier in a test stay until
  // removed or cleared.
  WorldManager &manager() { return corvaneDatabase()->worldManager(); }
  // Lists "demo" at "worlds/demo" (its file holding a light named "lamp")
  // and "bare" at "worlds/bare" (no file), and loads the list.
  std::string loadList() {
    write("config/worlds.!", "[(name: demo: path: \"worlds/demo\")"
                             " (name: bare: path: \"worlds/bare\")]");
    write("worlds/demo/world.!", "(sunLight: [1 0 0 1] scene: (children: [(class: light: name: "
                                 "lamp:)]))");
    // Stderr is captured so callers can look for warnings or the "Executed world file" line.
    testing::internal::CaptureStderr();
    // Only the list path is absolute; the world paths inside it stay relative ("worlds/demo"), and
    // no world file is read here.
    manager().loadSource(folder.wide() + L"/config/worlds.!");
    return testing::internal::GetCapturedStderr();
  }
  // Serializes a world into a fresh dictionary so tests can count and look up the keys it writes.
  static quip::Dictionary written(const World &w) {
    quip::Dictionary d;
    w.write(d);
    return d;
  }
};

} // namespace

// A new world writes one key, scene, and that dictionary holds only class: graph, so default
// lighting values are not written.
TEST_F(Worlds, ANewWorldWritesOnlyAnEmptyGraph) {
  quip::Dictionary d = written(world);
  EXPECT_EQ(d.count(), 1u);
  const quip::Token *scene = d.lookup(sym(L"scene"));
  ASSERT_TRUE(scene && scene->isDictionary());
  EXPECT_EQ(scene->dictionary().count(), 1u);
  EXPECT_EQ(scene->dictionary().lookup(sym(L"class"))->symbol(), sym(L"graph"));
}

// The second read has no lighting keys, yet sunDirection.x stays 1: reading replaces the graph but
// keeps lighting values not given. write emits sunDirection and ambientLight as set, but not the
// never-set sunLight.
TEST_F(Worlds, ReadingASceneReplacesTheGraphAndResetRestoresTheDefaults) {
  world.read(dictionaryOf(L"(sunDirection: [1 -1 0] ambientLight: [0.5 0.5 0.5 1]"
                          L" scene: (children: [(class: light: name: a:)]))"));
  EXPECT_TRUE(world.objects().contains(sym(L"a")));
  EXPECT_EQ(world.sunDirection().x, 1.0f);
  EXPECT_EQ(world.ambientLight().r, 0.5f);
  g_log.clear();
  world.read(dictionaryOf(L"(scene: (children: [(class: light: name: b:)]))"));
  // The old tree went with its names before the new one was built.
  EXPECT_EQ(g_log, "detach:a delete:a initialize:b attach:b ");
  EXPECT_FALSE(world.objects().contains(sym(L"a")));
  EXPECT_EQ(world.sunDirection().x, 1.0f);
  quip::Dictionary d = written(world);
  EXPECT_NE(d.lookup(sym(L"sunDirection")), nullptr);
  EXPECT_NE(d.lookup(sym(L"ambientLight")), nullptr);
  EXPECT_EQ(d.lookup(sym(L"sunLight")), nullptr);

  world.setDebugDraw(true);
  // reset clears debugDraw, children and names, after which only the scene key is written again.
  world.reset();
  EXPECT_FALSE(world.debugDraw());
  EXPECT_EQ(world.sceneGraph()->childCount(), 0u);
  EXPECT_EQ(world.objects().count(), 0u);
  EXPECT_EQ(written(world).count(), 1u);
}

// Object a dies during its own update and is detached and deleted before b updates, so one child
// is left in the graph.
TEST_F(Worlds, UpdateRunsTheTreeAroundThePhysicsAndDropsTheDead) {
  world.read(dictionaryOf(L"(scene: (children: [(class: light: name: a:) (class: path: name: "
                          L"b:)]))"));
  static_cast<NotingObject *>(world.objects().get(sym(L"a")))->diesInUpdate = true;
  g_log.clear();
  world.update(0.03f);
  EXPECT_EQ(g_log, "update:a detach:a delete:a update:b ");
  EXPECT_EQ(world.sceneGraph()->childCount(), 1u);
}

TEST_F(Worlds, TheListLoadsLazilyAndSelectingTwiceLoadsOnce) {
  std::string err = loadList();
  std::vector<std::string> lines = testing_support::logTexts(err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Executed world file");
  EXPECT_EQ(err.find("WARNING"), std::string::npos) << err;
  EXPECT_TRUE(manager().contains(sym(L"demo")));
  EXPECT_FALSE(manager().contains(sym(L"lamp")));
  // An empty filter matches both listed names, and bare comes first even though the list names
  // demo first.
  container::Vector<Symbol> names = manager().findNames(String());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], sym(L"bare"));
  EXPECT_FALSE(manager().isLoaded(sym(L"demo")));

  g_log.clear();
  // The second selection of an already loaded world logs nothing more, so lamp is made once.
  manager().selectWorld(sym(L"demo"));
  manager().selectWorld(sym(L"demo"));
  EXPECT_EQ(g_log, "initialize:lamp attach:lamp ");
  World *demo = manager().currentWorld();
  ASSERT_NE(demo, nullptr);
  // The file's sunLight of [1 0 0 1] gives a green component of 0.
  EXPECT_EQ(demo->sunLight().g, 0.0f);
  EXPECT_EQ(manager().getWorld(sym(L"demo")), demo);
  EXPECT_TRUE(demo->objects().contains(sym(L"lamp")));
  // The scene widgets find it through the database.
  EXPECT_EQ(GUI::currentSceneWorld(*Database::current()), demo);

  // Selecting an unlisted name leaves no current world rather than keeping demo.
  manager().selectWorld(sym(L"nowhere"));
  EXPECT_EQ(manager().currentWorld(), nullptr);
  EXPECT_EQ(manager().getWorld(sym(L"nowhere")), nullptr);
}

// bare has no file, number's file gives the number 42, and sceneless's file gives a dictionary
// with no scene. Each load warns naming the file's path and leaves the graph empty.
TEST_F(Worlds, AWorldWithoutAFileOrADictionaryWarnsAndStaysEmpty) {
  loadList();
  write("worlds/number/world.!", "42");
  // What a script cut short by an error can leave.
  write("worlds/sceneless/world.!", "(class: light:)");
  manager().addWorld(new World(Database::current(), sym(L"number"), String(L"worlds/number")));
  for (const char *name : {"bare", "number", "sceneless"}) {
    SCOPED_TRACE(name);
    // Each case loads a World built here, not one taken from the manager.
    World w(Database::current(), Symbol::intern(String::fromUtf8(name)),
            String(L"worlds/") + String::fromUtf8(name));
    testing::internal::CaptureStderr();
    w.load();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("WARNING"), std::string::npos) << err;
    EXPECT_NE(err.find(std::string("worlds/") + name + "/world.!"), std::string::npos) << err;
    EXPECT_EQ(w.sceneGraph()->childCount(), 0u);
  }
}

// The world list and the obstacles are files of the data tree that the
// load reads: one that answers no list or does not parse is noted as
// damaged, one of no bytes as empty, one that answers an empty list as
// holding nothing, for the program to say once its load is done.
TEST_F(Worlds, AWorldListOrObstacleScriptThatGivesNoListIsNotedDamaged) {
  struct Case {
    const char *file;
    const char *contents;
    std::string problem;
  };
  const Case cases[] = {
      {"config/worlds.!", "( )", "is damaged (it gives no array of worlds)"},
      {"config/worlds.!", "}",
       "is damaged (it does not parse as a script; stderr.txt gives the error and its line)"},
      {"config/obstacles.!", "5", "is damaged (it gives no array of obstacles)"},
      {"config/worlds.!", "", "is empty"},
      {"config/obstacles.!", "", "is empty"},
      // Read whole, holding nothing: noted as a missing file is.
      {"config/worlds.!", "[]", "gives an empty array of worlds"},
      {"config/obstacles.!", "[ ]", "gives an empty array of obstacles"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.contents);
    write(c.file, c.contents);
    // Clears the faults of earlier cases so exactly one fault is expected from this load.
    file::forgetDataFaults();
    const String path = folder.wide() + L"/" + String::fromUtf8(c.file);
    testing::internal::CaptureStderr();
    if (std::string(c.file) == "config/worlds.!")
      manager().loadSource(path);
    else
      corvaneDatabase()->obstacleFactory().loadSource(path);
    // The stderr text is dropped; only the recorded fault is checked.
    testing::internal::GetCapturedStderr();
    const std::vector<file::DataFault> faults = file::takeDataFaults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].file, path);
    container::Vector<char> problem;
    // The problem is converted to UTF-8 so it can be compared with the expected text.
    faults[0].problem.toUtf8(problem);
    EXPECT_EQ(std::string(problem.data()), c.problem);
  }
}

// A child of no kind the program makes is left out with a warning that
// names the world file, the object and what was wrong with its class; its
// sisters are made.
TEST_F(Worlds, AChildOfAnUnknownClassIsWarnedAboutAndItsSistersAreMade) {
  struct Case {
    const wchar_t *child;
    const char *warning;
  };
  const Case cases[] = {
      {L"(class: gird: name: floor:)", "object floor (child 0 of demoScene) has the unknown class "
                                       "\"gird\"; not made"},
      {L"(clas: water: name: sea:)", "object sea (child 0 of demoScene) has no \"class\""},
      {L"(class: 3 name: three:)", "object three (child 0 of demoScene) has a \"class\" that is no "
                                   "name: 3"},
      {L"(class: Light:)", "object (child 0 of demoScene) has the unknown class \"Light\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.child)));
    testing::internal::CaptureStderr();
    // Each bad child sits at index 0 ahead of lamp, so every warning says "child 0 of demoScene"
    // and the graph ends with just lamp.
    world.read(dictionaryOf((String(L"(scene: (name: demoScene: children: [") + c.child +
                             L" (class: light: name: lamp:)]))")
                                .c_str()));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("WARNING"), std::string::npos) << err;
    // Each warning is expected after the prefix test/world.!: . In the fourth case the child has
    // no name, which leaves a gap after "object", and "Light" is unknown because class names must
    // match case.
    EXPECT_NE(err.find(std::string("test/world.!: ") + c.warning), std::string::npos) << err;
    EXPECT_EQ(world.sceneGraph()->childCount(), 1u);
    EXPECT_TRUE(world.objects().contains(sym(L"lamp")));
  }
  // A known class says nothing.
  testing::internal::CaptureStderr();
  world.read(dictionaryOf(L"(scene: (children: [(class: light: name: lamp:)]))"));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("WARNING"), std::string::npos) << err;
}

// A scene widget's viewport and camera that would draw a black window are
// refused with a warning naming the widget and the key; what it had stays.
// Loaded directly, not through the page factory, the widget still names
// itself (it once said only the key).
TEST_F(Worlds, ASceneWidgetRefusesAViewportOrCameraThatShowsNothing) {
  struct Case {
    const wchar_t *source;
    const char *warning;
  };
  const Case cases[] = {
      {L"(name: view: viewport: [0 0 0 / 320 480])",
       "scene view: \"viewport\" holds a number that is not finite"},
      {L"(name: view: viewport: [0 0 -320 480])",
       "scene view: \"viewport\" of -320 by 480 is not above 0 by 0; not read"},
      {L"(name: view: viewport: [0 0 320 0])",
       "scene view: \"viewport\" of 320 by 0 is not above 0 by 0"},
      {L"(name: view: camera: (fovY: 0 0 /))",
       "scene view: camera: \"fovY\" holds a number that is not finite"},
      {L"(name: view: camera: (clipNear: -1))",
       "scene view: camera: a \"clipNear\" of -1 is not above 0"},
      {L"(camera: (transform: (angle: 1 0 /)))",
       "scene: camera: transform: \"angle\" holds a number that is not finite"},
      {L"(name: view: viewport: [0 0])",
       "scene view: \"viewport\" is not four numbers (x, y, width, height): [0 0]; not read"},
      {L"(name: view: viewport: wide:)", "scene view: viewport: 'wide'."},
      {L"(name: view: camera: 5)", "scene view: camera: 5."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.warning);
    // Each case uses a fresh widget with a 320 by 480 viewport. After a refused load, the viewport
    // must still be 320 by 480 and the camera must keep fovY 45, clipNear 1 and angle 0.
    GUI::Scene view;
    math::Rectangle whole;
    whole.set(0.0f, 0.0f, 320.0f, 480.0f);
    view.setViewport(whole);
    testing::internal::CaptureStderr();
    // Loaded directly, so the widget must name itself in the warning. The sixth case gives no
    // name, so its warning starts "scene: camera".
    view.load(dictionaryOf(c.source));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("WARNING"), std::string::npos) << err;
    EXPECT_NE(err.find(c.warning), std::string::npos) << err;
    EXPECT_EQ(view.viewport().width, 320.0f);
    EXPECT_EQ(view.viewport().height, 480.0f);
    EXPECT_EQ(view.camera().fov().y, 45.0f);
    EXPECT_EQ(view.camera().clipNear(), 1.0f);
    EXPECT_EQ(view.camera().transform().angle(), 0.0f);
  }
  // Loaded through the widget reader, as a page loads it, the name is said once.
  GUI::Scene view;
  testing::internal::CaptureStderr();
  // Here loadWidget supplies the "scene" prefix itself, so the expected warning holds "scene view"
  // once, not twice.
  GUI::loadWidget(view, dictionaryOf(L"(name: view: viewport: [0 0])"), L"scene");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("scene view: \"viewport\" is not four numbers"), std::string::npos) << err;
  EXPECT_EQ(err.find("scene view: scene view"), std::string::npos) << err;
}

TEST_F(Worlds, RemovingOrClearingTheCurrentWorldUnselectsIt) {
  loadList();
  // A world never loaded only loses its name.
  manager().removeWorld(sym(L"bare"));
  EXPECT_FALSE(manager().contains(sym(L"bare")));
  manager().selectWorld(sym(L"demo"));
  g_log.clear();
  // Removing the selected world deletes its objects and leaves no current world for the manager or
  // the GUI lookup.
  manager().removeWorld(sym(L"demo"));
  EXPECT_EQ(g_log, "detach:lamp delete:lamp ");
  EXPECT_EQ(manager().currentWorld(), nullptr);
  EXPECT_EQ(GUI::currentSceneWorld(*Database::current()), nullptr);

  // demo was removed above, so the list is loaded again to list it anew.
  loadList();
  manager().selectWorld(sym(L"demo"));
  ASSERT_NE(manager().currentWorld(), nullptr);
  // clear unselects the current world and drops every listed name.
  manager().clear();
  EXPECT_EQ(manager().currentWorld(), nullptr);
  EXPECT_FALSE(manager().contains(sym(L"demo")));
}

TEST_F(Worlds, RemovingAnUnlistedWorldIsAnAssertion) {
  // Other tests of the program leave threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The assertion exits with code 255, printing file and line, function, failed expression and the
  // missing name.
  EXPECT_EXIT(manager().removeWorld(sym(L"ghost")), testing::ExitedWithCode(255),
              "source/world/World\\(343\\)\n\nremoveWorld\\(\\)\n\nm_pathTable.remove\\( name \\) "
              "&& \"Failed to remove world from list: \": ghost");
}

// Both widgets show the current world. Within one frame only the first widget's update reaches
// lamp; after countFrame advances the frame, lamp updates once more.
TEST_F(Worlds, TwoSceneWidgetsUpdateTheirWorldOnceAFrame) {
  loadList();
  manager().selectWorld(sym(L"demo"));
  auto *page = new GUI::Page;
  page->setName(sym(L"p"));
  // The page is handed to the factory, which takes it along with the two widgets added below.
  GUI::PageFactory::instance()->addPage(page);
  auto *first = new GUI::Scene, *second = new GUI::Scene;
  page->addChild(first);
  page->addChild(second);
  g_log.clear();
  first->update(0.03f);
  second->update(0.03f);
  EXPECT_EQ(g_log, "update:lamp ");
  framework->countFrame(30);
  first->update(0.03f);
  second->update(0.03f);
  EXPECT_EQ(g_log, "update:lamp update:lamp ");
}
