#pragma once
// The owner that a warning about a key names, for readers to pass along.

#include "xstring/String.h"

namespace quip {

// The owner a warning about a key names. Most reads find nothing to warn
// about, so an owner can be a text built only when a warning is said: a
// steady read then allocates nothing. One made from a text refers to it, so
// it lives only as long as that text (an argument, not a variable).
class Owner {
public:
  using Build = String (*)(const void *subject, const wchar_t *label);

  Owner(const String &text) : m_text(&text) {}
  Owner(const wchar_t *text) : m_literal(text) {}
  // build(subject, label), then the suffix.
  Owner(Build build, const void *subject, const wchar_t *label, const wchar_t *suffix = L"")
      : m_build(build), m_subject(subject), m_literal(label), m_suffix(suffix) {}

  String text() const;

private:
  const String *m_text = nullptr;
  Build m_build = nullptr;
  const void *m_subject = nullptr;
  const wchar_t *m_literal = nullptr;
  const wchar_t *m_suffix = L"";
};

} // namespace quip
