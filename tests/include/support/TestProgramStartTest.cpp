#include "support/TestProgramStart.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <climits>
#include <dlfcn.h>
#include <functional>
#include <string>

namespace {

void useAfterFree() {
  int *volatile freed = new int[4];
  delete[] freed;
  static_cast<volatile int *>(freed)[1] = 7;
}

void signedOverflow() {
  volatile int largest = INT_MAX;
  volatile int past = largest + 1;
  (void)past;
}

struct Fault {
  const char *label;
  // A symbol of the runtime that reports it: without it the case is skipped.
  const char *runtime;
  std::function<void()> commit;
  const char *report;
};

} // namespace

// A fault met while a test captures its standard error is still reported on
// the standard error the program started with, by each sanitizer (with gcc
// each runtime is a library of its own with its own report file), and the
// program ends with the sanitizer's status: the capture would otherwise take
// the report with it.
TEST(TestProgramStart, EachSanitizersReportOutlivesACapturedStandardError) {
  const Fault faults[] = {
      {"use after free", "__asan_report_load4", useAfterFree, "heap-use-after-free"},
      {"signed overflow", "__ubsan_handle_add_overflow", signedOverflow, "signed integer overflow"},
  };
  int run = 0;
  for (const Fault &fault : faults) {
    if (!dlsym(RTLD_DEFAULT, fault.runtime))
      continue;
    ++run;
    testing_support::ChildResult child = testing_support::runInChild([&] {
      testing_support::keepSanitizerReports();
      testing::internal::CaptureStderr();
      fault.commit();
      testing::internal::GetCapturedStderr();
    });
    EXPECT_EQ(child.exitStatus, 1) << fault.label;
    EXPECT_NE(child.err.find(fault.report), std::string::npos) << fault.label << ": " << child.err;
  }
  if (!run)
    GTEST_SKIP() << "not a sanitized build";
}
