#include "tumblix/gui/DrawingWarmUp.h"

#include "file/Database.h"
#include "surface/PixelBuffer.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "tumblix/scores/Globe.h"
#include "video/BillboardQuad.h"
#include "video/Canvas.h"
#include "video/RenderPass.h"
#include "video/Window.h"

#include <memory>
#include <vector>

namespace GUI {

namespace {

// What the renderer tells textures apart by: their pixels' format, their
// mipmaps and their wrapping.
struct TextureKind {
  int format;
  bool mipmap;
  bool wrap;
};

enum Blending { OPAQUE, NORMAL, ADDITIVE };
enum Shape { QUAD, ALPHA_TESTED_QUAD, POINT };

// One way of drawing: a texture of a kind (or none), a blending, a shape,
// and one colour or one for each corner (which the renderer tells apart
// too). These are the ways the pages, the globe's scores and the level
// draw (each costs the renderer a compile): their pictures, fonts and
// sprites are 8-bit rgba, the level previews rgb565. One left out costs
// only the frame that first draws it.
struct Way {
  TextureKind kind;
  bool textured;
  Blending blending;
  Shape shape;
  bool colours;
};

constexpr TextureKind PICTURE{PixelBuffer::RGBA8888, false, false},
    SHRUNK_PICTURE{PixelBuffer::RGBA8888, true, false}, TILE{PixelBuffer::RGBA8888, false, true},
    SHRUNK_TILE{PixelBuffer::RGBA8888, true, true}, PREVIEW{PixelBuffer::RGB565, true, false},
    NONE{PixelBuffer::NONE, false, false};

constexpr Way ways[] = {
    {PICTURE, true, OPAQUE, QUAD, false},
    {PICTURE, true, NORMAL, QUAD, false},
    {PICTURE, true, NORMAL, QUAD, true},
    {PICTURE, true, ADDITIVE, QUAD, false},
    {PICTURE, true, ADDITIVE, QUAD, true},
    {PICTURE, true, NORMAL, POINT, false},
    {PICTURE, true, NORMAL, POINT, true},
    {PICTURE, true, ADDITIVE, POINT, true},
    {SHRUNK_PICTURE, true, NORMAL, QUAD, false},
    {SHRUNK_PICTURE, true, NORMAL, QUAD, true},
    {SHRUNK_PICTURE, true, ADDITIVE, QUAD, false},
    {SHRUNK_PICTURE, true, ADDITIVE, QUAD, true},
    {SHRUNK_PICTURE, true, NORMAL, ALPHA_TESTED_QUAD, true},
    {SHRUNK_PICTURE, true, ADDITIVE, ALPHA_TESTED_QUAD, true},
    {SHRUNK_PICTURE, true, NORMAL, POINT, true},
    {TILE, true, OPAQUE, QUAD, false},
    {TILE, true, NORMAL, QUAD, false},
    {SHRUNK_TILE, true, OPAQUE, QUAD, false},
    {PREVIEW, true, OPAQUE, QUAD, false},
    {PREVIEW, true, OPAQUE, QUAD, true},
    {PREVIEW, true, NORMAL, QUAD, false},
    {PREVIEW, true, NORMAL, QUAD, true},
    {NONE, false, OPAQUE, QUAD, true},
    {NONE, false, NORMAL, QUAD, true},
};

bool sameKind(const TextureKind &a, const TextureKind &b) {
  return a.format == b.format && a.mipmap == b.mipmap && a.wrap == b.wrap;
}

// A texture of the kind already up (the level previews are), else a small
// one made for the purpose, not in the texture manager.
class Samples {
public:
  explicit Samples(TextureManager *textures) : m_textures(textures) {}
  Texture *of(const TextureKind &kind) {
    for (auto &made : m_made)
      if (sameKind(made.kind, kind))
        return made.texture.get();
    if (m_textures)
      for (Symbol name : m_textures->findNames(String())) {
        Texture *texture = m_textures->find(name);
        auto *simple = texture && texture->kind() == Texture::SIMPLE
                           ? static_cast<TextureSimple *>(texture)
                           : nullptr;
        if (simple && simple->existingGLName() &&
            sameKind({int(simple->pixelFormat), simple->mipmap, simple->wrap}, kind))
          return simple;
      }
    static const Symbol name = Symbol::intern(L"drawingWarmUp");
    auto *pixels = new PixelBuffer;
    pixels->create(8, 8, kind.format);
    pixels->fill(255, 255, 255, 255);
    Made made{kind, std::make_unique<TextureSimple>(Database::current(), name, pixels)};
    made.texture->mipmap = kind.mipmap;
    made.texture->wrap = kind.wrap;
    made.texture->load();
    m_made.push_back(std::move(made));
    return m_made.back().texture.get();
  }

private:
  struct Made {
    TextureKind kind;
    std::unique_ptr<TextureSimple> texture;
  };
  TextureManager *m_textures;
  std::vector<Made> m_made;
};

// A quad one pixel wide in the window's corner, with a second beside it in
// another colour when the way takes a colour for each corner.
void drawQuad(video::Canvas &canvas, Texture *texture, const Way &way) {
  video::BillboardQuad quad;
  quad.texture = texture;
  quad.size = math::Vector2(1.0f, 1.0f);
  quad.texCoords[0] = math::Vector2(0.0f, 0.0f);
  quad.texCoords[1] = math::Vector2(0.0f, 1.0f);
  quad.texCoords[2] = math::Vector2(1.0f, 1.0f);
  quad.texCoords[3] = math::Vector2(1.0f, 0.0f);
  quad.position = math::Vector3(0.5f, 0.5f, 0.0f);
  quad.color = math::Color::white;
  quad.blend = way.blending == ADDITIVE ? video::BLEND_ADDITIVE : video::BLEND_NORMAL;
  quad.blendBehavior = way.blending == OPAQUE ? video::ENABLE_DISABLE : video::ENABLE_ENABLE;
  quad.alphaTest = way.shape == ALPHA_TESTED_QUAD;
  quad.alphaFunction = quad.alphaTest ? video::COMPARE_GREATER : video::COMPARE_ALWAYS;
  canvas.drawBillboard3D(quad);
  if (way.colours) {
    quad.color = math::Color(0.5f, 0.5f, 0.5f, 1.0f);
    canvas.drawBillboard3D(quad);
  }
}

// A point sprite, depth-tested and culled, as the level's sprites.
void drawPoint(video::Canvas &canvas, Texture *texture, const Way &way) {
  video::RenderPass pass;
  pass.texture = texture;
  pass.blend = way.blending == ADDITIVE ? video::BLEND_ADDITIVE : video::BLEND_NORMAL;
  pass.lit = false;
  const float position[2] = {0.5f, 0.5f}, size = 1.0f, attenuation[3] = {1.0f, 0.0f, 0.0f};
  const uint8_t colours[4] = {255, 255, 255, 255};
  canvas.drawPoints(position, 1, 2, way.colours ? colours : nullptr, &size, 1, 1.0f, attenuation,
                    pass);
}

} // namespace

void warmUpDrawing(video::Canvas &canvas) {
  Database *database = Database::current();
  Samples samples(database ? TextureManager::of(*database) : nullptr);
  canvas.resetMatrices();
  canvas.setScreenProjection(video::Window::screenSize());
  canvas.pushVertexDimensionOverride(true);
  for (const Way &way : ways) {
    if (!way.textured)
      // Plain fills take a colour for each corner.
      canvas.fillRect(0.0f, 0.0f, 1.0f, 1.0f,
                      math::Color(1.0f, 1.0f, 1.0f, way.blending == OPAQUE ? 1.0f : 0.5f),
                      video::BLEND_NORMAL);
    else if (way.shape == POINT)
      drawPoint(canvas, samples.of(way.kind), way);
    else
      drawQuad(canvas, samples.of(way.kind), way);
    canvas.flush();
  }
  canvas.popVertexDimensionOverride();
  // The globe draws lit meshes and sprites of its own.
  if (video::Globe::exists()) {
    canvas.setMatrixMode(video::Canvas::MODEL);
    canvas.pushMatrix();
    canvas.loadIdentity();
    video::Globe::instance().render(canvas);
    canvas.popMatrix();
  }
  canvas.flush();
  canvas.resetRenderState();
  canvas.resetMatrices();
}

} // namespace GUI
