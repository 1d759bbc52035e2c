// Terrain decoration: upright billboards (grass and the like) scattered on
// a grid around the camera, jittered by noise, fading out towards the
// cut-off radius.

#include "video/CanvasDecoration.h"
#include "math/Box3D.h"
#include "math/Noise.h"
#include "math/Scalar.h"
#include "math/Sphere.h"
#include "video/Canvas.h"
#include "video/RenderState.h"
#include "video/TerrainSurface.h"
#include "video/TextureAccess.h"
#include "video/VertexRenderer.h"

#include <cmath>

namespace video {

// The negated tests also turn NaN into 0. The ratio is taken in double, so a huge ratio stays a
// large value rather than wrapping. For example, radius 10 and step 3 give ceil(6.67) = 7 offsets:
// -10, -7, …, 8.
double decorationSteps(float cutoffRadius, float step) {
  if (!(cutoffRadius > 0.0f) || !(step > 0.0f))
    return 0.0;
  return std::ceil(2.0 * double(cutoffRadius) / double(step));
}

void Canvas::drawTerrainDecoration(const TerrainDecoration &decoration) {
  // Pending batched drawing is flushed first because this method sets the render state directly.
  flush();
  TerrainSurface *terrain = decoration.terrain;
  if (!terrain || !m_camera)
    return;
  const float r = decoration.cutoffRadius;
  const float s = decoration.step;
  // Counted in whole steps: a step below the float spacing at the radius
  // would never move a float offset on.
  const double steps = decorationSteps(r, s);
  // This also rejects the infinite counts, so the conversion below stays in range.
  if (!(steps > 0.0 && steps <= MaxDecorationSteps))
    return;
  const uint32_t n = uint32_t(steps);
  const CameraView &camera = m_cameraView;
  math::Vector3 origin = terrain->origin();
  math::Vector3 center, half;
  terrain->localBounds(center, half);
  // The camera is taken into the terrain's frame (minus its origin) to test the cut-off sphere
  // against the terrain's local box.
  if (!math::Box3D(center, half).intersects(math::Sphere(camera.position - origin, r)))
    return;

  const BillboardQuad &billboard = decoration.quad;
  RenderState &state = renderState();
  state.setLighting(false);
  state.setCulling(false);
  state.setDepthWrite(effectiveDepthWrite(false));
  state.setDepthTest(effectiveDepthTest(true));
  state.setAlphaTest(true);
  state.setAlphaFunction(COMPARE_GREATER, 0.0f);
  int blend = effectiveBlendMode(billboard.blend);
  state.setBlendMode(blend);
  // Blending stays off only when the texture is opaque and the blend mode does not always blend.
  state.setBlending(!textureIsOpaque(billboard.texture) || blendAlwaysBlends(blend));
  state.setTextureStyle(effectiveTextureStyle(billboard.textureStyle, 0), 0);
  state.setTexture(billboard.texture, 0);

  // The quad stands on its foot point, turned by the billboard's rotation in
  // its own plane, and faces the camera.
  math::Vector2 h(billboard.size.x * billboard.scale.x * 0.5f,
                  billboard.size.y * billboard.scale.y * 0.5f);
  // The quad stands on its foot at (0, 0) and rises 2·h.y. For example, size (4, 2) at scale 1
  // gives x from -2 to 2 and y from 0 to 2.
  const float local[4][2] = {{-h.x, 2 * h.y}, {-h.x, 0}, {h.x, 0}, {h.x, 2 * h.y}};
  double turn = double(billboard.rotation) * math::degreesToRadians;
  float cosine = float(std::cos(turn)), sine = float(std::sin(turn));
  // The corners are built once from the camera's axes and shared by every placed billboard, which
  // is offset only by its own position.
  math::Vector3 across = camera.right * -1.0f;
  across.normalize();
  math::Vector3 facing = camera.forward * -1.0f;
  facing.normalize();
  math::Vector3 upward = facing.cross(across);
  math::Vector3 corners[4];
  for (int k = 0; k < 4; ++k) {
    float x = local[k][0] * cosine + local[k][1] * sine;
    float y = -local[k][0] * sine + local[k][1] * cosine;
    corners[k] = across * x + upward * y;
  }

  // Snapping the camera to whole steps keeps the candidate grid fixed in the world as the camera
  // moves. trunc rounds toward zero, so with step 2, x = 5.3 snaps to 4 and -5.3 to -4.
  float gridX = std::trunc(camera.position.x / s) * s;
  float gridZ = std::trunc(camera.position.z / s) * s;
  float jitter = s * decoration.noiseScale;
  float r2 = r * r;
  applyMatrices();
  VertexRenderer &renderer = vertexRenderer();
  renderer.begin(FORMAT_COLORED, PRIMITIVE_TRIANGLE_LIST);
  for (uint32_t a = 0; a < n; ++a)
    for (uint32_t b = 0; b < n; ++b) {
      float x = -r + float(a) * s, z = -r + float(b) * s;
      // The rounded-up count can overshoot, so offsets at or past r are dropped. Offsets behind
      // the camera's horizontal forward are skipped too.
      if (x >= r || z >= r || x * camera.forward.x + z * camera.forward.z < 0.0f)
        continue;
      math::Vector3 p(x + gridX, camera.position.y, z + gridZ);
      math::Vector3 l = p - origin;
      // Places outside the terrain's box by more than the largest jitter can never land on it.
      if (std::fabs(l.x - center.x) > half.x + jitter ||
          std::fabs(l.z - center.z) > half.z + jitter)
        continue;
      // Sampling the noise in two separate y planes gives x and z unrelated offsets, which stay
      // the same from frame to frame for a given grid place.
      float dx = jitter * math::perlinNoise(math::Vector3(p.x, 1.234f, p.z));
      float dz = jitter * math::perlinNoise(math::Vector3(p.x, 2.345f, p.z));
      p.x += dx;
      p.z += dz;
      if (!terrain->decorationAllowed(p, decoration.index))
        continue;
      // Heights in the terrain's own frame, as its water level is.
      float height = decoration.fixedHeight;
      if (!decoration.hasFixedHeight) {
        if (!terrain->heightAt(p, height))
          continue;
        height -= origin.y;
      }
      p.y = height + origin.y;
      float d2 = (p - camera.position).lengthSquared();
      // Places beyond the radius are dropped, along with those whose terrain-frame height is below
      // the water level.
      if (d2 > r2 || height < terrain->waterLevel())
        continue;
      math::Color color = billboard.color;
      math::Color ground;
      if (decoration.takeGroundColor && terrain->colorAt(p, ground))
        color *= ground;
      // Alpha is full out to 0.75 r² and falls linearly to zero at r², measured in squared
      // distance. For example, d2 = 0.875 r² halves it.
      if (d2 > 0.75f * r2)
        color.a *= 1.0f - (d2 - 0.75f * r2) / (0.25f * r2);
      setColor(color);
      static const int triangles[6] = {0, 1, 3, 3, 1, 2};
      for (int k : triangles) {
        renderer.texCoord(billboard.texCoords[k]);
        renderer.vertex(corners[k] + p);
      }
    }
  renderer.end();
  // Only the alpha test is switched back off; the other states set above are left as they are.
  state.setAlphaTest(false);
}

} // namespace video
