/*
 * Covers the whole screen in a colour, optionally leaving a rectangle that is drawn with its own
 * texture and colour instead. The widget reads its colour and cut-out from its dictionary and
 * draws in screen coordinates. The two free functions do the drawing and can also be called
 * without a widget.
 */
#include "gui/ScrimWidget.h"

#include "file/Database.h"
#include "gui/DictionaryRead.h"
#include "video/Canvas.h"
#include "video/Quad3D.h"
#include "video/RenderKeywords.h"
#include "video/Window.h"

namespace GUI {

void ScrimWidget::setCutout(Symbol texture, math::Vector2 position, math::Vector2 size,
                            const math::Color &color) {
  m_cutoutTexture = texture;
  m_cutoutPosition = position;
  m_cutoutSize = size;
  m_cutoutColor = color;
}

void ScrimWidget::load(const quip::Dictionary &d) {
  Widget::load(d);
  readShape(d, SYM(L"color"), m_color);
  readSymbol(d, SYM(L"cutoutTexture"), m_cutoutTexture);
  readShape(d, SYM(L"cutoutPosition"), m_cutoutPosition);
  readSize(d, SYM(L"cutoutSize"), m_cutoutSize);
  readShape(d, SYM(L"cutoutColor"), m_cutoutColor);
}

// In screen coordinates, wherever the widget stands.
void ScrimWidget::draw(video::Canvas &canvas) {
  // Translating by minus the widget's screen origin cancels its own placement, so the coordinates
  // below are screen coordinates.
  math::Vector2 origin = toScreen(math::Vector2());
  canvas.pushMatrix();
  canvas.translate(-origin.x, -origin.y);
  // An empty texture name means a plain scrim with no cut-out.
  if (m_cutoutTexture == Symbol::emptySymbol())
    drawScrim(canvas, m_color);
  else
    drawScrimWithCutOut(canvas, m_color, m_cutoutTexture, m_cutoutPosition, m_cutoutSize,
                        m_cutoutColor);
  canvas.popMatrix();
}

void drawScrim(video::Canvas &canvas, const math::Color &scrimColor) {
  canvas.fillRect(video::Window::screenRectangle(), scrimColor, video::BLEND_NORMAL);
}

void drawScrimWithCutOut(video::Canvas &canvas, const math::Color &scrimColor, Symbol texture,
                         const math::Vector2 &centre, const math::Vector2 &size,
                         const math::Color &cutOutColor) {
  math::Vector2 screen = video::Window::screenSize();
  // Turns the centre and size into edges. A centre of (100, 50) and a size of (40, 20) give x from
  // 80 to 120 and y from 40 to 60.
  float x0 = centre.x - size.x / 2, x1 = centre.x + size.x / 2;
  float y0 = centre.y - size.y / 2, y1 = centre.y + size.y / 2;
  video::Quad3D quad;
  video::RenderPass &pass = quad.renderPass();
  pass.lit = false;
  pass.cull = false;
  pass.depthTest = false;
  pass.depthWrite = false;
  // Without a current database the quad's texture is not set.
  if (Database *database = Database::current())
    pass.setTextureByName(*database, texture);
  pass.color = cutOutColor;
  math::Rectangle hole;
  hole.set(x0, y0, x1 - x0, y1 - y0);
  quad.setRectangle(hole);
  quad.render(canvas);
  const int blend = video::BLEND_NORMAL;
  // Four bands of scrim surround the hole without overlapping it. The first runs from y1 to the
  // screen's far edge across the full width. The next two lie beside the hole between y0 and y1.
  // The last runs from 0 to y0. Because the bands never cover the hole, the cut-out is not
  // darkened by the scrim.
  canvas.fillRect(0, y1, screen.x, screen.y - y1, scrimColor, blend);
  canvas.fillRect(0, y0, x0, y1 - y0, scrimColor, blend);
  canvas.fillRect(x1, y0, screen.x - x1, y1 - y0, scrimColor, blend);
  canvas.fillRect(0, 0, screen.x, y0, scrimColor, blend);
  canvas.flush();
}

} // namespace GUI
