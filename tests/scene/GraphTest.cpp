/*
 * Checks scene::Graph against scene objects that note each call in g_log. A scene is read from
 * quip text into a tree, initialised and then attached; it is rendered with a late list walked
 * nearest first; events are offered to its handlers in turn; it is cleared child by child; and its
 * water and terrain children answer ground and segment queries.
 */
#include "support/SceneTestSupport.h"

#include "input/InputEvent.h"
#include "math/Segment.h"
#include "scene/Graph.h"
#include "support/NullCanvas.h"
#include "video/DrawList.h"

#include <vector>

using namespace scene_doubles;

namespace {

// Each test has one graph over the fixture's world, and graphOf reads a scene into it.
class Graphs : public SceneTest {
protected:
  scene::Graph &graphOf(const wchar_t *scene) {
    graph.read(dictionaryOf(scene));
    return graph;
  }
  NotingObject &object(const wchar_t *name) {
    // Looks an object up by name in the graph's tree and treats it as a NotingObject; the name
    // must be present in the scene that was read.
    return *static_cast<NotingObject *>(graph.find(sym(name)));
  }

  scene::Graph graph{&world};
};

// Logs its name each time it is asked and answers with the fixed takes flag, so the log shows
// which handlers were asked and in what order.
class Taker : public framework::EventHandler {
public:
  explicit Taker(bool takes, std::string name) : takes(takes), name(std::move(name)) {}
  bool handleEvent(const framework::InputEvent &) override {
    g_log += name + " ";
    return takes;
  }
  bool takes;
  std::string name;
};

} // namespace

TEST_F(Graphs, ReadingBuildsTheTreeThenInitializesAndAttachesIt) {
  graphOf(L"(name: root: children: [(class: light: name: a: children: [(class: path: name: b:)])"
          L" (class: light: name: c:)])");
  // Every object in the tree is initialised depth first, and only then are all of them attached,
  // in the same order.
  EXPECT_EQ(g_log, "initialize:a initialize:b initialize:c attach:a attach:b attach:c ");
  EXPECT_EQ(graph.parent(), nullptr);
  // The graph ignores an attempt to give it a parent, so its parent stays null.
  graph.setParent(&object(L"a"));
  EXPECT_EQ(graph.parent(), nullptr);
  EXPECT_TRUE(graph.contains(sym(L"root")));
  EXPECT_TRUE(graph.contains(sym(L"b")));
  EXPECT_FALSE(graph.contains(sym(L"d")));
  std::vector<game::Object3D *> lights, graphs;
  for (game::Object3D *o : graph.findByClass(sym(L"light")))
    lights.push_back(o);
  for (game::Object3D *o : graph.findByClass(sym(L"graph")))
    graphs.push_back(o);
  EXPECT_EQ(lights, (std::vector<game::Object3D *>{&object(L"a"), &object(L"c")}));
  // findByClass returns objects in tree order, and the graph counts as the one object of class
  // "graph".
  EXPECT_EQ(graphs, (std::vector<game::Object3D *>{&graph}));
}

TEST_F(Graphs, RenderDrawsVisibleSubtreesThenTheLateListNearestFirst) {
  graphOf(L"(transform: (translation: [100 0 0]) children: ["
          L" (class: light: name: far: transform: (translation: [0 0 -5])"
          L"  children: [(class: path: name: hidden: children: [(class: path: name: under:)])])"
          L" (class: light: name: mid: transform: (translation: [0 0 -3])"
          L"  children: [(class: path: name: near: transform: (translation: [0 0 2]))])"
          L" (class: light: name: off:)])");
  object(L"hidden").setVisible(false);
  object(L"off").setVisible(false);
  for (const wchar_t *name : {L"far", L"mid", L"near"})
    object(name).drawsLate = true;
  testing_support::NullCanvas canvas;
  // This line is queued before rendering so that the check after renderRenderList can show the
  // draw list was emptied.
  video::DrawList::Line &line = canvas.drawList().nextLine();
  line.end = math::Vector3(1, 0, 0);
  math::Matrix4 model = canvas.matrix(video::Canvas::MODEL);
  g_log.clear();
  graph.render(canvas);
  // Because "hidden" is invisible, "under" below it is skipped too, and "off" draws nothing. The
  // late list is visited nearest first: near is at z −3 + 2 = −1, mid at −3 and far at −5. Near's
  // distance squared of 1 also shows that the graph's translation of 100 was not applied.
  EXPECT_EQ(g_log, "render:far finish:far render:mid render:near finish:near finish:mid "
                   "visit:near visit:mid visit:far ");
  // The graph's own transform is not applied; every object took its own off.
  EXPECT_TRUE(canvas.matrix(video::Canvas::MODEL) == model);
  EXPECT_NEAR(object(L"near").distanceSquared(), 1.0f, 1e-5f);
  // The late list and the queued lines are empty for the next frame.
  g_log.clear();
  canvas.renderRenderList();
  EXPECT_EQ(g_log, "");
  EXPECT_EQ(canvas.drawList().lineCount(), 0u);
}

TEST_F(Graphs, EventsGoToTheHandlersInOrderUntilOneTakesThem) {
  Taker no(false, "no"), yes(true, "yes");
  framework::InputEvent event;
  // With no handlers, the graph does not take the event.
  EXPECT_FALSE(graph.handleEvent(event));
  graph.addEventHandler(&no);
  graph.addEventHandler(&no);
  // A handler added twice is asked twice.
  EXPECT_FALSE(graph.handleEvent(event));
  EXPECT_EQ(g_log, "no no ");
  graph.addEventHandler(&yes);
  graph.addEventHandler(&no);
  g_log.clear();
  framework::EventHandler &asHandler = graph;
  // Dispatch through the EventHandler base works the same way, and it stops at the first taker:
  // the "no" added after "yes" is never asked.
  EXPECT_TRUE(asHandler.handleEvent(event));
  EXPECT_EQ(g_log, "no no yes ");
  // Only one of the two duplicate "no" entries is removed, which is why a single "no" is still
  // asked before "yes".
  graph.removeEventHandler(&no);
  g_log.clear();
  EXPECT_TRUE(graph.handleEvent(event));
  EXPECT_EQ(g_log, "no yes ");
}

TEST_F(Graphs, ClearDetachesAndDeletesTheChildrenLastFirstAndForgetsTheHandlers) {
  graphOf(L"(children: [(class: light: name: a:) (class: light: name: b:)])");
  Taker no(false, "no");
  graph.addEventHandler(&no);
  g_log.clear();
  graph.clear();
  // Each child is detached and then deleted, last child first. After clear the world holds none of
  // them, and the graph has no handlers left.
  EXPECT_EQ(g_log, "detach:b delete:b detach:a delete:a ");
  EXPECT_EQ(graph.childCount(), 0u);
  EXPECT_EQ(graph.eventHandlerCount(), 0u);
  EXPECT_EQ(world.objects().count(), 0u);
}

TEST_F(Graphs, GroundAndSegmentQueries) {
  struct Case {
    const char *what;
    const wchar_t *scene;
    bool groundFound;
    float ground;
    bool segmentFound;
    math::Vector3 hit;
  };
  // The segment runs down from (0, 10, 0) to (0, -10, 0).
  const Case cases[] = {
      {"nothing to meet", L"(children: [(class: light:)])", false, 0, false, {}},
      {"the higher water wins",
       L"(children: [(class: water: transform: (translation: [0 1 0]))"
       L" (class: light: children: [(class: water: transform: (translation: [0 3 0]))])])",
       true,
       3,
       true,
       {0, 3, 0}},
      {"a negative first height counts",
       L"(children: [(class: terrain: height: -2)])",
       true,
       -2,
       false,
       {}},
      {"terrain over water",
       L"(children: [(class: water: transform: (translation: [0 -1 0]))"
       L" (class: terrain: height: 2 hit: [0 2 0])])",
       true,
       2,
       true,
       {0, 2, 0}},
      {"water under the terrain's hit loses",
       L"(children: [(class: terrain: height: -4 hit: [0 -4 0])"
       L" (class: water: transform: (translation: [0 -3 0]))])",
       true,
       -3,
       true,
       {0, -3, 0}},
      {"water above the start is behind it",
       L"(children: [(class: water: transform: (translation: [0 12 0]))])",
       true,
       12,
       false,
       {}},
      {"water below the end is past it",
       L"(children: [(class: water: transform: (translation: [0 -11 0]))])",
       true,
       -11,
       false,
       {}},
  };
  const math::Segment3D down(math::Vector3(0, 10, 0), math::Vector3(0, -10, 0));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    scene::Graph graph(&world);
    graph.read(dictionaryOf(c.scene));
    // Both 99 and (7, 7, 7) are sentinels, there to show that each query leaves its output
    // untouched when it finds nothing.
    float height = 99.0f;
    // The ground is the highest water or terrain height at that point. Water takes its height from
    // its world position, parent included, and a negative height is found like any other. Water
    // beyond either end of the segment still gives ground but is not hit.
    EXPECT_EQ(graph.groundHeight(math::Vector3(0, 0, 0), height), c.groundFound);
    EXPECT_EQ(height, c.groundFound ? c.ground : 99.0f);
    math::Vector3 hit(7, 7, 7);
    EXPECT_EQ(graph.intersectSegment(down, hit), c.segmentFound);
    math::Vector3 want = c.segmentFound ? c.hit : math::Vector3(7, 7, 7);
    EXPECT_NEAR(hit.x, want.x, 1e-5f);
    EXPECT_NEAR(hit.y, want.y, 1e-5f);
    EXPECT_NEAR(hit.z, want.z, 1e-5f);
  }
}
