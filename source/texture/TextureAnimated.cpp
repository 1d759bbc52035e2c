/*
 * Keeps a texture whose frames are other simple textures of the same manager, named by a base and
 * a number format. The record or the definition gives numFrames, base and numberFormat.
 * resolveFrames turns these into the frame list, which advanceFrame cycles through and to which
 * load, unload and reload are passed on. read resolves the frames right after reading, while
 * readRecord leaves the frame list as it was.
 */
#include "texture/TextureAnimated.h"

#include "file/BinaryPrimitives.h"
#include "file/TextBinary.h"
#include "math/KeyRead.h"
#include "quip/Dictionary.h"
#include "surface/Reports.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

#include <cwchar>

void TextureAnimated::readRecord(file::ByteProducer &in) {
  Texture::read(in);
  file::read(numFrames, in);
  file::read(base, in);
  file::read(numberFormat, in);
}

void TextureAnimated::read(file::ByteProducer &in) {
  readRecord(in);
  resolveFrames();
}

void TextureAnimated::write(file::ByteReceiver &out) const {
  Texture::write(out);
  file::write(numFrames, out);
  file::write(base, out);
  file::write(numberFormat, out);
}

namespace {

// One integer conversion with flags, width and precision, and nothing else
// but "%%": the format comes from a file and must not read other arguments.
bool isNumberFormat(const String &format) {
  // For example, "%03d" and "frame %d%%" pass. "%s" fails for its conversion letter, and "%d_%d"
  // fails for having two conversions.
  int conversions = 0;
  for (uint32_t i = 0; i < format.length(); ++i) {
    if (format[i] != L'%')
      continue;
    if (format[++i] == L'%')
      continue;
    while (wcschr(L"-+ 0#", format[i]) && format[i])
      ++i;
    while (format[i] >= L'0' && format[i] <= L'9')
      ++i;
    if (format[i] == L'.')
      for (++i; format[i] >= L'0' && format[i] <= L'9';)
        ++i;
    if (!format[i] || !wcschr(L"diuxX", format[i]))
      return false;
    ++conversions;
  }
  return conversions == 1;
}

} // namespace

void TextureAnimated::resolveFrames(FrameReports *reports) {
  // The list and the position are cleared first, so without a manager the texture ends with no
  // frames.
  m_frames.clear();
  m_current = 0;
  TextureManager *owner = manager();
  if (!owner)
    return;
  auto report = [reports](FrameReport kind, const String &text) {
    if (reports)
      reports->say(kind, text);
    else
      renderError(text);
  };
  const String label = name().toString();
  if (!isNumberFormat(numberFormat)) {
    report(UNUSABLE_FORMAT, String(L"Animated texture ") + label +
                                L" has an unusable number format: " + numberFormat);
    return;
  }
  // The base goes in front of the number: base walk with format %02d gives walk01, walk02 and so
  // on.
  const String format = String(L"%S") + numberFormat;
  // No more frames can be found than the manager holds textures: a larger
  // count (a damaged one, up to four billion) is reported once, not walked.
  uint32_t walked = numFrames;
  // For example, numFrames 4000000000 with 500 textures held walks only frames 1 to 500, after one
  // report.
  if (walked > owner->count()) {
    walked = owner->count();
    report(TOO_MANY_FRAMES, String(L"Animated texture ") + label + L" names " +
                                String::toString(numFrames) + L" frames; past the " +
                                String::toString(walked) + L" textures held they cannot be found");
  }
  for (uint32_t i = 1; i <= walked; ++i) {
    wchar_t text[256];
    // swprintf fails when the name would pass 256 wide characters. text is then emptied instead of
    // being left undefined.
    if (swprintf(text, 256, format.c_str(), base.c_str(), int(i)) < 0)
      text[0] = 0;
    Symbol frameName = Symbol::intern(text);
    Texture *frame = owner->find(frameName);
    // Skipped frames leave no gap, so indices into m_frames need not match frame numbers.
    if (!frame) {
      report(MISSING_FRAME,
             String(L"Animated texture ") + label + L" cannot find child texture " + text);
    } else if (frame->kind() != SIMPLE) {
      report(NOT_SIMPLE_FRAME, String(L"Animated texture ") + label +
                                   L" may not include non-simple child texture " + text);
    } else {
      m_frames.push(static_cast<TextureSimple *>(frame));
    }
  }
}

void TextureAnimated::advanceFrame() {
  if (m_frames.isEmpty()) {
    m_current = 0;
    return;
  }
  // Wraps back to the first frame: with 3 frames the position goes 0, 1, 2, 0.
  m_current = (m_current + 1) % m_frames.size();
}

TextureSimple *TextureAnimated::currentFrame() {
  // In the code here, m_current passes the size only when the list is empty, which gives null.
  return m_current < m_frames.size() ? m_frames[m_current] : nullptr;
}

void TextureAnimated::load() {
  for (TextureSimple *frame : m_frames)
    frame->load();
}

void TextureAnimated::unload() {
  for (TextureSimple *frame : m_frames)
    frame->unload();
}

void TextureAnimated::reload() {
  for (TextureSimple *frame : m_frames)
    frame->reload();
}

namespace {
Symbol numFramesKey() {
  static const Symbol key = Symbol::intern(L"numFrames");
  return key;
}
Symbol baseKey() {
  static const Symbol key = Symbol::intern(L"base");
  return key;
}
Symbol numberFormatKey() {
  static const Symbol key = Symbol::intern(L"numberFormat");
  return key;
}
} // namespace

void TextureAnimated::writeDefinition(quip::Dictionary &dictionary) const {
  // Values at their defaults (0 frames, no base and "%d") are left out of the dictionary.
  if (numFrames)
    dictionary.set(numFramesKey(), quip::Token(float(numFrames)));
  if (!base.isEmpty())
    dictionary.set(baseKey(), quip::Token(base));
  if (numberFormat != L"%d")
    dictionary.set(numberFormatKey(), quip::Token(numberFormat));
}

void TextureAnimated::readDefinition(const quip::Dictionary &dictionary) {
  // Absent keys keep the current values, and the count is read up to UINT32_MAX. The frames are
  // not looked up again here.
  math::readCount(dictionary, numFramesKey(), numFrames, UINT32_MAX);
  math::readKey(dictionary, baseKey(), base);
  math::readKey(dictionary, numberFormatKey(), numberFormat);
}
