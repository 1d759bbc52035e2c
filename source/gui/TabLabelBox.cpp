/*
 * Owns the tab labels and lays them out in a row of cells sized by the control's tabSize, with
 * hidden labels taking no cell. Pointer moves record which visible tab is under the pointer, and a
 * press selects that tab through the control. The control draws the strip in two steps: renderTabs
 * draws every tab but the selected one, and renderSelectedTab then draws that one above the panel.
 */
#include "gui/TabLabelBox.h"

#include "gui/DictionaryRead.h"
#include "gui/TabControl.h"
#include "gui/TabLabel.h"
#include "input/InputEvent.h"
#include "quip/ReadContext.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"

namespace GUI {

TabLabelBox::~TabLabelBox() { deleteLabels(); }

void TabLabelBox::deleteLabels() {
  for (TabLabel *label : m_labels)
    delete label;
  m_labels.clear();
  // The hover index would point at a deleted label, so hovering is cleared with the labels.
  m_hovering = false;
}

TabLabel *TabLabelBox::createLabel(const quip::Dictionary &dictionary) {
  auto *label = new TabLabel;
  label->load(dictionary);
  return label;
}

// An element that is no dictionary is said and gives a label of the
// defaults, so that the labels stay one for each view.
void TabLabelBox::loadLabels(const quip::Array &tabs) {
  deleteLabels();
  for (uint32_t i = 0; i < tabs.count(); ++i) {
    if (!tabs[i].isDictionary()) {
      warnValue(SYM(L"tabs"),
                String::format(L"element %u is not a dictionary: ", i) + tabs[i].toReportString(),
                L"the tab has no text");
      m_labels.push(createLabel(quip::Dictionary()));
      continue;
    }
    const String scope = String::format(L"tab %u", i);
    quip::ReadContext reading(scope);
    m_labels.push(createLabel(tabs[i].dictionary()));
  }
}

math::Vector2 TabLabelBox::tabSize() const {
  return m_control ? m_control->tabSize() : math::Vector2();
}

math::Vector2 TabLabelBox::tabCentre(uint32_t index) const {
  float width = tabSize().x;
  float x = width / 2;
  // Only visible labels before the index push it right. Example: width 80 with label 1 hidden
  // gives label 0 x = 40, and labels 1 and 2 both x = 120.
  for (uint32_t j = 0; j < index && j < m_labels.size(); ++j)
    if (m_labels[j]->visible)
      x += width;
  return math::Vector2(x, 0.0f);
}

math::Rectangle TabLabelBox::tabRectangle(uint32_t index) const {
  // The rectangle is centred on the tab's centre, so the first tab's left edge is at x = 0.
  math::Rectangle r(tabSize(), true);
  r.translate(tabCentre(index));
  return r;
}

int TabLabelBox::firstVisible() const {
  for (uint32_t i = 0; i < m_labels.size(); ++i)
    if (m_labels[i]->visible)
      return int(i);
  return -1;
}

// Hidden labels are not looked at: a hidden last label still stands where
// it would show.
math::Rectangle TabLabelBox::localRectangle() const {
  if (m_labels.isEmpty())
    return math::Rectangle();
  math::Rectangle r = tabRectangle(0);
  r.include(tabRectangle(m_labels.size() - 1));
  return r;
}

void TabLabelBox::update(float dt) {
  for (uint32_t i = 0; i < m_labels.size(); ++i) {
    m_labels[i]->update();
    // Labels are placed again at each update, so showing or hiding one moves the others on the
    // next frame.
    m_labels[i]->setPosition(tabCentre(i));
  }
  Widget::update(dt);
}

bool TabLabelBox::onPointerMove(const framework::InputEvent &event) {
  math::Vector2 local = fromScreen(framework::pointerPosition(event));
  m_hovering = false;
  for (uint32_t i = 0; i < m_labels.size(); ++i) {
    // The first visible tab containing the point wins.
    if (m_labels[i]->visible && tabRectangle(i).contains(local)) {
      m_hover = i;
      m_hovering = true;
      break;
    }
  }
  // The move is never consumed, so widgets below still see it.
  return false;
}

bool TabLabelBox::onPointerDown(const framework::InputEvent &) {
  // The press uses the hover found by the last pointer move.
  if (!m_hovering || !m_control)
    return false;
  m_control->selectTab(m_hover);
  return true;
}

void TabLabelBox::drawTab(video::Canvas &canvas, uint32_t index, bool hover, bool selected) {
  TabLabel *label = m_labels[index];
  if (!label->visible)
    return;
  // Hover wins over selected, but the selected tab is always drawn with hover false.
  math::Color fill = hover      ? math::Color(1.0f, 1.0f, 1.0f, 1.0f)
                     : selected ? math::Color(0.9f, 0.9f, 0.9f, 1.0f)
                                : math::Color(0.5f, 0.5f, 0.5f, 1.0f);
  canvas.fillRect(tabRectangle(index), fill, video::BLEND_NORMAL);
  label->render(canvas, hover, selected);
}

void TabLabelBox::renderTabs(video::Canvas &canvas, int skipped) {
  if (!visible())
    return;
  bool animated = false;
  beginRender(canvas, animated);
  draw(canvas);
  for (uint32_t i = 0; i < m_labels.size(); ++i)
    if (int(i) != skipped)
      drawTab(canvas, i, m_hovering && i == m_hover, false);
  endRender(canvas, animated);
}

void TabLabelBox::renderSelectedTab(video::Canvas &canvas, uint32_t index) {
  if (!visible() || index >= m_labels.size())
    return;
  bool animated = false;
  beginRender(canvas, animated);
  drawTab(canvas, index, false, true);
  endRender(canvas, animated);
}

} // namespace GUI
