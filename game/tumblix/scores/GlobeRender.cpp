// How the globe is drawn: its scene (earth, dots, rings, glow) under its own
// camera, the pins over it in window pixels, and the selected pin's label.

#include "animation/SkeletonStore.h"
#include "billboard/Billboard3D.h"
#include "file/Database.h"
#include "framework/Framework.h"
#include "math/GameColors.h"
#include "math/Scalar.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "screen/ScreenRegistry.h"
#include "text/FormattedText.h"
#include "texture/TextureManager.h"
#include "tumblix/engine/media/GameTexture.h"
#include "tumblix/engine/media/SkeletonDrawing.h"
#include "tumblix/scores/Globe.h"
#include "tumblix/scores/ScoreTexts.h"
#include "video/BillboardQuad.h"
#include "video/Canvas.h"
#include "video/Light.h"
#include "video/Window.h"
#include "xstring/String.h"

#include <algorithm>
#include <cmath>

namespace video {

namespace {

// Degrees in one radian. acos answers in radians, but canvas.rotate takes degrees.
constexpr float degrees = 57.29577951308232f;
const math::Vector3 xAxis(1.0f, 0.0f, 0.0f);
const math::Vector3 yAxis(0.0f, 1.0f, 0.0f);

// Turns the canvas by a unit quaternion.
void rotateBy(Canvas &canvas, const math::Quaternion &q) {
  math::Vector3 axis;
  float angle = 0.0f;
  q.getAxisAngle(axis, angle);
  // The identity quaternion gives a zero angle and no usable axis, so no turn is issued for it or
  // for a zero axis.
  if (angle != 0.0f && axis.lengthSquared() > 0.0f)
    canvas.rotate(angle, axis.x, axis.y, axis.z);
}

// A quad of the texture's horizontal share u0 to u1 over the rectangle.
void texturedQuad(Canvas &canvas, Texture *texture, float x, float y, float width, float height,
                  float u0, float u1, const math::Color &colour) {
  // The quad is centred on the rectangle. Local runs from minus half to plus half its size and the
  // position is the rectangle's centre, so x, y is its corner. The first two corners take u0 and
  // the last two u1, over the texture's full height.
  BillboardQuad quad;
  quad.texture = texture;
  quad.size = math::Vector2(width, height);
  quad.local.set(-width / 2.0f, -height / 2.0f, width, height);
  quad.position = math::Vector3(x + width / 2.0f, y + height / 2.0f, 0.0f);
  quad.texCoords[0] = math::Vector2(u0, 0.0f);
  quad.texCoords[1] = math::Vector2(u0, 1.0f);
  quad.texCoords[2] = math::Vector2(u1, 1.0f);
  quad.texCoords[3] = math::Vector2(u1, 0.0f);
  quad.color = colour;
  canvas.drawBillboard(quad);
}

} // namespace

void Pin::render3D(Canvas &canvas, Symbol pass) {
  (void)pass;
  static const Symbol drops[3] = {SYM(L"pinDropTeal"), SYM(L"pinDropPurple"), SYM(L"pinDropRed")};
  if (!active)
    return;
  const math::Vector3 &at = math::Spatial3D::position;
  // The pin is drawn in window pixels at its projected point. Its scale 0.4 + 0.1 z grows with the
  // world z: z = 1 gives 0.5, and z = -1 gives 0.3.
  const math::Vector2 pixel = globe->projectToPixel(at);
  drawSkeleton(canvas, drops[kind < 3 ? kind : 0], math::Vector3(pixel.x, pixel.y, 0.0f), age,
               0.4f + 0.1f * at.z, math::Color::white);
}

void Globe::GlobeRenderProxy::render3D(Canvas &canvas, Symbol pass) {
  (void)pass;
  globe->renderScene(canvas);
}

void Globe::bindTextures() {
  const Database *database = Database::current();
  // Without a database or its texture manager, nothing is bound and m_texturesBound stays false,
  // so renderScene tries again on its next frame.
  if (!database || !TextureManager::of(*database))
    return;
  static const Symbol names[5] = {SYM(L"earthLeft"), SYM(L"earthRight"), SYM(L"earthNorth"),
                                  SYM(L"earthRingStatic"), SYM(L"earthRing")};
  // The names are in the order of m_meshes, so each mesh gets its own texture.
  for (int i = 0; i < 5; ++i)
    m_meshes[i]->definition->setTextureByName(*database, names[i], 0);
  m_dotPass.setTextureByName(*database, SYM(L"dotTeal"));
  m_texturesBound = true;
}

void Globe::renderScene(Canvas &canvas) {
  if (!m_texturesBound)
    bindTextures();
  // What was queued before is drawn first, then only depth is cleared, so the globe draws over it
  // with depth of its own.
  canvas.flush();
  canvas.clear(Canvas::CLEAR_DEPTH);
  // apply sets this camera's view for the scene. release and the screen projection at the end
  // restore the pixel space that the pins and label are drawn in.
  apply(canvas);
  canvas.setMatrixMode(0);
  canvas.pushMatrix();

  Light light;
  // A unit vector: each part is 1/sqrt(3).
  light.direction = math::Vector3(-0.57735f, -0.57735f, -0.57735f);
  light.ambient = math::Color(0.2f, 0.2f, 0.2f, 1.0f);
  light.diffuse = math::Color::white;
  light.specular = math::Color::black;
  canvas.enableLight(light);
  rotateBy(canvas, m_orientation);
  m_meshes[0]->render(canvas);
  canvas.pushMatrix();
  // earthRight is placed with a half turn about y. Its own push and pop keep that turn off
  // earthNorth, which keeps only the globe's turn.
  canvas.rotate(180.0f, 0.0f, 1.0f, 0.0f);
  m_meshes[1]->render(canvas);
  canvas.popMatrix();
  m_meshes[2]->render(canvas);
  canvas.disableLight(light);

  // The dots, already turned: drawn without the globe's turn.
  canvas.popMatrix();
  canvas.pushMatrix();
  if (!m_visibleRecords.isEmpty()) {
    const float size = 6.0f;
    const float attenuation[3] = {1.0f, 0.0f, 0.0f};
    canvas.drawPoints(&m_visibleRecords[0].x, int(m_visibleRecords.size()), 3, nullptr, &size, 1,
                      1.0f, attenuation, m_dotPass);
  }

  // The rings show only with a rank and an active player pin, in the globe's turn.
  if (m_rankShown && m_pins[0]->active) {
    rotateBy(canvas, m_orientation);
    // The rings' axis onto the player; opposite to it, a half turn about x.
    const math::Vector3 player = locationToVector(m_pins[0]->location);
    // The turn takes y onto the player's vector. For a player at (1, 0, 0): the axis is y x player
    // = (0, 0, -1) and the angle is 90, which turns y onto x. A player on y gives a zero cross
    // product, so the axis falls back to x.
    math::Vector3 axis = yAxis.cross(player);
    // Clamped so that rounding just past plus or minus 1 cannot make acos NaN.
    const float angle = std::acos(std::clamp(yAxis.dot(player), -1.0f, 1.0f)) * degrees;
    if (axis.normalize() == 0.0f)
      axis = xAxis;
    canvas.rotate(angle, axis.x, axis.y, axis.z);
    // The static ring is drawn only below 0.99, as drawsStaticRing reports.
    if (m_ringAngle < 0.99f)
      m_meshes[3]->render(canvas);
    // The pulse ring shows only in the player's view and fades as it runs out: a pulse of 0.25
    // draws it at alpha 0.75.
    if (m_view == VIEW_OWN) {
      canvas.pushColor();
      canvas.multiplyColor(math::Color(1.0f, 1.0f, 1.0f, 1.0f - m_pulse));
      m_meshes[4]->render(canvas);
      canvas.popColor();
    }
  }
  canvas.popMatrix();

  // The glow round the globe, facing the camera.
  static const Symbol glow = SYM(L"earthGlow");
  Billboard3D board(Database::current(), glow);
  if (board.texture()) {
    board.settle();
    // The framework's clock when there is one, else the globe's own time.
    const double t = Framework::exists() ? Framework::instance()->totalTime() : m_time;
    board.initialScale = math::Vector2(1.0f / 90.0f, 1.0f / 90.0f);
    board.initialColor =
        math::Color(0.0f, 0.5f + 0.5f * std::sin(math::cycle(t, 2.0 * math::pi)), 1.0f, 1.0f);
    board.position = math::Vector3();
    board.render(canvas);
  }
  canvas.flush();
  // The camera is released only after the last flush, so everything in the scene is drawn under
  // it.
  release(canvas);
  canvas.setScreenProjection(Window::screenSize());
}

void Globe::render(Canvas &canvas) {
  // The scene proxy and the three pins are sorted by depth along the camera's forward direction.
  // The label follows them, so it lies over all of them.
  m_renderList.insertByViewDepth(&m_proxy, position(), forward());
  for (Pin *pin : m_pins)
    m_renderList.insertByViewDepth(pin, position(), forward());
  m_renderList.renderAllAndClear(canvas, Symbol());
  // The view is clamped the same way as in pin(), so an out-of-range view falls back to the
  // player's pin.
  if (m_pins[m_view < 3 ? m_view : 0]->active)
    renderLabel(canvas);
}

namespace {

const Symbol &arrowOf(uint32_t kind) {
  static const Symbol arrows[3] = {SYM(L"arrowPlayer"), SYM(L"arrowFirst"), SYM(L"arrowZuvozod")};
  // A kind of 3 or more falls back to the player's arrow.
  return arrows[kind < 3 ? kind : 0];
}

const Symbol &roundedRectangle() {
  static const Symbol rounded = SYM(L"roundedRectangle");
  return rounded;
}

} // namespace

void Globe::refreshLabel() {
  static const Symbol fontMedium = SYM(L"fontMedium");
  static const Symbol campaignStart = SYM(L"campaignStart");
  const Pin &pin = *m_pins[m_view < 3 ? m_view : 0];
  // The "here" text is only for the player's pin while the campaignStart screen is current.
  const bool here = pin.kind == VIEW_OWN &&
                    screen::ScreenRegistry::instance().currentScreenName() == campaignStart;
  text::FormattedText &label = m_label;
  // The text is built again only when the kind, score or here flag differs from the last build.
  // m_labelKind starts at 3, which none of the kinds 0 to 2 match, so the first call for such a
  // pin builds it.
  if (pin.kind != m_labelKind || pin.score != m_labelScore || here != m_labelHere) {
    m_labelKind = pin.kind;
    m_labelScore = pin.score;
    m_labelHere = here;
    // What the label draws is fetched now too: a store makes a skeleton or
    // a placeholder on first use.
    const Database *database = Database::current();
    if (SkeletonStore *store = database ? SkeletonStore::of(*database) : nullptr)
      store->skeleton(arrowOf(pin.kind));
    // The backing texture is fetched here too, so that it exists before renderLabel draws with it.
    gameTexture(roundedRectangle());
    if (here)
      label.setText(L"You are here!");
    else if (pin.kind == VIEW_OWN)
      label.setText(String(L"You: ") + formatWithSeparators(pin.score) + L" points!");
    else if (pin.kind == VIEW_FIRST)
      label.setText(String(L"1st: ") + formatWithSeparators(pin.score) + L" points");
    else
      label.setText(String(L"Zuvozod: ") + formatWithSeparators(pin.score) + L" points");
    label.format().setFont(fontMedium);
    label.format().alignment = math::Vector2(0.5f, 0.5f);
    // The player's label in the text's own colour.
    label.format().color = pin.kind == VIEW_FIRST     ? colorValue(2)
                           : pin.kind == VIEW_BLOCKER ? colorValue(4)
                                                      : math::Color::white;
  }
}

void Globe::renderLabel(Canvas &canvas) {
  // Made whether or not the pin faces the camera: one coming round makes
  // nothing in its frame.
  refreshLabel();
  const Pin &pin = *m_pins[m_view < 3 ? m_view : 0];
  const math::Vector3 &at = pin.math::Spatial3D::position;
  // A pin on the far side (z below 0) gets neither arrow nor label, although its text was still
  // refreshed above.
  if (at.z < 0.0f)
    return;
  const math::Vector2 pixel = projectToPixel(at);
  drawSkeleton(canvas, arrowOf(pin.kind), math::Vector3(pixel.x, pixel.y, 0.0f), pin.age, 1.0f,
               math::Color::white);

  text::FormattedText &label = m_label;
  // The label's centre is offset by (50, 70) pixels from the pin's point.
  label.position = pixel + math::Vector2(50.0f, 70.0f);

  // The dark backing: two caps 8 wide and a middle, 20 wider than the text.
  if (Texture *texture = gameTexture(roundedRectangle())) {
    // For text 100 wide: width is 120, the middle is 104, and the caps start at x and x + 112.
    const float width = label.width() + 20.0f, height = 32.0f;
    const float x = label.position.x - width / 2.0f, y = label.position.y - height / 2.0f;
    const math::Color backing(0.0f, 0.0f, 0.0f, 0.5f);
    // Clamped so that very narrow text cannot give a negative middle width.
    const float middle = std::max(width - 16.0f, 0.0f);
    texturedQuad(canvas, texture, x, y, 8.0f, height, 0.0f, 0.25f, backing);
    texturedQuad(canvas, texture, x + 8.0f, y, middle, height, 0.25f, 0.75f, backing);
    texturedQuad(canvas, texture, x + 8.0f + middle, y, 8.0f, height, 0.75f, 1.0f, backing);
  }
  // Drawn after the backing so the text lies on top of it.
  label.render(canvas);
}

} // namespace video
