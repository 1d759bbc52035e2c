/*
 * Reads the framework clock, or 0 without a framework, to stamp answers live and judge their
 * freshness.
 */
#include "tumblix/scores/ResultStamp.h"

#include "framework/Framework.h"

namespace {
double frameworkTime() { return Framework::exists() ? Framework::instance()->totalTime() : 0.0; }
} // namespace

void ResultStamp::markLive() { markLiveAt(frameworkTime()); }

bool ResultStamp::isLive() const { return live && time + maxAge >= frameworkTime(); }
