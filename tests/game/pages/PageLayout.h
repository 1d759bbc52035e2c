#pragma once
// What a page puts on the screen, measured from what it really draws: each
// widget of the page is drawn on a canvas that keeps the quads and filled
// shapes it hands over, projected to window pixels. A quad of a font's atlas
// or of a picture of words is text; any other is a picture. A textured
// quad's rectangle is that of its painted pixels (alpha of a half or more),
// so a splat counts as large as it looks, not as its square. Skeletons and
// pictures as large as half the window are what the widgets lie on: words
// may lie on them but not across their edges, nor across a picture such a
// backdrop holds on its ground. Boxes and the level are not measured.

#include "billboard/Billboard2D.h"
#include "container/Vector.h"
#include "gamesupport/TestPages.h"
#include "gui/Box.h"
#include "gui/Button.h"
#include "gui/GameEngineWidget.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "gui/RichTextWidget.h"
#include "gui/SkeletonWidget.h"
#include "math/Matrix4.h"
#include "math/Rectangle.h"
#include "support/NullCanvas.h"
#include "surface/PixelBuffer.h"
#include "texture/Texture.h"
#include "texture/TextureSimple.h"
#include "tumblix/gui/GameButton.h"
#include "tumblix/gui/ModeButtonAppearance.h"
#include "tumblix/gui/PlainButton.h"
#include "video/OpenGLVertexRenderer.h"
#include "video/QuadBatch.h"
#include "video/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace pagelayout {

// Window pixels, y up.
struct Box {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  void grow(const Box &b) {
    if (b.empty())
      return;
    if (empty()) {
      *this = b;
      return;
    }
    x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
  }
  // More than touching.
  bool crosses(const Box &b) const {
    return !empty() && !b.empty() && x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1;
  }
  // The part of it in the other.
  Box within(const Box &b) const {
    return Box{std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
  }
  Box widened(float by) const { return empty() ? *this : Box{x0 - by, y0 - by, x1 + by, y1 + by}; }
  bool inside(const Box &b, float slack = 0.0f) const {
    return x0 >= b.x0 - slack && x1 <= b.x1 + slack && y0 >= b.y0 - slack && y1 <= b.y1 + slack;
  }
  std::string describe() const {
    auto n = [](float v) { return std::to_string(int(std::lround(v))); };
    return "(" + n(x0) + ".." + n(x1) + ", " + n(y0) + ".." + n(y1) + ")";
  }
};

// One quad in window pixels with the part of its texture it shows. An
// upright quad (texture along the window's axes) maps window x to u and y
// to v linearly: u = ux * x + u0, v = vy * y + v0.
struct Quad {
  Box box;
  Texture *texture = nullptr;
  bool upright = false;
  float ux = 0.0f, u0 = 0.0f, vy = 0.0f, v0 = 0.0f;
  // The alpha of its first corner's colour.
  float opacity = 1.0f;
};

inline std::string nameOf(const Texture *texture) {
  if (!texture)
    return std::string();
  container::Vector<char> bytes;
  texture->name().toString().toUtf8(bytes);
  return bytes.data();
}

// A glow is light behind a thing, not a thing.
inline bool isGlow(const Texture *texture) {
  return nameOf(texture).find("Glow") != std::string::npos;
}

// A font's atlas, or a picture of words ("textPlay", "textLogoSmall", the
// intro's "ulvLogo"); the glow behind the bonus word is no word.
inline bool isWords(const Texture *texture) {
  const std::string name = nameOf(texture);
  if (name.rfind("font", 0) == 0 || name == "ulvLogo")
    return true;
  return name.rfind("text", 0) == 0 && !isGlow(texture);
}

// The texture's pixels, read once from the texture file; null for none.
inline const PixelBuffer *pixelsOf(Texture *texture) {
  TextureSimple *simple = texture ? texture->currentFrame() : nullptr;
  if (!simple)
    return nullptr;
  const PixelBuffer *pixels = simple->pixels();
  return pixels && pixels->isValid() ? pixels : nullptr;
}

constexpr uint8_t PAINTED = 128;

// The alpha of the quad's texel under a window point; 0 outside the quad.
inline uint8_t alphaAt(const Quad &q, float x, float y) {
  if (x < q.box.x0 || x > q.box.x1 || y < q.box.y0 || y > q.box.y1)
    return 0;
  const PixelBuffer *pixels = pixelsOf(q.texture);
  if (!q.upright || !pixels || !PixelBuffer::hasAlpha(pixels->format()))
    return 255;
  const float u = q.ux * x + q.u0, v = q.vy * y + q.v0;
  const uint32_t w = pixels->width(), h = pixels->height();
  const uint32_t px = std::min(uint32_t(std::max(u * float(w), 0.0f)), w - 1);
  const uint32_t py = std::min(uint32_t(std::max(v * float(h), 0.0f)), h - 1);
  uint8_t r, g, b, a;
  pixels->getPixel(px, py, r, g, b, a);
  return a;
}

// The window rectangle of the quad's painted texels.
inline Box paintedBox(const Quad &q) {
  const PixelBuffer *pixels = pixelsOf(q.texture);
  if (!q.upright || !pixels || !PixelBuffer::hasAlpha(pixels->format()) || q.ux == 0.0f ||
      q.vy == 0.0f)
    return q.box;
  const float w = float(pixels->width()), h = float(pixels->height());
  // The texels the quad shows.
  const float ua = q.ux * q.box.x0 + q.u0, ub = q.ux * q.box.x1 + q.u0;
  const float va = q.vy * q.box.y0 + q.v0, vb = q.vy * q.box.y1 + q.v0;
  const int tx0 = std::max(int(std::floor(std::min(ua, ub) * w + 0.01f)), 0);
  const int tx1 = std::min(int(std::ceil(std::max(ua, ub) * w - 0.01f)), int(w));
  const int ty0 = std::max(int(std::floor(std::min(va, vb) * h + 0.01f)), 0);
  const int ty1 = std::min(int(std::ceil(std::max(va, vb) * h - 0.01f)), int(h));
  Box painted;
  for (int ty = ty0; ty < ty1; ++ty)
    for (int tx = tx0; tx < tx1; ++tx) {
      uint8_t r, g, b, a;
      pixels->getPixel(uint32_t(tx), uint32_t(ty), r, g, b, a);
      if (a < PAINTED)
        continue;
      // The texel's edges back in the window.
      const float xa = (float(tx) / w - q.u0) / q.ux, xb = (float(tx + 1) / w - q.u0) / q.ux;
      const float ya = (float(ty) / h - q.v0) / q.vy, yb = (float(ty + 1) / h - q.v0) / q.vy;
      Box texel{std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
      painted.grow(texel);
    }
  // Never past the quad.
  painted.x0 = std::max(painted.x0, q.box.x0), painted.x1 = std::min(painted.x1, q.box.x1);
  painted.y0 = std::max(painted.y0, q.box.y0), painted.y1 = std::min(painted.y1, q.box.y1);
  return painted;
}

// Keeps, projected to window pixels, every quad of the canvas's batches and
// every filled shape; draws nothing.
class LayoutCanvas : public testing_support::NullCanvas {
public:
  struct Drawn {
    std::vector<Quad> quads;
    // Filled shapes (no texture), as their bounding boxes.
    std::vector<Box> shapes;
  };

  LayoutCanvas() {
    const math::Vector2 size = video::Window::screenSize();
    setScreenProjection(size.x, size.y);
  }

  void flush() override { video::Canvas::flush(); }
  void setScreenProjection(float width, float height) override {
    video::Canvas::setScreenProjection(width, height);
  }
  void setCamera(const Camera *camera, const video::CameraView &view) override {
    video::Canvas::setCamera(camera, view);
  }

  // What was drawn since the last take.
  Drawn take() {
    flush();
    Drawn d;
    std::swap(d, m_drawn);
    return d;
  }

  void drawQuadBatch(video::QuadBatch &batch) override {
    const int stride = batch.twoD() ? 2 : 3;
    const math::Matrix4 toClip = matrix(PROJECTION) * matrix(VIEW);
    for (uint16_t first = 0; first + 3 < batch.vertexCount(); first += 4) {
      math::Vector2 p[4], t[4];
      for (int i = 0; i < 4; ++i) {
        const float *v = batch.positions() + stride * (first + i);
        p[i] = pixel(toClip, math::Vector3(v[0], v[1], stride == 3 ? v[2] : 0.0f));
        t[i] = math::Vector2(batch.texCoords()[2 * (first + i)],
                             batch.texCoords()[2 * (first + i) + 1]);
      }
      m_drawn.quads.push_back(quadOf(p, t, batch.state().texture));
      m_drawn.quads.back().opacity = float(batch.colors()[4 * first + 3]) / 255.0f;
    }
  }

  void drawVertices(video::VertexRenderer &renderer) override {
    video::OpenGLVertexRenderer *arrays = renderer.asOpenGLVertexRenderer();
    if (!arrays || arrays->vertexCount() == 0)
      return;
    const int stride = arrays->twoD() ? 2 : 3;
    const math::Matrix4 toClip = matrix(PROJECTION) * matrix(VIEW) * matrix(MODEL);
    Box box;
    for (int i = 0; i < arrays->vertexCount(); ++i) {
      const float *v = arrays->positions().data() + stride * i;
      const math::Vector2 p = pixel(toClip, math::Vector3(v[0], v[1], stride == 3 ? v[2] : 0.0f));
      Box point{p.x, p.y, p.x, p.y};
      if (i == 0)
        box = point;
      else
        box.x0 = std::min(box.x0, p.x), box.y0 = std::min(box.y0, p.y),
        box.x1 = std::max(box.x1, p.x), box.y1 = std::max(box.y1, p.y);
    }
    m_drawn.shapes.push_back(box);
  }

private:
  static math::Vector2 pixel(const math::Matrix4 &toClip, const math::Vector3 &p) {
    const math::Vector3 ndc = toClip.transformPoint(p);
    const math::Vector2 size = video::Window::screenSize();
    return math::Vector2((ndc.x + 1.0f) * 0.5f * size.x, (ndc.y + 1.0f) * 0.5f * size.y);
  }

  static Quad quadOf(const math::Vector2 p[4], const math::Vector2 t[4], Texture *texture) {
    Quad q;
    q.texture = texture;
    q.box = Box{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < 4; ++i)
      q.box.x0 = std::min(q.box.x0, p[i].x), q.box.y0 = std::min(q.box.y0, p[i].y),
      q.box.x1 = std::max(q.box.x1, p[i].x), q.box.y1 = std::max(q.box.y1, p[i].y);
    // Upright when u changes only along x and v only along y.
    int i = 0, j = 0;
    for (int k = 1; k < 4; ++k) {
      if (std::fabs(p[k].x - p[0].x) > 0.01f)
        i = k;
      if (std::fabs(p[k].y - p[0].y) > 0.01f)
        j = k;
    }
    if (i == 0 || j == 0)
      return q;
    q.ux = (t[i].x - t[0].x) / (p[i].x - p[0].x);
    q.u0 = t[0].x - q.ux * p[0].x;
    q.vy = (t[j].y - t[0].y) / (p[j].y - p[0].y);
    q.v0 = t[0].y - q.vy * p[0].y;
    q.upright = true;
    for (int k = 0; k < 4 && q.upright; ++k)
      q.upright = std::fabs(q.ux * p[k].x + q.u0 - t[k].x) < 1e-3f &&
                  std::fabs(q.vy * p[k].y + q.v0 - t[k].y) < 1e-3f;
    return q;
  }

  Drawn m_drawn;
};

// What one widget (or one part of it) shows: words, a picture, or what the
// others lie on (a skeleton's card or light, a card as large as half the
// window).
struct Item {
  enum Kind { TEXT, PICTURE, BACKDROP } kind = TEXT;
  Box box;
  const GUI::Widget *owner = nullptr;
  // Parts of one widget that are measured apart (the scores panel's lines).
  int part = 0;
  std::string what;
  // Its quads, to find their painted texels.
  std::vector<Quad> quads;
};

// The widget as a failure names it.
inline std::string describe(const GUI::Widget &w) {
  if (auto *b = dynamic_cast<const GUI::GameButton *>(&w))
    return "button \"" +
           (b->text.isEmpty() ? gametest::utf8(b->icon.toString()) : gametest::utf8(b->text)) +
           "\"";
  if (auto *b = dynamic_cast<const GUI::PlainButton *>(&w))
    return "button \"" + gametest::utf8(b->text) + "\"";
  if (auto *l = dynamic_cast<const GUI::Label *>(&w))
    return "label \"" + gametest::utf8(l->text().text()) + "\"";
  if (auto *r = dynamic_cast<const GUI::RichTextWidget *>(&w))
    return "words \"" + gametest::utf8(const_cast<GUI::RichTextWidget *>(r)->richText().text()) +
           "\"";
  if (auto *m = dynamic_cast<const GUI::ModeButtonAppearance *>(&w))
    return "mode button \"" + gametest::utf8(m->label()) + "\"";
  if (auto *k = dynamic_cast<const GUI::SkeletonWidget *>(&w))
    return "skeleton \"" + gametest::utf8(k->skeletonName().toString()) + "\"";
  if (auto *i = dynamic_cast<const GUI::Image *>(&w))
    return "picture \"" + (i->billboard() ? nameOf(i->billboard()->texture()) : "") + "\"";
  int status = 0;
  char *name = abi::__cxa_demangle(typeid(w).name(), nullptr, nullptr, &status);
  const std::string text = status == 0 && name ? name : typeid(w).name();
  free(name);
  return text;
}

// What the widget drew, as one text item (its words) and one picture item
// (the rest); nothing for what the others lie on.
inline void addDrawn(const GUI::Widget &w, const LayoutCanvas::Drawn &drawn, int part,
                     const std::string &what, std::vector<Item> &items) {
  Item text{Item::TEXT, Box(), &w, part, what, {}};
  Item picture{Item::PICTURE, Box(), &w, part, what, {}};
  for (const Quad &q : drawn.quads) {
    if (isGlow(q.texture))
      continue;
    if (isWords(q.texture)) {
      text.box.grow(paintedBox(q));
      text.quads.push_back(q);
    } else {
      picture.box.grow(paintedBox(q));
      picture.quads.push_back(q);
    }
  }
  for (const Box &b : drawn.shapes)
    picture.box.grow(b);
  if (!text.box.empty())
    items.push_back(text);
  if (!picture.box.empty())
    items.push_back(picture);
}

// What a skeleton or a large card draws, for the words on it; the level,
// the pages and their boxes are left out.
inline void addBackdrop(const GUI::Widget &w, const LayoutCanvas::Drawn &drawn,
                        std::vector<Item> &items) {
  if (!dynamic_cast<const GUI::SkeletonWidget *>(&w) && !dynamic_cast<const GUI::Image *>(&w))
    return;
  Item backdrop{Item::BACKDROP, Box(), &w, 0, describe(w), {}};
  for (const Quad &q : drawn.quads)
    if (!isGlow(q.texture) && !isWords(q.texture)) {
      backdrop.box.grow(paintedBox(q));
      backdrop.quads.push_back(q);
    }
  if (!backdrop.box.empty())
    items.push_back(backdrop);
}

inline bool isBackdrop(const GUI::Widget &w) {
  return dynamic_cast<const GUI::Page *>(&w) || dynamic_cast<const GUI::SkeletonWidget *>(&w) ||
         dynamic_cast<const GUI::Box *>(&w) || dynamic_cast<const GUI::GameEngineWidget *>(&w);
}

// A picture that covers half the window or more is a backdrop too (the
// popups' card, the loading page's preview).
inline bool coversHalf(const LayoutCanvas::Drawn &drawn) {
  const math::Vector2 size = video::Window::screenSize();
  for (const Quad &q : drawn.quads) {
    const Box b = paintedBox(q);
    if ((b.x1 - b.x0) * (b.y1 - b.y0) >= 0.5f * size.x * size.y)
      return true;
  }
  return false;
}

// Two drawings of the same thing give the same quads.
inline bool sameQuad(const Quad &a, const Quad &b) {
  return a.texture == b.texture && a.upright == b.upright && a.box.x0 == b.box.x0 &&
         a.box.y0 == b.box.y0 && a.box.x1 == b.box.x1 && a.box.y1 == b.box.y1 && a.ux == b.ux &&
         a.u0 == b.u0 && a.vy == b.vy && a.v0 == b.v0;
}

// What is left of a drawing once a part of it is taken away, each quad and
// shape of the part once.
inline void takeAway(LayoutCanvas::Drawn &from, const LayoutCanvas::Drawn &part) {
  for (const Quad &q : part.quads) {
    auto at = std::find_if(from.quads.begin(), from.quads.end(),
                           [&q](const Quad &o) { return sameQuad(o, q); });
    if (at != from.quads.end())
      from.quads.erase(at);
  }
  for (const Box &b : part.shapes) {
    auto at = std::find_if(from.shapes.begin(), from.shapes.end(), [&b](const Box &o) {
      return o.x0 == b.x0 && o.y0 == b.y0 && o.x1 == b.x1 && o.y1 == b.y1;
    });
    if (at != from.shapes.end())
      from.shapes.erase(at);
  }
}

// Measures every widget of a page by the page's own drawing: each widget is
// drawn whole by its own render and overlay (a check button's parts and a
// tab control's tabs as their classes draw them), and what its children
// draw, each whole the same way, is taken away; the rest is the widget's
// own. A widget the special measure takes is measured by it instead.
class PageMeasure {
public:
  using Special = std::function<bool(GUI::Widget &, LayoutCanvas &, std::vector<Item> &)>;
  explicit PageMeasure(Special special = nullptr) : m_special(std::move(special)) {}

  std::vector<Item> measure(GUI::Page &page) {
    LayoutCanvas canvas;
    std::vector<Item> items;
    walk(page, canvas, items);
    return items;
  }

private:
  // The widget and its children as the page draws them; a page's render
  // draws its overlay too.
  static LayoutCanvas::Drawn whole(GUI::Widget &w, LayoutCanvas &canvas) {
    canvas.take();
    w.render(canvas);
    if (!dynamic_cast<GUI::Page *>(&w))
      w.renderOverlay(canvas);
    return canvas.take();
  }

  LayoutCanvas::Drawn walk(GUI::Widget &w, LayoutCanvas &canvas, std::vector<Item> &items) {
    LayoutCanvas::Drawn drawn = whole(w, canvas);
    if (!w.shouldRender())
      return drawn;
    LayoutCanvas::Drawn own = drawn;
    // The children are drawn where the widget moves and animates them.
    canvas.translate(w.position());
    const bool animated = w.currentAnimation() != nullptr;
    if (animated)
      canvas.applyAnimationState(w.animationState());
    canvas.take();
    const bool special = m_special && m_special(w, canvas, items);
    canvas.take();
    for (GUI::Widget *child : w.children())
      takeAway(own, walk(*child, canvas, items));
    if (animated)
      canvas.unapplyAnimationState(w.animationState());
    canvas.translate(-w.position().x, -w.position().y);
    if (special)
      return drawn;
    if (isBackdrop(w) || (dynamic_cast<GUI::Image *>(&w) && coversHalf(own)))
      addBackdrop(w, own, items);
    else
      addDrawn(w, own, 0, describe(w), items);
    return drawn;
  }

  Special m_special;
};

inline bool related(const GUI::Widget *a, const GUI::Widget *b) {
  for (const GUI::Widget *w = a; w; w = w->parent())
    if (w == b)
      return true;
  for (const GUI::Widget *w = b; w; w = w->parent())
    if (w == a)
      return true;
  return false;
}

// The centre of every window pixel the quad paints.
inline void forEachPaintedPixel(const Quad &q, const std::function<void(float, float)> &visit) {
  const PixelBuffer *pixels = pixelsOf(q.texture);
  if (!q.upright || !pixels || !PixelBuffer::hasAlpha(pixels->format()) || q.ux == 0.0f ||
      q.vy == 0.0f)
    return;
  const float w = float(pixels->width()), h = float(pixels->height());
  for (float y = std::floor(q.box.y0) + 0.5f; y < q.box.y1; y += 1.0f)
    for (float x = std::floor(q.box.x0) + 0.5f; x < q.box.x1; x += 1.0f) {
      if (x < q.box.x0 || y < q.box.y0)
        continue;
      const float u = q.ux * x + q.u0, v = q.vy * y + q.v0;
      const uint32_t px = std::min(uint32_t(std::max(u * w, 0.0f)), uint32_t(w) - 1);
      const uint32_t py = std::min(uint32_t(std::max(v * h, 0.0f)), uint32_t(h) - 1);
      uint8_t r, g, b, a;
      pixels->getPixel(px, py, r, g, b, a);
      if (a >= PAINTED)
        visit(x, y);
    }
}

// What a page lies on rather than a picture on it: a quad as large as
// half the window, or a faint wash.
inline bool isGround(const Quad &q) {
  const math::Vector2 size = video::Window::screenSize();
  const Box b = paintedBox(q);
  return q.opacity < 0.5f || (b.x1 - b.x0) * (b.y1 - b.y0) >= 0.5f * size.x * size.y;
}

// The item without what is ground.
inline Item withoutGround(const Item &item) {
  Item solid = item;
  solid.quads.clear();
  solid.box = Box();
  for (const Quad &q : item.quads)
    if (!isGround(q)) {
      solid.quads.push_back(q);
      solid.box.grow(paintedBox(q));
    }
  return solid;
}

// Whether any of the item's quads paints the window point.
inline bool paints(const Item &item, float x, float y) {
  for (const Quad &q : item.quads)
    if (alphaAt(q, x, y) >= PAINTED)
      return true;
  return false;
}

// The painted pixels of the first item, counted by whether the second
// paints them too.
struct Shared {
  int on = 0, off = 0;
};
inline Shared sharedPixels(const Item &first, const Item &second) {
  Shared shared;
  for (const Quad &q : first.quads)
    forEachPaintedPixel(q, [&](float x, float y) {
      if (paints(second, x, y))
        ++shared.on;
      else
        ++shared.off;
    });
  return shared;
}

// Every painted pixel of the words lies on a painted texel of the picture;
// the pixels that do not, counted.
inline int pixelsOff(const Item &words, const Item &picture) {
  return sharedPixels(words, picture).off;
}

// The least gap between a caption's letters and the edge of its button's
// picture, in window pixels all round each letter pixel: a splat's rim is
// soft and lumpy, and a letter nearer it reads as touching or cut by it.
constexpr int CAPTION_MARGIN = 4;

// The painted pixels of the words with a pixel the picture does not paint
// within the margin round them.
inline int pixelsNearEdge(const Item &words, const Item &picture, int margin) {
  int near = 0;
  for (const Quad &q : words.quads)
    forEachPaintedPixel(q, [&](float x, float y) {
      bool inside = true;
      for (int dy = -margin; dy <= margin && inside; ++dy)
        for (int dx = -margin; dx <= margin && inside; ++dx)
          inside = paints(picture, x + float(dx), y + float(dy));
      near += inside ? 0 : 1;
    });
  return near;
}

// The window pixels a span covers: those whose middle lies in it.
inline int pixelsAcross(float from, float to) {
  return std::max(0, int(std::ceil(to - 0.5f)) - int(std::ceil(from - 0.5f)));
}

// A framed card's bars, as thick on every side: the thickness of each thin
// bar it is edged with, in whole window pixels.
inline std::vector<int> barThicknesses(const Item &card) {
  std::vector<int> thick;
  for (const Quad &q : card.quads) {
    const Box b = paintedBox(q);
    const float width = b.x1 - b.x0, height = b.y1 - b.y0;
    if (b.empty() || std::min(width, height) > 6.0f ||
        std::max(width, height) < 10.0f * std::min(width, height))
      continue;
    thick.push_back(width < height ? pixelsAcross(b.x0, b.x1) : pixelsAcross(b.y0, b.y1));
  }
  return thick;
}

// Words may lie on a backdrop or beside it, but an edge of it through them
// breaks them in two: a few pixels either way are a letter's tip.
constexpr int EDGE_SLACK = 3;
// The least gap between two widgets' words.
constexpr float WORDS_GAP = 2.0f;

// The least gap between words and the edge of a card they lie on.
constexpr float FRAME_MARGIN = 6.0f;

// The edge of a framed card: bands of one colour round a middle of
// another, as wide on every side, a few texels of its picture; or a thin
// bar the card is edged with. In window pixels; none for other pictures
// and for what reaches the window's edges (washes and gradients).
inline std::vector<Box> frameBands(const Quad &q) {
  std::vector<Box> bands;
  const math::Vector2 size = video::Window::screenSize();
  const Box b = paintedBox(q);
  if (b.empty() || b.x0 < 1.0f || b.y0 < 1.0f || b.x1 > size.x - 1.0f || b.y1 > size.y - 1.0f)
    return bands;
  const float width = b.x1 - b.x0, height = b.y1 - b.y0;
  const float thin = std::min(width, height), thick = std::max(width, height);
  if (thin <= 6.0f && thick >= 10.0f * thin) {
    bands.push_back(b);
    return bands;
  }
  const PixelBuffer *pixels = pixelsOf(q.texture);
  if (!q.upright || !pixels || q.ux == 0.0f || q.vy == 0.0f)
    return bands;
  const uint32_t w = pixels->width(), h = pixels->height();
  if (w < 8 || h < 8)
    return bands;
  struct Texel {
    uint8_t r, g, b, a;
    bool operator==(const Texel &o) const {
      return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b) + std::abs(a - o.a) < 24;
    }
  };
  auto at = [pixels](uint32_t x, uint32_t y) {
    Texel t;
    pixels->getPixel(x, y, t.r, t.g, t.b, t.a);
    return t;
  };
  const Texel middle = at(w / 2, h / 2), edge = at(0, h / 2);
  if (edge == middle || edge.a < 200)
    return bands;
  // The band's texels on each side, along the middle row and column.
  auto depth = [&](int x, int y, int dx, int dy) {
    int n = 0;
    while (x >= 0 && y >= 0 && x < int(w) && y < int(h) && at(uint32_t(x), uint32_t(y)) == edge)
      ++n, x += dx, y += dy;
    return n;
  };
  const int left = depth(0, int(h / 2), 1, 0), right = depth(int(w) - 1, int(h / 2), -1, 0);
  const int low = depth(int(w / 2), 0, 0, 1), high = depth(int(w / 2), int(h) - 1, 0, -1);
  // Its inner edge may be a texel blended into the middle.
  const int least = std::min({left, right, low, high}), most = std::max({left, right, low, high});
  if (least == 0 || most - least > 1 || most * 8 > int(std::min(w, h)))
    return bands;
  const float bandX = float(most + 1) / (std::fabs(q.ux) * float(w));
  const float bandY = float(most + 1) / (std::fabs(q.vy) * float(h));
  bands.push_back(Box{b.x0, b.y0, b.x0 + bandX, b.y1});
  bands.push_back(Box{b.x1 - bandX, b.y0, b.x1, b.y1});
  bands.push_back(Box{b.x0, b.y0, b.x1, b.y0 + bandY});
  bands.push_back(Box{b.x0, b.y1 - bandY, b.x1, b.y1});
  return bands;
}

// What is wrong with the layout: words out of the window, over another
// widget's words or picture, cut by a backdrop's edge or drawn over part of
// a picture the backdrop holds, too near the edge of a card they lie on,
// a button's picture out of the window or over another button's, a caption
// off its button or on its edge, a card's edge bars of unlike thickness.
inline std::vector<std::string> layoutFaults(const std::vector<Item> &items) {
  const math::Vector2 size = video::Window::screenSize();
  const Box window{0.0f, 0.0f, size.x, size.y};
  std::vector<std::string> faults;
  auto name = [](const Item &i) {
    return (i.kind == Item::TEXT      ? "words of "
            : i.kind == Item::PICTURE ? "picture of "
                                      : "") +
           i.what + " " + i.box.describe();
  };
  auto isButton = [](const Item &i) {
    return dynamic_cast<const GUI::Button *>(i.owner) != nullptr;
  };
  for (const Item &a : items) {
    if (a.kind == Item::BACKDROP) {
      // A card's edge is as thick on every side.
      const std::vector<int> bars = barThicknesses(a);
      if (bars.size() >= 3 && *std::min_element(bars.begin(), bars.end()) !=
                                  *std::max_element(bars.begin(), bars.end())) {
        std::string thick;
        for (int t : bars)
          thick += (thick.empty() ? "" : ", ") + std::to_string(t);
        faults.push_back(name(a) + " has edge bars of " + thick + " pixels");
      }
      continue;
    }
    if ((a.kind == Item::TEXT || isButton(a)) && !a.box.inside(window, 0.5f))
      faults.push_back(name(a) + " leaves the window");
    // A button's picture lies on the page's ground alone, over no other
    // button's or picture, so that each button reads as its own shape.
    if (a.kind == Item::PICTURE && isButton(a))
      for (const Item &b : items) {
        if (&b == &a || b.kind == Item::TEXT || related(a.owner, b.owner) ||
            (isButton(b) && &b < &a))
          continue;
        const Item solid = withoutGround(b);
        if (!a.box.crosses(solid.box))
          continue;
        if (const int on = sharedPixels(a, solid).on)
          faults.push_back(name(a) + " lies over the " + name(solid) + " by " + std::to_string(on) +
                           " pixels");
      }
    if (a.kind != Item::TEXT)
      continue;
    // Words on a framed card keep clear of its edge, theirs or another's.
    for (const Item &b : items) {
      if (b.kind != Item::BACKDROP || !a.box.crosses(b.box))
        continue;
      const Shared shared = sharedPixels(a, b);
      if (shared.on == 0 || shared.off > EDGE_SLACK)
        continue;
      for (const Quad &q : b.quads)
        for (const Box &band : frameBands(q))
          if (a.box.widened(FRAME_MARGIN).crosses(band))
            faults.push_back(name(a) + " comes within " + std::to_string(int(FRAME_MARGIN)) +
                             " pixels of the edge " + band.describe() + " of " + name(b));
    }
    for (const Item &b : items) {
      if (&a == &b || (a.owner == b.owner && a.part == b.part))
        continue;
      if (a.owner != b.owner && related(a.owner, b.owner))
        continue;
      if (b.kind == Item::BACKDROP) {
        const Shared shared = sharedPixels(a, b);
        if (shared.on > EDGE_SLACK && shared.off > EDGE_SLACK) {
          faults.push_back(name(a) + " is cut by the edge of " + name(b) + ": " +
                           std::to_string(shared.on) + " pixels on it, " +
                           std::to_string(shared.off) + " off");
          continue;
        }
        // The pictures the backdrop holds on its ground (a trophy, a star)
        // lie beside the words or wholly under them, as a card does; one
        // under part of them is drawn through the letters.
        const Item pictures = withoutGround(b);
        if (!a.box.crosses(pictures.box))
          continue;
        const Shared under = sharedPixels(a, pictures);
        if (under.on > EDGE_SLACK && under.off > EDGE_SLACK)
          faults.push_back(name(a) + " lies over a picture of " + name(b) + " " +
                           pictures.box.describe() + ": " + std::to_string(under.on) +
                           " pixels on it, " + std::to_string(under.off) + " off");
        continue;
      }
      // Each pair of words once.
      if (b.kind == Item::TEXT && &b < &a)
        continue;
      // Only what shows counts: the level list's cards reach far out. Two
      // widgets' words keep a gap, so that each reads apart.
      const float gap = b.kind == Item::TEXT ? WORDS_GAP : 0.0f;
      if (a.box.within(window).crosses(b.box.within(window).widened(gap)))
        faults.push_back(name(a) + (gap > 0.0f ? " touches the " : " crosses the ") + name(b));
    }
    // A caption lies on its button.
    for (const Item &b : items) {
      if (b.owner != a.owner || b.part != a.part || b.kind != Item::PICTURE)
        continue;
      if (auto *game = dynamic_cast<const GUI::GameButton *>(a.owner)) {
        if (const int off = pixelsOff(a, b))
          faults.push_back(name(a) + " sticks out of its " + name(b) + " by " +
                           std::to_string(off) + " pixels");
        // A caption drawn as a picture paints its rim too, which may lie
        // nearer the edge than its letters: only a font's letters are held
        // off it.
        else if (const int near = game->text.isEmpty() ? 0 : pixelsNearEdge(a, b, CAPTION_MARGIN))
          faults.push_back(name(a) + " comes within " + std::to_string(CAPTION_MARGIN) +
                           " pixels of the edge of its " + name(b) + " at " + std::to_string(near) +
                           " pixels");
      }
      if ((dynamic_cast<const GUI::PlainButton *>(a.owner) ||
           dynamic_cast<const GUI::ModeButtonAppearance *>(a.owner)) &&
          !a.box.inside(b.box))
        faults.push_back(name(a) + " sticks out of its " + name(b));
    }
  }
  return faults;
}

} // namespace pagelayout
