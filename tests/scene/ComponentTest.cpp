// Components, tree objects, obstacles and the obstacle factory.

#include "support/SceneTestSupport.h"

#include "animation/Skeleton.h"
#include "billboard/Billboard3D.h"
#include "framework/CorvaneDatabase.h"
#include "game/Component.h"
#include "game/ComponentFactory.h"
#include "game/Obstacle.h"
#include "game/TreeObject.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/MeshManager.h"
#include "physics/Acceleration3D.h"
#include "physics/Sphere.h"
#include "physics/Structure3D.h"
#include "quip/Array.h"
#include "scene/Graph.h"
#include "support/NullCanvas.h"
#include "world/SceneObjects.h"

#include <string>

using namespace scene_doubles;

namespace {

// Notes each call, and whether it was drawn 2-D.
class NotingComponent : public game::Component {
public:
  // Each override below records its call and the component's name through note, which the
  // invisible-component test reads back from g_log as entries like "initialize:shown". Adding or
  // dropping a note here changes that expected string.
  explicit NotingComponent(game::Object3D *owner) : game::Component(owner) {}
  void initialize() override { note("initialize", name()); }
  void attach() override { note("attach", name()); }
  void detach() override { note("detach", name()); }
  void render(video::Canvas &) override { note("render", name()); }
  void update(float) override { note("update", name()); }
  void prePhysics() override { note("prePhysics", name()); }
  void postPhysics() override { note("postPhysics", name()); }
  // The radius is a plain field so a test can give one component a size (7 for the hidden one) and
  // check that the tree counts it.
  float boundingRadius() const override { return radius; }
  // The copy is a fresh NotingComponent on the new owner; this override does not carry radius
  // over, so a clone starts at 0.
  game::Component *clone(game::Object3D *owner) const override {
    return new NotingComponent(owner);
  }
  float radius = 0.0f;
};

// A skeleton that records the canvas as it is drawn.
class RecordingSkeleton : public animation::Skeleton {
public:
  // Captures the canvas state as the component hands over: the draw count, the matrix stack depth,
  // the 2-D flag and the model matrix. The skeleton-scale test compares these with the canvas
  // state before and after render.
  void render(video::Canvas &canvas) override {
    ++draws;
    // Kept as a depth rather than a list, so the test can compare it with the depth taken before
    // render plus the matrices the component is expected to push.
    stackSize = canvas.currentMatrixStack().size();
    flat = canvas.is2D();
    model = canvas.matrix(video::Canvas::MODEL);
  }
  int draws = 0;
  unsigned stackSize = 0;
  bool flat = false;
  math::Matrix4 model;
};

// Every test in this fixture gets a database holding an eight-corner "box" mesh definition, an
// "assets" world on that database, and a tree object on that world that owns the components the
// factory makes.
class Components : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    installSceneObjects();
    // A unit box's eight corners under "box": its radius is sqrt(3).
    auto *box = new mesh::MeshDefinition(sym(L"box"), mesh::MESH_PLAIN, false, false);
    box->allocate(8);
    // Bits 0, 1 and 2 of i pick the sign of x, y and z. For example, i = 5 (binary 101) gives the
    // corner (1, -1, 1), and i = 0 gives (-1, -1, -1).
    for (uint32_t i = 0; i < 8; ++i)
      box->position(i) =
          math::Vector3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    // The mesh goes into the store before any component is made, so that "meshName: box" in a
    // test's source finds it.
    corvaneDatabase()->meshManager().add(box);
    assetWorld = new World(corvaneDatabase(), sym(L"assets"), String(L"assets"));
    tree = new game::TreeObject(assetWorld);
  }
  // Teardown runs opposite to SetUp. The tree goes before the world it was built on. Then the
  // scene world finder is cleared and the component factory singleton is destroyed before the base
  // fixture tears down.
  void TearDown() override {
    delete tree;
    delete assetWorld;
    GUI::setSceneWorldFinder(nullptr);
    game::ComponentFactory::destroyInstance();
    SceneTest::TearDown();
  }
  // A component of the text's class, owned by the tree.
  game::Component *component(const wchar_t *source) {
    // The factory gets the database and the tree as owner. The tests expect nullptr for an unknown
    // class or a dictionary with no class.
    return game::ComponentFactory::instance()->create(corvaneDatabase(), tree,
                                                      dictionaryOf(source));
  }
  // Serialises a component into a fresh dictionary, so each check sees only what that component
  // writes.
  static quip::Dictionary written(const game::Component &c) {
    quip::Dictionary d;
    c.write(d);
    return d;
  }
  // Reports only the listed keys, in this fixed order, each followed by a space. The result does
  // not depend on the dictionary's own order. Keys outside the list, such as type, radius or
  // scale, never appear, which is why a sphere shape reports just "class='worldGeometry' ".
  static std::string keysOf(const quip::Dictionary &d) {
    std::string out;
    static const wchar_t *const order[] = {L"class",     L"name",     L"meshName",   L"cull",
                                           L"depthTest", L"blend",    L"components", L"definition",
                                           L"children",  L"transform"};
    for (const wchar_t *key : order)
      if (const quip::Token *t = d.lookup(Symbol::intern(key)))
        out += narrow(String(key)) + "=" + narrow(t->toReportString()) + " ";
    return out;
  }

  // A world of the test's database, made once the framework is.
  World *assetWorld = nullptr;
  game::TreeObject *tree = nullptr;
};

// Any warnings these sources print, for example for a particle system or skeleton the store may
// not hold, are captured and dropped. The test checks only that an object is made and what it
// writes.
TEST_F(Components, TheFactoryBuildsTheFiveClassesAndNothingElse) {
  struct Case {
    const wchar_t *source;
    const char *written;
  };
  const Case cases[] = {
      {L"(class: mesh: meshName: box:)", "class='mesh' meshName='box' "},
      {L"(class: worldGeometry: type: sphere:)", "class='worldGeometry' "},
      {L"(class: billboard:)", "class='billboard' "},
      {L"(class: particleSystem: particleSystem: spark:)", "class='particleSystem' "},
      {L"(class: skeleton: skeleton: pose:)", "class='skeleton' "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.source)));
    testing::internal::CaptureStderr();
    game::Component *made = component(c.source);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(keysOf(written(*made)), c.written);
    delete made;
  }
  // An unknown class and a missing class both make nothing.
  EXPECT_EQ(component(L"(class: light:)"), nullptr);
  EXPECT_EQ(component(L"(name: nameless:)"), nullptr);
}

// Flags show up in the written dictionary only when they differ from the default: cull or
// depthTest when false, and blend when it is not normal.
TEST_F(Components, AMeshWritesOnlyTheFlagsThatAreOff) {
  struct Case {
    const wchar_t *source;
    const char *written;
  };
  const Case cases[] = {
      {L"(class: mesh: meshName: box:)", "class='mesh' meshName='box' "},
      {L"(class: mesh: meshName: box: cull: false:)", "class='mesh' meshName='box' cull='false' "},
      {L"(class: mesh: meshName: box: cull: true: depthTest: false:)",
       "class='mesh' meshName='box' depthTest='false' "},
      {L"(class: mesh: meshName: box: blend: normal:)", "class='mesh' meshName='box' "},
      {L"(class: mesh: meshName: box: blend: additive:)",
       "class='mesh' meshName='box' blend=additive "},
      // Flags before any mesh are ignored.
      {L"(class: mesh: cull: false:)", "class='mesh' "},
      {L"(class: mesh: name: m: meshName: box: transform: (translation: [1 0 0]))",
       "class='mesh' name='m' meshName='box' transform=(translation: [1 0 0]) "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.source)));
    game::Component *made = component(c.source);
    quip::Dictionary d = written(*made);
    EXPECT_EQ(keysOf(d), c.written);
    // A written blend mode is an executable token, unquoted like additive above, unlike the quoted
    // symbols beside it.
    if (const quip::Token *blend = d.lookup(sym(L"blend"))) {
      EXPECT_TRUE(blend->isExecutable());
    }
    delete made;
  }
  // An unknown keyword gives the mode one past the last.
  game::Component *odd = component(L"(class: mesh: meshName: box: blend: glow:)");
  // The unknown keyword "glow" is expected to leave blend at BLEND_COUNT, one past the last real
  // mode.
  EXPECT_EQ(static_cast<game::MeshComponent *>(odd)->mesh()->blend, video::BLEND_COUNT);
  delete odd;
}

// A missing mesh name warns with the name, keeps no mesh, writes only its class, reports radius 0
// and clones to another empty component. A later read with a known name still builds the mesh.
TEST_F(Components, AMeshNameTheStoreLacksKeepsNoMeshAndSaysSo) {
  testing::internal::CaptureStderr();
  game::Component *made = component(L"(class: mesh: meshName: ghostMesh: cull: false:)");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("WARNING"), std::string::npos) << log;
  EXPECT_NE(log.find("ghostMesh"), std::string::npos) << log;
  auto *mesh = static_cast<game::MeshComponent *>(made);
  EXPECT_EQ(mesh->mesh(), nullptr);
  // Both meshName and the cull flag are lost here: flags apply to a mesh, and there is none,
  // matching the "flags before any mesh" case above.
  EXPECT_EQ(keysOf(written(*made)), "class='mesh' ");
  EXPECT_EQ(made->boundingRadius(), 0.0f);
  game::Component *copy = made->cloneTree(tree);
  EXPECT_EQ(static_cast<game::MeshComponent *>(copy)->mesh(), nullptr);
  delete copy;
  // A known name read later still makes the mesh.
  made->read(corvaneDatabase(), dictionaryOf(L"(meshName: box:)"));
  ASSERT_NE(mesh->mesh(), nullptr);
  // 1.7320508 is sqrt(3), the distance from the origin to the box corner (1, 1, 1).
  EXPECT_NEAR(made->boundingRadius(), 1.7320508f, 1e-5f);
  delete made;
}

// A particle system or skeleton anywhere in the tree, even two levels down, makes the object
// non-opaque. Every such case expects radius 1, even the one that also holds a sphere of radius
// 0.5.
TEST_F(Components, OpacityAndRadiusOfTreesOfComponents) {
  struct Case {
    const wchar_t *components;
    bool opaque;
    float radius;
  };
  const Case cases[] = {
      {L"[]", true, 0.0f},
      {L"[(class: worldGeometry: type: sphere: radius: 3)]", true, 3.0f},
      {L"[(class: mesh: meshName: box:)]", true, 1.7320508f},
      {L"[(class: particleSystem:)]", false, 1.0f},
      {L"[(class: worldGeometry: type: sphere: radius: 0.5 children: [(class: mesh: children: "
       L"[(class: skeleton:)])])]",
       false, 1.0f},
      {L"[(class: mesh:) (class: worldGeometry: children: [(class: particleSystem:)])]", false,
       1.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(narrow(String(c.components)));
    game::TreeObject object(assetWorld);
    // Each case lists only the components, so it is wrapped as "(components: ...)" before the tree
    // reads it.
    object.readComponents(dictionaryOf((String(L"(components: ") + c.components + L")").c_str()));
    EXPECT_EQ(object.isOpaque(), c.opaque);
    EXPECT_NEAR(object.boundingRadius(), c.radius, 1e-5f);
  }
}

// The two removals differ. By index, the last child moves into the gap, so a b c becomes c b. By
// pointer, the rest close up in order, so a c b becomes a b.
TEST_F(Components, RemovingByIndexMovesTheLastInAndByPointerClosesUp) {
  game::Component *parent = component(
      L"(class: mesh: children: [(class: mesh: name: a:) (class: mesh: name: b:) (class: mesh: "
      L"name: c:)])");
  ASSERT_EQ(parent->childCount(), 3u);
  game::Component *a = parent->removeChildAt(0);
  EXPECT_EQ(a->name(), sym(L"a"));
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(parent->childAt(0)->name(), sym(L"c"));
  EXPECT_EQ(parent->childAt(1)->name(), sym(L"b"));
  parent->insertChild(0, a); // a c b
  game::Component *c = parent->childAt(1);
  // Removal by pointer does not delete the child; the test deletes c itself below.
  parent->removeChild(c);
  ASSERT_EQ(parent->childCount(), 2u);
  EXPECT_EQ(parent->childAt(0)->name(), sym(L"a"));
  EXPECT_EQ(parent->childAt(1)->name(), sym(L"b"));
  EXPECT_EQ(parent->findComponent(sym(L"c")), nullptr);
  delete c;
  // A child added elsewhere leaves its first parent.
  game::Component *other = component(L"(class: mesh: name: other:)");
  // Adding a to other takes it out of parent's children, so parent drops from two children to one.
  other->addChild(a);
  EXPECT_EQ(parent->childCount(), 1u);
  EXPECT_EQ(a->parent(), other);
  EXPECT_EQ(other->findComponent(sym(L"a")), a);
  EXPECT_EQ(other->findComponent(sym(L"zzz")), nullptr);
  delete other;
  delete parent;
}

// A skeleton gets one extra matrix only when its 2-D scale is not (1, 1). With scale (2, 3) and
// translation (1, 2, 3), the corner (1, 1, 1) lands at (3, 5, 4). z is left unscaled, so it is
// always 3 + 1.
TEST_F(Components, ASkeletonIsScaledOnlyWhenItsScaleIsNotOne) {
  struct Case {
    math::Vector2 scale;
    unsigned extraMatrices;
  };
  const Case cases[] = {{{1, 1}, 0}, {{2, 3}, 1}, {{1, 0.5f}, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.scale.x);
    testing_support::NullCanvas canvas;
    RecordingSkeleton skeleton;
    game::SkeletonComponent component(tree);
    component.setSkeleton(&skeleton);
    component.setScale(c.scale);
    component.transform().translation = math::Vector3(1, 2, 3);
    unsigned before = canvas.currentMatrixStack().size();
    component.render(canvas);
    EXPECT_EQ(skeleton.draws, 1);
    EXPECT_EQ(skeleton.stackSize, before + c.extraMatrices);
    // The skeleton sees a 2-D canvas while it draws, yet afterwards the canvas is 3-D again, with
    // the stack depth and model matrix it had before.
    EXPECT_TRUE(skeleton.flat);
    EXPECT_FALSE(canvas.is2D());
    math::Vector3 corner = skeleton.model.transformPoint(math::Vector3(1, 1, 1));
    EXPECT_NEAR(corner.x, 1 + c.scale.x, 1e-5f);
    EXPECT_NEAR(corner.y, 2 + c.scale.y, 1e-5f);
    EXPECT_NEAR(corner.z, 4, 1e-5f);
    EXPECT_EQ(canvas.currentMatrixStack().size(), before);
    EXPECT_EQ(canvas.matrix(video::Canvas::MODEL), math::Matrix4());
    component.update(0.25f);
    component.update(0.5f);
    // update accumulates time: 0.25 + 0.5 = 0.75.
    EXPECT_FLOAT_EQ(component.time(), 0.75f);
  }
}

// A second read keeps the first shape object and its sphere type, ignoring "type: box", but it
// does apply the new radius, changing it from 2 to 5.
TEST_F(Components, AWorldGeometryKeepsItsFirstShapeAndRereadsItsKeys) {
  game::Component *made = component(L"(class: worldGeometry: type: sphere: radius: 2)");
  auto *shape = static_cast<game::WorldGeometryComponent *>(made);
  physics::WorldGeometry *first = shape->geometry();
  ASSERT_NE(first, nullptr);
  made->read(corvaneDatabase(), dictionaryOf(L"(type: box: radius: 5)"));
  EXPECT_EQ(shape->geometry(), first);
  EXPECT_EQ(first->getType(), sym(L"sphere"));
  EXPECT_FLOAT_EQ(static_cast<physics::Sphere *>(first)->radius, 5.0f);
  quip::Dictionary d = written(*made);
  EXPECT_EQ(keysOf(d), "class='worldGeometry' ");
  // type is outside keysOf's list, so it is checked directly: the written type stays sphere.
  EXPECT_EQ(d.lookup(sym(L"type"))->symbol(), sym(L"sphere"));
  delete made;

  // No shape for a missing or unknown type: nothing goes into the world.
  for (const wchar_t *source : {L"(class: worldGeometry:)", L"(class: worldGeometry: type: "
                                                            L"cone: radius: 2)"}) {
    // Without a shape, attach and prePhysics put nothing into the asset world's simulation.
    game::Component *none = component(source);
    EXPECT_EQ(static_cast<game::WorldGeometryComponent *>(none)->geometry(), nullptr);
    none->attach();
    none->prePhysics();
    EXPECT_EQ(assetWorld->simulation().geometries.size(), 0u);
    none->detach();
    delete none;
  }
}

// cloneTree copies the whole tree onto a new owner. The copy's mesh is a new instance over the
// same definition, its sphere is a new object with the same radius, and the copy writes exactly
// what the original writes.
TEST_F(Components, CloneTreeCopiesNamesTransformsAndChildren) {
  game::Component *made =
      component(L"(class: worldGeometry: name: top: type: sphere: radius: 2 transform: "
                L"(translation: [1 2 3]) children: [(class: mesh: name: inner: meshName: box: "
                L"cull: false: transform: (angle: 90 axis: [0 0 1])) (class: skeleton: name: "
                L"pose: scale: [2 2])])");
  game::TreeObject other(assetWorld);
  // Any output printed while cloning, such as for the skeleton "pose", is captured and dropped.
  testing::internal::CaptureStderr();
  game::Component *copy = made->cloneTree(&other);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(copy->owner(), &other);
  EXPECT_EQ(copy->name(), sym(L"top"));
  EXPECT_EQ(copy->transform().translation, math::Vector3(1, 2, 3));
  ASSERT_EQ(copy->childCount(), 2u);
  EXPECT_EQ(copy->childAt(0)->parent(), copy);
  EXPECT_EQ(copy->childAt(0)->owner(), &other);
  EXPECT_EQ(copy->childAt(0)->name(), sym(L"inner"));
  // The child's transform was read as a 90-degree turn about z, and the copy keeps that angle.
  EXPECT_FLOAT_EQ(copy->childAt(0)->transform().angle(), 90.0f);
  auto *mesh = static_cast<game::MeshComponent *>(copy->childAt(0));
  auto *original = static_cast<game::MeshComponent *>(made->childAt(0));
  ASSERT_NE(mesh->mesh(), nullptr);
  EXPECT_NE(mesh->mesh(), original->mesh());
  EXPECT_EQ(mesh->mesh()->definition, original->mesh()->definition);
  EXPECT_FALSE(mesh->mesh()->cull);
  auto *geometry = static_cast<game::WorldGeometryComponent *>(copy);
  EXPECT_NE(geometry->geometry(), static_cast<game::WorldGeometryComponent *>(made)->geometry());
  EXPECT_FLOAT_EQ(static_cast<physics::Sphere *>(geometry->geometry())->radius, 2.0f);
  auto *skeleton = static_cast<game::SkeletonComponent *>(copy->childAt(1));
  EXPECT_EQ(skeleton->scale().x, 2.0f);
  EXPECT_EQ(skeleton->scale().y, 2.0f);
  // The copy writes what the original writes.
  EXPECT_EQ(narrow(quip::Token(written(*copy)).toReportString()),
            narrow(quip::Token(written(*made)).toReportString()));
  delete copy;
  delete made;
}

// A hidden component still takes part in initialize, attach and detach, and it still counts toward
// the radius and lookups. Only render, update, prePhysics and postPhysics skip it.
TEST_F(Components, AnInvisibleComponentIsOnlyKeptOutOfDrawingUpdatesAndPhysics) {
  auto *shown = new NotingComponent(tree);
  shown->setName(sym(L"shown"));
  auto *hidden = new NotingComponent(tree);
  hidden->setName(sym(L"hidden"));
  hidden->setVisible(false);
  hidden->radius = 7.0f;
  tree->addComponent(shown);
  tree->addComponent(hidden);
  testing_support::NullCanvas canvas;
  g_log.clear();
  tree->initialize();
  tree->attach();
  tree->render(canvas);
  tree->update(0.1f);
  tree->prePhysics();
  tree->postPhysics();
  tree->detach();
  EXPECT_EQ(g_log, "initialize:shown initialize:hidden attach:shown attach:hidden render:shown "
                   "update:shown prePhysics:shown postPhysics:shown detach:shown detach:hidden ");
  // The tree's radius is 7 from the hidden component, even though the shown one's radius is 0.
  EXPECT_FLOAT_EQ(tree->boundingRadius(), 7.0f);
  EXPECT_EQ(tree->findComponent(sym(L"hidden")), hidden);
  EXPECT_EQ(tree->findComponent(sym(L"nobody")), nullptr);
  g_log.clear();
  // Removing a component detaches it but does not delete it, so the test deletes shown itself.
  tree->removeComponent(shown);
  EXPECT_EQ(g_log, "detach:shown ");
  EXPECT_EQ(tree->componentCount(), 1u);
  delete shown;
}

// With no components, writeComponents adds nothing, not even an empty list. Reading skips the
// non-dictionary at index 1 with a message, and it also drops the unknown class, leaving one mesh
// component.
TEST_F(Components, TheGenericWriteCarriesNoComponents) {
  game::Object3D *made = build(L"(class: tree: name: t:)");
  auto *object = static_cast<game::TreeObject *>(made);
  quip::Dictionary none;
  object->writeComponents(none);
  EXPECT_TRUE(none.isEmpty());
  testing::internal::CaptureStderr();
  object->readComponents(dictionaryOf(L"(components: [(class: mesh:) 5 (class: unknown:)])"));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("component 1 is not a dictionary"), std::string::npos) << log;
  EXPECT_EQ(object->componentCount(), 1u);
  quip::Dictionary d;
  // The object's own write leaves components out; only writeComponents adds them.
  made->write(d);
  EXPECT_EQ(keysOf(d), "class='tree' name='t' ");
  object->writeComponents(d);
  EXPECT_EQ(keysOf(d), "class='tree' name='t' components=[(class: 'mesh')] ");
  delete made;
}

// The sphere is first updated at the origin, then the object moves to x = 5. After 60 more steps,
// the ball that started at (5, 4, 0) rests at y = 1.5, the sphere's radius of 1 plus the ball's
// 0.5. So the shape follows the object's transform.
TEST_F(Components, AMovedShapeMeetsAFallingStructureWhereItNowIs) {
  // A sphere of radius 1 on a tree object at the origin; a ball falls onto
  // x = 5. Without the move it would fall past the sphere.
  World world(corvaneDatabase(), sym(L"falling"), String(L"falling"));
  game::Object3D *made =
      game::ObjectFactory::instance()->create(&world, dictionaryOf(L"(class: tree:)"));
  auto *object = static_cast<game::TreeObject *>(made);
  object->readComponents(
      dictionaryOf(L"(components: [(class: worldGeometry: type: sphere: radius: 1)])"));
  world.sceneGraph()->addChild(made);
  made->initialize();
  made->attach();
  ASSERT_EQ(world.simulation().geometries.size(), 1u);

  // The ball is a single atom of radius 0.5, pulled down by a constant acceleration of 10.
  physics::Structure3D ball;
  ball.setAtomCount(1);
  ball.getAtom(0).radius = 0.5f;
  ball.getAtom(0).resetPosition(math::Vector3(5, 4, 0));
  ball.slideMask = physics::CATEGORY_ALL;
  ball.addAcceleration(new physics::Acceleration3DVector(math::Vector3(0, -10, 0)));
  world.simulation().addStructure(&ball);

  // The framework's previous step is its frame time.
  const float dt = framework->frameTime();
  world.update(dt);
  made->transform().translation = math::Vector3(5, 0, 0);
  for (int i = 0; i < 60; ++i)
    world.update(dt);
  EXPECT_NEAR(ball.getAtom(0).position.y, 1.5f, 0.05f);
  EXPECT_NEAR(ball.getAtom(0).position.x, 5.0f, 0.05f);

  // Detached, the shape leaves the simulation.
  world.simulation().removeStructure(&ball);
  made->detach();
  EXPECT_EQ(world.simulation().geometries.size(), 0u);
}

// define registers "post": a sphere "body" of radius 2 and a "look" mesh over the box.
class Obstacles : public Components {
protected:
  game::ObstacleFactory &factory() { return corvaneDatabase()->obstacleFactory(); }
  void define() {
    factory().addDefinition(dictionaryOf(
        L"(name: post: components: [(class: worldGeometry: name: body: type: sphere: radius: 2) "
        L"(class: mesh: name: look: meshName: box:)])"));
  }
};

// Two obstacles made from one definition share only the definition. Each has its own components
// and its own sphere, owned by itself. An unknown definition makes nothing.
TEST_F(Obstacles, TwoObstaclesOfOneDefinitionShareOnlyIt) {
  define();
  game::Object3D *first = factory().create(assetWorld, sym(L"post"));
  game::Object3D *second = factory().create(assetWorld, sym(L"post"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  auto *a = static_cast<game::Obstacle *>(first);
  auto *b = static_cast<game::Obstacle *>(second);
  ASSERT_EQ(a->componentCount(), 2u);
  ASSERT_EQ(b->componentCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_NE(a->componentAt(i), b->componentAt(i));
    EXPECT_EQ(a->componentAt(i)->owner(), a);
  }
  EXPECT_NE(static_cast<game::WorldGeometryComponent *>(a->componentAt(0))->geometry(),
            static_cast<game::WorldGeometryComponent *>(b->componentAt(0))->geometry());
  EXPECT_EQ(a->definition(), sym(L"post"));
  EXPECT_EQ(factory().create(assetWorld, sym(L"ghost")), nullptr);
  delete first;
  delete second;
}

TEST_F(Obstacles, AWrittenObstacleIsRebuiltFromItsDefinitionThroughTheObjectFactory) {
  define();
  // The test's plain world has no database, so no obstacles.
  testing::internal::CaptureStderr();
  // build uses the test's plain world, which has no database, so there is no obstacle factory to
  // build with.
  EXPECT_EQ(build(L"(class: obstacle: definition: post:)"), nullptr);
  testing::internal::GetCapturedStderr();
  game::Object3D *made = game::ObjectFactory::instance()->create(
      assetWorld, dictionaryOf(L"(class: obstacle: definition: post: name: gate: transform: "
                               L"(translation: [1 2 3]))"));
  ASSERT_NE(made, nullptr);
  quip::Dictionary d;
  made->write(d);
  EXPECT_EQ(keysOf(d),
            "class='obstacle' name='gate' definition='post' transform=(translation: [1 2 3]) ");
  // The definition is written as a plain symbol, not an executable token, so reading it back finds
  // the name.
  EXPECT_TRUE(d.lookup(sym(L"definition"))->isSymbol());
  EXPECT_FALSE(d.lookup(sym(L"definition"))->isExecutable());
  delete made;

  game::Object3D *again = game::ObjectFactory::instance()->create(assetWorld, d);
  ASSERT_NE(again, nullptr);
  auto *obstacle = static_cast<game::Obstacle *>(again);
  EXPECT_EQ(obstacle->className(), sym(L"obstacle"));
  EXPECT_EQ(obstacle->name(), sym(L"gate"));
  EXPECT_EQ(obstacle->transform().translation, math::Vector3(1, 2, 3));
  ASSERT_EQ(obstacle->componentCount(), 2u);
  EXPECT_EQ(obstacle->findComponent(sym(L"look")), obstacle->componentAt(1));
  // The expected 2 is the sphere's radius, which is larger than the box mesh's radius of about
  // 1.73.
  EXPECT_FLOAT_EQ(obstacle->boundingRadius(), 2.0f);
  quip::Dictionary same;
  again->write(same);
  EXPECT_EQ(keysOf(same), keysOf(d));
  delete again;

  // Without a definition, or naming one the factory lacks: no object, and
  // a warning naming the world's file and the entry.
  const std::pair<const wchar_t *, const char *> entries[] = {
      {L"(class: obstacle: name: x:)", "/world.!: obstacle x: no \"definition\"; not made"},
      {L"(class: obstacle: definition: ghost:)",
       "/world.!: obstacle: no obstacle definition named \"ghost\"; not made"},
      {L"(class: obstacle: definition: 5)",
       "/world.!: obstacle: \"definition\" is no name: 5; not made"}};
  // Each bad entry makes no object and prints a warning that names the world's file and the entry.
  for (const auto &entry : entries) {
    testing::internal::CaptureStderr();
    game::Object3D *none =
        game::ObjectFactory::instance()->create(assetWorld, dictionaryOf(entry.first));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(none, nullptr);
    EXPECT_NE(log.find(entry.second), std::string::npos) << log;
  }
}

// Loading skips element 1 (42) and element 3 (no name), each with an indexed message. The later
// zeta replaces the earlier one, which is why it has two meshes. "kept", added before loading,
// survives. Names come back in the order alpha, kept, zeta, and the prefix "ze" matches only zeta.
TEST_F(Obstacles, TheScriptLoadsDictionariesOnlyAndLaterOnesReplace) {
  factory().addDefinition(dictionaryOf(L"(name: kept: components: [])"));
  folder.write("obstacles.!", "[(name: zeta: components: [(class: mesh:)])\n"
                              " 42\n"
                              " (name: alpha: components: [])\n"
                              " (components: [])\n"
                              " (name: zeta: components: [(class: mesh:) (class: mesh:)])]");
  testing::internal::CaptureStderr();
  factory().loadSource(folder.wide() + L"/obstacles.!");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("element 1 is not a dictionary"), std::string::npos) << log;
  EXPECT_NE(log.find("element 3 has no \"name\""), std::string::npos) << log;
  container::Vector<Symbol> names = factory().findNames(String(L""));
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], sym(L"alpha"));
  EXPECT_EQ(names[1], sym(L"kept"));
  EXPECT_EQ(names[2], sym(L"zeta"));
  EXPECT_EQ(factory().findNames(String(L"ze")).size(), 1u);
  game::Object3D *zeta = factory().create(assetWorld, sym(L"zeta"));
  EXPECT_EQ(static_cast<game::Obstacle *>(zeta)->componentCount(), 2u);
  delete zeta;
  EXPECT_TRUE(factory().contains(sym(L"alpha")));
  EXPECT_TRUE(factory().removeDefinition(sym(L"alpha")));
  // Removing returns true only when the name was present, so the second call gives false.
  EXPECT_FALSE(factory().removeDefinition(sym(L"alpha")));
  EXPECT_FALSE(factory().contains(sym(L"alpha")));
}

// A definition whose component holds itself: every obstacle made from it
// gets the component without the loop, and the warning names the script.
TEST_F(Obstacles, ADefinitionsComponentThatHoldsItselfIsCutAtTheLoop) {
  // The script defines c, then inserts c into its own children, so the definition holds a loop
  // through c.
  folder.write("obstacles.!", "c: (class: worldGeometry: type: sphere: name: c:) def\n"
                              "c children: [c] insert\n"
                              "[(name: loop: components: [c])]");
  factory().loadSource(folder.wide() + L"/obstacles.!");
  // The obstacle is made twice to show that each creation cuts the loop and warns again.
  for (int i = 0; i < 2; ++i) {
    testing::internal::CaptureStderr();
    game::Object3D *made = factory().create(assetWorld, sym(L"loop"));
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(made, nullptr);
    auto *obstacle = static_cast<game::Obstacle *>(made);
    ASSERT_EQ(obstacle->componentCount(), 1u);
    EXPECT_EQ(obstacle->componentAt(0)->childCount(), 0u);
    EXPECT_NE(log.find("/obstacles.!: obstacle definition loop: component c: child 0 is itself "
                       "or a component that holds it"),
              std::string::npos)
        << log;
    delete made;
  }
  // Creation cuts the loop only in the made components; the stored definition still holds it, so
  // breakLoops is run on it at the end.
  breakLoops(*factory().definition(sym(L"loop")));
}

// Textures load along with obstacles so that each definition's picture can find its texture. The
// data tree is expected to hold exactly greenPost and skyPanel.
TEST_F(Obstacles, TheDatabaseLoadsTheDataTreesObstacles) {
  std::string log = testing_support::loadDataTree(CorvaneDatabase::LOAD_TEXTURES |
                                                  CorvaneDatabase::LOAD_OBSTACLES);
  EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
  container::Vector<Symbol> names = factory().findNames(String(L""));
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], sym(L"greenPost"));
  EXPECT_EQ(names[1], sym(L"skyPanel"));
  // Each is a picture over a texture of the data tree and a shape.
  for (Symbol name : {names[0], names[1]}) {
    testing::internal::CaptureStderr();
    game::Object3D *made = factory().create(assetWorld, name);
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
    auto *obstacle = static_cast<game::Obstacle *>(made);
    auto *picture =
        static_cast<game::BillboardComponent *>(obstacle->findComponent(sym(L"picture")));
    // Each obstacle is expected to have a "picture" billboard with a texture and a "body" with a
    // shape.
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->billboard(), nullptr);
    EXPECT_NE(picture->billboard()->texture(), nullptr);
    auto *body = static_cast<game::WorldGeometryComponent *>(obstacle->findComponent(sym(L"body")));
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->geometry(), nullptr);
    delete made;
  }
}

} // namespace
