#pragma once
// The files of the data tree that the program's load could not use whole.
// Each loader notes its own file when it finds it missing, unreadable or
// damaged, with what the program does without it, and goes on as it always
// does (a placeholder, no sound, no words); the program says what was noted
// once its load is done, a line for each file on the terminal, so that an
// install that plays on placeholders is not said in the log alone.

#include "xstring/String.h"

#include <vector>

namespace file {

struct DataFault {
  // The file as the load named it ("data/ship/mediaPalm/textures.dat").
  String file;
  // What is wrong with it, said after its name: "is missing", "cannot be
  // read (Permission denied)", "is damaged (its directory runs past the end
  // of the file)".
  String problem;
  // What the program does without it: "every picture shows as a
  // placeholder".
  String outcome;
  // Nothing of it is there: no file at all, or one that reads whole and
  // holds nothing (a list of no definitions); not a file of no bytes,
  // which is something put there, cut to nothing. A program that needs no file
  // of its data tree (the engine's own runs on an empty folder) says only
  // the other faults.
  bool missing = false;
};

// A file the load did not find or could not open: missing when nothing is
// there, else why what is there cannot be read (a folder, a file without
// the permission, ...).
void noteUnopenedDataFile(const String &file, const String &outcome);
// True when the file opens for reading; otherwise noted as above, false.
bool dataFileOpens(const String &file, const String &outcome);
// A file the load opened that does not read whole; `what` says how
// ("its directory runs past the end of the file").
void noteDamagedDataFile(const String &file, const String &what, const String &outcome);

// A file the load opened that holds no byte at all: "is empty", whatever
// its form, said as a damaged one is (something is there, cut to nothing).
void noteEmptyDataFile(const String &file, const String &outcome);
// True when the file is there and holds no byte.
bool dataFileIsEmpty(const String &file);

// A file that reads whole and holds nothing the load could take; `what`
// says so ("lists no sounds"). Noted as a missing one is: a program that
// needs its whole data tree has lost what the file should hold.
void noteDataFileHoldingNothing(const String &file, const String &what, const String &outcome);

// The faults noted since the last call, in the order noted. Each file is
// given once in a run: a later note of a file already noted is dropped.
std::vector<DataFault> takeDataFaults();
// Forgets every note, taken or not, as at the start of a run (for a second
// load in one process, such as a test's).
void forgetDataFaults();
// What the note of the file in this run said was wrong with it ("is
// empty"), taken or not; empty when it was not noted. For a program that
// ends for want of what the file holds, to say why in the words the data
// tree's line says.
String notedProblem(const String &file);

// "<file> <problem>; <outcome>": the line the program says.
String describe(const DataFault &fault);

} // namespace file
