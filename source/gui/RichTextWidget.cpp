/*
 * Wraps a rich text as a widget. It updates the text only while visible, draws it from the layout
 * rectangle, and shifts the text's bounds by its alignment to give its rectangle. It loads the
 * format, text, width, spacing, alignments, justification and reveal from a script dictionary. A
 * saved record holds a flag byte, with one horizontal and one vertical alignment bit, followed by
 * the text. Placement, pictures and looks are each written and read in one shared order. The
 * pictures are read before the placement, so the relayout that ends readPlacement takes a new font
 * into account.
 */
#include "gui/RichTextWidget.h"

#include "file/BinaryPrimitives.h"
#include "file/Database.h"
#include "file/SavedField.h"
#include "gui/DictionaryRead.h"
#include "gui/Looks.h"
#include "gui/Placement.h"
#include "quip/ReadContext.h"
#include "text/Font.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

enum Flags : int {
  ALIGN_LEFT = 1,
  ALIGN_RIGHT = 2,
  ALIGN_CENTER = 4,
  VALIGN_TOP = 8,
  VALIGN_BOTTOM = 16,
  VALIGN_CENTER = 32
};

// bits & (bits - 1) clears the lowest set bit, so it is zero only when exactly one bit is set: 4 &
// 3 = 0 is true, while 6 & 5 = 4 is false.
bool oneBit(int bits) { return bits != 0 && (bits & (bits - 1)) == 0; }

// One alignment and one vertical alignment, nothing else.
bool oneOfEach(uint8_t flags) { return flags < 64 && oneBit(flags & 7) && oneBit(flags & 56); }

} // namespace

void RichTextWidget::update(float dt) {
  Widget::update(dt);
  // A hidden widget's text does not advance.
  if (visible())
    m_richText.update(dt);
}

// The text's top-left corner sits at the top-left of the laid-out area.
void RichTextWidget::draw(video::Canvas &canvas) {
  const math::Rectangle &r = layoutRect();
  canvas.pushMatrix();
  canvas.translate(r.x, r.y + r.height);
  m_richText.render(canvas);
  canvas.popMatrix();
}

math::Rectangle RichTextWidget::localRectangle() const {
  math::Rectangle r = m_richText.getBounds();
  // The indices follow readWord's word order: 0 left, 1 right, 2 center. A 100-wide text at x 0
  // moves to -50 when centred and to -100 when right-aligned. Vertically it moves down by half or
  // all of its height.
  if (m_align == CENTER)
    r.x -= r.width / 2;
  else if (m_align == RIGHT)
    r.x -= r.width;
  if (m_valign == MIDDLE)
    r.y += r.height / 2;
  else if (m_valign == BOTTOM)
    r.y += r.height;
  return r;
}

void RichTextWidget::touch() {
  if (Font *font = m_richText.format().font())
    font->touch();
  Widget::touch();
}

void RichTextWidget::serialize(file::ByteReceiver &out) const {
  Widget::serialize(out);
  static const int alignBits[] = {ALIGN_LEFT, ALIGN_RIGHT, ALIGN_CENTER};
  static const int valignBits[] = {VALIGN_TOP, VALIGN_BOTTOM, VALIGN_CENTER};
  // An index outside 0..2 writes the left or top bit, so the written byte always passes oneOfEach.
  // m_align 2 and m_valign 1 give 4 | 16 = 20.
  uint8_t flags = uint8_t((m_align >= 0 && m_align < 3 ? alignBits[m_align] : ALIGN_LEFT) |
                          (m_valign >= 0 && m_valign < 3 ? valignBits[m_valign] : VALIGN_TOP));
  file::write(flags, out);
  // The text is written under the same field name that deserialize reads it with.
  m_richText.write(out, savedExtents(savedField(L"rich text widget", L"text")));
}

void RichTextWidget::deserialize(file::ByteProducer &in) {
  Widget::deserialize(in);
  uint8_t flags = 0;
  const String flagsField = savedField(L"rich text widget", L"flag byte");
  file::readSavedInteger(in, flags, flagsField.c_str());
  // The writer gives one bit of each alignment: any other byte is damage,
  // and the record is refused, naming it.
  if (!oneOfEach(flags))
    file::refuseSaved(in, flagsField + String::format(L" is %u, none its writer gives (one bit "
                                                      L"of 0x7 and one of 0x38)",
                                                      unsigned(flags)));
  // From a valid byte only one bit of each group is set: 20 decodes as CENTER (20 & 4) and BOTTOM
  // (20 & 16).
  m_align = flags & ALIGN_RIGHT ? RIGHT : flags & ALIGN_CENTER ? CENTER : LEFT;
  m_valign = flags & VALIGN_BOTTOM ? BOTTOM : flags & VALIGN_CENTER ? MIDDLE : TOP;
  const String owner = savedField(L"rich text widget", L"text");
  m_richText.read(Database::current(), in, savedExtents(owner));
}

void RichTextWidget::writePlacement(Placement &out) const {
  Widget::writePlacement(out);
  // The order here, base values then alignments, width, spacing, justification and text format,
  // must match readPlacement's takes.
  out.add(m_align);
  out.add(m_valign);
  out.add(m_richText.width());
  out.add(m_richText.lineSpacing());
  out.add(m_richText.justification());
  addTextPlacement(out, m_richText.format());
}

void RichTextWidget::readPlacement(PlacementReader &in) {
  Widget::readPlacement(in);
  in.take(m_align);
  in.take(m_valign);
  // The locals start from the current values, so values missing from a short placement leave the
  // text as it was.
  float width = m_richText.width(), spacing = m_richText.lineSpacing();
  int justification = m_richText.justification();
  in.take(width);
  in.take(spacing);
  in.take(justification);
  takeTextPlacement(in, m_richText.format());
  // Justification and spacing are set first, so the relayout done by setWidth uses them.
  m_richText.setJustification(justification);
  m_richText.setLineSpacing(spacing);
  // Laid out again for the width and the format's scale.
  m_richText.setWidth(width);
}

void RichTextWidget::writePictures(Pictures &out) const {
  // Only the text format's fonts and drawn flags; the alignments belong to the placement.
  addTextPictures(out, m_richText.format());
}

// Laid out again for the font by the placement, which follows.
void RichTextWidget::readPictures(PicturesReader &in) { takeTextPictures(in, m_richText.format()); }

void RichTextWidget::writeLooks(Looks &out) const {
  addTextLooks(out, m_richText.format(), coloredByPlay());
}

// Laid out again for the fixed advance by the placement, which follows.
void RichTextWidget::readLooks(LooksReader &in) {
  takeTextLooks(in, m_richText.format(), coloredByPlay());
}

void RichTextWidget::load(const quip::Dictionary &d) {
  Widget::load(d);
  // The format is read and laid out before the text and width that follow are applied.
  if (const quip::Token *format = typedValue(d, SYM(L"format"), quip::TYPE_DICTIONARY)) {
    static const String scope(L"format");
    quip::ReadContext reading(scope);
    m_richText.format().read(Database::current(), format->dictionary());
    m_richText.relayout();
  }
  String text;
  if (readString(d, SYM(L"text"), text))
    m_richText.setText(text);
  float number = 0.0f;
  if (readNumberFrom(d, SYM(L"width"), number, 0.0f))
    m_richText.setWidth(number);
  if (readNumber(d, SYM(L"verticalPadding"), number))
    m_richText.setLineSpacing(number);
  // A negative result leaves the alignment unchanged. Otherwise the index matches the order of
  // alignBits in serialize.
  int align = readWord(d, SYM(L"align"), {SYM(L"left"), SYM(L"right"), SYM(L"center")});
  if (align >= 0)
    m_align = align;
  int valign = readWord(d, SYM(L"valign"), {SYM(L"top"), SYM(L"bottom"), SYM(L"center")});
  if (valign >= 0)
    m_valign = valign;
  // A symbol outside the justifications justifies left, and is said.
  if (const quip::Token *justify = typedValue(d, SYM(L"justify"), quip::TYPE_SYMBOL)) {
    Symbol word = justify->symbol();
    if (word != SYM(L"left") && word != SYM(L"center") && word != SYM(L"right"))
      warnValue(SYM(L"justify"), L"is none of left, center, right: " + justify->toReportString(),
                L"justified left");
    m_richText.setJustification(word);
  }
  // The reveal is read from its own nested dictionary under a context scoped to "reveal".
  if (const quip::Token *reveal = typedValue(d, SYM(L"reveal"), quip::TYPE_DICTIONARY)) {
    static const String scope(L"reveal");
    quip::ReadContext reading(scope);
    m_richText.setReveal(text::RichText::readReveal(reveal->dictionary()));
  }
}

void RichTextWidget::write(quip::Dictionary &d) const {
  Widget::write(d);
  // Only the text is written beyond the base keys; alignment and format are not.
  d.set(SYM(L"text"), quip::Token(m_richText.text()));
}

} // namespace GUI
