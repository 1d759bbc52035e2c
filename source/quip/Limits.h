#pragma once
// Limits on what a script or a value file can make the language do. Each is
// stated once here, so whatever the parser accepts also compiles, writes and
// reads back, and no depth or size set by input depends on the C stack.

#include <cstdint>

namespace quip {

// Containers nested in one value: the outermost is at depth 0 and a
// container may sit at most this deep (scalars one deeper). The parser (its
// translated array counts), the run-time "]" and ")" builders, the value-file
// writer and reader, and the printers all use it.
constexpr int kMaxNesting = 1000;

// Frames on one interpreter's procedure stack; a call beyond it ends the
// script with a report. A power of two, met exactly as the stack doubles.
constexpr uint32_t kMaxProcedureDepth = 1u << 18;

// Tokens on one interpreter's operand stack; a push beyond it is refused
// with "stack overflow". A power of two, met exactly as the stack doubles
// from its first 128 slots.
constexpr uint32_t kMaxOperandDepth = 1u << 20;

// Elements of one array; a builtin that would make a longer one fails.
// Past 2^24 a float no longer counts every element.
constexpr uint32_t kMaxArrayLength = 1u << 24;

// Keys of one dictionary; a builtin that would add one more fails, and a
// value file that holds a larger dictionary is refused. (Keys are symbols,
// which are capped too: Symbol::kMostNames, Symbol::kMostCharacters.)
constexpr uint32_t kMaxDictionaryKeys = 1u << 20;

// Characters of one string a builtin makes; a longer one fails the builtin.
// As long as any printed form may be.
constexpr uint32_t kMaxStringLength = 1u << 24;

// Steps a script run to its end may take in a program's frame (a page load,
// a button's code, a draw area's): far beyond what any of the data tree's
// scripts needs (a few hundred thousand), a few seconds of work at most.
// The programs set it on their managers; a manager has no bound by default.
constexpr uint64_t kMostStepsToEndInAFrame = uint64_t(1) << 26;

// Interpreters run to completion inside one another ("spawnToCompletion").
constexpr int kMaxSpawnDepth = 256;

// A value shown in a report is cut after this many characters.
constexpr uint32_t kMaxReportLength = 1000;

// A name (a file's, an object's, a key's) shown in a report is cut after
// this many characters.
constexpr uint32_t kMaxNameShown = 200;

// Any printed form is cut after this many characters (a value that shares
// its sub-arrays can stand for far more text than memory holds).
constexpr uint32_t kMaxPrintedLength = 1u << 24;

// Values written to one value file (shared sub-values count each time).
constexpr uint32_t kMaxWrittenValues = 1u << 27;

} // namespace quip
