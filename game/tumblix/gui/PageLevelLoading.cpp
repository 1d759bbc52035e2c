#include "tumblix/gui/PageLevelLoading.h"

#include "animation/AnimationDefinition.h"
#include "billboard/Billboard2D.h"
#include "file/Database.h"
#include "framework/GameEngine.h"
#include "gui/AppearAnimations.h"
#include "gui/Box.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/WidgetMakers.h"
#include "screen/ScreenRegistry.h"
#include "texture/TextureManager.h"
#include "tumblix/engine/application/Engine.h"
#include "tumblix/engine/media/GameTexture.h"
#include "tumblix/gui/PageKit.h"
#include "tumblix/scores/UserProfile.h"
#include "tumblix/screen/GameScreens.h"
#include "video/BillboardQuad.h"
#include "video/Canvas.h"
#include "video/Quad3D.h"
#include "video/RenderKeywords.h"
#include "video/Window.h"

#include <algorithm>

namespace GUI {

namespace {

constexpr int LINEAR = 1, EASE_IN_OUT = 2;
// How long the page shows, once in, before the level loads.
constexpr float SHOWN_BEFORE_LOAD = 0.4f;

// The preview, fitted to the window whole, over a dimmed copy of itself as
// large as covers the window: a window of another shape than the preview's
// shows the copy's sides along its own, not the black under them. The
// preview's sides that meet the copy fade into it, so that no edge runs
// down the window where the copy's dimmer, larger picture starts.
class CoveredPreview : public Image {
public:
  // The copy's size against the preview's; 1 draws no copy. Across: the
  // copy shows left and right of the preview, else above and below it.
  void setCover(float cover, bool across) {
    m_cover = cover;
    m_across = across;
  }

protected:
  void draw(video::Canvas &canvas) override {
    Billboard2D *picture = billboard();
    if (!picture || m_cover <= 1.0f) {
      Image::draw(canvas);
      return;
    }
    canvas.pushColor();
    canvas.multiplyColor(color());
    canvas.pushMatrix();
    canvas.scale(m_cover, m_cover);
    canvas.pushColor();
    canvas.multiplyColor(math::Color(0.55f, 0.55f, 0.55f, 1.0f));
    picture->render(canvas);
    canvas.popColor();
    canvas.popMatrix();
    drawFeathered(canvas, *picture);
    canvas.popColor();
  }

private:
  // The picture in three bands along the axis the copy shows on: clear at
  // its two ends, whole from FEATHER in.
  void drawFeathered(video::Canvas &canvas, Billboard2D &picture) const {
    picture.settle();
    video::BillboardQuad b;
    picture.describe(b);
    if (!b.texture)
      return;
    video::Quad3D quad;
    quad.setFromBillboard2D(b);
    quad.renderPass().blend = video::BLEND_NORMAL;
    const math::Rectangle &r = b.local;
    const math::Vector2 at = picture.position;
    const float length = m_across ? r.width : r.height;
    const float feather = std::min(FEATHER, length / 2.0f);
    const float steps[4] = {0.0f, feather / length, 1.0f - feather / length, 1.0f};
    const float alphas[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    // Corners 0 top left, 1 bottom left, 2 bottom right, 3 top right.
    const math::Vector2 *t = b.texCoords;
    // Corner i of a band at the fractions u across and v up the picture, in
    // the pass's own colour at the given opacity.
    auto corner = [&](int i, float u, float v, float alpha) {
      quad.position(i) = math::Vector3(at.x + r.x + r.width * u, at.y + r.y + r.height * v, 0.0f);
      quad.texCoord(i) = t[1].lerp(t[2], u).lerp(t[0].lerp(t[3], u), v);
      quad.color(i) = math::Color(1.0f, 1.0f, 1.0f, alpha);
    };
    for (int band = 0; band < 3; ++band) {
      const float f0 = steps[band], f1 = steps[band + 1];
      const float a0 = alphas[band], a1 = alphas[band + 1];
      if (m_across) {
        corner(0, f0, 1.0f, a0);
        corner(1, f0, 0.0f, a0);
        corner(2, f1, 0.0f, a1);
        corner(3, f1, 1.0f, a1);
      } else {
        // From the bottom up.
        corner(0, 0.0f, f1, a1);
        corner(1, 0.0f, f0, a0);
        corner(2, 1.0f, f0, a0);
        corner(3, 1.0f, f1, a1);
      }
      quad.render(canvas);
    }
  }

  // Window pixels over which the preview's sides fade into the copy.
  static constexpr float FEATHER = 24.0f;
  float m_cover = 1.0f;
  bool m_across = true;
};

Box *addCover(Widget *parent, float alpha) {
  Box *cover = addScreenBox(parent, math::Color(0.0f, 0.0f, 0.0f, alpha));
  addFadeIn(cover, 0.0f, 0.3f);
  addFadeOut(cover, 0.0f, 0.2f);
  return cover;
}

} // namespace

PageLevelLoading::PageLevelLoading() {
  using Definition = animation::AnimationDefinition;
  const PageNames &n = pageNames();
  setName(n.pages.levelLoading);
  setLayerName(n.layers.foreground);
  setModal(true);
  stateTransition(ENTER).duration = 0.4f;
  stateTransition(EXIT).duration = 0.2f;

  const math::Vector2 centre = video::Window::screenCenter();
  addCover(this, 1.0f);

  static const Symbol firstPreviews = Symbol::intern(L"levelPreviews0");
  m_preview = new CoveredPreview;
  m_preview->setPosition(centre);
  m_preview->setBillboard(new Billboard2D(Database::current(), firstPreviews));
  addChild(m_preview);
  auto *in = new Definition;
  in->setChannel(Definition::TRANSLATION_Y, makeChannel(-10.0f, 0.0f, 10.0f, 0.4f, EASE_IN_OUT));
  in->setChannel(Definition::uniformScaleName(),
                 makeChannel(0.25f, 0.0f, 0.75f, 0.4f, EASE_IN_OUT));
  m_preview->setAnimation(ENTER, in);
  addFadeOut(m_preview, 0.0f, 0.2f);

  addCover(this, 0.25f);
  m_label = addLabel(this, centre.x, centre.y, n.fonts.fontMedium,
                     math::Color(1.0f, 1.0f, 1.0f, 1.0f), String(L"Loading..."));
  // Hidden on entry, shown from the next update on.
  m_label->setShownByPlay(true);
}

void PageLevelLoading::afterEnter() {
  m_label->setVisible(false);
  fitPreview();
}

void PageLevelLoading::fitPreview() {
  const Engine::Preview preview = Engine::levelPreviewRect(UserProfile::instance().currentLevel());
  Billboard2D *picture = m_preview->billboard();
  TextureManager *textures = gameTextures();
  if (!picture || !textures)
    return;
  picture->setTexture(textures->getTexture(preview.texture));
  const math::Rectangle &r = preview.pixels;
  picture->setSubRect(int(r.x), int(r.x + r.width), int(r.y), int(r.y + r.height));
  const math::Vector2 size = video::Window::screenSize();
  const float fit = std::min(size.x / r.width, size.y / r.height);
  picture->size = math::Vector2(r.width * fit, r.height * fit);
  picture->centered = true;
  const float cover = std::max(size.x / r.width, size.y / r.height);
  static_cast<CoveredPreview *>(m_preview)->setCover(cover / fit, size.x / r.width > fit);
}

void PageLevelLoading::update(float dt) {
  Page::update(dt);
  m_label->setVisible(true);
  if (state() != ACTIVE || stateTime() < SHOWN_BEFORE_LOAD)
    return;
  // Leaving "levelSelect" makes this page exit (and so does it itself, on
  // any screen), so the level starts once.
  screen::ScreenRegistry::instance().switchScreen(screen::screenNames().game);
  exit();
  if (framework::GameEngine *engine = framework::GameEngine::current())
    engine->levelInit();
}

} // namespace GUI
