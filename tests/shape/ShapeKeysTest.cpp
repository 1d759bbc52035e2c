// Every key of a shape given every wrong value: each is said with its key
// and leaves the shape as it was. Before, a vertex, colour or coordinate of
// another shape, a list element that is no dictionary, an unknown texture
// style and a corner list that is no list were dropped without a word; the
// shapes file now names itself and the shape.

#include "support/FrameworkTestSupport.h"

#include "framework/CorvaneDatabase.h"
#include "shape/Shape.h"
#include "shape/ShapeManager.h"
#include "support/QuipTestSupport.h"
#include "support/WrongValues.h"
#include "video/TextureAccess.h"

#include <gtest/gtest.h>

#include <string>

using namespace testing_support;
using namespace wrongvalues;
using shape::Shape;

namespace {

std::string describe(const Shape &s) {
  std::string out = quiptest::utf8(s.name.toString()) + " " + std::to_string(s.vertexCount());
  for (uint32_t i = 0; i < s.vertexCount(); ++i)
    out += " " + std::to_string(s.vertexPosition(i).y) + "," + std::to_string(s.vertexColor(i).g) +
           "," + std::to_string(s.uv(i).x);
  out += " " + std::to_string(s.strips().size()) + " " + std::to_string(s.fans().size()) + " " +
         std::to_string(s.position.x) + " " + std::to_string(s.scale.y) + " " +
         std::to_string(s.rotation) + " " + std::to_string(s.color.b) + " " +
         std::to_string(s.blend) + " " + std::to_string(s.textureStyle) + " " +
         quiptest::utf8(video::textureName(s.texture).toString());
  return out;
}

} // namespace

TEST_F(FrameworkTest, EveryKeyOfAShapeTakesOnlyItsType) {
  CorvaneDatabase *database = corvaneDatabase();
  const quip::Dictionary base = dictionaryOf(
      L"(name: square: vertexPositions: [[0 0 0] [0 1 0] [1 0 0] [1 1 0]]"
      L" vertexColors: [[1 0 0 1] [0 1 0 1] [0 0 1 1] [1 1 1 1]]"
      L" uvs: [[0 1] [0 0] [1 1] [1 0]] strips: [(corners: [0 1 2 3])] fans: [(corners: [0 1 3])]"
      L" position: [5 6] color: [1 1 0.5 1] blend: additive:)");
  sweepKeys(base,
            {{L"name", FREE_NAME},
             {L"vertexPositions", LIST},
             {L"vertexColors", LIST},
             {L"uvs", LIST},
             {L"strips", LIST},
             {L"fans", LIST},
             {L"texture", NAME},
             {L"position", NUMBERS2},
             {L"scale", NUMBERS2},
             {L"rotation", NUMBER},
             {L"color", NUMBERS4},
             {L"blend", CHOICE},
             {L"textureStyle", CHOICE}},
            [&](const quip::Dictionary &d) {
              Shape s;
              s.read(*database, d);
              return describe(s);
            });
  // The elements of the lists, each of its own shape.
  const struct {
    const wchar_t *key;
    quip::Token value;
    const char *said;
  } cases[] = {
      {L"vertexPositions", valueOf(L"[[0 0 0] [0 1] [1 0 0] [1 1 0]]"),
       "\"vertexPositions\" element 1 is not three numbers"},
      {L"vertexColors", valueOf(L"[[1 0 0 1] \"red\" [0 0 1 1] [1 1 1 1]]"),
       "\"vertexColors\" element 1 is not four numbers"},
      {L"uvs", valueOf(L"[[0 1] [0 0] [1 1]]"), "\"uvs\" holds 3 values for 4 vertices"},
      {L"strips", valueOf(L"[(corners: [0 1 2 3]) 5]"), "\"strips\" element 1 is not a dictionary"},
      {L"fans", valueOf(L"[(corners: 5)]"), "corners: 5."},
  };
  for (const auto &c : cases) {
    quip::Dictionary d;
    d.merge(base);
    d.set(Symbol::intern(c.key), c.value);
    Shape s;
    std::string said = quiptest::captureErrors([&] { s.read(*database, d); });
    EXPECT_NE(said.find(c.said), std::string::npos) << c.said << "\n" << said;
  }
}

// The shapes script: each shape's warnings name the file and the builtin's
// shape, and a shape of no name is said.
TEST_F(FrameworkTest, TheShapesFileNamesTheFileAndTheShape) {
  folder.write("config/shapes.!", "(name: band: vertexPositions: [[0 0 0] [0 1 0]]"
                                  " color: [0.4 0.8 1] textureStyle: shiny:) defineShape\n"
                                  "(vertexPositions: 5) defineShape\n");
  CorvaneDatabase *database = corvaneDatabase();
  std::string said =
      quiptest::captureErrors([&] { database->loadAll(CorvaneDatabase::LOAD_SHAPES); });
  const std::string file = quiptest::utf8(String(folder.wide()) + L"/config/shapes.!");
  for (const std::string &expected :
       {file + ": defineShape band: \"color\" is not four numbers: [0.4 0.8 1]",
        file + ": defineShape band: \"textureStyle\" is not a texture style: shiny",
        file + ": defineShape: vertexPositions: 5.",
        file + ": defineShape: a shape without a \"name\""})
    EXPECT_NE(said.find(expected), std::string::npos) << expected << "\n" << said;
  ASSERT_NE(database->shapeManager().find(Symbol::intern(L"band")), nullptr);
  EXPECT_EQ(database->shapeManager().find(Symbol::intern(L"band"))->vertexCount(), 2u);
}
