/*
 * Implements the part of the canvas that does not touch the graphics library: the instance
 * pointer, the four matrix stacks and their changed flags, the colour stack, the override stacks,
 * and wrappers that pass state changes to the derived canvas's render state. Almost every state
 * change draws the quad batch first, so queued quads draw with the state they were queued under.
 * Matrix operations act on the stack chosen by setMatrixMode and flag it, so applyMatrices can
 * send only the changed stacks. Render passes, animation states and batch states work as
 * apply/release pairs: each apply pushes colour or matrix entries, and the matching release pops
 * them.
 */
#include "video/Canvas.h"

#include "assert/Assert.h"
#include "math/Scalar.h"
#include "math/Transform.h"
#include "math/TransformDefinition.h"
#include "video/AnimationState.h"
#include "video/ClipPlaneSettings.h"
#include "video/DebugMeshes.h"
#include "video/DisplayHost.h"
#include "video/DrawList.h"
#include "video/Light.h"
#include "video/QuadBatch.h"
#include "video/RenderKeywords.h"
#include "video/RenderList.h"
#include "video/RenderPass.h"
#include "video/RenderState.h"
#include "video/Window.h"

namespace video {

namespace {

// Set by setInstance. destroyInstance clears it before deleting, so instance() returns null while
// the canvas is being destroyed.
Canvas *theCanvas = nullptr;

// The identity for colour multiplication. pushColor seeds an empty stack with it, and popColor
// resets the current colour to it.
const math::Color white(1.0f, 1.0f, 1.0f, 1.0f);
const math::Vector3 screenAxis(0.0f, 0.0f, -1.0f);

} // namespace

// Each stack gets one entry, the same starting state that resetMatrices restores, so no stack is
// empty before the first drawing.
Canvas::Canvas()
    : m_billboardPass(new RenderPass), m_quadBatch(new QuadBatch(1000)), m_drawList(new DrawList),
      m_renderList(new RenderList) {
  for (math::MatrixStack &stack : m_stacks)
    stack.push();
  m_scratch.push();
}

// Deletes everything the constructor allocated, plus the debug meshes, which stay null until first
// used. Deleting null does nothing.
Canvas::~Canvas() {
  delete m_debugMeshes;
  delete m_renderList;
  delete m_drawList;
  delete m_quadBatch;
  delete m_billboardPass;
}

Canvas *Canvas::instance() { return theCanvas; }
void Canvas::setInstance(Canvas *canvas) { theCanvas = canvas; }
bool Canvas::exists() { return theCanvas != nullptr; }

void Canvas::destroyInstance() {
  Canvas *canvas = theCanvas;
  theCanvas = nullptr;
  delete canvas;
}

// Returns before resetting the batch, so a skipped frame leaves the queued quads as they are.
bool Canvas::beginFrame() {
  Window *window = Window::instance();
  if ((window && window->iconified()) || DisplayHost::instance().framesSuspended())
    return false;
  m_quadBatch->reset();
  return true;
}

void Canvas::flush() { flushQuadBatch(); }

// With a size of 800 x 600, the view is shifted by (-400, -300). Screen point (0, 0) ends at
// (-400, -300) in view space and (800, 600) ends at (400, 300). The projection is then rotated
// about the negative z axis to match the display orientation.
void Canvas::setScreenProjection(float width, float height) {
  // Queued quads must draw under the projection and view they were queued with, so the batch is
  // drawn before either changes.
  flush();
  math::Matrix4 projection;
  projection.setOrthographic(width, height, -10000.0f, 10000.0f);
  loadMatrix(projection, PROJECTION);
  float angle = orientationAngle(DisplayHost::instance().orientation());
  if (angle != 0.0f)
    m_stacks[PROJECTION].preRotate(screenAxis, angle);
  loadMatrix(math::Matrix4(), VIEW);
  m_stacks[VIEW].translate(-width / 2.0f, -height / 2.0f, 0.0f);
  renderState().setPerspective(false);
}

void Canvas::setCamera(const Camera *camera, const CameraView &view) {
  m_camera = camera;
  flush();
  m_cameraView = view;
  loadMatrix(view.projection, PROJECTION);
  loadMatrix(view.view, VIEW);
  renderState().setPerspective(view.perspective);
}

void Canvas::clearCamera() {
  flush();
  m_camera = nullptr;
}

void Canvas::enableLight(Light &light) {
  flush();
  // The matrices are sent before the light is enabled, so the render state sees the current
  // model-view when it takes the light.
  applyMatrices();
  renderState().enableLight(light);
}

void Canvas::disableLight(const Light &light) {
  flush();
  renderState().disableLight(light);
}

void Canvas::enableClipPlane(const ClipPlaneSettings &plane) {
  flush();
  float coefficients[4];
  plane.getPlane(coefficients);
  enableClipPlane(plane.index(), coefficients);
}

void Canvas::disableClipPlane(const ClipPlaneSettings &plane) {
  flush();
  disableClipPlane(plane.index());
}

// Matrices.

void Canvas::setMatrixMode(int stack) {
  flush();
  // An index outside the four stacks is ignored after the flush, and the mode stays as it was.
  if (stack >= 0 && stack < STACK_COUNT)
    m_matrixMode = uint32_t(stack);
}

math::MatrixStack &Canvas::currentMatrixStack() {
  // Flags the stack on every call, even one made only to read, because the caller gets a mutable
  // reference.
  m_changed[m_matrixMode] = 1;
  return m_stacks[m_matrixMode];
}

void Canvas::pushMatrix() { currentMatrixStack().push(); }
void Canvas::popMatrix() {
  CORVANE_ASSERT(m_stacks[m_matrixMode].size() > 0);
  currentMatrixStack().pop();
}

void Canvas::translate(float x, float y, float z) { currentMatrixStack().translate(x, y, z); }
void Canvas::scale(float x, float y, float z) { currentMatrixStack().scale(x, y, z); }

void Canvas::rotate(float degrees, float x, float y, float z) {
  if (degrees != 0.0f)
    currentMatrixStack().rotate(math::Vector3(x, y, z), degrees);
}

void Canvas::loadIdentity() { currentMatrixStack().loadIdentity(); }

const math::Matrix4 &Canvas::matrix(int stack) const { return m_stacks[stack].top(); }

void Canvas::loadMatrix(const math::Matrix4 &m, int stack) {
  m_stacks[stack].load(m);
  m_changed[stack] = 1;
}

void Canvas::multiplyMatrix(const math::Matrix4 &m, int stack) {
  m_changed[stack] = 1;
  m_stacks[stack].multiply(m);
}

// Each stack is emptied and given one fresh entry, as in the constructor. All four are flagged, so
// the next applyMatrices sends every one of them.
void Canvas::resetMatrices() {
  flush();
  for (int i = 0; i < STACK_COUNT; ++i) {
    m_stacks[i].reset();
    m_stacks[i].push();
    m_changed[i] = 1;
  }
}

void Canvas::applyPlacement(const math::TransformDefinition &placement) {
  const math::Vector3 &t = placement.translation;
  if (t.x != 0.0f || t.y != 0.0f || t.z != 0.0f)
    translate(t);
  if (placement.angle != 0.0f)
    rotate(placement.angle, placement.axis.x, placement.axis.y, placement.axis.z);
  float s = placement.scale;
  // With scale 2 and flipY set, this becomes scale(2, -2, 2).
  scale(placement.flipX ? -s : s, placement.flipY ? -s : s, placement.flipZ ? -s : s);
}

void Canvas::applyTransform(const math::Transform &transform) {
  const math::Vector3 &t = transform.translation;
  if (t.x != 0.0f || t.y != 0.0f || t.z != 0.0f)
    translate(t);
  float angle = transform.angle();
  if (angle != 0.0f) {
    const math::Vector3 &axis = transform.axis();
    rotate(angle, axis.x, axis.y, axis.z);
  }
}

// Reverses applyTransform's steps in reverse order: rotate back first, then translate back. After
// applyTransform followed by this, the current matrix returns to its earlier value, up to
// rounding.
void Canvas::applyInverseTransform(const math::Transform &transform) {
  float angle = transform.angle();
  if (angle != 0.0f) {
    const math::Vector3 &axis = transform.axis();
    rotate(-angle, axis.x, axis.y, axis.z);
  }
  const math::Vector3 &t = transform.translation;
  if (t.x != 0.0f || t.y != 0.0f || t.z != 0.0f)
    translate(-t.x, -t.y, -t.z);
}

// Treats elements 3, 7 and 11 as the translation. For example, (10.4, 3.6, 0) becomes (10, 4, 0),
// while rotation and scale are kept.
void Canvas::snapTranslation() {
  math::Matrix4 m = m_stacks[MODEL].top();
  m.m[3] = float(math::round(m.m[3]));
  m.m[7] = float(math::round(m.m[7]));
  m.m[11] = float(math::round(m.m[11]));
  loadMatrix(m, MODEL);
}

// Colours.

void Canvas::setColor(const math::Color &color) {
  // The stored colour is the argument multiplied by the stack top, then clamped. For example, (1,
  // 0.5, 0.5, 1) under a top of (0.5, 1, 1, 0.5) gives (0.5, 0.5, 0.5, 0.5).
  m_color = color;
  if (!m_colorStack.isEmpty())
    m_color *= m_colorStack.last();
  m_color.clamp();
}

// Requires a pushed entry. Modulates the top in place, so every later setColor is tinted by it
// until that entry is popped.
math::Color &Canvas::multiplyColor(const math::Color &color) {
  CORVANE_ASSERT(!m_colorStack.isEmpty());
  m_colorStack.last() *= color;
  return m_colorStack.last();
}

void Canvas::pushColor() {
  // Copies the current top, so multiplies inside a nested push build on the outer ones. An empty
  // stack starts from white.
  m_colorStack.push(m_colorStack.isEmpty() ? white : m_colorStack.last());
}

void Canvas::popColor() {
  CORVANE_ASSERT(!m_colorStack.isEmpty());
  m_colorStack.pop();
  setColor(white);
}

const math::Color &Canvas::colorStackTop() const {
  return m_colorStack.isEmpty() ? white : m_colorStack.last();
}

bool Canvas::colorStackTopOpaque() const {
  // Only an alpha of exactly 1 counts as opaque. An empty stack counts as opaque.
  return m_colorStack.isEmpty() || m_colorStack.last().a == 1.0f;
}

void Canvas::resetColorTop() {
  CORVANE_ASSERT(!m_colorStack.isEmpty());
  m_colorStack.last() = white;
}

void Canvas::setClearColor(const math::Color &color) {
  // Skips the call to the backend when the colour has not changed.
  if (color == m_clearColor)
    return;
  m_clearColor = color;
  applyClearColor();
}

// Overrides.

bool Canvas::effectiveDepthWrite(bool requested) const {
  // A pushed override wins over the requested value. An outer caller can force a setting for
  // everything drawn between its push and pop.
  return m_depthWriteOverride.isEmpty() ? requested : m_depthWriteOverride.last() != 0;
}

bool Canvas::effectiveDepthTest(bool requested) const {
  return m_depthTestOverride.isEmpty() ? requested : m_depthTestOverride.last() != 0;
}

int Canvas::effectiveDepthFunction(int requested) const {
  return m_depthFunctionOverride.isEmpty() ? requested : int(m_depthFunctionOverride.last());
}

int Canvas::effectiveBlendMode(int requested) const {
  return m_blendOverride.isEmpty() ? requested : int(m_blendOverride.last());
}

bool Canvas::hasTextureStyleOverride(int unit) const {
  // Also guards the index: a negative unit, or one beyond the stored stacks, reads as having no
  // override.
  return unit >= 0 && uint32_t(unit) < m_textureStyleOverrides.size() &&
         !m_textureStyleOverrides[unit].isEmpty();
}

uint32_t Canvas::effectiveTextureStyle(uint32_t requested, int unit) const {
  return hasTextureStyleOverride(unit) ? m_textureStyleOverrides[unit].last() : requested;
}

void Canvas::pushTextureStyleOverride(uint32_t word, int unit) {
  if (unit < 0)
    return;
  // Fills in empty stacks up to the unit. Pushing for unit 2 on an empty set creates stacks for
  // units 0, 1 and 2, and only unit 2 gets the word.
  while (m_textureStyleOverrides.size() < uint32_t(unit) + 1)
    m_textureStyleOverrides.push(container::Vector<uint32_t>());
  m_textureStyleOverrides[unit].push(word);
}

void Canvas::popTextureStyleOverride(int unit) {
  if (hasTextureStyleOverride(unit))
    m_textureStyleOverrides[unit].pop();
}

bool Canvas::is2D() const {
  return !m_vertexDimensionOverride.isEmpty() && m_vertexDimensionOverride.last() != 0;
}

// Render-state wrappers.

void Canvas::setDepthWrite(bool on) {
  flush();
  renderState().setDepthWrite(effectiveDepthWrite(on));
}

void Canvas::setDepthTest(bool on) {
  flush();
  renderState().setDepthTest(effectiveDepthTest(on));
}

void Canvas::setDepthFunction(int function) {
  flush();
  renderState().setDepthFunction(effectiveDepthFunction(function));
}

void Canvas::setBlendMode(int mode) {
  int effective = effectiveBlendMode(mode);
  // When the effective mode equals the one the batch recorded, the queued quads already use it, so
  // the batch keeps growing without a draw.
  if (effective != m_quadBatch->state().blendMode)
    flush();
  renderState().setBlendMode(effective);
}

void Canvas::setTextureStyle(uint32_t word, int unit) {
  uint32_t effective = effectiveTextureStyle(word, unit);
  // Units other than 0 always flush; only unit 0's style is compared with the batch's recorded
  // style.
  if (unit != 0 || effective != m_quadBatch->state().textureStyle)
    flush();
  renderState().setTextureStyle(effective, unit);
}

void Canvas::setAlphaTest(bool on) {
  flush();
  renderState().setAlphaTest(on);
}

void Canvas::setAlphaFunction(int function, float reference) {
  flush();
  renderState().setAlphaFunction(function, reference);
}

void Canvas::setStencilTest(bool on) {
  flush();
  renderState().setStencilTest(on);
}

void Canvas::setStencilFunction(int function, int reference, uint32_t mask) {
  flush();
  renderState().setStencilFunction(function, reference, mask);
}

void Canvas::setStencilOperation(int fail, int depthFail, int pass) {
  flush();
  renderState().setStencilOperation(fail, depthFail, pass);
}

void Canvas::setCulling(bool on) {
  flush();
  renderState().setCulling(on);
}

void Canvas::setCullMode(int mode) {
  flush();
  renderState().setCullMode(mode);
}

void Canvas::setTextureEnvColor(const math::Color &color) {
  flush();
  renderState().setTextureEnvColor(color);
}

const math::Color &Canvas::textureEnvColor() const { return renderState().textureEnvColor(); }

bool Canvas::shapeMode() const { return renderState().shapeMode(); }

void Canvas::setShapeMode(bool on) {
  flush();
  renderState().setShapeMode(on);
}

// Render passes and animation states.

void Canvas::applyRenderPass(RenderPass &pass) {
  // Depth, unit 0 texture style and blend mode go through the override stacks. Lighting, culling,
  // blending, texture and alpha settings are taken from the pass as they are. The pass colour is
  // multiplied into a newly pushed colour entry, and setColor(white) then makes the current colour
  // equal to that entry. A texture animation is applied to the TEXTURE stack, and the previous
  // matrix mode is restored. releaseRenderPass must get the same pass so that it pops both.
  flush();
  RenderState &state = renderState();
  state.setLighting(pass.lit);
  state.setCulling(pass.cull);
  state.setBlending(pass.needsBlending());
  state.setTexture(pass.texture, 0);
  state.setAlphaTest(pass.alphaTest);
  state.setAlphaFunction(pass.alphaFunction, pass.alphaReference);
  state.setDepthTest(effectiveDepthTest(pass.depthTest));
  state.setDepthWrite(effectiveDepthWrite(pass.depthWrite));
  state.setDepthFunction(effectiveDepthFunction(pass.depthFunction));
  state.setTextureStyle(effectiveTextureStyle(pass.textureStyle, 0), 0);
  state.setBlendMode(effectiveBlendMode(pass.blend));
  pushColor();
  multiplyColor(pass.color);
  setColor(white);
  if (pass.textureAnimation()) {
    int previous = matrixMode();
    setMatrixMode(TEXTURE);
    applyAnimationState(pass.animationState);
    setMatrixMode(previous);
    state.setTextureMatrix(true);
  } else {
    state.setTextureMatrix(false);
  }
}

// Undoes the texture animation on the TEXTURE stack and pops the pass colour. Alpha test and unit
// 0 texture style go back to their defaults, through the override. The other settings stay as the
// pass left them.
void Canvas::releaseRenderPass(RenderPass &pass) {
  flush();
  if (pass.textureAnimation()) {
    int previous = matrixMode();
    setMatrixMode(TEXTURE);
    unapplyAnimationState(pass.animationState);
    setMatrixMode(previous);
  }
  popColor();
  RenderState &state = renderState();
  state.setAlphaTest(false);
  state.setTextureStyle(effectiveTextureStyle(textureStyle::NORMAL, 0), 0);
}

namespace {

// Checks the same three conditions under which applyAnimationState pushes a matrix, so unapply
// pops only when apply pushed.
bool movesOrTurns(const animation::AnimationState &s) {
  return s.translation.x != 0.0f || s.translation.y != 0.0f || s.rotation != 0.0f ||
         s.scale.x != 1.0f || s.scale.y != 1.0f;
}

} // namespace

// For example, translation (5, 0) with rotation 90 and scale (1, 1) pushes one matrix, translates,
// then rotates. A white colour pushes nothing onto the colour stack.
void Canvas::applyAnimationState(const animation::AnimationState &state) {
  if (!(state.color == white)) {
    pushColor();
    multiplyColor(state.color);
  }
  bool pushed = false;
  // Translation, rotation and scale share a single matrix entry, so unapplyAnimationState needs at
  // most one pop.
  auto pushOnce = [&] {
    if (!pushed)
      pushMatrix();
    pushed = true;
  };
  if (state.translation.x != 0.0f || state.translation.y != 0.0f) {
    pushOnce();
    translate(state.translation);
  }
  if (state.rotation != 0.0f) {
    pushOnce();
    // The rotation is about the negative z axis, so a positive angle turns the opposite way to a
    // rotation about +z.
    rotate(state.rotation, 0.0f, 0.0f, -1.0f);
  }
  if (state.scale.x != 1.0f || state.scale.y != 1.0f) {
    pushOnce();
    scale(state.scale.x, state.scale.y, 1.0f);
  }
}

// Decides what to pop from the state's values alone, so it needs the same state that was applied.
void Canvas::unapplyAnimationState(const animation::AnimationState &state) {
  if (!(state.color == white))
    popColor();
  if (movesOrTurns(state))
    popMatrix();
}

void Canvas::addToRenderList(LateRenderable *item) { m_renderList->insert(item); }

void Canvas::renderRenderList() { m_renderList->render(*this); }

void Canvas::clearRenderList() { m_renderList->clear(); }

void Canvas::renderDrawList() {
  const DrawList &list = *m_drawList;
  for (uint32_t i = 0; i < list.lineCount(); ++i) {
    const DrawList::Line &line = list.line(i);
    drawLine3D(line.start, line.end, line.color, 1.0f, true, BLEND_NORMAL);
  }
  for (uint32_t i = 0; i < list.triangleCount(); ++i) {
    const DrawList::Triangle &t = list.triangle(i);
    drawTriangle(t.corners[0], t.corners[1], t.corners[2], t.color);
  }
  // Emptying the list afterwards means each queued line and triangle is drawn by only one call.
  m_drawList->clear();
}

void Canvas::resetRenderState() { renderState().reset(); }

void Canvas::flushAndApplyMatrices() {
  flush();
  applyMatrices();
}

// The quad batch's state around its draw.

void Canvas::applyBatchState(QuadBatch &batch) {
  RenderState &state = renderState();
  const QuadBatch::State &s = batch.state();
  state.setLighting(s.lit);
  state.setCulling(s.cull);
  state.setTexture(s.texture, 0);
  state.setAlphaTest(s.alphaTest);
  state.setAlphaFunction(s.alphaFunction, s.alphaReference);
  state.setDepthWrite(s.depthWrite);
  state.setDepthTest(s.depthTest);
  state.setDepthFunction(s.depthFunction);
  state.setTextureStyle(s.textureStyle, 0);
  state.setBlendMode(s.blendMode);
  state.setBlending(s.blending);
  state.setShadeModel(SHADE_SMOOTH);
  m_stacks[MODEL].push();
  m_stacks[MODEL].loadIdentity();
  m_changed[MODEL] = 1;
  applyMatrices();
}

void Canvas::releaseBatchState(QuadBatch &) {
  // Popping the identity entry and flagging MODEL makes the next applyMatrices send the caller's
  // model matrix again.
  m_stacks[MODEL].pop();
  m_changed[MODEL] = 1;
  RenderState &state = renderState();
  state.setAlphaTest(false);
  state.setTextureStyle(effectiveTextureStyle(textureStyle::NORMAL, 0), 0);
}

} // namespace video
