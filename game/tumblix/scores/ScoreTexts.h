#pragma once
// The small texts of the saved scores and the online scores: a clock time,
// a date, an ordinal number and a number with separators.

#include "xstring/String.h"

#include <cstdint>

// On a 12-hour dial: "12:05am" for 0:05, "12:00pm" for noon, "11:59pm" for
// 23:59.
String formatClockTime(uint32_t hour, uint32_t minute);
// "January 5, 2010" for month 0; "?" for a month outside 0-11.
String formatDate(uint32_t year, int month, int day);
// "1st", "12th", "1,002nd": the number with its thousands separators.
String formatOrdinal(uint32_t n);
// "4,294,967,295": a score or count with its thousands separators, never
// through a signed type.
String formatWithSeparators(uint32_t n);
