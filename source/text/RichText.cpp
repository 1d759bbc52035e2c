/*
 * Owns a parsed rich-text tree, its layout and an optional reveal, and drives all three. setText
 * parses the mark-up into m_root, logs the parse messages and lays the tree out. relayout resets
 * the layout to the base format and walks the tree once. render builds a fresh draw context over
 * that layout and walks the tree again at the position. Changing the text or the wrap width lays
 * out again at once, while changing the line spacing does not. The binary form is a flag byte, the
 * optional wrap width and spacing it announces, the format record and then the mark-up.
 */
#include "text/RichText.h"

#include "error/Log.h"
#include "file/BinaryPrimitives.h"
#include "file/ByteProducer.h"
#include "file/ByteReceiver.h"
#include "file/Database.h"
#include "file/SavedField.h"
#include "file/SavedFloat.h"
#include "file/TextBinary.h"
#include "math/KeyRead.h"
#include "quip/Token.h"
#include "text/RichTextNodes.h"
#include "text/RichTextParser.h"
#include "video/Canvas.h"

namespace text {

// Zero alignment puts the base format's anchor at the left and top.
RichText::RichText() { m_format.alignment = math::Vector2(0.0f, 0.0f); }

RichText::~RichText() {
  delete m_root;
  delete m_reveal;
}

void RichText::setText(const String &text) {
  m_text = text;
  delete m_root;
  m_root = nullptr;
  // Messages are cleared so that parseMessages holds only this parse's problems.
  m_messages.clear();
  m_root = richText::parseRichText(text, Database::current(), m_messages);
  for (uint32_t i = 0; i < m_messages.size(); ++i)
    logLine(m_messages[i]);
  relayout();
}

void RichText::setWidth(float width) {
  // A width of 0 or less is stored as -1, which justifiedWidth reads as "no wrap width" and falls
  // back to the widest line.
  m_layout.wrapWidth = width > 0.0f ? width : -1.0f;
  relayout();
}

// Nothing is laid out again here, unlike setWidth.
void RichText::setLineSpacing(float spacing) { m_layout.lineSpacing = spacing; }

void RichText::setJustification(Symbol keyword) {
  static const Symbol center = Symbol::intern(L"center");
  static const Symbol right = Symbol::intern(L"right");
  m_justification = keyword == center  ? RichTextDrawContext::CENTER
                    : keyword == right ? RichTextDrawContext::RIGHT
                                       : RichTextDrawContext::LEFT;
}

void RichText::setReveal(RichTextReveal *reveal) {
  // Without this check, installing the current reveal again would delete it and keep a dangling
  // pointer.
  if (reveal == m_reveal)
    return;
  delete m_reveal;
  m_reveal = reveal;
}

RichTextReveal *RichText::readReveal(const quip::Dictionary &dictionary) {
  static const Symbol speed = Symbol::intern(L"speed");
  // The caller owns the result, usually handing it to setReveal. Its time starts at zero.
  auto *reveal = new RichTextReveal;
  math::readKey(dictionary, speed, reveal->speed);
  return reveal;
}

void RichText::relayout() {
  if (!m_root)
    return;
  // Reset before every pass so that lines from an earlier layout are not kept.
  m_layout.reset(m_format);
  m_root->layout(m_layout);
  m_layout.finish();
}

void RichText::update(float dt) {
  if (m_root)
    m_root->update(dt);
  if (m_reveal)
    m_reveal->time += dt;
}

void RichText::render(video::Canvas &canvas) {
  if (!m_root)
    return;
  // A new context each frame starts the line, cursor and drawn advance at zero.
  RichTextDrawContext context(canvas, m_layout, m_format, m_justification, m_reveal);
  canvas.pushMatrix();
  canvas.translate(position);
  context.begin();
  m_root->draw(context);
  canvas.popMatrix();
}

math::Rectangle RichText::getBounds() const {
  float h = m_layout.totalHeight();
  math::Rectangle box;
  // For example, a total line height of 50 and a width of 200 give (0, -50, 200, 50).
  box.set(0.0f, -h, m_layout.justifiedWidth(), h);
  return box;
}

void RichText::write(file::ByteReceiver &out, const file::SavedExtents &extents) const {
  uint8_t flags = 0;
  if (m_layout.wrapWidth >= 0.0f)
    flags |= 1;
  if (m_layout.lineSpacing != 0.0f)
    flags |= 2;
  // For example, a wrap width of 300, a spacing of 0 and centre justification give 1 | 16 = 17.
  flags |= m_justification == RichTextDrawContext::LEFT    ? 4
           : m_justification == RichTextDrawContext::RIGHT ? 8
                                                           : 16;
  file::write(flags, out);
  if (flags & 1)
    file::write(file::savedForm(m_layout.wrapWidth, extents.length), out);
  if (flags & 2)
    file::write(file::savedForm(m_layout.lineSpacing, extents.spacing), out);
  m_format.write(out, extents);
  file::write(m_text, out);
}

bool RichText::read(Database *database, file::ByteProducer &in, const file::SavedExtents &extents) {
  const String owner(extents.owner ? extents.owner : L"a rich text");
  uint8_t flags = 0;
  float width = -1.0f, spacing = 0.0f;
  // The writer gives the two bits of what follows and one justification:
  // any other byte is damage, and the record is refused, naming it.
  const String flagsField = owner + L"'s flag byte";
  file::readSavedInteger(in, flags, flagsField.c_str());
  // Bits 4, 8 and 16 hold the justification, and the power-of-two test demands exactly one of
  // them. A flag byte of 12 gives 12 & 11 = 8, so it is refused, and any byte of 32 or more is
  // refused too.
  const int justification = flags & 28;
  if (flags >= 32 || justification == 0 || (justification & (justification - 1)) != 0)
    file::refuseSaved(in, flagsField + String::format(L" is %u, none its writer gives (bits of "
                                                      L"0x3 and one of 0x4, 0x8 and 0x10)",
                                                      unsigned(flags)));
  if (flags & 1)
    file::readSaved(in, width, extents.length, (owner + L"'s wrap width").c_str());
  if (flags & 2)
    file::readSaved(in, spacing, extents.spacing, (owner + L"'s line spacing").c_str());
  if (flags & 4)
    m_justification = RichTextDrawContext::LEFT;
  else if (flags & 8)
    m_justification = RichTextDrawContext::RIGHT;
  else if (flags & 16)
    m_justification = RichTextDrawContext::CENTER;
  // The text is read only after a good format record, because its bytes follow that record.
  bool ok = m_format.read(database, in, extents);
  String text;
  if (ok)
    file::readSavedName(in, text, (owner + L"'s words").c_str());
  if (!ok || in.overrun())
    return false;
  // The wrap width, spacing and text are applied only once the whole record has read well. setText
  // then parses and lays out with the new width.
  m_layout.wrapWidth = width > 0.0f ? width : -1.0f;
  m_layout.lineSpacing = spacing;
  setText(text);
  return true;
}

} // namespace text
