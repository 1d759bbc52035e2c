/*
 * Draws a 3-D billboard through the canvas and keeps its 3-D settings beside the base's look.
 * describe3D lays the position, alignment, alpha test and depth flags over the base description,
 * and render hands that to the canvas after settling pending texture sizes. The dictionary form
 * writes only settings away from their defaults. The binary form uses codes 11 to 17 with raw
 * values and compares against a default 3-D billboard, not the prototype.
 */
#include "billboard/Billboard3D.h"

#include "billboard/BillboardKeys.h"
#include "file/BinaryPrimitives.h"
#include "file/ByteProducer.h"
#include "file/ByteReceiver.h"
#include "math/KeyRead.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "video/Canvas.h"

// The base's look, then every 3-D setting.
void Billboard3D::copyFrom(const Billboard3D &o) {
  Billboard::copyFrom(o);
  position = o.position;
  alphaTest = o.alphaTest;
  alphaFunction = o.alphaFunction;
  alphaReference = o.alphaReference;
  depthTest = o.depthTest;
  depthWrite = o.depthWrite;
  alignment = o.alignment;
}

void Billboard3D::describe3D(video::BillboardQuad &out) const {
  describe(out);
  // Set after describe, so these are the values the quad keeps.
  out.position = position;
  out.alignment = alignment;
  out.depthTest = depthTest;
  out.depthWrite = depthWrite;
  out.alphaTest = alphaTest;
  out.alphaFunction = alphaFunction;
  out.alphaReference = alphaReference;
}

void Billboard3D::render(video::Canvas &canvas) {
  if (!m_texture)
    return;
  // Applies a waiting sub-rectangle or size before describing, as the 2-D billboard does.
  settle();
  video::BillboardQuad quad;
  describe3D(quad);
  canvas.drawBillboard3D(quad);
}

void Billboard3D::read(Database *database, const quip::Dictionary &d, const String &owner) {
  // The base gets no owner, so this one scope names the owner for its keys and these.
  quip::ReadContext named(owner);
  Billboard::read(database, d);
  const BillboardKeys &k = billboardKeys();
  math::readKey(d, k.position, position);
  math::readKey(d, k.alphaTest, alphaTest);
  Symbol name;
  if (math::readKey(d, k.alphaFunction, name)) {
    // A name that is no comparison maps to COMPARE_COUNT or above; it is warned about and the old
    // function stays.
    int function = video::compareFromSymbol(name);
    if (function < video::COMPARE_COUNT)
      alphaFunction = function;
    else
      math::warnName(k.alphaFunction, name, L"is not a comparison");
  }
  math::readKey(d, k.alphaReference, alphaReference);
  math::readKey(d, k.depthTest, depthTest);
  math::readKey(d, k.depthWrite, depthWrite);
  if (math::readKey(d, k.alignment, name)) {
    // Any other name keeps the current alignment.
    if (name == k.xy)
      alignment = video::ALIGN_XY;
    else if (name == k.xz)
      alignment = video::ALIGN_XZ;
    else if (name == k.faceCamera)
      alignment = video::ALIGN_FACE_CAMERA;
    else
      math::warnName(k.alignment, name, L"is not an alignment");
  }
}

void Billboard3D::write(quip::Dictionary &d) const {
  Billboard::write(d);
  const BillboardKeys &k = billboardKeys();
  if (position.x != 0.0f || position.y != 0.0f || position.z != 0.0f)
    d.set(k.position, position.toToken());
  if (alphaTest)
    d.set(k.alphaTest, quip::boolToken(true));
  if (alphaFunction != video::COMPARE_ALWAYS)
    d.set(k.alphaFunction, quip::Token(video::compareSymbol(alphaFunction), false));
  if (alphaReference != 0.0f)
    d.set(k.alphaReference, quip::Token(alphaReference));
  if (depthTest)
    d.set(k.depthTest, quip::boolToken(true));
  if (depthWrite)
    d.set(k.depthWrite, quip::boolToken(true));
  // ALIGN_XY is the default, so it gets no key.
  if (alignment == video::ALIGN_XZ)
    d.set(k.alignment, quip::Token(k.xz, false));
  else if (alignment == video::ALIGN_FACE_CAMERA)
    d.set(k.alignment, quip::Token(k.faceCamera, false));
}

// A 3-D billboard's record is a file's only: its own fields take no extents.
bool Billboard3D::readField(Database *, file::ByteProducer &in, unsigned code,
                            const file::SavedExtents &) {
  // Booleans are one byte, true when not zero; position and alphaReference are raw floats.
  uint8_t byte = 0;
  switch (code) {
  case 11:
    file::read(position.x, in);
    file::read(position.y, in);
    file::read(position.z, in);
    return true;
  case 12:
    file::read(byte, in);
    alphaTest = byte != 0;
    return true;
  case 13:
    file::read(alphaFunction, in);
    // An out-of-range function becomes COMPARE_ALWAYS rather than failing the record.
    if (alphaFunction < 0 || alphaFunction >= video::COMPARE_COUNT)
      alphaFunction = video::COMPARE_ALWAYS;
    return true;
  case 14:
    file::read(alphaReference, in);
    return true;
  case 15:
    file::read(byte, in);
    depthTest = byte != 0;
    return true;
  case 16:
    file::read(byte, in);
    depthWrite = byte != 0;
    return true;
  case 17:
    file::read(alignment, in);
    return true;
  default:
    // Returning false makes the base end the record.
    return false;
  }
}

void Billboard3D::writeFields(Database *, file::ByteReceiver &out,
                              const file::SavedExtents &) const {
  // The reference is a default 3-D billboard, never the prototype, so a billboard with default
  // settings writes none of codes 11 to 17.
  const Billboard3D d;
  if (position.x != d.position.x || position.y != d.position.y || position.z != d.position.z) {
    file::write(uint8_t(11), out);
    file::write(position.x, out);
    file::write(position.y, out);
    file::write(position.z, out);
  }
  if (alphaTest != d.alphaTest) {
    file::write(uint8_t(12), out);
    file::write(uint8_t(alphaTest), out);
  }
  if (alphaFunction != d.alphaFunction) {
    file::write(uint8_t(13), out);
    // Written as int32_t, which readField reads back into the int.
    file::write(int32_t(alphaFunction), out);
  }
  if (alphaReference != d.alphaReference) {
    file::write(uint8_t(14), out);
    file::write(alphaReference, out);
  }
  if (depthTest != d.depthTest) {
    file::write(uint8_t(15), out);
    file::write(uint8_t(depthTest), out);
  }
  if (depthWrite != d.depthWrite) {
    file::write(uint8_t(16), out);
    file::write(uint8_t(depthWrite), out);
  }
  if (alignment != d.alignment) {
    file::write(uint8_t(17), out);
    file::write(int32_t(alignment), out);
  }
}

// A plain default 3-D billboard, whatever the prototype.
Billboard *Billboard3D::makeReference(Database *) const { return new Billboard3D; }
