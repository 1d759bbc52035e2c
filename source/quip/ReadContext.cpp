#include "quip/ReadContext.h"

#include "quip/Limits.h"

namespace quip {

namespace {
// Reading is done on the thread that loads, and each thread names its own.
thread_local ReadContext *t_innermost = nullptr;
} // namespace

ReadContext::ReadContext(const String &name) : m_name(name), m_outer(t_innermost) {
  t_innermost = this;
}

ReadContext::~ReadContext() { t_innermost = m_outer; }

String ReadContext::owner() { return ownerFrom(t_innermost); }

const ReadContext *ReadContext::innermost() { return t_innermost; }

String ReadContext::ownerFrom(const ReadContext *innermost) {
  // Walked from the innermost out and joined outermost first. A deep nest
  // shows its outermost scope (the file) and its innermost ones (where the
  // key is), with "..." for those between.
  constexpr int kShown = 16;
  const ReadContext *scopes[kShown];
  int count = 0;
  bool cut = false;
  const ReadContext *outermost = nullptr;
  for (const ReadContext *c = innermost; c; c = c->m_outer) {
    if (count < kShown - 1)
      scopes[count++] = c;
    else if (c->m_outer)
      cut = true;
    outermost = c;
  }
  if (outermost && (count == 0 || scopes[count - 1] != outermost))
    scopes[count++] = outermost;
  String text;
  for (int i = count - 1; i >= 0; --i) {
    if (scopes[i]->m_name.isEmpty())
      continue;
    if (!text.isEmpty())
      text += L": ";
    text += shownName(scopes[i]->m_name);
    if (cut && i == count - 1)
      text += L": ...";
  }
  return text;
}

String shownName(const String &name) {
  if (name.length() <= kMaxNameShown)
    return name;
  String cut(name.c_str(), kMaxNameShown);
  cut += L"...";
  return cut;
}

} // namespace quip
