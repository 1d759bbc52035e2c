/*
 * Keeps key frames of script code, each with a time, reads and writes them as dictionaries keyed
 * "type", "time" and "code", and fires those whose times a clock step crosses.
 * ScriptFrameTrack::read builds a ScriptFrame or FinalScriptFrame from each entry's "type" symbol,
 * which save writes back through the virtual typeSymbol so a round trip keeps the class.
 */
#include "quip/ScriptFrame.h"

#include "error/LoopTime.h"
#include "file/Database.h"
#include "quip/ScriptManager.h"
#include "quip/ScriptManagerRegistry.h"

namespace quip {

Symbol ScriptFrame::typeSymbol() const { return SYM(L"scriptFrame"); }

Symbol FinalScriptFrame::typeSymbol() const { return SYM(L"finalScriptFrame"); }

void ScriptFrame::fire() {
  if (m_code.count() == 0)
    return;
  // Without a framework manager there is nowhere to run the code.
  Database *database = Database::current();
  ScriptManager *manager = database ? database->scriptManagers().find(SYM(L"framework")) : nullptr;
  if (!manager)
    return;
  manager->spawn(SYM(L"scriptFrame"), m_code)->runToCompletion();
}

// A missing key, or one of another type, leaves that field as it was.
void ScriptFrame::load(const Dictionary &dictionary) {
  const Token *code = dictionary.lookupTyped(SYM(L"code"), TYPE_ARRAY);
  if (code)
    code->get(m_code);
  const Token *time = dictionary.lookupTyped(SYM(L"time"), TYPE_NUMBER);
  if (time)
    time->get(m_time);
}

void ScriptFrame::save(Dictionary &dictionary) const {
  dictionary.set(SYM(L"type"), Token(typeSymbol(), false));
  dictionary.set(SYM(L"time"), Token(m_time));
  // Empty code is left out; loading the entry then keeps whatever code the frame already had.
  if (m_code.count() != 0)
    dictionary.set(SYM(L"code"), Token(m_code, true));
}

ScriptFrameTrack::~ScriptFrameTrack() {
  for (ScriptFrame *frame : m_frames)
    delete frame;
}

void ScriptFrameTrack::read(const Dictionary &dictionary) {
  bool flag = loops();
  if (lookupBool(dictionary, SYM(L"loop"), TYPE_SYMBOL, flag))
    setLoop(flag);
  const Token *frames = dictionary.lookupTyped(SYM(L"frames"), TYPE_ARRAY);
  // Frames are appended to those already held, never cleared, so reading twice doubles them.
  if (!frames || !frames->isArray())
    return;
  const Array &list = frames->array();
  for (uint32_t i = 0; i < list.count(); ++i) {
    if (!list[i].isDictionary())
      continue;
    const Dictionary &entry = list[i].dictionary();
    Symbol type;
    const Token *typeToken = entry.lookupTyped(SYM(L"type"), TYPE_SYMBOL);
    if (!typeToken || !typeToken->get(type))
      continue;
    ScriptFrame *frame = nullptr;
    if (type == SYM(L"scriptFrame"))
      frame = new ScriptFrame;
    else if (type == SYM(L"finalScriptFrame"))
      frame = new FinalScriptFrame;
    else
      continue;
    frame->load(entry);
    m_frames.push(frame);
  }
}

void ScriptFrameTrack::save(Dictionary &dictionary) const {
  if (m_loop)
    dictionary.set(SYM(L"loop"), Token(trueSymbol(), false));
  if (m_frames.isEmpty())
    return;
  Array list(0);
  for (ScriptFrame *frame : m_frames) {
    Dictionary entry;
    frame->save(entry);
    list.append(Token(entry));
  }
  dictionary.set(SYM(L"frames"), Token(list, false));
}

void ScriptFrameTrack::fire(double from, double to) {
  if (m_frames.isEmpty())
    return;
  if (m_loop) {
    // The length is the time of the last frame held, and both ends are wrapped into it.
    const double length = this->length();
    from = math::wrapTime(from, length);
    to = math::wrapTime(to, length);
  }
  // Firing runs scripts that might change this track: walk by index.
  for (uint32_t i = 0; i < m_frames.size(); ++i) {
    double t = m_frames[i]->time();
    // When the step wrapped, e.g. from 0.9 to 0.1, a frame at 0.95 or 0.05 fires and one at 0.5
    // does not; when from equals to, nothing fires.
    bool crossed = from < to ? (from <= t && t < to) : (from > to && (t >= from || t < to));
    if (crossed)
      m_frames[i]->fire();
  }
}

} // namespace quip
