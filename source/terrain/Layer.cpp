/*
 * Reads and writes one terrain layer's settings as a script dictionary, and its per-vertex colours
 * and two shore meshes as binary records; on destruction it returns its buffer objects to the
 * pool. read takes each key only when it is present and of the expected type, and otherwise leaves
 * the field as it was. write emits only values that differ from the member defaults. readBinary
 * sizes its arrays from the owning grid before reading, so the grid's height map must already have
 * its final size, and it checks the stream length before reading the colours.
 */
#include "terrain/Layer.h"

#include "error/Report.h"
#include "file/BinaryPrimitives.h"
#include "file/ByteProducer.h"
#include "file/ByteReceiver.h"
#include "math/Vector2.h"
#include "quip/Dictionary.h"
#include "quip/DictionaryRead.h"
#include "quip/KeyWarnings.h"
#include "quip/Token.h"
#include "terrain/Grid.h"
#include "video/BufferObject.h"

namespace terrain {

namespace {

// Built once through keys(), so every read and write reuses the same interned symbols instead of
// interning them on each call.
struct Keys {
  Symbol name = Symbol::intern(L"name");
  Symbol renderPass = Symbol::intern(L"renderPass");
  Symbol heightGradient = Symbol::intern(L"heightGradient");
  Symbol textureScale = Symbol::intern(L"textureScale");
  Symbol minHeight = Symbol::intern(L"minHeight");
  Symbol maxHeight = Symbol::intern(L"maxHeight");
  Symbol minAngle = Symbol::intern(L"minAngle");
  Symbol maxAngle = Symbol::intern(L"maxAngle");
};

// A function-local static: it is constructed on first use, which keeps the interning out of static
// initialisation order.
const Keys &keys() {
  static const Keys k;
  return k;
}

// The pointer is nulled after it goes back to the pool, so a later release of the same block
// cannot destroy it twice.
void giveBack(video::BufferObject *&buffer) {
  if (buffer)
    video::BufferObjectPool::instance().destroy(buffer);
  buffer = nullptr;
}

// A height gradient's frames as its load takes them: each a dictionary of
// a "position" number and a "color" of four numbers. What cannot be taken
// is said, and the gradient is then left as it was.
bool gradientTaken(const quip::Dictionary &gradient, const String &owner) {
  const Symbol framesKey = SYM(L"frames");
  const quip::Token *frames = quip::typedKey(gradient, framesKey, quip::TYPE_ARRAY, owner);
  // No array under "frames": accepted only when the key is absent altogether; a "frames" key of
  // another type refuses the gradient.
  if (!frames)
    return !gradient.lookup(framesKey);
  const quip::Array &list = frames->array();
  for (uint32_t i = 0; i < list.count(); ++i) {
    const String frame = owner + String::format(L": frame %u", i);
    // A single non-dictionary frame refuses the whole gradient, so load never receives a partly
    // valid list.
    if (!list[i].isDictionary()) {
      framework::reportWarning(__FILE__, __LINE__, __func__,
                               frame + L" is not a dictionary: " + list[i].toReportString() +
                                   L" (an element of \"frames\")" + L"; the gradient is not read");
      return false;
    }
    const quip::Dictionary &element = list[i].dictionary();
    float position = 0.0f;
    math::Color color;
    // Both keys are optional, but a present one that does not read refuses the gradient. The
    // parsed values are thrown away; this loop only validates.
    if ((element.lookup(SYM(L"position")) &&
         !quip::readNumberKey(element, SYM(L"position"), position, frame)) ||
        (element.lookup(SYM(L"color")) &&
         !quip::readShaped(element, SYM(L"color"), color, frame, L"four numbers")))
      return false;
  }
  return true;
}

void writeNumber(quip::Dictionary &d, Symbol key, float value, float fallback) {
  // For example, maxHeight 1.0 is left out, while minHeight 0.3 is written.
  if (value != fallback)
    d.set(key, quip::Token(value));
}

} // namespace

Layer::~Layer() {
  giveBack(buffers.positions);
  giveBack(buffers.colors);
  giveBack(buffers.coordinates);
  // Each block gives back its index buffer and, through LayerMesh, its shore-mesh buffers.
  for (video::TerrainBlock &block : buffers.blocks) {
    giveBack(block.indexBuffer);
    LayerMesh::releaseBuffers(block);
  }
}

void Layer::read(const Database *database, const quip::Dictionary &d, const String &owner) {
  const Keys &k = keys();
  const quip::Token *token = quip::typedKey(d, k.name, quip::TYPE_SYMBOL, owner);
  if (token)
    name = token->symbol();
  token = quip::typedKey(d, k.renderPass, quip::TYPE_DICTIONARY, owner);
  // Without a database the render pass is not read and keeps its previous state.
  if (token && database)
    renderPass.read(*database, token->dictionary(), owner + L" render pass");
  token = quip::typedKey(d, k.heightGradient, quip::TYPE_DICTIONARY, owner);
  if (token && gradientTaken(token->dictionary(), owner + L" heightGradient")) {
    // Cleared before load so frames from an earlier gradient cannot mix with the new ones; reached
    // only when every frame validated.
    heightGradient.clear();
    heightGradient.load(token->dictionary());
  }
  quip::readShaped(d, k.textureScale, textureScale, owner, L"two numbers");
  quip::readNumberKey(d, k.minHeight, minHeight, owner);
  quip::readNumberKey(d, k.maxHeight, maxHeight, owner);
  quip::readNumberKey(d, k.minAngle, minAngle, owner);
  quip::readNumberKey(d, k.maxAngle, maxAngle, owner);
}

void Layer::write(quip::Dictionary &d) const {
  const Keys &k = keys();
  if (!name.isEmpty())
    d.set(k.name, quip::Token(name, false));
  quip::Dictionary pass;
  renderPass.write(pass);
  if (!pass.isEmpty())
    d.set(k.renderPass, quip::Token(pass));
  quip::Dictionary gradient;
  // An empty gradient saves nothing, so the key is omitted.
  if (heightGradient.count() > 0)
    heightGradient.save(gradient);
  if (!gradient.isEmpty())
    d.set(k.heightGradient, quip::Token(gradient));
  // If either component differs from 1, both are written.
  if (textureScale.x != 1.0f || textureScale.y != 1.0f) {
    quip::Token scale;
    quip::toToken(textureScale, scale);
    d.set(k.textureScale, scale);
  }
  writeNumber(d, k.minHeight, minHeight, 0.0f);
  writeNumber(d, k.maxHeight, maxHeight, 1.0f);
  writeNumber(d, k.minAngle, minAngle, 0.0f);
  writeNumber(d, k.maxAngle, maxAngle, 1.0f);
}

void Layer::resetArrays(uint32_t rows, uint32_t columns) {
  uint32_t vertices = rows * columns;
  colors.clear();
  colors.reserve(vertices);
  for (uint32_t i = 0; i < vertices; ++i)
    colors.push(math::Color(1.0f, 1.0f, 1.0f, 1.0f));
  // The guard keeps rows - 1 from wrapping when a side has a single vertex. For example, 3 x 4
  // vertices give 12 colours and 2 x 3 = 6 cells.
  uint32_t cells = rows > 1 && columns > 1 ? (rows - 1) * (columns - 1) : 0u;
  cellFlags.clear();
  cellFlags.reserve(cells);
  for (uint32_t i = 0; i < cells; ++i)
    cellFlags.push(0xFF);
}

bool Layer::readBinary(file::ByteProducer &in) {
  // The colour count comes from the grid's current size, not from the stream; the file stores no
  // count for it.
  resetArrays(grid->rows(), grid->columns());
  uint32_t vertices = colors.size();
  // Widened to 64 bits so the product cannot overflow. For example, 65536 vertices need 1,048,576
  // bytes.
  if (uint64_t(vertices) * 16 > in.bytesRemaining())
    return false;
  static_assert(sizeof(math::Color) == 16);
  if (vertices > 0)
    file::readFloats(reinterpret_cast<float *>(colors.data()), 4 * vertices, in);
  for (int k = 0; k < 2; ++k) {
    // The block's uploaded shore buffers are released before its mesh is replaced. If a mesh fails
    // to read, the function returns false with the colours already overwritten.
    LayerMesh::releaseBuffers(buffers.blocks[k]);
    if (!shoreMeshes[k].read(in))
      return false;
  }
  return true;
}

void Layer::writeBinary(file::ByteReceiver &out) const {
  // Raw colours, 16 bytes each, with no count: readBinary takes the count from the grid, so both
  // sides must agree on its size.
  out.receiveBytes(colors.data(), 16 * colors.size());
  shoreMeshes[0].write(out);
  shoreMeshes[1].write(out);
}

} // namespace terrain
