#pragma once
// The "localTime" builtin's dictionary for a given moment: "ascii" (asctime's
// text without its newline), "year" (since 1900), "month" (0-11),
// "dayOfWeek" (0 Sunday), "dayOfYear" (0-365), "day", "hour", "minute",
// "second", in local time.

#include "quip/Dictionary.h"

#include <ctime>

namespace bindings {

quip::Dictionary localTimeDictionary(time_t when);

} // namespace bindings
