/*
 * Lays out, draws and drives the drop-down. The box sits at a fixed height around the widget's
 * origin, and the list hangs from it toward smaller y, or toward larger y when flipped, with items
 * one spacing apart. A press on the box opens it and takes the page's pointer capture; moves set
 * the hovered item, and a press or release on a hovered item chooses it, fires onChange and the
 * listeners, then closes. While open, draw skips the box so drawOverlay can paint box, shadows and
 * list over everything. Width and list height are kept from the last measure, so a change of text,
 * font or spacing shows only after it runs.
 */
#include "gui/DropDown.h"

#include "gui/DictionaryRead.h"
#include "gui/DropDownListener.h"
#include "gui/Page.h"
#include "input/InputEvent.h"
#include "quip/ReadContext.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"

#include <algorithm>

namespace GUI {

namespace {

// The box is one fixed height whatever the item spacing.
constexpr float BOX_HEIGHT = 17.0f;

const math::Color face(0.94f, 0.93f, 0.87f, 1.0f);
const math::Color edge(0.54f, 0.53f, 0.48f, 1.0f);
const math::Color shadow(0.0f, 0.0f, 0.0f, 0.3f);
const math::Color white(1.0f, 1.0f, 1.0f, 1.0f);
const math::Color highlightEdge(0.19f, 0.42f, 0.77f, 1.0f);
const math::Color highlight(0.76f, 0.82f, 0.93f, 1.0f);

math::Rectangle grown(math::Rectangle r, float by) {
  r.set(r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by);
  return r;
}

math::Rectangle moved(math::Rectangle r, float dx, float dy) {
  r.translate(math::Vector2(dx, dy));
  return r;
}

} // namespace

DropDown::DropDown() : m_onChange(0) {
  m_format.alignment = math::Vector2(0.0f, 0.5f);
  m_format.color = math::Color(0.0f, 0.0f, 0.0f, 1.0f);
}

math::Rectangle DropDown::boxRectangle() const {
  math::Rectangle r;
  // Starts 5 left of x 0, where the text begins. With the default spacing of 17 the box runs from
  // y -8.5 to 8.5; with spacing 20 it runs from -10 to 7.
  r.set(-5.0f, -m_spacing / 2, m_width, BOX_HEIGHT);
  return r;
}

math::Rectangle DropDown::listRectangle() const {
  math::Rectangle box = boxRectangle();
  math::Rectangle r;
  // Unflipped, the list ends where the box starts: box.y -8.5 and 3 items of 17 give y from -59.5
  // to -8.5. Flipped, it starts at the box's top edge.
  r.set(box.x, m_flipped ? box.y + BOX_HEIGHT : box.y - m_listHeight, m_width, m_listHeight);
  return r;
}

math::Rectangle DropDown::localRectangle() const { return grown(boxRectangle(), 2.0f); }

float DropDown::itemCentre(uint32_t i) const {
  // Item 0 is one spacing from the box's centre: with spacing 17, item 2 is at -51, or 51 when
  // flipped. This matches the bands onPointerMove tests.
  float offset = float(i + 1) * m_spacing;
  return m_flipped ? offset : -offset;
}

float DropDown::textWidth(const String &text) const {
  return m_font ? m_font->stringWidth(text) : 0.0f;
}

void DropDown::setItems(const container::Vector<String> &items) {
  m_items = items;
  measure();
}

void DropDown::setFont(Symbol name) {
  FontFactory *fonts = FontFactory::current();
  m_font = fonts ? fonts->font(name) : nullptr;
  m_format.setFont(m_font);
}

void DropDown::measure() {
  float widest = textWidth(m_text);
  for (const String &item : m_items)
    widest = std::max(widest, textWidth(item));
  // 5 goes to the margin left of x 0 and 5 goes after the widest text.
  float width = 10.0f + widest;
  m_listHeight = m_spacing * float(m_items.size());
  // A layout is asked for only when the width really changes, not on every measure.
  if (width != m_width) {
    m_width = width;
    requestLayout();
  }
}

void DropDown::open() {
  // Off a page there is no capture to take, so the open is remembered for openWhenPlaced.
  if (!hasPage()) {
    m_openWhenPlaced = true;
    return;
  }
  m_openWhenPlaced = false;
  m_isOpen = true;
  m_hover = -1;
  page()->capturePointer(this);
  for (uint32_t i = 0; i < m_listeners.size(); ++i)
    m_listeners[i]->opened(this);
}

void DropDown::openWhenPlaced() {
  if (m_openWhenPlaced && hasPage())
    open();
}

void DropDown::onEnter() {
  Widget::onEnter();
  openWhenPlaced();
}

void DropDown::close() {
  m_openWhenPlaced = false;
  m_isOpen = false;
  m_hover = -1;
  // Listeners hear closed on every call, even when the list was not open.
  if (hasPage())
    page()->releasePointer(this);
  for (uint32_t i = 0; i < m_listeners.size(); ++i)
    m_listeners[i]->closed(this);
}

void DropDown::fireChange() {
  // Empty code starts no script, but the listeners are still told.
  if (m_onChange.count() != 0)
    spawnScript(m_onChange);
  for (uint32_t i = 0; i < m_listeners.size(); ++i)
    m_listeners[i]->changed(this);
}

void DropDown::choose() {
  // Callers come here only with a hover set, and hover takes its values from indices of the items
  // in onPointerMove.
  m_text = m_items[uint32_t(m_hover)];
  fireChange();
}

void DropDown::update(float dt) {
  openWhenPlaced();
  Widget::update(dt);
  math::Vector2 p = toScreen(math::Vector2());
  // The list is flipped when its reach below the origin's screen y, items plus half a spacing,
  // goes past 0. Example: screen y 40, 3 items of 17 gives 40 - 59.5 = -19.5, so it is flipped.
  // This is worked out only here, once per update.
  m_flipped = p.y - (float(m_items.size()) + 0.5f) * m_spacing < 0;
}

bool DropDown::onPointerDown(const framework::InputEvent &event) {
  math::Vector2 local = fromScreen(framework::pointerPosition(event));
  // While open, every press is taken. A press on a hovered item inside the list chooses it, and
  // any press closes the list.
  if (m_isOpen) {
    if (listRectangle().contains(local) && m_hover >= 0)
      choose();
    close();
    return true;
  }
  // While closed, only a press inside the box opens it; presses elsewhere are left to other
  // widgets.
  if (!boxRectangle().contains(local))
    return false;
  open();
  return true;
}

bool DropDown::onPointerUp(const framework::InputEvent &event) {
  if (!m_isOpen)
    return false;
  // A release on a hovered item chooses it, so pressing on the box, dragging to an item and
  // letting go selects that item.
  if (m_hover >= 0) {
    choose();
    close();
    return true;
  }
  math::Vector2 local = fromScreen(framework::pointerPosition(event));
  // A release over the box or the list leaves it open, so a plain click on the box keeps the list
  // showing.
  if (!listRectangle().contains(local) && !boxRectangle().contains(local))
    close();
  return false;
}

bool DropDown::onPointerMove(const framework::InputEvent &event) {
  if (!m_isOpen)
    return false;
  math::Vector2 local = fromScreen(framework::pointerPosition(event));
  // Outside the box's horizontal span the hover is left as it was, and the event is still taken.
  if (local.x <= boxRectangle().x || local.x >= m_width)
    return true;
  for (uint32_t i = 0; i < m_items.size(); ++i) {
    // Band i spans one spacing around itemCentre(i). Unflipped with spacing 17, item 0 covers y
    // from -25.5 up to -8.5.
    float top = m_flipped ? (float(i) + 1.5f) * m_spacing : -(float(i) + 0.5f) * m_spacing;
    float bottom = top - m_spacing;
    if (bottom < local.y && local.y <= top) {
      m_hover = int(i);
      break;
    }
  }
  return true;
}

void DropDown::load(const quip::Dictionary &d) {
  Widget::load(d);
  readNumberFrom(d, SYM(L"spacing"), m_spacing, 0.0f);
  readString(d, SYM(L"text"), m_text);
  // Items are replaced only when the key is given. Strings are kept as they are, symbols become
  // their text, and any other value becomes its printed form.
  if (const quip::Token *items = typedValue(d, SYM(L"items"), quip::TYPE_ARRAY)) {
    const quip::Array &list = items->array();
    m_items.clear();
    for (uint32_t i = 0; i < list.count(); ++i) {
      const quip::Token &element = list[i];
      if (element.isString())
        m_items.push(element.string());
      else if (element.isSymbol())
        m_items.push(String(element.symbol().text()));
      else
        m_items.push(element.toString());
    }
  }
  Symbol font;
  if (readSymbol(d, SYM(L"font"), font)) {
    setFont(font);
    if (!m_font)
      warnValue(SYM(L"font"), L"names no font: " + quip::shownName(font.text()),
                L"its texts measure 0 and draw nothing");
  }
  readCode(d, SYM(L"onChange"), m_onChange);
  bool expand = false;
  // Off a page this open waits until the widget is placed.
  if (readTruth(d, SYM(L"expand"), expand) && expand)
    open();
  // Runs last so it sees the new text, items, font and spacing together.
  measure();
}

void DropDown::write(quip::Dictionary &d) const {
  Widget::write(d);
  // Only the chosen text is written back, on top of the widget's own keys.
  d.set(SYM(L"text"), quip::Token(m_text));
}

void DropDown::drawText(video::Canvas &canvas, const String &text, math::Vector2 at) {
  canvas.pushMatrix();
  canvas.translate(at);
  m_format.draw(canvas, text);
  canvas.popMatrix();
}

void DropDown::draw(video::Canvas &canvas) {
  if (m_isOpen)
    return;
  math::Rectangle box = boxRectangle();
  canvas.fillRect(box, face, video::BLEND_NORMAL);
  canvas.strokeRect(box, 1.0f, edge);
  drawText(canvas, m_text, math::Vector2(box.x + 5.0f, box.y + box.height / 2));
}

void DropDown::drawOverlay(video::Canvas &canvas) {
  if (!m_isOpen)
    return;
  const int blend = video::BLEND_NORMAL;
  math::Rectangle box = boxRectangle(), list = listRectangle();
  canvas.fillRect(moved(box, 2.0f, -2.0f), shadow, blend);
  canvas.fillRect(moved(list, 2.0f, -2.0f), shadow, blend);
  // The edge colour fills a rectangle 1 larger on each side, so once the face covers it, a 1-unit
  // border remains.
  canvas.fillRect(grown(box, 1.0f), edge, blend);
  canvas.fillRect(box, face, blend);
  drawText(canvas, m_text, math::Vector2(box.x + 5.0f, box.y + box.height / 2));
  canvas.fillRect(grown(list, 1.0f), edge, blend);
  canvas.fillRect(list, white, blend);
  for (uint32_t i = 0; i < m_items.size(); ++i) {
    float centre = itemCentre(i);
    // The hovered row gets an edge-coloured band with a lighter fill inset by 1 on each side.
    if (int(i) == m_hover) {
      canvas.fillRect(list.x + 1.0f, centre - m_spacing / 2, m_width - 2.0f, m_spacing,
                      highlightEdge, blend);
      canvas.fillRect(list.x + 2.0f, centre - m_spacing / 2 + 1.0f, m_width - 4.0f,
                      m_spacing - 2.0f, highlight, blend);
    }
    // x 0 lines the items up with the box's text, which is drawn at box.x + 5, which is also 0.
    drawText(canvas, m_items[i], math::Vector2(0.0f, centre));
  }
}

} // namespace GUI
