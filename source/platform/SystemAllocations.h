#pragma once
// Xlib, as SDL opens the display and the window, keeps small blocks for the
// life of the process that nothing points to at its end. In a sanitizer
// build the leak check at exit would take them for the program's leaks and
// fail every run. Blocks allocated while one of these is alive are left out
// of that check; it is held only around the calls that open the video, so
// a leak of ours anywhere else is still reported.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

class SystemAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
  SystemAllocations() { __lsan_disable(); }
  ~SystemAllocations() { __lsan_enable(); }
#else
  // Provided, not defaulted: a guard whose construction is its whole use
  // is no unused variable to the compiler.
  SystemAllocations() {}
#endif
  SystemAllocations(const SystemAllocations &) = delete;
  SystemAllocations &operator=(const SystemAllocations &) = delete;
};

} // namespace platform
