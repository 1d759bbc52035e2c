// Every key of a billboard given every wrong value: a value of another type
// ("texture: 5", "subRect: 7", "flip: 3") was read through another type's
// accessor and ended the program; a short or overlong array, an unknown
// blend and a truth value that is no truth value were taken silently.

#include "support/FrameworkTestSupport.h"
#include "support/QuipTestSupport.h"

#include "billboard/Billboard2D.h"
#include "billboard/Billboard2DManager.h"
#include "billboard/Billboard3D.h"
#include "billboard/BillboardChannel.h"
#include "framework/CorvaneDatabase.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "support/TextureFileBuilder.h"
#include "support/WrongValues.h"

#include <fstream>
#include <sstream>
#include <string>

using namespace testing_support;
using namespace texturetest;
using namespace wrongvalues;

namespace {

Symbol sym(const wchar_t *text) { return Symbol::intern(text); }

std::string described(const Billboard &b) {
  quip::Dictionary out;
  b.write(out);
  return printed(out);
}

struct BillboardKeysTest : FrameworkTest {
  CorvaneDatabase *database = nullptr;

  void SetUp() override {
    FrameworkTest::SetUp();
    TextureFileBuilder file;
    file.simple(L"sprite", TEXTURE_PNG, 64, png(solid(64, 64, PixelBuffer::RGBA8888, 255, 0, 0)));
    folder.write("ship/mediaPalm/textures.dat", file.bytes());
    folder.write("config/billboards.!", "[ centred: (texture: sprite:) ]\n");
    database = corvaneDatabase();
    testing::internal::CaptureStderr();
    database->loadAll(CorvaneDatabase::LOAD_TEXTURES | CorvaneDatabase::LOAD_BILLBOARDS);
    testing::internal::GetCapturedStderr();
  }

  // The base of every case: a billboard of the texture, set apart from the
  // defaults so that a key left as it was shows.
  quip::Dictionary base() {
    quip::Dictionary d;
    d.set(sym(L"texture"), symbolToken(L"sprite"));
    d.set(sym(L"size"), numbers({10, 20}));
    d.set(sym(L"blend"), symbolToken(L"additive"));
    d.set(sym(L"centered"), symbolToken(L"false"));
    return d;
  }
};

} // namespace

TEST_F(BillboardKeysTest, EveryKeyOfATwoDimensionalBillboardTakesOnlyItsType) {
  sweepKeys(base(),
            {{L"prototype", NAME},
             {L"texture", NAME},
             {L"initialColor", NUMBERS4},
             {L"initialScale", NUMBERS2},
             {L"initialRotation", NUMBER},
             {L"blend", CHOICE},
             {L"blendBehavior", CHOICE},
             {L"textureStyle", CHOICE},
             {L"size", NUMBERS2},
             {L"center", NUMBERS2},
             {L"centered", TRUTH},
             {L"subRect", NUMBERS4},
             {L"texCoords", LIST},
             {L"flip", TEXT},
             {L"position", NUMBERS2}},
            [&](const quip::Dictionary &d) {
              Billboard2D b;
              b.read(database, d);
              return described(b);
            });
}

TEST_F(BillboardKeysTest, EveryKeyOfAThreeDimensionalBillboardTakesOnlyItsType) {
  sweepKeys(base(),
            {{L"position", NUMBERS3},
             {L"alphaTest", TRUTH},
             {L"alphaFunction", CHOICE},
             {L"alphaReference", NUMBER},
             {L"depthTest", TRUTH},
             {L"depthWrite", TRUTH},
             {L"alignment", CHOICE}},
            [&](const quip::Dictionary &d) {
              Billboard3D b;
              b.read(database, d);
              return described(b);
            });
}

// Texture coordinates are four corners of two numbers each; a size below 0
// is no size.
TEST_F(BillboardKeysTest, CornersAndSizesOfAnotherShapeAreRefused) {
  const quip::Token a = numbers({0, 0}), bottom = numbers({0, 1}), c = numbers({1, 1});
  const struct {
    const wchar_t *key;
    quip::Token value;
    const char *said;
  } cases[] = {
      {L"texCoords", list({a, bottom, c}), "\"texCoords\" is not four corners"},
      {L"texCoords", list({a, bottom, c, numbers({1})}),
       "\"texCoords\" element 3 is not two numbers"},
      {L"texCoords", list({quip::Token(L"abc"), a, bottom, c}),
       "\"texCoords\" element 0 is not two numbers"},
      {L"texCoords", quip::Token(L"abc"), "texCoords: \"abc\"."},
      {L"size", numbers({-1, 4}), "\"size\" is below 0"},
  };
  for (const auto &k : cases) {
    quip::Dictionary d;
    d.merge(base());
    d.remove(sym(k.key));
    Billboard2D plain;
    plain.read(database, d);
    d.set(sym(k.key), k.value);
    Billboard2D read;
    std::string said = quiptest::captureErrors([&] { read.read(database, d); });
    EXPECT_NE(said.find(k.said), std::string::npos) << k.said << "\n" << said;
    EXPECT_EQ(described(read), described(plain)) << k.said;
  }
  // Five corners: the first four are read, and the fifth is said.
  quip::Dictionary d;
  d.merge(base());
  d.set(sym(L"texCoords"), list({numbers({0, 0}), numbers({0, 0.5f}), numbers({0.5f, 0.5f}),
                                 numbers({0.5f, 0}), numbers({1, 1})}));
  Billboard2D b;
  std::string said = quiptest::captureErrors([&] { b.read(database, d); });
  EXPECT_NE(said.find("\"texCoords\" holds 5 corners, not 4"), std::string::npos) << said;
  EXPECT_EQ(b.texCoords[2].x, 0.5f);
}

// The definitions file: a definition with a wrong value is said with the
// file and the definition, keeps what it can, and the ones after it load; a
// list that is not name and definition in turn is said, not taken.
TEST_F(BillboardKeysTest, TheDefinitionsFileNamesTheFileAndTheDefinition) {
  folder.write("config/billboards.!", "[ broken: (texture: 9 size: [4 4])\n"
                                      "  missing: (texture: nowhereToBeFound:)\n"
                                      "  5 (texture: sprite:)\n"
                                      "  lonely: 7\n"
                                      "  whole: (texture: sprite: subRect: 7)\n"
                                      "  last: ]\n");
  testing::internal::CaptureStderr();
  database->reload(CorvaneDatabase::LOAD_BILLBOARDS);
  std::string said = testing::internal::GetCapturedStderr();
  Billboard2DManager &m = database->billboard2DManager();
  const std::string file = quiptest::utf8(String(folder.wide()) + L"/config/billboards.!");
  EXPECT_NE(said.find(file + ": broken: texture: 9.\nValue 9 is type 'number', should be type "
                             "'symbol'."),
            std::string::npos)
      << said;
  ASSERT_TRUE(m.contains(sym(L"broken")));
  EXPECT_EQ(m.billboard(sym(L"broken"))->size.x, 4.0f);
  // A missing texture is said once, under the file and the definition.
  const std::string missing = file + ": missing: Texture nowhereToBeFound not found";
  EXPECT_NE(said.find(missing), std::string::npos) << said;
  EXPECT_EQ(said.find("nowhereToBeFound", said.find(missing) + missing.size()), std::string::npos)
      << said;
  EXPECT_NE(said.find(file + ": element 4 is not a billboard's name: 5"), std::string::npos)
      << said;
  EXPECT_NE(said.find(file + ": lonely: the definition is not a dictionary: 7"), std::string::npos)
      << said;
  EXPECT_NE(said.find(file + ": whole: \"subRect\" is not four numbers: 7"), std::string::npos)
      << said;
  EXPECT_TRUE(m.contains(sym(L"whole")));
  EXPECT_NE(said.find(file + ": last: no definition follows the name"), std::string::npos) << said;
  EXPECT_FALSE(m.contains(sym(L"lonely")));
}

// "texture: 9" in the data tree's own billboards file ended both programs at
// start: its copy with that one change loads every other definition.
TEST_F(BillboardKeysTest, TheDataTreesFileWithOneNumberForATextureLoads) {
  std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/data/config/billboards.!");
  std::stringstream text;
  text << in.rdbuf();
  std::string source = text.str();
  const size_t at = source.find("texture: ");
  ASSERT_NE(at, std::string::npos);
  const size_t end = source.find_first_of(" \n)", at + 9);
  source.replace(at, end - at, "texture: 9");
  folder.write("config/billboards.!", source);
  testing::internal::CaptureStderr();
  database->reload(CorvaneDatabase::LOAD_BILLBOARDS);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("texture: 9.\nValue 9 is type 'number'"), std::string::npos) << said;
  EXPECT_GT(database->billboard2DManager().count(), 10u);
}

// A channel's frames: each that is no dictionary is said and left out; the
// keys of a frame take only their types.
TEST_F(BillboardKeysTest, ChannelKeysTakeOnlyTheirTypes) {
  quip::Dictionary look;
  look.set(sym(L"texture"), symbolToken(L"sprite"));
  auto describeChannel = [&](const quip::Dictionary &d) {
    BillboardChannel channel;
    channel.read(database, d);
    quip::Dictionary out;
    channel.write(out);
    return printed(out);
  };
  quip::Dictionary channel;
  channel.set(sym(L"loop"), symbolToken(L"true"));
  channel.set(sym(L"billboard"), quip::Token(look));
  sweepKeys(channel, {{L"loop", TRUTH}, {L"frames", LIST}, {L"billboard", DICTIONARY}},
            describeChannel);
  // A frame's own keys, inside the list, beside an element that is no frame.
  auto framesOf = [&](const quip::Dictionary &f) {
    quip::Dictionary d;
    d.set(sym(L"frames"), list({quip::Token(f), quip::Token(5.0f)}));
    return d;
  };
  quip::Dictionary frame;
  frame.set(sym(L"time"), quip::Token(0.0f));
  frame.set(sym(L"billboard"), quip::Token(look));
  sweepKeys(frame, {{L"time", NUMBER}, {L"billboard", DICTIONARY}},
            [&](const quip::Dictionary &f) { return describeChannel(framesOf(f)); });
  std::string said = quiptest::captureErrors([&] { describeChannel(framesOf(frame)); });
  EXPECT_NE(said.find("\"frames\" element 1 is not a dictionary: 5"), std::string::npos) << said;
}
