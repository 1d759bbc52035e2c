// The dictionary form of a channel: "loop" and a "frames" array of frame
// dictionaries, each naming its kind under "type" (fixed when absent).
#include "math/Channel.h"
#include "math/FinalFrame.h"
#include "math/FixedFrame.h"
#include "math/KeyRead.h"
#include "math/OscillatorFrame.h"
#include "math/ParabolaFrame.h"
#include "math/ValueFrame.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"

namespace math {

namespace {

// Null for a type that names none of the five kinds (which is reported).
Frame *makeFrame(const quip::Dictionary &frameDict) {
  const Symbol typeKey = SYM(L"type");
  if (!frameDict.lookup(typeKey))
    return new FixedFrame;
  Symbol name;
  if (!readKey(frameDict, typeKey, name))
    return nullptr;
  if (name == FixedFrame::typeSymbol())
    return new FixedFrame;
  if (name == ValueFrame::typeSymbol())
    return new ValueFrame;
  if (name == OscillatorFrame::typeSymbol())
    return new OscillatorFrame;
  if (name == ParabolaFrame::typeSymbol())
    return new ParabolaFrame;
  if (name == FinalFrame::typeSymbol())
    return new FinalFrame;
  warnName(typeKey, name, L"is not a kind of frame");
  return nullptr;
}

} // namespace

bool Channel::load(const quip::Dictionary &dict) {
  readKey(dict, SYM(L"loop"), m_loop);
  const Symbol framesKey = SYM(L"frames");
  if (!dict.lookup(framesKey))
    return true;
  const quip::Array *list = arrayKey(dict, framesKey);
  if (!list)
    return false;
  clearFrames();
  bool ok = true;
  for (unsigned i = 0; i < list->count(); ++i) {
    const quip::Token *element = elementOfType(*list, i, quip::TYPE_DICTIONARY, framesKey);
    if (!element) {
      ok = false;
      continue;
    }
    const String label = String::format(L"frame %u", i);
    quip::ReadContext frameScope(label);
    const quip::Dictionary &frameDict = element->dictionary();
    Frame *frame = makeFrame(frameDict);
    if (!frame) {
      ok = false;
      continue;
    }
    if (!frame->load(frameDict)) {
      // A frame is placed by its time: one without is no frame.
      if (!frameDict.lookup(SYM(L"time")))
        warnRead(L"a frame without a \"time\"; not read");
      delete frame;
      ok = false;
      continue;
    }
    addFrame(frame);
  }
  return ok;
}

void Channel::save(quip::Dictionary &dict) const {
  if (m_loop)
    dict.set(SYM(L"loop"), quip::Token(quip::trueSymbol(), false));
  if (m_frames.isEmpty())
    return;
  quip::Array *list = new quip::Array(m_frames.size());
  for (unsigned i = 0; i < m_frames.size(); ++i) {
    quip::Dictionary *frameDict = new quip::Dictionary;
    m_frames[i]->save(*frameDict);
    list->set(quip::Token(frameDict), i);
  }
  dict.set(SYM(L"frames"), quip::Token(list, false));
}

} // namespace math
