#include "xstring/TextCursor.h"

#include "xstring/Print.h"

TextCursor::TextCursor(const String *text, const String &sourceName, unsigned int start)
    : m_text(text), m_position(start), m_sourceName(sourceName) {}

wchar_t TextCursor::next() {
  if (m_position >= m_text->length())
    return 0;
  wchar_t c = m_text->at(m_position++);
  if (c == L'\n') {
    ++m_line;
    m_column = 0;
  } else if (c == L'\t') {
    m_column += 8;
  } else {
    ++m_column;
  }
  return c;
}

wchar_t TextCursor::peek(unsigned int offset) const { return m_text->at(m_position + offset); }

String TextCursor::locationText() const {
  return m_sourceName + String::format(L" line %d character %d", int(m_line), int(m_column + 1));
}

String TextCursor::contextText() const {
  // The line is looked for around the position, never further than a line
  // shown whole reaches: each procedure around a fault says it again, and
  // on a text of one long line or of many lines a report must not cost the
  // whole text.
  const uint32_t n = m_text->length();
  auto startBefore = [&](uint32_t most) {
    uint32_t i = m_position;
    while (i > 0 && m_position - i < most && m_text->at(i - 1) != L'\n')
      --i;
    return i;
  };
  auto endAfter = [&](uint32_t most) {
    uint32_t i = m_position;
    while (i < n && i - m_position < most && m_text->at(i) != L'\n')
      ++i;
    return i;
  };
  uint32_t start = startBefore(kLongestLineShown + 1);
  uint32_t end = endAfter(kLongestLineShown + 1);
  if (end - start > kLongestLineShown) {
    start = startBefore(kShownAroundMarker);
    end = endAfter(kShownAroundMarker);
  }
  const bool cutBefore = start > 0 && m_text->at(start - 1) != L'\n';
  const bool cutAfter = end < n && m_text->at(end) != L'\n';
  String lineText = String(cutBefore ? L"..." : L"") + m_text->substring(start, end - start) +
                    (cutAfter ? L"..." : L"");
  // Under the last character read, counted as the column counts it.
  uint32_t column = cutBefore ? 3 : 0;
  for (uint32_t i = start; i < m_position; ++i)
    column += m_text->at(i) == L'\t' ? 8 : 1;
  String marker;
  for (uint32_t k = 1; k < column; ++k)
    marker.append(L' ');
  marker.append(L'^');
  return String::format(L"line %d\n> %S\n  %S\n", int(m_line), lineText.c_str(), marker.c_str());
}

void TextCursor::printContext() const { xstring::write(stdout, contextText()); }
