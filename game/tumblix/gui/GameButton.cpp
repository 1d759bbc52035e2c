/*
 * Draws the picture button and sizes its touch area from billboards built from the current
 * database on each call. A press pushes a constant-colour texture override twice: once around a
 * white silhouette of the face, and once around the icon and caption in sky blue. Each push is
 * popped in turn, and the environment colour read first is put back at the end.
 */
#include "tumblix/gui/GameButton.h"

#include "billboard/Billboard2D.h"
#include "file/Database.h"
#include "math/GameColors.h"
#include "texture/Texture.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"

namespace GUI {

namespace {

// The empty symbol means no billboard: every draw, bound and load below skips it.
bool isSet(Symbol name) { return !name.isEmpty(); }

math::Rectangle rectangle(float x, float y, float width, float height) {
  math::Rectangle r;
  r.set(x, y, width, height);
  return r;
}

// Loading ahead means a face or icon's texture is not read on its first draw. A billboard without
// a texture loads nothing.
void loadTexture(Symbol name) {
  if (!isSet(name))
    return;
  Billboard2D billboard(Database::current(), name);
  if (Texture *texture = billboard.texture())
    texture->load();
}

} // namespace

GameButton::GameButton() = default;

void GameButton::draw(video::Canvas &canvas) {
  const bool pressed = state() == DOWN;
  Symbol face = image;
  // A dimmed button with no dimmed face keeps its usual face.
  if (state() == DIMMED && isSet(dimmedImage))
    face = dimmedImage;
  Database *database = Database::current();
  // This is read before any change, so the pressed colours can be undone.
  const math::Color envColor = canvas.textureEnvColor();
  if (isSet(face)) {
    Billboard2D billboard(database, face);
    billboard.initialColor = imageColor;
    billboard.initialScale = imageScale;
    billboard.render(canvas);
    if (pressed) {
      // A white silhouette, a little smaller, leaving a rim of the face.
      canvas.pushTextureStyleOverride(video::textureStyle::CONSTANT_COLOR_OVERLAY, 0);
      canvas.setTextureEnvColor(math::Color::white);
      billboard.initialColor = math::Color::white;
      // For a face 100 wide, the white covers the middle 95, leaving 2.5 of face on each side.
      billboard.initialScale = imageScale * 0.95f;
      billboard.render(canvas);
      canvas.popTextureStyleOverride(0);
    }
  }
  if (pressed) {
    canvas.pushTextureStyleOverride(video::textureStyle::CONSTANT_COLOR_OVERLAY, 0);
    canvas.setTextureEnvColor(skyBlueColor());
  }
  if (isSet(icon)) {
    Billboard2D billboard(database, icon);
    billboard.initialColor = iconColor;
    billboard.render(canvas);
  }
  if (!text.isEmpty())
    textFormat.draw(canvas, text, 1.0f);
  if (pressed) {
    canvas.popTextureStyleOverride(0);
    canvas.setTextureEnvColor(envColor);
  }
}

math::Rectangle GameButton::localRectangle() const {
  math::Rectangle bounds;
  bool haveBounds = false;
  // The first rectangle becomes the bounds and later ones are included, so a button with nothing
  // set returns a default rectangle.
  auto grow = [&](const math::Rectangle &r) {
    if (haveBounds)
      bounds.include(r);
    else
      bounds = r;
    haveBounds = true;
  };
  if (!text.isEmpty()) {
    // A caption 40 by 10 gives a box 60 by 20 at (-30, -10).
    const float w = textFormat.stringWidth(text) * 1.5f;
    const float h = textFormat.height() * 2.0f;
    grow(rectangle(-0.5f * w, -0.5f * h, w, h));
  }
  Database *database = Database::current();
  if (isSet(icon))
    grow(Billboard2D(database, icon).boundingRectangle());
  if (isSet(image)) {
    Billboard2D billboard(database, image);
    billboard.initialScale = imageScale;
    const math::Rectangle r = billboard.boundingRectangle();
    // The face is inset by an eighth on each side: a face 80 by 40 at (0, 0) gives 60 by 30 at
    // (10, 5).
    grow(rectangle(r.x + r.width / 8, r.y + r.height / 8, 0.75f * r.width, 0.75f * r.height));
  }
  return bounds;
}

void GameButton::touch() {
  loadTexture(image);
  loadTexture(icon);
  // The textures are loaded before the base's touch runs.
  Button::touch();
}

} // namespace GUI
