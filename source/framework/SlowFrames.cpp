/*
 * Keeps a bounded record of slow frames and prints it. note puts the first `room` frames in
 * arrival order. After that, a new frame replaces the kept one with the least main-thread time,
 * but only when its own time is greater. Later entries shift down, so the arrival order holds.
 * m_count counts every noted frame, kept or not.
 */
#include "framework/SlowFrames.h"

#include "quip/ReadContext.h"

void SlowFrames::note(const Frame &frame) {
  const uint32_t held = kept();
  ++m_count;
  if (held < room) {
    m_frames[held] = frame;
    return;
  }
  uint32_t least = 0;
  for (uint32_t i = 1; i < room; ++i)
    if (m_frames[i].threadMilliseconds < m_frames[least].threadMilliseconds)
      least = i;
  // Example: full, least 5 ms at index 3. A frame of 5 ms or less is only counted. One of 6 ms
  // moves entries 4..31 down one and lands at index 31.
  if (frame.threadMilliseconds <= m_frames[least].threadMilliseconds)
    return;
  for (uint32_t i = least; i + 1 < room; ++i)
    m_frames[i] = m_frames[i + 1];
  m_frames[room - 1] = frame;
}

String SlowFrames::text() const {
  if (!m_count)
    return String::format(L"No frame over %u ms\n", threshold);
  String out = String::format(
      L"Frames over %u ms: %u (frame number, milliseconds, the main thread's own, screen, page)\n",
      threshold, m_count);
  for (uint32_t i = 0; i < kept(); ++i) {
    const Frame &f = m_frames[i];
    // Names as long as an author made them are cut, so a line stays a line.
    const String screen = f.screen.isEmpty() ? String(L"-") : quip::shownName(f.screen.text());
    const String page = f.page.isEmpty() ? String(L"-") : quip::shownName(f.page.text());
    out += String::format(L"%-6u) %u ms (%u ms), screen %S, page %S", f.number, f.milliseconds,
                          f.threadMilliseconds, screen.c_str(), page.c_str());
    if (!f.page.isEmpty())
      out += String::format(L" (%S)", f.pageState);
    out += L'\n';
  }
  if (m_count > room)
    out += String::format(L"(%u more not listed)\n", m_count - room);
  return out;
}
