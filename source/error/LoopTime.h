#pragma once
// Where a looping clock stands in its loop. Every timeline that loops wraps
// its clock here, by one rule, so that a frame, a value and a script fired
// at one moment all see the same place; it sits in the base library so that
// the script frame tracks, below math, reach it too.

namespace math {

// Into [0, range]: a time above range takes fmod, a time below 0 counts back
// from range (range - fmod(-time, range)); 0 and range themselves stay, and
// whole loops come off at once, exactly, however long the clock has run.
// Only a positive, finite range loops: any other gives the time unchanged.
// A time that is not a finite number gives 0, the start of the loop.
double wrapTime(double time, double range);

} // namespace math
