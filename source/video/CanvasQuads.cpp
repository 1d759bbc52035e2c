// The canvas's entry points into its quad batch: free 3-D quads and
// billboards, their corners placed on the CPU.

#include "video/BillboardQuad.h"
#include "video/Canvas.h"
#include "video/QuadBatch.h"
#include "video/RenderPass.h"
#include "video/TextureAccess.h"

namespace video {

namespace {

// Index entries are offsets into the four vertices just added, shifted by the batch's vertex count
// before them.
void addQuadIndices(QuadBatch &batch, uint16_t base, const uint8_t (&pattern)[6]) {
  for (uint8_t i : pattern)
    batch.addIndex(uint16_t(base + i));
}

// quadPattern suits corners given in order round the quad. billboardPattern suits the zig-zag
// order placeBillboard adds them in: top-left, bottom-left, top-right, bottom-right.
const uint8_t quadPattern[6] = {0, 1, 3, 3, 1, 2};
const uint8_t billboardPattern[6] = {0, 1, 2, 2, 1, 3};

} // namespace

// Returns false, and records nothing, when there are no quads or when the pass colour times the
// colour stack's top is fully transparent. Otherwise it builds the batch state from the canvas's
// effective settings. It flushes the batch first if the batch cannot take n more quads in that
// state, then records the pass and colour.
bool Canvas::prepareQuads(uint16_t n, bool opaque, const RenderPass &pass) {
  if (n == 0)
    return false;
  math::Color color = pass.color;
  if (colorStackSize())
    color *= colorStackTop();
  if (color.a == 0.0f)
    return false;

  QuadBatch::State s;
  s.texture = pass.texture;
  s.depthTest = effectiveDepthTest(pass.depthTest);
  s.depthWrite = effectiveDepthWrite(pass.depthWrite);
  s.depthFunction = effectiveDepthFunction(pass.depthFunction);
  s.textureStyle = effectiveTextureStyle(pass.textureStyle, 0);
  s.blendMode = effectiveBlendMode(pass.blend);
  // Under ENABLE_DEFAULT, blending is off only when the texture, the combined alpha and every
  // vertex are opaque and the blend mode does not always blend.
  if (pass.blendBehavior == ENABLE_ENABLE)
    s.blending = true;
  else if (pass.blendBehavior == ENABLE_DEFAULT)
    s.blending = !(textureIsOpaque(pass.texture) && color.a >= 1.0f && opaque &&
                   !blendAlwaysBlends(s.blendMode));
  else
    s.blending = false;
  s.lit = pass.lit;
  s.cull = pass.cull;
  s.alphaTest = pass.alphaTest;
  s.alphaFunction = pass.alphaFunction;
  s.alphaReference = pass.alphaReference;
  s.twoD = is2D();

  QuadBatch &batch = *m_quadBatch;
  if (!batch.accepts(n, s))
    flushQuadBatch();
  batch.record(pass, s, color);
  return true;
}

void Canvas::flushQuadBatch() {
  QuadBatch &batch = *m_quadBatch;
  // When beginFlush refuses, nothing is drawn and endFlush is not called.
  if (!batch.beginFlush())
    return;
  drawQuadBatch(batch);
  batch.endFlush();
}

// The quad counts as opaque only when all four vertex alphas are 1. Corners are taken through the
// model matrix here on the CPU, and each colour is multiplied by the batch colour.
void Canvas::drawQuad(const math::Vector3 *positions, const math::Color *colors,
                      const math::Vector2 *texCoords, const RenderPass &pass) {
  bool opaque = true;
  for (int i = 0; i < 4; ++i)
    if (colors[i].a < 1.0f)
      opaque = false;
  if (!prepareQuads(4, opaque, pass))
    return;
  QuadBatch &batch = *m_quadBatch;
  const math::Matrix4 &model = m_stacks[MODEL].top();
  uint16_t base = batch.vertexCount();
  for (int i = 0; i < 4; ++i) {
    math::Color c = colors[i];
    c *= batch.batchColor();
    batch.addVertex(model.transformPoint(positions[i]), c, texCoords[i]);
  }
  addQuadIndices(batch, base, quadPattern);
}

namespace {

// The pass a billboard draws with, filled in place so that nothing is built
// per quad.
void billboardPass(const BillboardQuad &b, bool threeD, RenderPass &pass) {
  pass.texture = b.texture;
  pass.blend = b.blend;
  pass.blendBehavior = b.blendBehavior;
  pass.textureStyle = b.textureStyle;
  pass.color = b.color;
  pass.lit = false;
  pass.cull = false;
  pass.depthFunction = COMPARE_LESS_OR_EQUAL;
  // A 2-D billboard gets no depth test, depth write or alpha test, and its alpha function is
  // COMPARE_ALWAYS.
  pass.depthTest = threeD && b.depthTest;
  pass.depthWrite = threeD && b.depthWrite;
  pass.alphaTest = threeD && b.alphaTest;
  pass.alphaFunction = threeD ? b.alphaFunction : COMPARE_ALWAYS;
  pass.alphaReference = threeD ? b.alphaReference : 0.0f;
}

} // namespace

void Canvas::drawBillboard(const BillboardQuad &billboard) {
  RenderPass &pass = *m_billboardPass;
  billboardPass(billboard, false, pass);
  if (!prepareQuads(4, true, pass))
    return;
  math::Vector3 position(billboard.position.x, billboard.position.y, 0.0f);
  placeBillboard(billboard, position, ALIGN_XY);
}

void Canvas::drawBillboard3D(const BillboardQuad &billboard) {
  RenderPass &pass = *m_billboardPass;
  billboardPass(billboard, true, pass);
  if (!prepareQuads(4, true, pass))
    return;
  int alignment = billboard.alignment;
  // Without a camera there is no view to face, so a camera-facing billboard falls back to the xy
  // plane.
  if (alignment == ALIGN_FACE_CAMERA && !m_camera)
    alignment = ALIGN_XY;
  placeBillboard(billboard, billboard.position, alignment);
}

// Builds the billboard's matrix in the scratch stack from the model top. Then it applies
// translation, the camera turn for camera-facing billboards, the billboard's own rotation and
// scale, and adds four transformed corners. Zero translation and rotation are skipped.
void Canvas::placeBillboard(const BillboardQuad &b, const math::Vector3 &position, int alignment) {
  QuadBatch &batch = *m_quadBatch;
  math::Matrix4 &m = m_scratch.top();
  m = m_stacks[MODEL].top();
  if (position.x != 0.0f || position.y != 0.0f || position.z != 0.0f)
    m_scratch.translate(position);
  if (alignment == ALIGN_FACE_CAMERA && m_cameraView.angle != 0.0f)
    m_scratch.rotate(m_cameraView.axis, m_cameraView.angle);
  if (alignment == ALIGN_XZ) {
    if (b.rotation != 0.0f)
      m_scratch.rotate(math::Vector3(0.0f, -1.0f, 0.0f), b.rotation);
    m_scratch.scale(b.scale.x, 1.0f, b.scale.y);
  } else {
    if (b.rotation != 0.0f)
      m_scratch.rotate(math::Vector3(0.0f, 0.0f, -1.0f), b.rotation);
    m_scratch.scale(b.scale.x, b.scale.y, 1.0f);
  }
  float left, right, top, bottom;
  if (b.centered) {
    right = b.size.x * 0.5f;
    top = b.size.y * 0.5f;
    left = -right;
    bottom = -top;
  } else {
    // Uncentred quads hang from their origin. For example, size (8, 4) with origin (2, 1) gives
    // left -2, right 6, bottom -1 and top 3.
    left = -b.origin.x;
    bottom = -b.origin.y;
    right = b.size.x - b.origin.x;
    top = b.size.y - b.origin.y;
  }
  auto corner = [&](float x, float y) {
    // ALIGN_XZ lays the quad flat, with its up direction along -z.
    return alignment == ALIGN_XZ ? math::Vector3(x, 0.0f, -y) : math::Vector3(x, y, 0.0f);
  };
  const math::Color &c = batch.batchColor();
  uint16_t base = batch.vertexCount();
  batch.addVertex(m.transformPoint(corner(left, top)), c, b.texCoords[0]);
  batch.addVertex(m.transformPoint(corner(left, bottom)), c, b.texCoords[1]);
  // The corners go in zig-zag order, so the top-right vertex takes texCoords[3] and the
  // bottom-right takes texCoords[2].
  batch.addVertex(m.transformPoint(corner(right, top)), c, b.texCoords[3]);
  batch.addVertex(m.transformPoint(corner(right, bottom)), c, b.texCoords[2]);
  addQuadIndices(batch, base, billboardPattern);
}

} // namespace video
