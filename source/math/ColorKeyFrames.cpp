/*
 * A colour gradient over a position, made of owned key frames kept in the order read and blended
 * linearly. It is stored either as a script dictionary under "frames" or as a binary count
 * followed by a position and a colour for each frame. Loading and reading both free the old frames
 * first, and save leaves out values equal to the defaults of 0 and white.
 */
#include "math/ColorKeyFrames.h"
#include "math/ColorBinary.h"
#include "math/ColorScript.h"
#include "math/KeyRead.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

namespace math {

void ColorKeyFrames::clear() {
  for (ColorKeyFrame *f : m_frames)
    delete f;
  m_frames.clear();
}

// Frames are taken to rise in position. The first frame lying past the argument is blended with
// the one before it: frames at 0 (red) and 1 (blue) with position 0.25 give t = 0.25, a quarter of
// the way to blue. Before the first frame the blend runs from that frame to itself, and past the
// last frame the last colour is held.
Color ColorKeyFrames::evaluate(float position) const {
  unsigned n = m_frames.size();
  if (n == 0)
    return Color::white;
  if (n == 1)
    return m_frames[0]->color;
  Color prev = m_frames[0]->color;
  float prevPos = 0.0f;
  for (const ColorKeyFrame *f : m_frames) {
    if (position < f->position) {
      // Two frames at one position would divide by zero, so t is 1 and the later colour is taken.
      float t = prevPos >= f->position ? 1.0f : (position - prevPos) / (f->position - prevPos);
      Color c = f->color;
      c -= prev;
      c *= t;
      c += prev;
      return c;
    }
    prev = f->color;
    prevPos = f->position;
  }
  return m_frames[n - 1]->color;
}

bool ColorKeyFrames::load(const quip::Dictionary &dict) {
  const Symbol framesKey = SYM(L"frames");
  if (!dict.lookup(framesKey))
    return true;
  const quip::Array *list = arrayKey(dict, framesKey);
  if (!list)
    return false;
  clear();
  m_frames.release();
  bool ok = true;
  for (unsigned i = 0; i < list->count(); ++i) {
    const quip::Token *element = elementOfType(*list, i, quip::TYPE_DICTIONARY, framesKey);
    if (!element) {
      ok = false;
      continue;
    }
    const String label = String::format(L"frame %u", i);
    quip::ReadContext frameScope(label);
    ColorKeyFrame *frame = new ColorKeyFrame;
    readKey(element->dictionary(), SYM(L"position"), frame->position);
    readKey(element->dictionary(), SYM(L"color"), frame->color);
    m_frames.push(frame);
  }
  return ok;
}

void ColorKeyFrames::save(quip::Dictionary &dict) const {
  if (m_frames.isEmpty())
    return;
  quip::Array *list = new quip::Array(m_frames.size());
  for (unsigned i = 0; i < m_frames.size(); ++i) {
    quip::Dictionary *element = new quip::Dictionary;
    if (m_frames[i]->position != 0.0f)
      element->set(SYM(L"position"), quip::Token(m_frames[i]->position));
    if (!(m_frames[i]->color == Color::white))
      element->set(SYM(L"color"), m_frames[i]->color.toToken());
    list->set(quip::Token(element), i);
  }
  dict.set(SYM(L"frames"), quip::Token(list, false));
}

bool ColorKeyFrames::read(file::ByteProducer &in) {
  clear();
  if (in.bytesRemaining() < 4)
    return false;
  unsigned count;
  file::read(count, in);
  for (unsigned i = 0; i < count; ++i) {
    // Each frame takes 20 bytes, a 4-byte position and then the 16-byte colour; frames read before
    // a short input stay in the list.
    if (in.bytesRemaining() < 20)
      return false;
    ColorKeyFrame *frame = new ColorKeyFrame;
    file::read(frame->position, in);
    file::read(frame->color, in);
    m_frames.push(frame);
  }
  return true;
}

void ColorKeyFrames::write(file::ByteReceiver &out) const {
  file::write(m_frames.size(), out);
  for (const ColorKeyFrame *f : m_frames) {
    file::write(f->position, out);
    file::write(f->color, out);
  }
}

} // namespace math
