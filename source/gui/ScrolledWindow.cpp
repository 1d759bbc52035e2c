/*
 * Shows a contents widget through a view and moves it with two sliders, which the window makes its
 * children and listens to. The scroll state is a percent per axis in [0, 1]; setScroll turns it
 * into the contents' position, can push it to the sliders, and can notify scroll listeners.
 * decideSliders picks which sliders show from the contents' size against the window's, and
 * placeSliders lays them along the edges. Every update, layout, resize and load reruns those two
 * in that order before scrolling, so view(), which subtracts the shown sliders, is current. Slider
 * moves and paging feed back into setScroll.
 */
#include "gui/ScrolledWindow.h"

#include "gui/DictionaryRead.h"
#include "gui/KeptParts.h"
#include "gui/Slider.h"
#include "gui/WidgetRegistry.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"

#include <algorithm>

namespace GUI {

namespace {

// The sliders' thickness, and the room each takes from the view.
constexpr float BAR = 20.0f;

// Clamps to [0, 1]: 1.3 gives 1 and -0.2 gives 0. NaN also gives 0, because the comparison fails.
float unit(float p) { return p > 0.0f ? std::min(p, 1.0f) : 0.0f; }

// How far the view must move along one axis to hold the span [start,
// start + size]: the far edge wins.
float overhang(float start, float size, float viewStart, float viewSize) {
  float move = 0;
  if (start < viewStart)
    move = start - viewStart;
  // When the span overruns both ends, this check runs last, so the far edge decides. For start 5,
  // size 10 and a view from 0 to 12, the move is 3.
  if (start + size > viewStart + viewSize)
    move = start + size - (viewStart + viewSize);
  return move;
}

// The percent after the view moved that far over the scroll range.
float movedPercent(float percent, float move, float content, float view) {
  // With content 300 and view 100 the range is 200, so a move of 50 adds 0.25. With no scroll
  // range the percent is left unchanged.
  float range = std::max(0.0f, content - view);
  return range > 0 ? unit(percent + move / range) : percent;
}

// Any other symbol centres, and is said.
void readAlign(const quip::Dictionary &d, Symbol key, int &field) {
  const quip::Token *value = typedValue(d, key, quip::TYPE_SYMBOL);
  if (!value)
    return;
  // The stored index is the name's position in this list (left 0, right 1, top 2, bottom 3, center
  // 4, none 5). The place tables in decideSliders are indexed by these positions.
  static const Symbol names[] = {SYM(L"left"),   SYM(L"right"),  SYM(L"top"),
                                 SYM(L"bottom"), SYM(L"center"), SYM(L"none")};
  for (int i = 0; i < 6; ++i) {
    if (names[i] == value->symbol()) {
      field = i;
      return;
    }
  }
  warnValue(key, L"is none of left, right, top, bottom, center, none: " + value->toReportString(),
            L"centred");
  field = ScrolledWindow::CENTER;
}

} // namespace

// The two sliders are passed in and the contents widget is created here. All three become
// children, and the window listens to both sliders.
ScrolledWindow::ScrolledWindow(Slider *horizontal, Slider *vertical)
    : m_horizontalSlider(horizontal), m_verticalSlider(vertical), m_contents(new Widget) {
  setSizeToChildren(false);
  m_horizontalSlider->setListener(this);
  m_verticalSlider->setListener(this);
  m_horizontalSlider->setAlignment(Slider::HORIZONTAL);
  m_verticalSlider->setAlignment(Slider::VERTICAL);
  // Each shown while the contents overrun the window that way.
  m_horizontalSlider->setShownByPlay(true);
  m_verticalSlider->setShownByPlay(true);
  addChild(m_contents);
  addChild(m_horizontalSlider);
  addChild(m_verticalSlider);
}

void ScrolledWindow::setColors(const math::Color &color, const math::Color &borderColor) {
  m_color = color;
  m_borderColor = borderColor;
}

void ScrolledWindow::setEnableSliders(bool horizontal, bool vertical) {
  m_enableSliderH = horizontal;
  m_enableSliderV = vertical;
}

void ScrolledWindow::setAlign(int horizontal, int vertical) {
  m_alignH = horizontal;
  m_alignV = vertical;
}

math::Rectangle ScrolledWindow::view() const {
  const math::Rectangle &r = layoutRect();
  // The y axis grows upward, so the horizontal slider takes its band from the bottom edge. A
  // rectangle (0, 0, 200, 100) with both sliders shown gives the view (0, 20, 180, 80).
  float bottom = r.y + (m_horizontalSlider->visible() ? BAR : 0.0f);
  float right = r.x + r.width - (m_verticalSlider->visible() ? BAR : 0.0f);
  math::Rectangle v;
  v.set(r.x, bottom, right - r.x, r.y + r.height - bottom);
  return v;
}

void ScrolledWindow::setScroll(math::Vector2 p, bool updateSliders, bool notify) {
  m_percent = math::Vector2(unit(p.x), unit(p.y));
  const math::Rectangle &cb = m_contents->layoutRect();
  math::Rectangle v = view();
  // At (0, 0) the top-left corners meet, at (1, 1) the bottom-right ones.
  float x = (v.x - cb.x) - (cb.width - v.width) * m_percent.x;
  float y = (v.y + v.height - (cb.y + cb.height)) + (cb.height - v.height) * m_percent.y;
  m_contents->setPosition(math::Vector2(x, y));
  if (updateSliders)
    setSlidersToPercent();
  if (notify)
    for (uint32_t i = 0; i < m_scrollListeners.size(); ++i)
      m_scrollListeners[i]->scrolled(this);
}

void ScrolledWindow::setSlidersToPercent() {
  m_horizontalSlider->setPercent(m_percent.x);
  m_verticalSlider->setPercent(m_percent.y);
}

void ScrolledWindow::decideSliders() {
  float cw = m_contents->layoutRect().width, ch = m_contents->layoutRect().height;
  float w = layoutRect().width, h = layoutRect().height;
  // Contents of size 0 never need a slider.
  bool needH = cw > 0 && cw > w && m_enableSliderH;
  bool needV = ch > 0 && ch > h && m_enableSliderV;
  // One slider takes room from the other axis.
  if (needV && !needH)
    needH = m_enableSliderH && cw > 0 && cw + BAR > w;
  else if (needH && !needV)
    needV = m_enableSliderV && ch > 0 && ch + BAR > h;
  float viewW = needV ? w - BAR : w, viewH = needH ? h - BAR : h;

  if (needH) {
    // A horizontal slider that is just appearing starts scrolled to 0.
    if (!m_horizontalSlider->visible())
      setScroll(math::Vector2(0.0f, m_percent.y), false, false);
    m_horizontalSlider->setVisible(true);
    m_horizontalSlider->setPercentVisible(viewW / cw);
  } else {
    m_horizontalSlider->setVisible(false);
    // With no horizontal slider the contents are placed by alignment: left gives 0, right gives 1
    // and center gives 0.5. Top, bottom, none (the -1 entries) or an out-of-range value keep the
    // current percent.
    float place[] = {0.0f, 1.0f, -1.0f, -1.0f, 0.5f, -1.0f};
    if (m_alignH >= 0 && m_alignH <= NONE && place[m_alignH] >= 0) {
      m_percent.x = place[m_alignH];
      setScroll(m_percent, false, false);
    }
  }
  if (needV) {
    if (!m_verticalSlider->visible())
      setScroll(math::Vector2(m_percent.x, 0.0f), false, false);
    m_verticalSlider->setVisible(true);
    m_verticalSlider->setPercentVisible(viewH / ch);
  } else {
    m_verticalSlider->setVisible(false);
    // With no vertical slider, top gives 0, bottom gives 1 and center gives 0.5. Left, right and
    // none keep the current percent.
    float place[] = {-1.0f, -1.0f, 0.0f, 1.0f, 0.5f, -1.0f};
    if (m_alignV >= 0 && m_alignV <= NONE && place[m_alignV] >= 0) {
      m_percent.y = place[m_alignV];
      setScroll(m_percent, false, false);
    }
  }
}

// Each slider's layout rectangle follows its new extent at once, so that
// its track answers clicks before the next layout.
void ScrolledWindow::placeSliders() {
  float w = layoutRect().width, h = layoutRect().height;
  bool hShown = m_horizontalSlider->visible(), vShown = m_verticalSlider->visible();
  // Positions and extents are halves of the window's size. The vertical slider sits at x = w/2 -
  // BAR/2. While the horizontal slider shows, the vertical one is raised by half a bar and
  // shortened by half a bar, and the horizontal one is shifted and shortened the same way, so
  // neither covers the corner square.
  m_verticalSlider->setPosition(math::Vector2(w / 2 - BAR / 2, hShown ? BAR / 2 : 0.0f));
  m_verticalSlider->setExtent(hShown ? h / 2 - BAR / 2 : h / 2);
  m_verticalSlider->setLayoutRect(m_verticalSlider->localRectangle());
  m_horizontalSlider->setPosition(math::Vector2(vShown ? -BAR / 2 : 0.0f, BAR / 2 - h / 2));
  m_horizontalSlider->setExtent(vShown ? w / 2 - BAR / 2 : w / 2);
  m_horizontalSlider->setLayoutRect(m_horizontalSlider->localRectangle());
}

void ScrolledWindow::update(float dt) {
  Widget::update(dt);
  // A hidden window does not re-decide its sliders.
  if (!visible())
    return;
  decideSliders();
  placeSliders();
}

void ScrolledWindow::requestLayout() {
  Widget::requestLayout();
  decideSliders();
  placeSliders();
  // A layout request also tells scroll listeners, whereas an applied layout below only resyncs the
  // sliders.
  setScroll(m_percent, true, true);
}

void ScrolledWindow::onLayoutApplied() {
  decideSliders();
  placeSliders();
  setScroll(m_percent, true, false);
  // The base runs last, after the sliders and scroll match the new layout.
  Widget::onLayoutApplied();
}

void ScrolledWindow::setSize(math::Vector2 size) {
  m_size = size;
  // Calls the base request, not this class's override, so resizing neither rescrolls nor notifies
  // listeners; it only syncs the sliders.
  Widget::requestLayout();
  decideSliders();
  placeSliders();
  setSlidersToPercent();
}

void ScrolledWindow::addToContents(Widget *widget) { m_contents->addChild(widget); }

void ScrolledWindow::removeFromContents(Widget *widget) { m_contents->removeChild(widget); }

// One page as a fraction of the contents: a view of 80 over contents of 320 gives 0.25. Empty
// contents, or a view with no room, give 0, so paging then does nothing.
float ScrolledWindow::pageOf(const Slider *slider) const {
  math::Rectangle v = view();
  bool horizontal = slider == m_horizontalSlider;
  float content = horizontal ? m_contents->layoutRect().width : m_contents->layoutRect().height;
  float shown = horizontal ? v.width : v.height;
  if (content == 0.0f || shown <= 0.0f)
    return 0.0f;
  return unit(shown / content);
}

void ScrolledWindow::page(Slider *slider, float direction) {
  // The other axis keeps the slider's percent, while the paged axis steps from m_percent.
  math::Vector2 p(m_horizontalSlider->percent(), m_verticalSlider->percent());
  float step = direction * pageOf(slider);
  if (slider == m_horizontalSlider)
    p.x = unit(m_percent.x + step);
  else
    p.y = unit(m_percent.y + step);
  setScroll(p, true, true);
}

void ScrolledWindow::pageBack(Slider *slider) { page(slider, -1.0f); }

void ScrolledWindow::pageForward(Slider *slider) { page(slider, 1.0f); }

void ScrolledWindow::sliderMoved(Slider *) {
  // The sliders are the source of this change, so they are not written back, but listeners are
  // told.
  setScroll(math::Vector2(m_horizontalSlider->percent(), m_verticalSlider->percent()), false, true);
}

// The percent that puts the contents at their position less the offset.
Widget *ScrolledWindow::scrollBy(math::Vector2 offset) {
  const math::Rectangle &cb = m_contents->layoutRect();
  math::Rectangle v = view();
  // This inverts setScroll's formulas for the target position. setScroll then clamps the result,
  // so offsets past either end stop at 0 or 1.
  math::Vector2 target = m_contents->position() - offset;
  float rangeX = cb.width - v.width, rangeY = cb.height - v.height;
  math::Vector2 p;
  p.x = rangeX > 0 ? ((v.x - cb.x) - target.x) / rangeX : 0.0f;
  p.y = rangeY > 0 ? (target.y - (v.y + v.height - (cb.y + cb.height))) / rangeY : 0.0f;
  setScroll(p, true, true);
  return this;
}

Widget *ScrolledWindow::scrollIntoView(const math::Rectangle &rectangle, bool horizontal,
                                       bool vertical) {
  math::Rectangle v = view();
  // The view is moved into screen coordinates, the same coordinates the given rectangle is
  // compared in.
  v.translate(toScreen(math::Vector2()));
  if (v.width <= 0 || v.height <= 0)
    return this;
  math::Rectangle r = rectangle;
  // A rectangle larger than the view is trimmed. Height is cut from the bottom, keeping the top
  // edge, because y grows upward.
  if (r.width > v.width)
    r.width = v.width;
  if (r.height > v.height) {
    r.y += r.height - v.height;
    r.height = v.height;
  }
  const math::Rectangle &cb = m_contents->layoutRect();
  math::Vector2 p = m_percent;
  if (horizontal)
    p.x = movedPercent(p.x, overhang(r.x, r.width, v.x, v.width), cb.width, v.width);
  // The vertical percent grows downward.
  if (vertical)
    p.y = movedPercent(p.y, -overhang(r.y, r.height, v.y, v.height), cb.height, v.height);
  setScroll(p, true, true);
  return this;
}

math::Rectangle ScrolledWindow::clipRectangle() const {
  math::Rectangle clip = Widget::clipRectangle();
  // With scissoring on, children are also clipped to the window's own screen rectangle.
  return m_useScissor ? math::Rectangle::intersection(clip, screenClipRectangle(*this)) : clip;
}

void ScrolledWindow::draw(video::Canvas &canvas) {
  if (m_color.a != 0.0f)
    canvas.fillRect(layoutRect(), m_color, video::BLEND_NORMAL);
  // The clip pushed here stays in force while the children draw and is popped in
  // drawAfterChildren.
  if (m_useScissor)
    m_viewport.push(canvas, screenClipRectangle(*this));
}

void ScrolledWindow::drawAfterChildren(video::Canvas &canvas) {
  m_viewport.pop(canvas);
  const math::Rectangle &r = layoutRect();
  if (m_borderColor.a != 0.0f)
    canvas.strokeRect(r, 2.0f, m_borderColor);
  // When both sliders show, the bottom-right corner square between them is filled with the border
  // colour at full opacity.
  if (m_horizontalSlider->visible() && m_verticalSlider->visible())
    canvas.fillRect(r.x + r.width - BAR, r.y, BAR, BAR,
                    math::Color(m_borderColor.r, m_borderColor.g, m_borderColor.b, 1.0f),
                    video::BLEND_NORMAL);
}

void ScrolledWindow::load(const quip::Dictionary &d) {
  Widget::load(keptParts(d));
  readSize(d, SYM(L"size"), m_size);
  if (const quip::Token *names = typedValue(d, SYM(L"contents"), quip::TYPE_ARRAY)) {
    // A contents list replaces the existing contents and resets the scroll to (0, 0).
    m_contents->destroyChildren();
    const quip::Array &list = names->array();
    for (uint32_t i = 0; i < list.count(); ++i)
      if (Widget *widget = takeListedWidget(list[i], SYM(L"contents"), i))
        addToContents(widget);
    setScroll(math::Vector2(), true, true);
  }
  math::Vector2 p;
  // The percent is applied after the contents so the reset above does not undo it.
  if (readShape(d, SYM(L"percent"), p))
    setScroll(p, true, false);
  readShape(d, SYM(L"color"), m_color);
  readShape(d, SYM(L"borderColor"), m_borderColor);
  readTruth(d, SYM(L"enableSliderH"), m_enableSliderH);
  readTruth(d, SYM(L"enableSliderV"), m_enableSliderV);
  readAlign(d, SYM(L"alignH"), m_alignH);
  readAlign(d, SYM(L"alignV"), m_alignV);
  readTruth(d, SYM(L"useScissor"), m_useScissor);
  // Sliders are decided only after every option has been read, because they depend on size,
  // enabling and alignment.
  decideSliders();
  placeSliders();
  setSlidersToPercent();
}

void ScrolledWindow::write(quip::Dictionary &d) const {
  Widget::write(d);
  // Only the percent is added to what the base writes.
  quip::Token percent;
  quip::toToken(m_percent, percent);
  d.set(SYM(L"percent"), percent);
}

} // namespace GUI
