/*
 * Builds scene objects from dictionary text and checks what the object base class does with them:
 * reading and writing back a named tree, the factory's list of classes, skipping bad children with
 * a warning, pre-order search, the world's name table, a child dying during update, moving and
 * inserting children, composing world transforms, and the matrix bookkeeping of render and draw.
 * Objects come from build, and each test deletes what it built. NotingObject appends each update,
 * detach and delete to g_log, so a test can check the order of those calls. This fixture installs
 * no scene object kinds, so only the classes the test support makes can be built.
 */
#include "support/SceneTestSupport.h"

#include "quip/Array.h"
#include "support/NullCanvas.h"

#include <cmath>

using namespace scene_doubles;

namespace {

class Objects : public SceneTest {};

} // namespace

// An unnamed light enters no name table, and written back it has nothing but its class.
TEST_F(Objects, ABareObjectKeepsItsDefaultsAndWritesOnlyItsClass) {
  game::Object3D *object = build(L"(class: light:)");
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->name().isEmpty());
  EXPECT_EQ(object->childCount(), 0u);
  EXPECT_TRUE(object->transform().isIdentity());
  EXPECT_TRUE(object->visible());
  EXPECT_EQ(world.objects().count(), 0u);
  quip::Dictionary written;
  object->write(written);
  // Default transform, visibility and empty children write no keys, so the class is the only
  // entry.
  EXPECT_EQ(written.count(), 1u);
  ASSERT_NE(written.lookup(sym(L"class")), nullptr);
  EXPECT_EQ(written.lookup(sym(L"class"))->symbol(), sym(L"light"));
  delete object;
}

TEST_F(Objects, ANamedTreeWithATransformWritesBackWhatItRead) {
  const wchar_t *source = L"(class: light: name: lamp: transform: (translation: [1 2 3] angle: 90)"
                          L" children: [(class: path: name: road:) (class: light:)])";
  game::Object3D *object = build(source);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(world.objects().get(sym(L"lamp")), object);
  ASSERT_EQ(object->childCount(), 2u);
  EXPECT_EQ(object->childAt(0)->parent(), object);
  EXPECT_EQ(world.objects().get(sym(L"road")), object->childAt(0));
  quip::Dictionary written;
  object->write(written);
  // Both sides are turned into sorted strings, so a difference in key order alone does not fail
  // the comparison.
  EXPECT_EQ(narrow(quip::Token(written).toSortedString()),
            narrow(quip::Token(dictionaryOf(source)).toSortedString()));
  delete object;
}

TEST_F(Objects, TheFactoryBuildsOnlyListedClassesWithAMaker) {
  const game::ObjectFactory &factory = *game::ObjectFactory::instance();
  const char *order[] = {"light",
                         "freeCameraController",
                         "trackingCameraController",
                         "heliCameraController",
                         "skyBox",
                         "grid",
                         "terrain",
                         "actor",
                         "tree",
                         "obstacle",
                         "water",
                         "fog",
                         "clipPlane",
                         "path"};
  // The factory's kinds are checked by index against this list, so a kind added or moved changes
  // every index after it.
  for (uint32_t i = 0; i < game::ObjectFactory::KindCount; ++i)
    EXPECT_EQ(narrow(factory.kind(i).className.toString()), order[i]) << i;
  // No class, a class of another type, an unlisted class, a listed class
  // whose kind is not installed: nothing is built and nothing is read.
  for (const wchar_t *source : {L"(name: a:)", L"(class: \"light\" name: b:)",
                                L"(class: graph: name: c:)", L"(class: fog: name: d:)"}) {
    // The four sources have no class, a class given as a string rather than a symbol, the unknown
    // class graph, and fog, which is listed but not installed in this fixture; none of them is
    // built.
    EXPECT_EQ(build(source), nullptr) << narrow(String(source));
  }
  // None of the names a to d reached the table, so nothing was read from the refused dictionaries.
  EXPECT_EQ(world.objects().count(), 0u);
  // A maker for a class the factory does not list is refused, so a maker alone cannot add a class.
  EXPECT_FALSE(game::ObjectFactory::instance()->setMaker(sym(L"graph"), makeLight));
}

TEST_F(Objects, ChildrenThatAreNoObjectsAreSkippedEachWithAWarning) {
  testing::internal::CaptureStderr();
  game::Object3D *object =
      build(L"(class: light: name: top: children: [(class: path:) 7 (class: nothing:) "
            L"(class: light:)])");
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->childCount(), 2u);
  EXPECT_EQ(object->childAt(0)->className(), sym(L"path"));
  EXPECT_EQ(object->childAt(1)->className(), sym(L"light"));
  EXPECT_NE(err.find("WARNING"), std::string::npos) << err;
  // The warnings count positions in the script's list, where 7 is child 1 and "nothing" child 2,
  // while the kept children are renumbered 0 and 1.
  EXPECT_NE(err.find("Object top: child 1 is not a dictionary: 7"), std::string::npos) << err;
  EXPECT_NE(err.find("(child 2 of top) has the unknown class \"nothing\""), std::string::npos)
      << err;
  delete object;
}

TEST_F(Objects, FindSearchesInPreOrder) {
  game::Object3D *root = build(L"(class: light: name: x: children: [(class: light: name: a: "
                               L"children: [(class: path: name: y:)]) (class: path: name: y:)])");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->find(sym(L"x")), root);
  // The deeper "y" under the first child comes before the second child.
  EXPECT_EQ(root->find(sym(L"y")), root->childAt(0)->childAt(0));
  // A name held by no object in the tree gives null.
  EXPECT_EQ(root->find(sym(L"z")), nullptr);
  delete root;
}

TEST_F(Objects, NamesComeAndGoFromTheWorldsTable) {
  NotingObject first(&world, sym(L"light")), second(&world, sym(L"light"));
  first.setName(sym(L"lamp"));
  EXPECT_EQ(world.objects().get(sym(L"lamp")), &first);
  // A later object of the same name replaces the entry.
  second.setName(sym(L"lamp"));
  EXPECT_EQ(world.objects().get(sym(L"lamp")), &second);
  first.setName(sym(L"other"));
  EXPECT_EQ(world.objects().lookup(sym(L"lamp")), nullptr);
  EXPECT_EQ(world.objects().get(sym(L"other")), &first);
  // An empty symbol takes the object out of the table, which leaves it empty once "other" is gone.
  first.setName(Symbol());
  EXPECT_EQ(world.objects().count(), 0u);
  second.setName(sym(L"lamp"));
  // Detaching also drops the object's name from the table.
  second.detach();
  EXPECT_EQ(world.objects().count(), 0u);
}

TEST_F(Objects, ADeadChildGoesInTheSamePassAndItsNextSiblingIsStillUpdated) {
  game::Object3D *root = build(L"(class: light: children: [(class: light: name: a:) "
                               L"(class: light: name: b:) (class: light: name: c:)])");
  ASSERT_NE(root, nullptr);
  static_cast<NotingObject *>(root->childAt(1))->diesInUpdate = true;
  g_log.clear();
  root->update(0.1f);
  // "update:-" is the unnamed root. b is updated, then detached and deleted within the same pass,
  // and c is still updated after it, so removing a child does not skip the sibling that follows.
  EXPECT_EQ(g_log, "update:- update:a update:b detach:b delete:b update:c ");
  ASSERT_EQ(root->childCount(), 2u);
  EXPECT_EQ(root->childAt(1)->name(), sym(L"c"));
  EXPECT_EQ(world.objects().lookup(sym(L"b")), nullptr);
  delete root;
}

TEST_F(Objects, TheChildListMovesInsertsAndRemoves) {
  game::Object3D *root = build(L"(class: light: children: [(class: light: name: a:) "
                               L"(class: light: name: b:)])");
  ASSERT_NE(root, nullptr);
  game::Object3D *a = root->childAt(0), *b = root->childAt(1);
  // Moving the first child up or the last one down fails and leaves the order as it was.
  EXPECT_FALSE(root->moveChildUp(0));
  EXPECT_FALSE(root->moveChildDown(1));
  EXPECT_EQ(root->childAt(0), a);
  EXPECT_TRUE(root->moveChildDown(0));
  EXPECT_EQ(root->childAt(0), b);
  EXPECT_TRUE(root->moveChildUp(1));
  EXPECT_EQ(root->childAt(0), a);

  auto *c = new NotingObject(&world, sym(L"path"));
  // Index 2 equals the count, so c goes at the end; the insert at 0 that follows shifts it to
  // index 3.
  root->insertChild(2, c);
  root->insertChild(0, new NotingObject(&world, sym(L"path")));
  EXPECT_EQ(root->childCount(), 4u);
  EXPECT_EQ(root->indexOfChild(c), 3);
  EXPECT_EQ(c->parent(), root);
  g_log.clear();
  root->removeChild(a);
  // Removal logs a detach but no delete: the caller now owns a and deletes it below.
  EXPECT_EQ(g_log, "detach:a ");
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(root->indexOfChild(a), -1);
  // The removed child's name leaves the world's table along with it.
  EXPECT_EQ(world.objects().lookup(sym(L"a")), nullptr);
  delete a;
  delete root;
}

TEST_F(Objects, WorldTransformsComposeAndTheTreeRadiusIsTheLargest) {
  NotingObject parent(&world, sym(L"light"));
  auto *child = new NotingObject(&world, sym(L"light"));
  parent.addChild(child);
  parent.transform().translation = math::Vector3(10, 0, 0);
  parent.transform().setAxisAngle(math::Vector3(0, 1, 0), 90);
  child->transform().translation = math::Vector3(0, 0, -1);
  math::Transform placed = child->worldTransform();
  // The parent's quarter turn about y takes (0, 0, -1) to (-1, 0, 0).
  EXPECT_NEAR(placed.translation.x, 9.0f, 1e-5f);
  EXPECT_NEAR(placed.translation.z, 0.0f, 1e-5f);
  // The child has no rotation of its own, so the world angle is the parent's 90 degrees.
  EXPECT_NEAR(placed.angle(), 90.0f, 1e-3f);
  parent.radius = 2;
  child->radius = 5;
  // The tree radius is the largest over the parent and its child: 5 beats 2.
  EXPECT_EQ(parent.treeBoundingRadius(), 5.0f);
}

TEST_F(Objects, RenderRemembersTheMatrixAndTheDistanceAndFinishUndoesIt) {
  testing_support::NullCanvas canvas;
  NotingObject object(&world, sym(L"light"));
  object.transform().translation = math::Vector3(3, 4, 0);
  object.transform().setAxisAngle(math::Vector3(0, 0, 1), 30);
  math::Matrix4 view;
  view.setTranslation(0, 0, -12);
  canvas.loadMatrix(view, video::Canvas::VIEW);
  math::Matrix4 before = canvas.matrix(video::Canvas::MODEL);
  object.render(canvas);
  EXPECT_TRUE(object.worldMatrix() == canvas.matrix(video::Canvas::MODEL));
  // Element 3 holds the x translation of 3.
  EXPECT_NEAR(object.worldMatrix().m[3], 3.0f, 1e-6f);
  // The camera stands at (0, 0, 12).
  EXPECT_NEAR(object.distanceSquared(), 9.0f + 16.0f + 144.0f, 1e-3f);
  // The render key is the squared distance, so objects sort by how far they are from the camera.
  EXPECT_EQ(object.renderKey(), object.distanceSquared());
  object.finishRender(canvas);
  // finishRender puts the model matrix back to what it was before render, element by element.
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(canvas.matrix(video::Canvas::MODEL).m[i], before.m[i], 1e-6f) << i;
  // Drawing later starts from the remembered matrix and leaves the stack.
  object.beginDraw(canvas);
  EXPECT_TRUE(canvas.matrix(video::Canvas::MODEL) == object.worldMatrix());
  object.endDraw(canvas);
  EXPECT_TRUE(canvas.matrix(video::Canvas::MODEL) == before);
}
