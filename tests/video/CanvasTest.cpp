/*
 * Exercises video::Canvas on the GL fixture's canvas, checking its matrices and render state
 * rather than pixels: the colour stack and how setColor combines with its top, the screen
 * projection and the display host's orientation, when beginFrame proceeds, the matrix stacks and
 * their changed flags, placements, transforms and animation states on the model matrix, overrides
 * that outrank later requests, and render passes with and without a texture animation. TurnedHost
 * and FakeAnimations are installed as global instances only around the calls that read them and
 * then cleared. Several tests end by switching off depth test and resetting blending, texture
 * styles or the bound texture.
 */
#include "support/GLFixture.h"

#include "math/Transform.h"
#include "math/TransformDefinition.h"
#include "support/FakeTextures.h"
#include "video/AnimationState.h"
#include "video/DisplayHost.h"
#include "video/QuadBatch.h"
#include "video/RenderPass.h"
#include "video/RenderState.h"
#include "video/TextureAnimationAccess.h"

namespace {

// Applies model, then view, then projection, the same order as the GL, so a window point comes out
// in normalized device coordinates; for the 320 x 480 window, (0, 0) should land on (-1, -1).
struct CanvasTest : gltest::CanvasFixture {
  // Model, view and projection as the GL would apply them.
  math::Vector3 project(float x, float y) const {
    using C = video::Canvas;
    math::Vector3 p(x, y, 0);
    p = canvas->matrix(C::MODEL).transformPoint(p);
    p = canvas->matrix(C::VIEW).transformPoint(p);
    return canvas->matrix(C::PROJECTION).transformPoint(p);
  }
};

// Compares all four channels, each within EXPECT_FLOAT_EQ's four-ulp tolerance.
void expectColor(const math::Color &c, float r, float g, float b, float a) {
  EXPECT_FLOAT_EQ(c.r, r);
  EXPECT_FLOAT_EQ(c.g, g);
  EXPECT_FLOAT_EQ(c.b, b);
  EXPECT_FLOAT_EQ(c.a, a);
}

// A display host whose turn and frame suspension the test sets directly; the canvas only sees it
// between setInstance(&host) and setInstance(nullptr).
struct TurnedHost : video::DisplayHost {
  int turn = 0;
  bool suspended = false;
  int orientation() override { return turn; }
  bool framesSuspended() override { return suspended; }
};

} // namespace

TEST_F(CanvasTest, ColourStack) {
  // An empty stack: the colour as given, clamped.
  canvas->setColor(math::Color(1.5f, 0.5f, -1.0f, 1.0f));
  expectColor(canvas->color(), 1.0f, 0.5f, 0.0f, 1.0f);
  EXPECT_TRUE(canvas->colorStackTopOpaque());

  canvas->pushColor();
  canvas->multiplyColor(math::Color(0.5f, 1.0f, 1.0f, 0.5f));
  EXPECT_FALSE(canvas->colorStackTopOpaque());
  // The top is now (0.5, 1, 1, 0.5), and the given colour is multiplied by it channel by channel:
  // (1, 0.5, 1, 1) becomes (0.5, 0.5, 1, 0.5).
  canvas->setColor(math::Color(1.0f, 0.5f, 1.0f, 1.0f));
  expectColor(canvas->color(), 0.5f, 0.5f, 1.0f, 0.5f);

  canvas->pushColor(); // a copy of the top
  canvas->multiplyColor(math::Color(0.5f, 0.5f, 0.5f, 1.0f));
  canvas->popColor(); // the current colour becomes the new top
  // The pushed (0.25, 0.5, 0.5, 0.5) is gone and the colour is the remaining top (0.5, 1, 1, 0.5);
  // the earlier setColor result is not brought back.
  expectColor(canvas->color(), 0.5f, 1.0f, 1.0f, 0.5f);
  // Resetting the top makes it opaque again, as the next check shows.
  canvas->resetColorTop();
  EXPECT_TRUE(canvas->colorStackTopOpaque());
  // Popping the last entry leaves the stack empty, and the colour then reads as plain white.
  canvas->popColor();
  expectColor(canvas->color(), 1.0f, 1.0f, 1.0f, 1.0f);
}

TEST_F(CanvasTest, ScreenProjectionSpansTheWindow) {
  math::Vector3 low = project(0, 0), high = project(320, 480);
  EXPECT_NEAR(low.x, -1.0f, 1e-6);
  EXPECT_NEAR(low.y, -1.0f, 1e-6);
  EXPECT_NEAR(high.x, 1.0f, 1e-6);
  EXPECT_NEAR(high.y, 1.0f, 1e-6);
  EXPECT_FALSE(canvas->renderState().perspective());

  // Orientation 3 turns the picture by 180 degrees.
  TurnedHost host;
  host.turn = 3;
  // Setting the projection reads the orientation at that moment; the matrix it builds keeps the
  // turn after the instance is cleared, which stops the canvas from holding a pointer to this
  // local host.
  video::DisplayHost::setInstance(&host);
  canvas->setScreenProjection(320.0f, 480.0f);
  video::DisplayHost::setInstance(nullptr);
  low = project(0, 0);
  high = project(320, 480);
  // Both corners swap: (0, 0) maps to (1, 1) and (320, 480) to (-1, -1).
  EXPECT_NEAR(low.x, 1.0f, 1e-6);
  EXPECT_NEAR(low.y, 1.0f, 1e-6);
  EXPECT_NEAR(high.x, -1.0f, 1e-6);
  EXPECT_NEAR(high.y, -1.0f, 1e-6);
  // Orientation 1 turns it by 90 degrees clockwise: the bottom-left corner
  // goes to the top-left.
  host.turn = 1;
  video::DisplayHost::setInstance(&host);
  canvas->setScreenProjection(320.0f, 480.0f);
  video::DisplayHost::setInstance(nullptr);
  low = project(0, 0);
  EXPECT_NEAR(low.x, -1.0f, 1e-5);
  EXPECT_NEAR(low.y, 1.0f, 1e-5);
}

TEST_F(CanvasTest, FramesAreHeldBackWhileIconifiedOrSuspended) {
  video::QuadBatch &batch = canvas->quadBatch();
  batch.addVertex(math::Vector3(), math::Color::white, math::Vector2());
  // While iconified beginFrame refuses and leaves the one queued vertex in the batch.
  video::Window::instance()->setIconified(true);
  EXPECT_FALSE(canvas->beginFrame());
  EXPECT_EQ(batch.vertexCount(), 1u); // not reset
  // Un-iconified first, so the next refusal comes from the host's suspension alone.
  video::Window::instance()->setIconified(false);

  TurnedHost host;
  host.suspended = true;
  video::DisplayHost::setInstance(&host);
  EXPECT_FALSE(canvas->beginFrame());
  video::DisplayHost::setInstance(nullptr);
  EXPECT_EQ(batch.vertexCount(), 1u);

  // With neither iconified nor suspended, beginFrame succeeds and empties the batch.
  EXPECT_TRUE(canvas->beginFrame());
  EXPECT_EQ(batch.vertexCount(), 0u);
}

TEST_F(CanvasTest, MatrixOperationsFlagTheirStack) {
  // Applying the matrices clears the changed flags, giving a clean start for the checks below.
  canvas->applyMatrices();
  EXPECT_FALSE(canvas->matrixChanged(video::Canvas::MODEL));
  canvas->rotate(0.0f, 0, 0, 1); // nothing for angle 0
  canvas->translate(10.4f, 20.6f);
  EXPECT_TRUE(canvas->matrixChanged(video::Canvas::MODEL));
  EXPECT_FALSE(canvas->matrixChanged(video::Canvas::PROJECTION));
  // Snapping rounds the translation to whole units: 10.4 becomes 10 and 20.6 becomes 21, stored at
  // m[3] and m[7], the last column of the canvas's row-major matrix.
  canvas->snapTranslation();
  EXPECT_EQ(canvas->matrix(video::Canvas::MODEL).m[3], 10.0f);
  EXPECT_EQ(canvas->matrix(video::Canvas::MODEL).m[7], 21.0f);

  // The GL gets view x model, column-major.
  canvas->applyMatrices();
  GLfloat modelView[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  math::Matrix4 expected =
      canvas->matrix(video::Canvas::VIEW) * canvas->matrix(video::Canvas::MODEL);
  // Column-major storage puts the x and y translation at indices 12 and 13.
  EXPECT_FLOAT_EQ(modelView[12], expected.m[3]);
  EXPECT_FLOAT_EQ(modelView[13], expected.m[7]);
  // The 10 is the snapped model translation; the remaining -160 comes from the view matrix.
  EXPECT_FLOAT_EQ(modelView[12], 10.0f - 160.0f);

  // The texture stack takes push, scale and pop like the model stack, and scaling flags it as
  // changed; the mode goes back to MODEL before the reset.
  canvas->setMatrixMode(video::Canvas::TEXTURE);
  canvas->pushMatrix();
  canvas->scale(2.0f, 2.0f);
  EXPECT_TRUE(canvas->matrixChanged(video::Canvas::TEXTURE));
  canvas->popMatrix();
  canvas->setMatrixMode(video::Canvas::MODEL);
  // Resetting sets every stack to identity and flags each one, so the next apply sends them all.
  canvas->resetMatrices();
  for (int i = 0; i < video::Canvas::STACK_COUNT; ++i) {
    EXPECT_TRUE(canvas->matrixChanged(i));
    EXPECT_TRUE(canvas->matrix(i) == math::Matrix4());
  }
}

TEST_F(CanvasTest, PlacementsAndTransforms) {
  math::TransformDefinition placement;
  placement.translation = math::Vector3(10, 0, 0);
  placement.axis = math::Vector3(0, 0, 1);
  placement.angle = 90.0f;
  placement.scale = 2.0f;
  placement.flipY = true;
  canvas->pushMatrix();
  // For the point (1, 1): scaled by 2 with y mirrored gives (2, -2), turned 90 degrees about z
  // gives (2, 2), moved by 10 in x gives (12, 2).
  canvas->applyPlacement(placement);
  // Scaled (y mirrored), turned, then moved.
  math::Vector3 p = canvas->matrix(video::Canvas::MODEL).transformPoint(math::Vector3(1, 1, 0));
  EXPECT_NEAR(p.x, 12.0f, 1e-5);
  EXPECT_NEAR(p.y, 2.0f, 1e-5);
  canvas->popMatrix();

  math::Transform transform;
  transform.translation = math::Vector3(5, 6, 7);
  transform.setAxisAngle(math::Vector3(0, 1, 0), 30.0f);
  canvas->pushMatrix();
  canvas->applyTransform(transform);
  // A transform followed by its inverse leaves the model matrix mapping (1, 2, 3) to itself.
  canvas->applyInverseTransform(transform);
  p = canvas->matrix(video::Canvas::MODEL).transformPoint(math::Vector3(1, 2, 3));
  EXPECT_NEAR(p.x, 1.0f, 1e-5);
  EXPECT_NEAR(p.y, 2.0f, 1e-5);
  EXPECT_NEAR(p.z, 3.0f, 1e-5);
  canvas->popMatrix();
}

TEST_F(CanvasTest, OverridesReplaceWhatDrawingAsksFor) {
  video::RenderState &state = canvas->renderState();
  // While the override is pushed, setDepthTest(true) is overruled; after popping, the same request
  // takes effect.
  canvas->pushDepthTestOverride(false);
  canvas->setDepthTest(true);
  EXPECT_FALSE(state.depthTest());
  canvas->popDepthTestOverride();
  canvas->setDepthTest(true);
  EXPECT_TRUE(state.depthTest());

  // Likewise the blend override keeps ADDITIVE although NORMAL is asked for.
  canvas->pushBlendOverride(video::BLEND_ADDITIVE);
  canvas->setBlendMode(video::BLEND_NORMAL);
  EXPECT_EQ(state.blendMode(), video::BLEND_ADDITIVE);
  canvas->popBlendOverride();

  // Texture-style overrides are per unit.
  canvas->pushTextureStyleOverride(video::textureStyle::CONSTANT_COLOR_OVERLAY, 2);
  EXPECT_FALSE(canvas->hasTextureStyleOverride(0));
  EXPECT_TRUE(canvas->hasTextureStyleOverride(2));
  EXPECT_FALSE(canvas->hasTextureStyleOverride(3));
  // Unit 2 keeps the overriding style; once popped, the requested NORMAL goes through.
  canvas->setTextureStyle(video::textureStyle::NORMAL, 2);
  EXPECT_EQ(state.textureStyle(2), video::textureStyle::CONSTANT_COLOR_OVERLAY);
  canvas->popTextureStyleOverride(2);
  canvas->setTextureStyle(video::textureStyle::NORMAL, 2);
  EXPECT_EQ(state.textureStyle(2), video::textureStyle::NORMAL);

  EXPECT_FALSE(canvas->is2D());
  canvas->pushVertexDimensionOverride(true);
  EXPECT_TRUE(canvas->is2D());
  canvas->popVertexDimensionOverride();
  // Leaves depth test off and blending normal for what follows.
  canvas->setDepthTest(false);
  canvas->setBlendMode(video::BLEND_NORMAL);
}

TEST_F(CanvasTest, RenderPassesSetTheStateAndTheColour) {
  gltest::TextureScope textures;
  gltest::FakeTexture texture;
  texture.opaque = true;
  video::RenderPass pass;
  pass.texture = gltest::asTexture(&texture);
  pass.color = math::Color(1.0f, 0.5f, 0.5f, 1.0f);
  pass.lit = false;
  pass.cull = false;
  pass.alphaTest = true;
  pass.alphaFunction = video::COMPARE_GREATER;
  pass.alphaReference = 0.25f;
  pass.textureStyle = video::textureStyle::ADD_COLOR;
  video::RenderState &state = canvas->renderState();

  // The pass switches off lighting and culling, binds its texture on unit 0, turns on the alpha
  // test, keeps depth test on, sets unit 0's style and pushes its colour as one stack entry.
  // Blending stays off because the texture and the colour are opaque and the blend is normal.
  canvas->applyRenderPass(pass);
  EXPECT_FALSE(state.lighting());
  EXPECT_FALSE(state.culling());
  EXPECT_FALSE(state.blending()); // opaque texture, opaque colour, normal blend
  EXPECT_EQ(state.textureAt(0), gltest::asTexture(&texture));
  EXPECT_TRUE(state.alphaTest());
  EXPECT_EQ(state.alphaFunction(), video::COMPARE_GREATER);
  EXPECT_TRUE(state.depthTest());
  EXPECT_EQ(state.textureStyle(0), video::textureStyle::ADD_COLOR);
  EXPECT_FALSE(state.textureMatrix());
  EXPECT_EQ(canvas->colorStackSize(), 1u);
  expectColor(canvas->color(), 1.0f, 0.5f, 0.5f, 1.0f);
  // Releasing pops that colour entry, turns off the alpha test and puts unit 0 back to NORMAL.
  canvas->releaseRenderPass(pass);
  EXPECT_EQ(canvas->colorStackSize(), 0u);
  EXPECT_FALSE(state.alphaTest());
  EXPECT_EQ(state.textureStyle(0), video::textureStyle::NORMAL);

  // A translucent colour blends; a texture-style override on unit 0 wins,
  // also when the pass is released.
  pass.color.a = 0.5f;
  canvas->pushTextureStyleOverride(video::textureStyle::PRIMARY_COLOR_OVERLAY, 0);
  // An alpha of 0.5 in the pass colour is enough to turn blending on.
  canvas->applyRenderPass(pass);
  EXPECT_TRUE(state.blending());
  EXPECT_EQ(state.textureStyle(0), video::textureStyle::PRIMARY_COLOR_OVERLAY);
  canvas->releaseRenderPass(pass);
  // Releasing does not touch a unit under an override: PRIMARY_COLOR_OVERLAY stays.
  EXPECT_EQ(state.textureStyle(0), video::textureStyle::PRIMARY_COLOR_OVERLAY);
  canvas->popTextureStyleOverride(0);
  // Undoes the style, the bound texture and the depth test that the passes left.
  canvas->setTextureStyle(video::textureStyle::NORMAL, 0);
  canvas->renderState().setTexture(nullptr, 0);
  canvas->setDepthTest(false);
}

TEST_F(CanvasTest, AnimationStatesPushWhatTheyChange) {
  animation::AnimationState still;
  // A default state changes nothing: no colour is pushed and the model matrix stays as it was.
  canvas->applyAnimationState(still);
  EXPECT_EQ(canvas->colorStackSize(), 0u);
  math::Matrix4 before = canvas->matrix(video::Canvas::MODEL);

  animation::AnimationState moved;
  moved.color = math::Color(1.0f, 0.0f, 0.0f, 0.5f);
  moved.translation = math::Vector2(10.0f, 0.0f);
  moved.rotation = 90.0f;
  moved.scale = math::Vector2(2.0f, 2.0f);
  canvas->applyAnimationState(moved);
  EXPECT_EQ(canvas->colorStackSize(), 1u);
  // Translated, then turned clockwise (about -z), then scaled.
  math::Vector3 p = canvas->matrix(video::Canvas::MODEL).transformPoint(math::Vector3(1, 0, 0));
  EXPECT_NEAR(p.x, 10.0f, 1e-5);
  EXPECT_NEAR(p.y, -2.0f, 1e-5);
  // Unapplying pops the colour and restores the model matrix exactly.
  canvas->unapplyAnimationState(moved);
  EXPECT_EQ(canvas->colorStackSize(), 0u);
  EXPECT_TRUE(canvas->matrix(video::Canvas::MODEL) == before);
  canvas->unapplyAnimationState(still);
  EXPECT_TRUE(canvas->matrix(video::Canvas::MODEL) == before);
}

namespace {

// A texture animation that is only its state.
struct FakeAnimations : video::TextureAnimationAccess {
  // Count how often the pass clones and frees its animation.
  int copies = 0, destroyed = 0;
  animation::AnimationState *make(float rotation) {
    auto *s = new animation::AnimationState;
    s->rotation = rotation;
    return s;
  }
  // Every definition handed out by make, copy or load is an AnimationState, and these turn the
  // pointer back into it.
  static animation::AnimationState &of(animation::AnimationDefinition *a) {
    return *reinterpret_cast<animation::AnimationState *>(a);
  }
  static const animation::AnimationState &of(const animation::AnimationDefinition &a) {
    return reinterpret_cast<const animation::AnimationState &>(a);
  }
  // Clones the state behind the definition, so each pass owns a separate animation.
  animation::AnimationDefinition *copy(const animation::AnimationDefinition &a) override {
    ++copies;
    return reinterpret_cast<animation::AnimationDefinition *>(new animation::AnimationState(of(a)));
  }
  // Frees a definition made by make, copy or load.
  void destroy(animation::AnimationDefinition *a) override {
    ++destroyed;
    delete &of(a);
  }
  animation::AnimationDefinition *load(const quip::Dictionary &) override {
    return reinterpret_cast<animation::AnimationDefinition *>(make(45.0f));
  }
  void save(const animation::AnimationDefinition &, quip::Dictionary &) override {}
  animation::AnimationDefinition *read(file::ByteProducer &) override { return nullptr; }
  void write(const animation::AnimationDefinition &, file::ByteReceiver &) override {}
  // Turns by its rotation per second.
  void evaluate(const animation::AnimationDefinition &a, animation::AnimationState &out,
                double time) override {
    // With a rotation of 90 and a time of 0.5 this yields 45.
    out.rotation = of(a).rotation * float(time);
  }
};

} // namespace

TEST_F(CanvasTest, ATextureAnimationDrivesTheTextureMatrix) {
  FakeAnimations animations;
  // Installed before the pass exists, so its copy and destroy calls reach this fake.
  video::TextureAnimationAccess::setInstance(&animations);
  {
    video::RenderPass pass;
    pass.setTextureAnimation(
        reinterpret_cast<animation::AnimationDefinition *>(animations.make(90)));
    pass.setTime(0.5f);
    EXPECT_EQ(pass.animationState.rotation, 45.0f);
    // Copying the pass clones its animation through copy, yet the copy still compares equal.
    video::RenderPass copy = pass; // its own animation
    EXPECT_EQ(animations.copies, 1);
    EXPECT_TRUE(copy == pass);

    canvas->applyRenderPass(pass);
    EXPECT_TRUE(canvas->renderState().textureMatrix());
    EXPECT_EQ(canvas->matrixMode(), video::Canvas::MODEL);
    // The 45-degree turn is clockwise, like an animation state's: (1, 0) goes to (cos 45, -sin
    // 45).
    math::Vector3 p = canvas->matrix(video::Canvas::TEXTURE).transformPoint(math::Vector3(1, 0, 0));
    EXPECT_NEAR(p.x, 0.70710677f, 1e-5);
    EXPECT_NEAR(p.y, -0.70710677f, 1e-5);
    // Releasing sets the texture matrix back to identity.
    canvas->releaseRenderPass(pass);
    EXPECT_TRUE(canvas->matrix(video::Canvas::TEXTURE) == math::Matrix4());
  }
  // Leaving the block destroys both passes, and each frees its own animation: two destroy calls.
  EXPECT_EQ(animations.destroyed, 2);
  video::TextureAnimationAccess::setInstance(nullptr);
}
