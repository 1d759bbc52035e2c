/*
 * Builds an owner's text only when asked: the referred text, the built text or the literal, then
 * the suffix.
 */
#include "quip/Owner.h"

namespace quip {

String Owner::text() const {
  String text = m_text ? *m_text : m_build ? m_build(m_subject, m_literal) : String(m_literal);
  if (*m_suffix)
    text += m_suffix;
  return text;
}

} // namespace quip
