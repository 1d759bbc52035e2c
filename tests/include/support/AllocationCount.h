// The counter that support/AllocationCounter.h's allocation functions move.
// Other files of the same program include this one to read it.
#pragma once

#include <cstddef>

// Per thread: only the thread that counts is measured, so the audio
// thread's or a name lookup's allocations never land in a frame's count.
inline thread_local bool allocationCounting = false;
inline long allocationCount = 0;

// While not 0, a request of this many bytes or more on this thread is
// refused as the system refuses one past its limit (std::bad_alloc), for
// the tests of what a refused allocation ends in.
inline thread_local std::size_t allocationRefusedFrom = 0;
