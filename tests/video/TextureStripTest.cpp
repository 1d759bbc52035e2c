// The packed texture file read by the load's first step, then a strip of
// quads drawn with each kind of texture and read back from the GL.

#include "support/GLFixture.h"

#include "TexturePacker.h"
#include "framework/CorvaneDatabase.h"
#include "framework/TextureAssets.h"
#include "support/FrameworkTestSupport.h"
#include "support/TextureFileBuilder.h"
#include "texture/PVRTC.h"
#include "texture/TextureAnswers.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/TextureAccess.h"
#include "video/VertexRenderer.h"

#include <cstdlib>
#include <cstring>

namespace {

struct TextureStrip : testing::Test {
  testing_support::TempFolder folder;
  CorvaneDatabase *database = nullptr;
  video::OpenGLCanvas *canvas = nullptr;

  void SetUp() override {
    testing::internal::CaptureStderr();
    ASSERT_TRUE(texpack::packTextures(String(CORVANE_SOURCE_DIR) + L"/data/textures.!",
                                      texpack::textureFileUnder(folder.wide())));
    installTextureAssets();
    database = new CorvaneDatabase(Symbol::intern(L"stripTest"), folder.wide());
    Database::registerDatabase(database);
    Database::setCurrent(database->name());
    database->beginLoad();
    database->loadDatabase(CorvaneDatabase::LOAD_TEXTURES);
    testing::internal::GetCapturedStderr();

    gltest::resetWindow();
    gltest::freshContext();
    canvas = &gltest::canvas();
    canvas->resetMatrices();
    canvas->setScreenProjection(320.0f, 480.0f);
    gltest::plainState();
    canvas->setClearColor(math::Color::black);
    canvas->clear(video::Canvas::CLEAR_COLOR);
  }
  void TearDown() override {
    // The textures' GL objects go before the manager that owns them.
    canvas->renderState().setTexture(nullptr, 0);
    Database::releaseRegistry();
    video::TextureAccess::setInstance(nullptr);
  }

  Texture *texture(const wchar_t *name) {
    return video::findTexture(*database, Symbol::intern(name));
  }

  // A 64 x 64 quad at column i, drawn through the vertex renderer.
  void quad(int i, Texture *t) {
    video::RenderState &state = canvas->renderState();
    state.setTexture(t, 0);
    state.setBlending(true);
    state.setBlendMode(video::BLEND_NORMAL);
    canvas->setColor(math::Color::white);
    video::VertexRenderer &vr = canvas->vertexRenderer();
    vr.begin(video::FORMAT_COLORED, video::PRIMITIVE_TRIANGLE_STRIP);
    const float x = 64.0f * float(i);
    vr.texCoord(0, 0);
    vr.vertex(x, 0, 0);
    vr.texCoord(1, 0);
    vr.vertex(x + 64, 0, 0);
    vr.texCoord(0, 1);
    vr.vertex(x, 64, 0);
    vr.texCoord(1, 1);
    vr.vertex(x + 64, 64, 0);
    vr.end();
  }
};

} // namespace

TEST_F(TextureStrip, EachKindOfTextureDrawsItsColours) {
  TextureManager &textures = database->textureManager();
  ASSERT_GE(textures.count(), 12u);
  // Listed textures reach OpenGL only when first drawn.
  for (uint32_t i = 0; i < textures.count(); ++i) {
    TextureSimple *simple = textures.at(i)->currentFrame();
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->existingGLName(), 0u) << textures.at(i)->name().text();
  }

  testing::internal::CaptureStderr();
  Texture *missing = texture(L"noSuchTexture");
  testing::internal::GetCapturedStderr();
  struct Case {
    const wchar_t *name;
    Texture *texture;
    gltest::Rgba expected;
    int tolerance;
  } cases[] = {
      {L"solid (png)", texture(L"solid"), {40, 200, 90, 255}, 2},
      // 200, 60, 30 at alpha 160 over black.
      {L"tint (jpeg pair)", texture(L"tint"), {125, 37, 18, 255}, 5},
      {L"sky (mipmapped ulv)", texture(L"sky"), {120, 180, 240, 255}, 8},
      {L"missing", missing, {255, 0, 255, 255}, 0},
  };
  for (int i = 0; i < 4; ++i)
    quad(i, cases[i].texture);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  for (int i = 0; i < 4; ++i) {
    const Case &c = cases[i];
    for (int probe : {12, 32, 52}) {
      gltest::Rgba p = gltest::glPixel(64 * i + probe, probe);
      EXPECT_NEAR(p.r, c.expected.r, c.tolerance) << c.name;
      EXPECT_NEAR(p.g, c.expected.g, c.tolerance) << c.name;
      EXPECT_NEAR(p.b, c.expected.b, c.tolerance) << c.name;
    }
    EXPECT_NE(static_cast<TextureSimple *>(c.texture)->existingGLName(), 0u) << c.name;
  }
  // Beyond the strip nothing was drawn; what was not drawn was not uploaded.
  EXPECT_EQ(gltest::glPixel(290, 32).r, 0);
  EXPECT_EQ(static_cast<TextureSimple *>(texture(L"checker"))->existingGLName(), 0u);
  // llvmpipe offers no PVRTC.
  EXPECT_FALSE(isPVRTCSupported());
}

TEST_F(TextureStrip, AnimatedTexturesDrawTheirCurrentFrame) {
  Texture *flame = texture(L"flame");
  ASSERT_NE(flame, nullptr);
  database->textureManager().update();
  ASSERT_EQ(flame->currentFrame()->name(), Symbol::intern(L"flame2"));
  quad(0, flame);
  EXPECT_NE(flame->currentFrame()->existingGLName(), 0u);
  EXPECT_EQ(static_cast<TextureSimple *>(texture(L"flame1"))->existingGLName(), 0u);
  // The middle of a flame is hot: red at full, some green.
  gltest::Rgba middle = gltest::glPixel(32, 32);
  EXPECT_GT(middle.r, 200);
  EXPECT_GT(middle.g, 100);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureStrip, AnRgb555ImageUploadsAndDrawsItsColour) {
  auto *pixels = new PixelBuffer(texturetest::solid(4, 4, PixelBuffer::RGB555, 200, 60, 30));
  TextureSimple made(database, Symbol::intern(L"fiveFiveFive"), pixels);
  testing::internal::CaptureStderr();
  quad(0, &made);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(made.uploaded()) << log;
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  gltest::expectRgb(32, 32, 200, 60, 30, 8);
  canvas->renderState().setTexture(nullptr, 0);
  made.unload();
}

namespace {

// A texture file of image data that is cut short or damaged, in a manager
// of its own.
struct DamagedImages : testing::Test {
  testing_support::TempFolder folder;
  Database database{Symbol::intern(L"damagedImages"), L"."};
  TextureManager manager{&database};
  void SetUp() override {
    gltest::resetWindow();
    gltest::plainState();
  }
};

} // namespace

TEST_F(DamagedImages, FailToUploadWithAWarningAndNoCrash) {
  texturetest::TextureFileBuilder file;
  std::vector<unsigned char> pvr(52 + 32, 0);
  const uint32_t header[] = {52, 8, 8, 0, 25, 32};
  memcpy(pvr.data(), header, sizeof header);
  memcpy(&pvr[44], "PVR!", 4);
  // A ULV image whose header announces a 512 x 512 rgba8888 image.
  std::vector<unsigned char> ulv = texturetest::ulv(
      texturetest::solid(4, 4, PixelBuffer::RGB888, 1, 2, 3), PixelBuffer::RGB565, false);
  ulv[1] = 0;
  ulv[2] = 2;
  file.simple(L"bigUlv", TEXTURE_ULV, 4, ulv);
  // The last image loses its last bytes.
  file.simple(L"cutPvr", TEXTURE_PVR, 8, pvr);
  std::string bytes = file.bytes();
  folder.write("t.dat", bytes.substr(0, bytes.size() - 10));
  testing::internal::CaptureStderr();
  ASSERT_TRUE(manager.loadMonolith(String::fromUtf8(folder.path("t.dat").c_str())));
  for (const wchar_t *name : {L"cutPvr", L"bigUlv"}) {
    auto *texture = static_cast<TextureSimple *>(manager.find(Symbol::intern(name)));
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->glName(), 0u) << name;
    EXPECT_FALSE(texture->uploaded()) << name;
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Failed to create OpenGL texture object: cutPvr"), std::string::npos) << err;
  EXPECT_NE(err.find("Failed to create OpenGL texture object: bigUlv"), std::string::npos) << err;
  for (uint32_t i = 0; i < manager.count(); ++i)
    manager.at(i)->unload();
}

namespace {

// Mip-mapped textures of each source, in a manager of their own, drawn as
// one-pixel quads so that their smallest level shows.
struct MipmapLevels : testing::Test {
  testing_support::TempFolder folder;
  Database database{Symbol::intern(L"mipmapLevels"), L"."};
  TextureManager manager{&database};
  video::OpenGLCanvas *canvas = nullptr;
  void SetUp() override {
    installTextureAnswers();
    gltest::resetWindow();
    canvas = &gltest::clearedScreen();
  }
  void TearDown() override {
    canvas->renderState().setTexture(nullptr, 0);
    for (uint32_t i = 0; i < manager.count(); ++i)
      manager.at(i)->unload();
    video::TextureAccess::setInstance(nullptr);
  }
  // A 16 x 16 image, its left half red and its right half blue.
  static PixelBuffer halves(int format) {
    PixelBuffer image = texturetest::solid(16, 16, format, 255, 0, 0);
    image.fillRect(math::Vector2i(8, 0), math::Vector2i(8, 16), 0, 0, 255, 255);
    return image;
  }
  // The texture drawn over w x h pixels at (x, y); whether the driver was
  // left to make its smaller levels.
  bool draw(Texture *texture, int x, int y, int w, int h) {
    video::RenderState &state = canvas->renderState();
    state.setTexture(texture, 0);
    canvas->setColor(math::Color::white);
    video::VertexRenderer &vr = canvas->vertexRenderer();
    vr.begin(video::FORMAT_COLORED, video::PRIMITIVE_TRIANGLE_STRIP);
    vr.texCoord(0, 0);
    vr.vertex(float(x), float(y), 0);
    vr.texCoord(1, 0);
    vr.vertex(float(x + w), float(y), 0);
    vr.texCoord(0, 1);
    vr.vertex(float(x), float(y + h), 0);
    vr.texCoord(1, 1);
    vr.vertex(float(x + w), float(y + h), 0);
    vr.end();
    canvas->flush();
    GLint generated = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, &generated);
    return generated == GL_TRUE;
  }
  bool drawOnePixel(Texture *texture, int x) { return draw(texture, x, 0, 1, 1); }
};

} // namespace

// The driver makes the smaller levels by a blit through a shader it compiles
// on first use: a stalled frame on a software renderer. Stored levels are
// taken as they are and the halvings of 8-bit images are made while
// uploading; only other images are left to the driver. Each way the
// smallest level is the image's mean.
TEST_F(MipmapLevels, TheDriverMakesOnlyTheLevelsNoOneElseDoes) {
  texturetest::TextureFileBuilder file;
  file.simple(L"png", TEXTURE_PNG, 16, texturetest::png(halves(PixelBuffer::RGBA8888))).mipmap =
      true;
  // Stored levels are the file's business: one colour throughout.
  file.simple(L"ulv", TEXTURE_ULV, 16,
              texturetest::ulv(texturetest::solid(16, 16, PixelBuffer::RGB888, 128, 0, 128),
                               PixelBuffer::RGB565, true))
      .mipmap = true;
  folder.write("t.dat", file.bytes());
  ASSERT_TRUE(manager.loadMonolith(String::fromUtf8(folder.path("t.dat").c_str())));
  auto held = [this](const wchar_t *name, int format) {
    auto *texture =
        new TextureSimple(&database, Symbol::intern(name), new PixelBuffer(halves(format)));
    texture->mipmap = true;
    manager.addTexture(texture);
    return texture;
  };
  struct Case {
    Texture *texture;
    bool driverMakesLevels;
  } cases[] = {
      {manager.find(Symbol::intern(L"png")), false},
      {manager.find(Symbol::intern(L"ulv")), false},
      {held(L"heldRgba", PixelBuffer::RGBA8888), false},
      {held(L"heldRgb", PixelBuffer::RGB888), false},
      {held(L"held565", PixelBuffer::RGB565), true},
  };
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(cases[i].texture, nullptr) << i;
    EXPECT_EQ(drawOnePixel(cases[i].texture, 4 * i), cases[i].driverMakesLevels) << i;
    EXPECT_TRUE(cases[i].texture->currentFrame()->uploaded()) << i;
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  for (int i = 0; i < 5; ++i)
    gltest::expectRgb(4 * i, 0, 128, 0, 128, 10);
}

// A non-square image's stored levels stop where its shorter side reaches 1
// (16 x 4: 16 x 4, 8 x 2, 4 x 1); the levels after them are made down to
// 1 x 1, or the texture is incomplete and draws white. Each image is red in
// the first half of its longer side and blue in the second, so its own
// size shows both and its 1 x 1 level their mean.
TEST_F(MipmapLevels, AStoredChainThatStopsBeforeOneByOneIsCompleted) {
  struct Case {
    const wchar_t *name;
    uint32_t width, height;
    int format;
    bool driverMakesLevels;
  } cases[] = {
      {L"wide565", 64, 16, PixelBuffer::RGB565, false},
      {L"tall565", 16, 64, PixelBuffer::RGB565, false},
      {L"wide4444", 64, 16, PixelBuffer::RGBA4444, false},
      {L"wide888", 64, 16, PixelBuffer::RGB888, false},
      {L"tall8888", 16, 64, PixelBuffer::RGBA8888, false},
      {L"wide555", 32, 8, PixelBuffer::RGB555, false},
      // Two pixels thin: one stored level past the first, five made.
      {L"thinWide", 64, 2, PixelBuffer::RGB565, false},
      {L"thinTall", 2, 64, PixelBuffer::RGB888, false},
      // One pixel thin: one stored level, the rest the driver's.
      {L"lineWide", 64, 1, PixelBuffer::RGB565, true},
      {L"lineTall", 1, 64, PixelBuffer::RGB565, true},
  };
  texturetest::TextureFileBuilder file;
  for (const Case &c : cases) {
    const bool wide = c.width >= c.height;
    PixelBuffer image = texturetest::solid(c.width, c.height, PixelBuffer::RGB888, 255, 0, 0);
    if (wide)
      image.fillRect(math::Vector2i(int(c.width / 2), 0),
                     math::Vector2i(int(c.width / 2), int(c.height)), 0, 0, 255, 255);
    else
      image.fillRect(math::Vector2i(0, int(c.height / 2)),
                     math::Vector2i(int(c.width), int(c.height / 2)), 0, 0, 255, 255);
    file.simple(c.name, TEXTURE_ULV, c.width, texturetest::ulv(image, c.format, true)).mipmap =
        true;
  }
  folder.write("t.dat", file.bytes());
  ASSERT_TRUE(manager.loadMonolith(String::fromUtf8(folder.path("t.dat").c_str())));
  const int count = int(sizeof cases / sizeof cases[0]);
  for (int i = 0; i < count; ++i) {
    const Case &c = cases[i];
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    Texture *texture = manager.find(Symbol::intern(c.name));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(drawOnePixel(texture, 4 * i), c.driverMakesLevels);
    EXPECT_TRUE(texture->currentFrame()->uploaded());
    // At its own size, in a cell of 80 x 80 above the row of single pixels.
    const int x = 80 * (i % 4), y = 20 + 80 * (i / 4);
    draw(texture, x, y, int(c.width), int(c.height));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    gltest::expectRgb(4 * i, 0, 128, 0, 128, 12);
    // A quarter in along the longer side red, three quarters in blue.
    const bool wide = c.width >= c.height;
    const int along = int(wide ? c.width : c.height) / 4;
    const int firstX = wide ? x + along : x, firstY = wide ? y : y + along;
    const int secondX = wide ? x + 3 * along : x, secondY = wide ? y : y + 3 * along;
    gltest::expectRgb(firstX, firstY, 255, 0, 0, 8);
    gltest::expectRgb(secondX, secondY, 0, 0, 255, 8);
  }
}
