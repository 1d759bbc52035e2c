// The canvas's cached debug meshes (a sphere, a disc, a capsule's body, a
// plane's quad, a wedge, a cube) and the debug view's draws of them. They
// live with the meshes: the canvas names a mesh only by its declaration.

#include "mesh/Mesh.h"
#include "video/Canvas.h"
#include "video/DebugMeshes.h"

namespace video {

DebugMeshes &Canvas::debugMeshes() {
  if (!m_debugMeshes)
    m_debugMeshes = new DebugMeshes;
  return *m_debugMeshes;
}

void Canvas::drawUnitSphere(bool depthTest) {
  mesh::Mesh &sphere = debugMeshes().sphere();
  sphere.depthTest = depthTest;
  drawMesh(sphere);
}

void Canvas::drawDisc() { drawMesh(debugMeshes().disc()); }

void Canvas::drawPlaneQuad(float halfSize) { drawMesh(debugMeshes().planeQuad(halfSize)); }

void Canvas::drawWedge(bool cull, bool depthTest) {
  mesh::Mesh &wedge = debugMeshes().wedge();
  wedge.cull = cull;
  wedge.depthTest = depthTest;
  drawMesh(wedge);
}

void Canvas::drawCube(bool cull, bool depthTest) {
  mesh::Mesh &cube = debugMeshes().cube();
  cube.cull = cull;
  cube.depthTest = depthTest;
  drawMesh(cube);
}

} // namespace video
