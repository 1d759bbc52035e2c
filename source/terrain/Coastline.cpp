/*
 * Holds a shore layer mesh with its render pass and texture scale, read and written in that order.
 * Its three vertex buffers live in its own fields but are lent to the LayerMesh code through a
 * TerrainBlock built by block() and taken back by take(), so upload and release can change them.
 */
#include "terrain/Coastline.h"

#include "file/BinaryPrimitives.h"
#include "file/ByteProducer.h"
#include "file/ByteReceiver.h"
#include "video/BufferObject.h"

namespace terrain {

Coastline::~Coastline() { releaseBuffers(); }

// The strip keeps the same three buffers as a shore mesh's block, so the
// mesh's upload serves both.
video::TerrainBlock Coastline::block() {
  video::TerrainBlock b;
  b.extraPositions = positions;
  b.extraColors = colors;
  b.extraCoordinates = coordinates;
  b.extraCount = vertexCount;
  return b;
}

void Coastline::take(const video::TerrainBlock &b) {
  positions = b.extraPositions;
  colors = b.extraColors;
  coordinates = b.extraCoordinates;
  vertexCount = b.extraCount;
}

bool Coastline::read(file::ByteProducer &in, const Database &database) {
  // Releasing first keeps the old buffers from staying with the newly read mesh.
  releaseBuffers();
  if (!mesh.read(in))
    return false;
  if (!renderPass.readBinary(database, in))
    return false;
  // Eight bytes must remain for the texture scale, or the read fails.
  if (in.bytesRemaining() < 8)
    return false;
  file::read(textureScale, in);
  return true;
}

void Coastline::write(file::ByteReceiver &out) const {
  mesh.write(out);
  renderPass.writeBinary(out);
  file::write(textureScale, out);
}

void Coastline::uploadBuffers(bool force) {
  // An empty mesh releases its buffers instead of uploading.
  if (mesh.vertexCount() == 0) {
    releaseBuffers();
    return;
  }
  video::TerrainBlock b = block();
  mesh.uploadBuffers(b, force);
  take(b);
}

void Coastline::releaseBuffers() {
  video::TerrainBlock b = block();
  LayerMesh::releaseBuffers(b);
  take(b);
}

void Coastline::forgetBufferNames() {
  video::TerrainBlock b = block();
  LayerMesh::forgetBufferNames(b);
}

} // namespace terrain
