/*
 * Gives the rich-text tree nodes their layout and drawing behaviour. In the layout pass, leaves
 * report their width and height for the layout's current format, and interior nodes recurse
 * through their children. In the draw pass, each item places itself through the context, draws at
 * the canvas origin and then translates by its own width, so the canvas transform acts as the pen.
 * Format nodes swap the current format pointer for their subtree. Colour and underline nodes
 * change a field of the format in place and restore it after their children.
 */
#include "text/RichTextNodes.h"

#include "text/RichTextLayout.h"
#include "video/Canvas.h"

#include <algorithm>

namespace text::richText {

void LeafNode::layout(RichTextLayout &layout) {
  layout.addItem(width(*layout.current), height(*layout.current), false);
}

InteriorNode::~InteriorNode() {
  for (uint32_t i = 0; i < m_children.size(); ++i)
    delete m_children[i];
}

void InteriorNode::draw(RichTextDrawContext &context) {
  for (uint32_t i = 0; i < m_children.size(); ++i)
    m_children[i]->draw(context);
}

void InteriorNode::update(float dt) {
  for (uint32_t i = 0; i < m_children.size(); ++i)
    m_children[i]->update(dt);
}

void InteriorNode::layout(RichTextLayout &layout) {
  for (uint32_t i = 0; i < m_children.size(); ++i)
    m_children[i]->layout(layout);
}

void NodeFormat::draw(RichTextDrawContext &context) {
  TextFormat *outer = context.format;
  // The outer format is restored after the children, so later siblings draw with it again.
  context.format = &m_format;
  InteriorNode::draw(context);
  context.format = outer;
}

void NodeFormat::layout(RichTextLayout &layout) {
  TextFormat *outer = layout.current;
  layout.current = &m_format;
  InteriorNode::layout(layout);
  layout.current = outer;
}

void NodeColor::draw(RichTextDrawContext &context) {
  math::Color outer = context.format->color;
  // This writes into the shared format object, either the base format or an enclosing format
  // node's, so the old colour must be put back.
  context.format->color = m_color;
  InteriorNode::draw(context);
  context.format->color = outer;
}

void NodeUnderline::draw(RichTextDrawContext &context) {
  float outer = context.format->underline;
  context.format->underline = m_width;
  InteriorNode::draw(context);
  context.format->underline = outer;
}

void NodeText::draw(RichTextDrawContext &context) {
  float w = width(*context.format);
  // place has already added w to drawn, so drawn - w is where this word starts.
  context.place(w);
  float reveal = 1.0f;
  bool shown = true;
  if (context.reveal) {
    // With a speed of 100 and a time of 0.5, 50 units are shown. A word 30 wide starting at 45 is
    // drawn with a reveal of 5/30 ≈ 0.17. One starting at 10 gives 40/30, which is held to 1. One
    // starting at 60 is not drawn.
    const double shownAdvance = context.reveal->time * double(context.reveal->speed);
    const double start = double(context.drawn - w);
    shown = start < shownAdvance;
    // Drawn only when shown: from 0 up, and held to the whole word.
    reveal = float(std::min((shownAdvance - start) / double(w), 1.0));
  }
  if (shown)
    context.format->draw(context.canvas, m_word, reveal);
  // The canvas moves even for a hidden word, so the items after it stay at their laid-out places.
  context.canvas.translate(w, 0.0f);
}

float NodeSpace::width(const TextFormat &format) const {
  static const String space(L" ");
  return format.stringWidth(space);
}

void NodeSpace::layout(RichTextLayout &layout) {
  // The space flag lets the layout drop it at the start of a line.
  layout.addItem(width(*layout.current), height(*layout.current), true);
}

void NodeSpace::draw(RichTextDrawContext &context) {
  // A space at a line's start is skipped here just as the layout dropped it, so the drawn line
  // matches the laid-out one. This path never calls place.
  if (context.cursor <= 0.0f)
    return;
  float w = width(*context.format);
  context.cursor += w;
  context.drawn += w;
  context.canvas.translate(w, 0.0f);
}

void NodeLineBreak::draw(RichTextDrawContext &context) { context.nextLine(); }

void NodeLineBreak::layout(RichTextLayout &layout) { layout.endLine(); }

void NodeBillboard2D::draw(RichTextDrawContext &context) {
  float w = width(*context.format);
  context.place(w);
  // The billboard is centred in its own box: half its item width across and half its height down.
  m_billboard.position = math::Vector2(w / 2.0f, m_billboard.size.y / 2.0f);
  m_billboard.render(context.canvas);
  context.canvas.translate(w, 0.0f);
}

} // namespace text::richText
