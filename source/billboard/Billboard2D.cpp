/*
 * Draws a 2-D billboard through the canvas and maps between its place on screen and its texture.
 * boundingRectangle and colorAt share one placement: the local rectangle, centred on the position
 * or hung from the origin, is scaled by initialScale, turned by initialRotation degrees and moved
 * to position, and colorAt runs that chain backwards. The readers and writers add only the
 * position, code 11 in binary records, to the base's fields. drawThreeSlice builds a temporary
 * billboard from a prototype and draws it as three quads.
 */
#include "billboard/Billboard2D.h"

#include "billboard/BillboardKeys.h"
#include "file/BinaryPrimitives.h"
#include "file/ByteProducer.h"
#include "file/ByteReceiver.h"
#include "file/SavedFloat.h"
#include "math/KeyRead.h"
#include "math/Scalar.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "texture/Texture.h"
#include "texture/TextureSimple.h"
#include "video/Canvas.h"
#include "video/Quad3D.h"

#include <cmath>

void Billboard2D::copyFrom(const Billboard2D &other) {
  Billboard::copyFrom(other);
  position = other.position;
}

void Billboard2D::render(video::Canvas &canvas) {
  if (!m_texture)
    return;
  // settle applies a sub-rectangle or size that waited for the texture's width, so describe sees
  // final coordinates and size.
  settle();
  video::BillboardQuad quad;
  describe(quad);
  quad.position = math::Vector3(position.x, position.y, 0.0f);
  canvas.drawBillboard(quad);
}

void Billboard2D::read(Database *database, const quip::Dictionary &d, const String &owner) {
  // The owner's scope opens here and the base gets no owner, so one scope covers the base's keys
  // and the position.
  quip::ReadContext named(owner);
  Billboard::read(database, d);
  math::readKey(d, billboardKeys().position, position);
}

void Billboard2D::write(quip::Dictionary &d) const {
  Billboard::write(d);
  if (position.x != 0.0f || position.y != 0.0f)
    d.set(billboardKeys().position, position.toToken());
}

bool Billboard2D::readField(Database *, file::ByteProducer &in, unsigned code,
                            const file::SavedExtents &extents) {
  if (code != 11)
    return false;
  const String field = savedField(extents, L"position");
  // Both coordinates use the place range, as writeFields does, and share one field name for any
  // refusal.
  file::readSaved(in, position.x, extents.place, field.c_str());
  file::readSaved(in, position.y, extents.place, field.c_str());
  return true;
}

void Billboard2D::writeFields(Database *database, file::ByteReceiver &out,
                              const file::SavedExtents &extents) const {
  // The reference is built as any billboard naming this prototype starts, so the position is
  // written only when it differs from that start.
  Billboard2D reference;
  if (!m_prototype.isEmpty())
    reference.setPrototype(database, m_prototype);
  if (position.x != reference.position.x || position.y != reference.position.y) {
    file::write(uint8_t(11), out);
    file::write(file::savedForm(position.x, extents.place), out);
    file::write(file::savedForm(position.y, extents.place), out);
  }
}

Billboard *Billboard2D::makeReference(Database *) const { return new Billboard2D; }

math::Rectangle Billboard2D::boundingRectangle() const {
  math::Vector2 s(size.x * initialScale.x, size.y * initialScale.y);
  math::Vector2 corners[4];
  // Corners relative to the position, in one order for both branches: left high, left low, right
  // high, right low.
  if (!centered) {
    math::Vector2 o = origin();
    o.x *= initialScale.x;
    o.y *= initialScale.y;
    corners[0] = math::Vector2(-o.x, s.y - o.y);
    corners[1] = math::Vector2(-o.x, -o.y);
    corners[2] = math::Vector2(s.x - o.x, s.y - o.y);
    corners[3] = math::Vector2(s.x - o.x, -o.y);
  } else {
    math::Vector2 h = s * 0.5f;
    corners[0] = math::Vector2(-h.x, h.y);
    corners[1] = math::Vector2(-h.x, -h.y);
    corners[2] = math::Vector2(h.x, h.y);
    corners[3] = math::Vector2(h.x, -h.y);
  }
  // Each corner turns about the position; colorAt undoes this with the negated angle.
  if (initialRotation != 0.0f) {
    double a = double(initialRotation) * math::degreesToRadians;
    float c = float(std::cos(a)), sn = float(std::sin(a));
    for (math::Vector2 &p : corners)
      p = math::Vector2(p.x * c + p.y * sn, p.y * c - p.x * sn);
  }
  math::Rectangle r;
  // The box starts as the first corner with no size and grows over the other three. Example:
  // centred, scaled size (20, 4), unrotated, at (100, 50) spans x 90..110 and y 48..52.
  r.set(position.x + corners[0].x, position.y + corners[0].y, 0.0f, 0.0f);
  for (int i = 1; i < 4; ++i)
    r.include(position + corners[i]);
  return r;
}

bool Billboard2D::colorAt(const math::Vector2 &point, math::Color &out) const {
  // A zero scale would divide by zero below; a zero size has no area to hit.
  if (initialScale.x == 0.0f || initialScale.y == 0.0f || size.x == 0.0f || size.y == 0.0f)
    return false;
  TextureSimple *frame = m_texture ? m_texture->currentFrame() : nullptr;
  if (!frame)
    return false;
  // Into the local frame: translation, then rotation by the negated angle, then unscaling, the
  // reverse of boundingRectangle.
  math::Vector2 p = point - position;
  if (initialRotation != 0.0f) {
    double a = -double(initialRotation) * math::degreesToRadians;
    float c = float(std::cos(a)), s = float(std::sin(a));
    p = math::Vector2(p.x * c + p.y * s, p.y * c - p.x * s);
  }
  p.x /= initialScale.x;
  p.y /= initialScale.y;
  math::Vector2 lo = centered ? size * -0.5f : origin() * -1.0f;
  math::Vector2 hi = lo + size;
  if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y)
    return false;
  // f is the fraction across from the left and down from the high edge. Example: size (10, 10),
  // centred, local point (2.5, 2.5): lo (-5, -5), f (0.75, 0.25).
  math::Vector2 f((p.x - lo.x) / size.x, (size.y - (p.y - lo.y)) / size.y);
  math::Vector2 c[4];
  getTexCoords(c);
  float u = c[1].x + (c[3].x - c[1].x) * f.x;
  float v = c[3].y + (c[1].y - c[3].y) * f.y;
  // The image's own width when the texture lists no size (reading the pixel
  // loads the image).
  PixelBuffer *pixels = frame->pixels();
  float side =
      frame->listedSize ? float(frame->listedSize) : (pixels ? float(pixels->width()) : 0.0f);
  // Coordinates times the side give the pixel: (0.75, 0.25) on a 64-pixel side is pixel (48, 16).
  float px = u * side, py = v * side;
  // A negative pixel would wrap in the unsigned conversion; a side of 0 means no known image.
  if (px < 0.0f || py < 0.0f || side == 0.0f)
    return false;
  math::PackedColor packed = frame->colorAt(uint32_t(px), uint32_t(py));
  out = math::Color(packed.r / 255.0f, packed.g / 255.0f, packed.b / 255.0f, packed.a / 255.0f);
  return true;
}

void Billboard2D::drawThreeSlice(video::Canvas &canvas, Database *database, Symbol prototype,
                                 float capWidth, float width, const math::Vector2 &position,
                                 const math::Color &color) {
  Billboard2D b(database, prototype);
  b.settle();
  // The cap fraction below divides by size.x.
  if (!b.m_texture || b.size.x == 0.0f)
    return;
  // Never narrower than both caps, so the middle slice cannot get a negative width.
  float w = std::max(width, 2.0f * capWidth);
  float u0 = b.texCoords[1].x, u1 = b.texCoords[2].x;
  float vTop = b.texCoords[0].y, vBottom = b.texCoords[1].y;
  // Caps keep their share of the texture: size.x 64, capWidth 16 and u 0..1 give ua 0.25 and ub
  // 0.75.
  float ua = u0 + (capWidth / b.size.x) * (u1 - u0);
  float ub = u0 + (1.0f - capWidth / b.size.x) * (u1 - u0);
  float yLow, yHigh;
  if (b.centered) {
    yLow = position.y - b.size.y / 2;
    yHigh = position.y + b.size.y / 2;
  } else {
    yLow = position.y - b.storedOrigin.y;
    yHigh = position.y + (b.size.y - b.storedOrigin.y);
  }
  // Width 200 at x 0 with caps of 16 gives edges -100, -84, 84, 100; only the middle stretches.
  float xs[4] = {position.x - w / 2, position.x - w / 2 + capWidth, position.x + w / 2 - capWidth,
                 position.x + w / 2};
  float us[4] = {u0, ua, ub, u1};
  // Only the prototype's texture, coordinates, size and origin are used; the colour comes from the
  // argument.
  video::Quad3D quad;
  quad.renderPass().texture = b.m_texture;
  quad.renderPass().lit = false;
  quad.renderPass().cull = false;
  quad.renderPass().depthTest = false;
  quad.renderPass().depthWrite = false;
  for (int i = 0; i < 4; ++i)
    quad.color(i) = color;
  for (int slice = 0; slice < 3; ++slice) {
    quad.position(0) = math::Vector3(xs[slice], yHigh, 0.0f);
    quad.position(1) = math::Vector3(xs[slice], yLow, 0.0f);
    quad.position(2) = math::Vector3(xs[slice + 1], yLow, 0.0f);
    quad.position(3) = math::Vector3(xs[slice + 1], yHigh, 0.0f);
    quad.texCoord(0) = math::Vector2(us[slice], vTop);
    quad.texCoord(1) = math::Vector2(us[slice], vBottom);
    quad.texCoord(2) = math::Vector2(us[slice + 1], vBottom);
    quad.texCoord(3) = math::Vector2(us[slice + 1], vTop);
    quad.render(canvas);
  }
}
