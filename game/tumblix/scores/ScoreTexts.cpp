/*
 * Formats clock times, dates and numbers as English text for the score screens.
 */
#include "tumblix/scores/ScoreTexts.h"

String formatClockTime(uint32_t hour, uint32_t minute) {
  // Hour 0 gives 12am, 12 gives 12pm and 13 gives 1pm.
  uint32_t dial = hour % 12 == 0 ? 12 : hour % 12;
  return String::format(L"%u:%02u%S", dial, minute, hour < 12 ? L"am" : L"pm");
}

String formatDate(uint32_t year, int month, int day) {
  static const wchar_t *const months[] = {L"January",   L"February", L"March",    L"April",
                                          L"May",       L"June",     L"July",     L"August",
                                          L"September", L"October",  L"November", L"December"};
  // The month comes from a file.
  if (month < 0 || month > 11)
    return String(L"?");
  return String::format(L"%S %d, %u", months[month], day, year);
}

String formatWithSeparators(uint32_t n) {
  String text = String::toString(unsigned(n));
  text.insertThousandSeparators();
  return text;
}

String formatOrdinal(uint32_t n) {
  String text = formatWithSeparators(n);
  const wchar_t *suffix = L"th";
  // Endings in 11 to 13 keep "th": 112 gives 112th, but 121 gives 121st.
  if (n % 100 < 11 || n % 100 > 13) {
    if (n % 10 == 1)
      suffix = L"st";
    else if (n % 10 == 2)
      suffix = L"nd";
    else if (n % 10 == 3)
      suffix = L"rd";
  }
  text += suffix;
  return text;
}
