#pragma once
// One running script: an operand stack, a procedure stack (procedures being
// run, each with the position of its next token), a dictionary stack for name
// look-up, an atomic depth and a wait for time or messages. A step fetches one
// token and executes it; managers give each run a budget of steps.

#include "assert/Assert.h"
#include "container/Vector.h"
#include "quip/ScriptShared.h"
#include "quip/Token.h"

#include <cstddef>
#include <cstring>

namespace quip {

class Interpreter;
class HeldValues;
struct CodeStep;

struct ProcedureFrame {
  ProcedureFrame() : procedure(Array::NoBody()) {}
  ProcedureFrame(const Array &body, uint32_t start) : procedure(body), position(start) {}
  Array procedure;
  uint32_t position = 0;
};

// The waiting condition of an interpreter: a countdown, the handlers of the
// wait (message symbol -> procedure) and the messages queued for it.
class MessageWait {
public:
  explicit MessageWait(Interpreter *owner) : m_interpreter(owner) {}
  MessageWait(const MessageWait &) = delete;
  MessageWait &operator=(const MessageWait &) = delete;
  ~MessageWait();

  bool isWaiting() const { return m_waiting != 0; }
  double remaining() const { return m_length - m_elapsed; }
  // The time advanced since the wait began.
  double elapsed() const { return m_elapsed; }
  void start(float seconds, const Dictionary &handlers);
  // Ends the wait without a handler.
  void cancel() { m_waiting = 0; }
  void post(Symbol message, const Token &value);
  // Moves the wait on by dt seconds: a queued message with a handler, then
  // "otherwise", then the countdown and "timeout".
  void advance(float dt);
  // How many advances of dt surely leave the wait going on, nothing queued
  // ending it first (0 when the next may end it; infinite for a wait with
  // no end); skip() moves it on by that many at once.
  double idleAdvances(float dt) const;
  void skip(double advances, float dt);

  // Names what the wait holds, for a holder letting go of it.
  void addHeld(HeldValues &held) const;

  uint32_t queuedCount() const { return m_names.size(); }
  Symbol queuedName(uint32_t i) const { return m_names[i]; }

private:
  const Token *handlerFor(Symbol message) const;
  void startHandler(const Token &handler, Symbol message, const Token &value);

  Interpreter *m_interpreter;
  uint8_t m_waiting = 0;
  // The countdown as the wait's length and the time advanced since it began:
  // a remaining time kept as a float stops moving once dt is below half its
  // step (from 2^20 s at 1/30 s a frame), and the wait never ends, where the
  // time advanced moves at every advance of any wait a game could see end.
  double m_length = 0;
  double m_elapsed = 0;
  Dictionary m_handlers;
  container::Vector<Symbol> m_names;
  container::Vector<Token> m_values;
};

class Interpreter {
public:
  enum State { RUNNING = 0, ATOMIC = 1, WAITING = 2, FINISHED = 3 };

  Interpreter(Symbol name, ScriptShared *manager);
  Interpreter(const Interpreter &) = delete;
  Interpreter &operator=(const Interpreter &) = delete;
  ~Interpreter();

  Symbol name() const { return m_name; }
  ScriptManager *scriptManager() const { return m_manager ? m_manager->manager() : nullptr; }
  // The database whose registry holds the manager, or null.
  Database *database() const { return m_manager ? m_manager->database() : nullptr; }

  State state() const {
    if (m_finished)
      return FINISHED;
    if (m_wait.isWaiting())
      return WAITING;
    if (m_atomicDepth > 0)
      return ATOMIC;
    return RUNNING;
  }

  // Operand stack. A push beyond kMaxOperandDepth tokens is refused with
  // "stack overflow"; the script goes on.
  void push(const Token &token) {
    // The operand stack counts as written whole (see operandsMayGrow), and
    // canPush leaves room.
    if (canPush())
      m_operands.appendInWhole(token);
  }
  // Whether one more token fits; false after reporting "stack overflow".
  bool canPush() { return m_operands.count() < m_operands.capacity() || operandsMayGrow(); }
  // Moves the top token into out; on an empty stack reports "stack underflow"
  // and leaves out as it was.
  void pop(Token &out) {
    if (m_operands.count() == 0) {
      reportError(L"stack underflow");
      return;
    }
    // The stack's block counts as written whole (see operandsMayGrow).
    out.swap(m_operands.lastInWhole());
    m_operands.dropLast();
  }
  // The top token moved out; an error token after "stack underflow".
  Token pop() {
    Token out;
    pop(out);
    return out;
  }
  Token *top();
  Token *peek(uint32_t depth);
  uint32_t stackSize() const { return m_operands.count(); }
  // The operand stack itself (index 0 at the bottom), for builtins that work
  // on stack slots.
  Array &operands() { return m_operands; }

  // Dictionary stack (index 0 of the accessors is the top).
  void pushDictionary(const Dictionary &dictionary);
  // Pushes a new empty dictionary ("begin"): a scope of locals, made a
  // dictionary only when asked for.
  [[gnu::always_inline]] void beginScope() {
    // An empty scope hides nothing: no name's binding changes. Its level
    // must be above the base, so the base is settled first.
    if (m_epoch != g_bindingEpoch)
      syncBindings();
    m_scopes.push(Scope{nullptr, m_localCount});
  }
  // Handles on the stack may be stored through, never moved to another body.
  // (A dictionary "begin" pushed is made when first asked for here.)
  Dictionary *dictionaryAt(uint32_t depth);
  Dictionary *topDictionary();
  // Refuses to expose the manager's two shared dictionaries.
  bool popDictionary(Dictionary *out = nullptr);
  // "end" where nothing refuses it (more than two dictionaries on the
  // stack): the top goes.
  void endScope();
  // endScope() in its common case in the compiled loop (which keeps the
  // table up to date), written out with nothing to call: a scope of locals
  // on top, the locals in the cursor's block and each the binding seen of
  // its name, kept by no record. NOT_ENDED, nothing done, when the top is
  // not such a scope; one of its locals out of the common case and those
  // below it go by the whole removal. ENDED when nothing was called on the
  // way (the stamp stands), ENDED_BY_CALLS when something was.
  enum EndedLocals { NOT_ENDED, ENDED, ENDED_BY_CALLS };
  [[gnu::always_inline]] EndedLocals endLocalsQuickly();
  uint32_t dictionaryDepth() const { return m_scopes.size(); }
  // "def": stores under the name in the first dictionary from the top that
  // takes it (one holding the name, or one not frozen). False when a full
  // dictionary refused a new key.
  bool define(Symbol name, Token &&value);
  // The same into the top dictionary alone ("defDictArgs").
  bool defineInTop(Symbol name, Token &&value);
  // "def" where the top is a scope of "begin" not made a dictionary, in its
  // common case: the value goes over the name's local there, or is taken as
  // a new local (and may renew the stamp, see keptBinding). NOT_DEFINED,
  // nothing done, for any other case (the whole "def" decides); DEFINED
  // when nothing was called on the way (the stamp stands), DEFINED_BY_CALLS
  // when something was. For the compiled loop, which keeps the table at the
  // epoch (see resolveInCode).
  enum DefinedLocal { NOT_DEFINED, DEFINED, DEFINED_BY_CALLS };
  [[gnu::always_inline]] DefinedLocal defineLocal(Symbol name, Token &value) {
#ifndef NDEBUG
    CORVANE_ASSERT(m_epoch == g_bindingEpoch);
#endif
    uint32_t top = m_scopes.size() - 1;
    if (top == UINT32_MAX || m_scopes[top].dictionary)
      return NOT_DEFINED;
    NameEntry *entry = nameAt(name);
    if (!entry || !entry->slot || entry->level != top) {
      if (defineNewQuickly(entry, name, value))
        return DEFINED;
      return defineNewSlowly(entry, name, value) ? DEFINED_BY_CALLS : NOT_DEFINED;
    }
    // Where builtins come or go, the whole "def" tells remembered ones.
    if (entry->slot->isBuiltin() || value.isBuiltin())
      return NOT_DEFINED;
    entry->slot->takeFrom(value);
    return DEFINED_BY_CALLS;
  }
  // The same, of a number, for a "def" record that remembers where its
  // name's entry was last found (place: the entry's first field, its
  // identity, as the records taking a procedure's locals keep it), in its
  // common case alone: a name the top scope lacks, taken as
  // defineNewQuickly() takes it, the number written straight into the new
  // local. No hash while the name is where the record found it. False,
  // nothing done, for any other case (defineLocal() takes it).
  [[gnu::always_inline]] bool defineLocalNumberAt(Symbol name, float number,
                                                  const void *const *&place);
  // The same record's other common case: the name's local in the top scope
  // (found where the record last found it) holds a number, which the number
  // goes over. False, nothing done, for any other case.
  [[gnu::always_inline]] bool storeLocalNumberAt(Symbol name, float number,
                                                 const void *const *place);
  // The value of a name, searched from the top dictionary down; null when
  // undefined (reported as "undefined symbol: " + name when asked).
  [[gnu::always_inline]] Token *lookup(Symbol name, bool reportUndefined = false) {
    Token *value = resolve(name);
    if (!value && reportUndefined)
      undefinedLookup(name);
    return value;
  }
  // The entry of the top dictionary that a name is bound in, or null when
  // the top dictionary does not hold it.
  [[gnu::always_inline]] Token *lookupInTop(Symbol name) {
    if (m_epoch != g_bindingEpoch)
      syncBindings();
    uint32_t top = m_scopes.size() - 1;
    NameEntry *entry;
    if (top >= m_base && top != UINT32_MAX) {
      // A dictionary the script pushed: the table holds all its bindings,
      // and the base need not be looked at.
      entry = nameAt(name);
    } else {
      entry = boundSynced(name);
    }
    return entry && entry->slot && entry->level == top ? entry->slot : nullptr;
  }
  // For compiled records and remembered builtins, which keep what a name is
  // bound to while this interpreter's stamp holds: the value's place when
  // it may be kept (the name is then watched: any change of its binding
  // renews the stamp), else null. Names bound in dictionaries pushed while
  // the script runs (its local ones) and names rebound while kept are
  // looked up at every use instead. The InTop form asks for a binding in
  // the top dictionary, kept only while no dictionary is pushed above the
  // ones the script started with (see atBase).
  Token *keptBinding(Symbol name);
  Token *keptBindingInTop(Symbol name);
  // lookup() or lookupInTop(), saying whether the place may be kept as
  // keptBinding() would.
  Token *bindingFor(Symbol name, bool inTop, bool &keep);
  // bindingFor() in the compiled loop (which keeps the table at the epoch)
  // of a name that is never kept again, found at its first place: a global
  // that a local has hidden while it was kept, stored into at every turn.
  // Null for any other name, which bindingFor() takes.
  [[gnu::always_inline]] inline Token *unkeptBinding(Symbol name, bool inTop);
  // Whether the stack holds just the dictionaries the script started with:
  // a binding kept in the top dictionary is still the top's.
  bool atBase() const { return m_scopes.size() == m_base; }
  // Executes a name as a procedure's executable symbol is executed.
  void executeName(Symbol name);

  // Procedure stack. An empty procedure is not pushed.
  [[gnu::always_inline]] void pushProcedure(const Array &procedure, uint32_t position = 0) {
    if (procedure.count() == 0)
      return;
    pushFilled(procedure, position);
  }
  // The same for a procedure known to hold tokens.
  [[gnu::always_inline]] void pushFilled(const Array &procedure, uint32_t position = 0) {
    pushFilledBody(procedure.m_body, position);
  }
  // The same, taking the handle over (no reference is counted); the moved-from
  // handle may only be assigned to or destroyed.
  [[gnu::always_inline]] void pushProcedure(Array &&procedure) {
    if (procedure.count() == 0)
      return;
    uint32_t n = m_procedures.size();
    if (n == m_procedures.capacity()) {
      growProcedures(std::move(procedure), 0);
      return;
    }
    ProcedureFrame &frame = m_procedures[n];
    CORVANE_ASSERT(frame.procedure.m_body == nullptr);
    frame.procedure.m_body = procedure.m_body;
    procedure.m_body = nullptr;
    frame.position = 0;
    m_procedures.setSize(n + 1);
    m_top = &frame;
  }
  ProcedureFrame *procedureAt(uint32_t depth);
  ProcedureFrame *topProcedure();
  bool popProcedure();
  uint32_t procedureDepth() const { return m_procedures.size(); }

  void beginAtomic() { ++m_atomicDepth; }
  void endAtomic() { --m_atomicDepth; }
  int atomicDepth() const { return m_atomicDepth; }

  // Waits are refused while atomic: nothing would ever advance them.
  void wait(float seconds);
  void waitForMessages(float seconds, const Dictionary &handlers);
  void postMessage(Symbol message, const Token &value) { m_wait.post(message, value); }
  MessageWait &messageWait() { return m_wait; }
  const MessageWait &messageWait() const { return m_wait; }

  // Empties the procedure and dictionary stacks, clears the atomic depth and
  // marks the interpreter finished; the operand stack is kept.
  void finish();
  bool isFinished() const { return m_finished != 0; }

  // "\n\nScriptManager: <manager>\nInterpreter: <name>\n\n<message>", printed
  // to standard output only when diagnostics are on.
  void reportError(const String &message);
  void reportError(const wchar_t *message);

  void step();
  // Steps under a budget; the result counts the steps spent (see the manager).
  unsigned int run(unsigned int maxSteps, float dt);
  // run() for a caller that keeps one guard over many runs (the manager's
  // updates, a frame for each script): it holds a ValueMemoryRun, catches
  // what a run throws when values would pass their budget (OutOfValueMemory)
  // or the system refuses a block (std::bad_alloc), and in its handler calls
  // stoppedForMemory, which does and returns what run() would have.
  unsigned int runUnguarded(unsigned int maxSteps, float dt) { return runSteps(maxSteps, dt); }
  unsigned int stoppedForMemory(bool budget) {
    stopForMemory(budget);
    return 1;
  }
  // Runs atomically until finished; a wait met on the way ends at once. Past
  // its manager's most steps to an end (when it has one) the script is
  // stopped with a report, and the log says so.
  int runToCompletion();
  // The runs of up to `frames` manager updates of frameSteps steps each, in
  // one go, for an interpreter that runs alone in its manager and is running
  // (ScriptManager::updateFrames): the same steps as that many runs, ending
  // early when it waits or finishes, or with the update in which a script
  // was spawned. Returns the steps counted (plus one when it ended early).
  unsigned int runFrames(unsigned int frames, unsigned int frameSteps);

  // Translates the text and pushes it as a procedure; false when it yields
  // nothing to run.
  bool pushSource(const String &text, const String &sourceName);

private:
  // execute, executeBound and advance answer whether the state may have
  // changed: only a builtin or finishing changes it.
  [[gnu::always_inline]] inline bool execute(const Token &token);
  // The full operand stack doubles unless that passes its limit.
  [[gnu::noinline]] bool operandsMayGrow();
  // push() for a token whose payload is copied bit for bit.
  void pushPlain(const Token &token) {
    uint32_t n = m_operands.count();
    if (n < m_operands.capacity()) {
      // Written whole: no written mark to move.
      ++m_operands.m_body->version;
      m_operands.m_body->elements[n].assignPlain(token);
      m_operands.m_body->count = n + 1;
      return;
    }
    push(token);
  }
  // Reports "undefined symbol: " + name.
  [[gnu::noinline]] void undefinedLookup(Symbol name);
  [[gnu::always_inline]] inline bool executeBound(Symbol name);
  // An executed name bound nowhere (out of line: the hot path needs no frame).
  [[gnu::noinline]] void undefinedName(Symbol name);
  // The steps of run(), with the state of the step loop in locals; the
  // result is the count of steps spent, maxSteps when the budget is used up.
  unsigned int runCounted(unsigned int maxSteps, unsigned int count);
  // Steps until the state changes (a budget too large to end); an atomic
  // section goes no further than the manager's most steps to an end.
  [[gnu::noinline]] void runUncounted();
  // The manager's most steps to an end; 0 (none) without a manager.
  uint64_t mostStepsToEnd() const;
  // The bodies of run(), runFrames() and runToCompletion(), which call them
  // through guarded().
  unsigned int runSteps(unsigned int maxSteps, float dt);
  unsigned int runFrameSteps(unsigned int frames, unsigned int frameSteps);
  int completeSteps();
  // Runs the steps; when what script values hold would pass their budget,
  // or the system refuses a block, the script is stopped (stopForMemory)
  // and the result is `stopped`.
  template <typename Run> auto guarded(Run &&run, decltype(run()) stopped);
  // "Script "<name>"", or the manager's name for an unnamed one.
  String scriptNamed() const;
  // Logs and reports "<script> stopped: <why>".
  void stopWith(const String &why);
  // Ends the script that took that many steps without an end.
  void stopForSteps(uint64_t most);
  // Ends the script whose values would pass their budget (or for which the
  // system refused a block), letting go of what it holds. Called in the
  // refusal's handler: a refused load of a file (error::OutOfMemoryLoading)
  // names the file.
  void stopForMemory(bool budget);
  // In runFrames: the steps of a frame (0 in any other run), the limit of
  // the whole run, and the manager's spawn count when last looked at.
  uint32_t m_frameSteps = 0;
  unsigned int m_frameLimit = 0;
  uint32_t m_spawnsSeen = 0;
  // In runFrames, after a counted builtin step: when a script has been
  // spawned since, the run is cut to the end of the frame it is in (the
  // spawned script runs in that same update). done counts the steps so far,
  // the builtin's included; true when the cut run ends now.
  [[gnu::noinline]] bool cutFrames(unsigned int &maxSteps, unsigned int &remaining);
  bool spawnedSince() const;
  // After a builtin run by the compiled loop: whether it may go on itself
  // under the stamp it runs with.
  inline bool goesOnAfterCall(State entered, uint32_t stamp) const;
  // A fresh stamp: unique to this interpreter and the bindings its records
  // and remembered builtins keep, it marks them; renewed when any of those
  // bindings changes.
  [[gnu::noinline]] void renewStamp();
  uint32_t m_stamp = 0;
  // run() from a count of steps already spent.
  [[gnu::noinline]] unsigned int runOn(unsigned int maxSteps, unsigned int count);
  // One step of a running or atomic interpreter (step() without its checks).
  [[gnu::always_inline]] inline bool advance();
  // The same, out of line: whether the state may have changed.
  [[gnu::noinline]] bool advanceOnce();

  // How a run of compiled steps ended: the frames may have changed (look at
  // them again), a builtin ran (the state may have changed too), or the
  // budget is spent. Every step taken has been counted.
  enum CodeExit { CODE_EXIT_RELOAD, CODE_EXIT_LEAVE, CODE_EXIT_BUDGET };
  // Runs the top frame, from position on, by its compiled form, and the
  // frames after it while they have one for the stamp.
  CodeExit runCode(ProcedureCode *code, uint32_t position, unsigned int &remaining,
                   inlined::Operands &stack, uint32_t stamp);
  // A frame the step loop has entered but not yet made (see runCode): the
  // record its caller goes on at, and its body, whose reference it holds.
  struct PendingFrame {
    const CodeStep *back;
    ArrayBody *body;
  };
  // The frames not yet made become frames, bottom first, above the top one,
  // which is their first's caller: each caller takes the body its record
  // runs in and the position of its back record. The procedure stack has
  // room for them all.
  [[gnu::noinline]] void fillFrames(const PendingFrame *frames, uint32_t count);
  // The body's compiled form for this stamp, compiled now when the body has
  // been entered often enough without one; null to run it token by token.
  [[gnu::noinline]] ProcedureCode *codeFor(ArrayBody *body, uint32_t stamp);
  // pushFilled() of a procedure's body.
  [[gnu::always_inline]] void pushFilledBody(ArrayBody *body, uint32_t position = 0) {
    uint32_t n = m_procedures.size();
    if (n == m_procedures.capacity()) {
      growBody(body, position);
      return;
    }
    // Every slot above the top holds a frame without a body (frames are
    // popped only by taking or releasing it): fill the next one in place.
    ProcedureFrame &frame = m_procedures[n];
    CORVANE_ASSERT(frame.procedure.m_body == nullptr);
    frame.procedure.m_body = body;
    ++body->references;
    frame.position = position;
    m_procedures.setSize(n + 1);
    m_top = &frame;
  }
  // growProcedures() with a reference of its own on the body.
  [[gnu::noinline]] void growBody(ArrayBody *body, uint32_t position);
  // pushProcedure() of a procedure's body.
  [[gnu::always_inline]] void pushBody(ArrayBody *body) {
    if (body->count != 0)
      pushFilledBody(body);
  }
  // The top frame goes before its last token runs (a call in last position
  // does not keep its caller's frame); its body lives on until the next one
  // goes, since that token still runs.
  // The top frame, whose last token is running, gives way to a procedure:
  // nothing of its body is needed any more, so the frame is reused.
  [[gnu::always_inline]] void replaceTop(ArrayBody *body) {
    if (body->count == 0) {
      retireTop();
      return;
    }
    replaceTopBody(body);
  }
  // The same for a body known to hold tokens.
  [[gnu::always_inline]] void replaceTopBody(ArrayBody *body) {
    ArrayBody *old = m_top->procedure.m_body;
    ++body->references;
    m_top->procedure.m_body = body;
    m_top->position = 0;
    Array::letGo(old);
  }
  // The same where the compiled loop goes on in the body: it writes the
  // frame's position itself before anything may look at it.
  [[gnu::always_inline]] void switchTopBody(ArrayBody *body) {
    ArrayBody *old = m_top->procedure.m_body;
    ++body->references;
    m_top->procedure.m_body = body;
    Array::letGo(old);
  }
  [[gnu::always_inline]] void retireTop() {
    m_retired.releaseBody();
    m_retired = std::move(m_top->procedure);
    dropTopFrame();
  }
  // The top frame goes once all its tokens have run: its body is let go at
  // once, nothing of it runs any more.
  [[gnu::always_inline]] void dropDoneFrame() {
    ArrayBody *body = m_top->procedure.m_body;
    m_top->procedure.m_body = nullptr;
    dropTopFrame();
    Array::letGo(body);
  }

  Symbol m_name;
  // What the interpreter reads of its manager; null for one run alone.
  ScriptShared *m_manager;
  Array m_operands;
  // The dictionary stack, bottom first. A dictionary is null for one pushed
  // by "begin" that is not made yet: its keys and values are locals (below)
  // until something asks for the dictionary itself, so that a procedure's
  // local names cost no dictionary body, bucket or entry. firstLocal is
  // m_localCount when the scope was pushed: its locals run from there to the
  // next scope's (the count, for the top). Only the top scope takes new
  // ones; one below is made a dictionary first. The two go together, so a
  // scope is pushed and popped as one record.
  struct Scope {
    Dictionary *dictionary;
    uint32_t firstLocal;
  };
  container::Vector<Scope> m_scopes;
  // A binding hidden by another of the same name: where it resolves, the
  // stack index of its dictionary, and the next one hidden (a link: see
  // hiddenAt).
  struct HiddenBinding {
    Token *slot;
    uint32_t level;
    uint32_t next;
  };
  struct NameEntry;
  struct Local {
    // First: the local is the place its entry points to, with no offset to
    // add when taken.
    Token value;
    Symbol name;
    // The binding the name's entry held when the local took it (slot null
    // for none; a base binding found earlier is kept too), given back when
    // the local goes. The entry links to it here (kLocalLink with the
    // local's index; kNoBinding when it hid none), so that making and
    // ending a scope of locals takes and frees no node of m_hidden. While
    // the local is the binding seen, the one below it is the one kept here,
    // unless a binding was put in or taken out below it since, which marks
    // its scope to end by the general way (see disturbLocals).
    HiddenBinding hidden;
    // The name's entry in the name table: set when the local takes it and
    // again whenever the table moves its entries (see placeLocals).
    NameEntry *entry = nullptr;
  };
  static_assert(sizeof(Local) == 48);
  // The locals of every such scope on the stack, in the order defined, in
  // blocks that never move (the name table points into them).
  static constexpr uint32_t kLocalsPerBlock = 256;
  container::Vector<Local *> m_localBlocks;
  uint32_t m_localCount = 0;
  // Where the local at m_localCount goes, in a block that holds the locals
  // from its first up to m_localRoom (or to kMaxDictionaryKeys if fewer:
  // a local below that index leaves its scope within the most keys, the
  // scope's count being at most the index): the common scopes take and end
  // their locals within those by this pointer alone. Placed again
  // (placeLocalCursor) wherever locals come or go another way. A scope
  // whose first local is below m_localFloor (the block's first, or the
  // count when a binding below a live local changed: see disturbLocals)
  // ends by the general way.
  Local *m_localNext = nullptr;
  uint32_t m_localFloor = 0;
  uint32_t m_localRoom = 0;
  void placeLocalCursor();
  // A binding was put in or taken out below the one seen of a name: a live
  // local of it may no longer hold the binding right below it, so every
  // scope with locals now ends by the general way. Locals taken from now on
  // are not marked.
  void disturbLocals() { m_localFloor = m_disturbedLocals = m_localCount; }
  // The count when that last happened, lowered as locals go.
  uint32_t m_disturbedLocals = 0;
  Local &localAt(uint32_t i) { return m_localBlocks[i / kLocalsPerBlock][i % kLocalsPerBlock]; }
  uint32_t localsEnd(uint32_t level) const {
    return level + 1 < m_scopes.size() ? m_scopes[level + 1].firstLocal : m_localCount;
  }
  // A new local of the top scope.
  Token *addLocal(Symbol name, Token &&value);
  // Room for kLocalsPerBlock more locals.
  [[gnu::noinline]] void addLocalBlock();
  // Lets go of the locals from index first on.
  void dropLocals(uint32_t first);
  // The dictionary at a stack index, made from its locals when it is a
  // scope of "begin" (the name table then points into it).
  Dictionary *madeDictionary(uint32_t level);
  // Where names resolve, by name (shallow binding): an open-addressed table
  // whose entry for a name holds the place of the value it resolves to and
  // the stack index of the dictionary holding it. For the dictionaries above
  // m_base (those pushed while the script runs) it is kept whole and exact,
  // each entry with the bindings it hides, so a dictionary pushed or popped
  // and a key defined there change only their own names' entries, and no
  // look-up ever walks the stack. Names bound only in the base dictionaries
  // (the manager's, the script's own) are found there when first asked and
  // remembered until the epoch moves. The whole table is rebuilt when the
  // epoch moves: a dictionary on some stack changed behind the interpreter's
  // back.
  struct NameEntry {
    // The symbol's identity; null for an empty place.
    const void *name;
    // Where the name resolves; null when not yet found in the base.
    Token *slot;
    // The stack index of the dictionary holding slot.
    uint32_t level;
    // The binding this one hides, a link (see hiddenAt; kNoBinding: none
    // above the base).
    uint32_t hidden;
    // The stamp under which a record or a remembered builtin keeps this
    // binding.
    uint32_t kept;
    // Set when the binding changed while kept: the name is never kept again.
    uint32_t rebound;
  };
  static_assert(sizeof(NameEntry) == 32);
  // An entry's binding (slot, level and hidden, in that order) and a
  // HiddenBinding have the same form: a scope of locals moves one into the
  // other whole, as two words.
  static constexpr size_t kBindingBytes = 16;
  static Token **bindingOf(NameEntry *entry) { return &entry->slot; }
  static_assert(sizeof(HiddenBinding) == kBindingBytes &&
                offsetof(NameEntry, level) == offsetof(NameEntry, slot) + 8 &&
                offsetof(NameEntry, hidden) == offsetof(NameEntry, slot) + 12 &&
                offsetof(HiddenBinding, level) == 8 && offsetof(HiddenBinding, next) == 12);
  static constexpr uint32_t kNoBinding = UINT32_MAX;
  // A link to a hidden binding is the index of a node of m_hidden, or this
  // bit with the index of the local that keeps it.
  static constexpr uint32_t kLocalLink = 0x80000000u;
  HiddenBinding &hiddenAt(uint32_t link) {
    return link & kLocalLink ? localAt(link & ~kLocalLink).hidden : m_hidden[link];
  }
  // A linked binding no longer linked: a node goes back to the free ones.
  void freeHidden(uint32_t link) {
    if (!(link & kLocalLink)) {
      m_hidden[link].next = m_freeHidden;
      m_freeHidden = link;
    }
  }
  static constexpr uint32_t kNoBase = UINT32_MAX;
  // The table's places, and kNameSpill entries after them that a name is
  // put in when the places up to the last are taken: a search goes up from
  // a name's first place and never wraps round, so the place after it may
  // be looked at without a test, and it ends at the last entry, always
  // empty, at the latest.
  NameEntry *m_names = nullptr;
  static constexpr uint32_t kNameSpill = 8;
  // The count of places less one.
  uint32_t m_nameMask = 0;
  // 32 less the bits of the table's size (see namePlace).
  uint32_t m_nameShift = 0;
  // The first place to look for a name: its identity (16-byte aligned, so
  // the bits above those) hashed by multiplication, whose top bits mix all
  // of them.
  [[gnu::always_inline]] uint32_t namePlace(const void *identity) const {
    return placeIn(identity, m_nameShift);
  }
  [[gnu::always_inline]] static uint32_t placeIn(const void *identity, uint32_t shift) {
    return (uint32_t(uintptr_t(identity) >> 4) * 0x9E3779B1u) >> shift;
  }
  uint32_t m_nameCount = 0;
  container::Vector<HiddenBinding> m_hidden;
  uint32_t m_freeHidden = kNoBinding;
  // Dictionaries below this stack index are the base (set when names are
  // first resolved: the dictionaries the script started with).
  uint32_t m_base = kNoBase;
  // The epoch the table and the stamp were made at.
  uint64_t m_epoch = 0;
  [[gnu::always_inline]] Token *resolve(Symbol name) {
    NameEntry *entry = bound(name);
    return entry ? entry->slot : nullptr;
  }
  // The entry of a bound name (its slot set), or null when the name is
  // bound nowhere.
  [[gnu::always_inline]] NameEntry *bound(Symbol name) {
    if (m_epoch != g_bindingEpoch)
      syncBindings();
    return boundSynced(name);
  }
  // bound() where the epoch is known to be the table's.
  [[gnu::always_inline]] NameEntry *boundSynced(Symbol name) {
    NameEntry *entry = m_names + namePlace(name.identity());
    if (__builtin_expect(entry->name == name.identity() && entry->slot != nullptr, 1))
      return entry;
    // A name whose first place another took is most often at the next.
    ++entry;
    if (__builtin_expect(entry->name == name.identity() && entry->slot != nullptr, 1))
      return entry;
    return boundSlowly(name);
  }
  // findName() trying the first two places inline.
  [[gnu::always_inline]] NameEntry *nameAt(Symbol name) {
    NameEntry *entry = m_names + namePlace(name.identity());
    if (__builtin_expect(entry->name == name.identity(), 1))
      return entry;
    if (__builtin_expect(entry[1].name == name.identity(), 1))
      return entry + 1;
    return findName(name);
  }
  [[gnu::always_inline]] Token *resolveSynced(Symbol name) {
    NameEntry *entry = boundSynced(name);
    return entry ? entry->slot : nullptr;
  }
  // resolve() in the compiled loop, which keeps the table at the epoch
  // (only a builtin call moves it, and the loop looks again after one):
  // checked in the builds that are not optimised.
  [[gnu::always_inline]] Token *resolveInCode(Symbol name) {
#ifndef NDEBUG
    CORVANE_ASSERT(m_epoch == g_bindingEpoch);
#endif
    return resolveSynced(name);
  }
  [[gnu::noinline]] NameEntry *boundSlowly(Symbol name);
  // nameAt() for defineLocalNumberAt(), the entry's place remembered (a
  // table that moves is then kept, emptied, while records may point into
  // it).
  [[gnu::noinline]] NameEntry *rememberName(Symbol name, const void *const *&place);
  // For a record that looks a name up as it runs (its token, or the next
  // one for which 1): the binding seen, its place remembered in the
  // record; null when the name is bound nowhere.
  [[gnu::noinline]] Token *placeName(const CodeStep *step, uint32_t which);
  // Tables the name table moved out of, emptied: records may still point
  // into them (and find nothing there) until they are let go, with a new
  // stamp, where no record runs.
  container::Vector<NameEntry *> m_movedNames;
  // Whether a record has taken a place in the table since it was made.
  bool m_placesTaken = false;
  [[gnu::noinline]] void dropMovedNames();
  // The entry of a name, or null.
  NameEntry *findName(Symbol name);
  // The entry of a name, made (empty) when missing.
  NameEntry &nameEntry(Symbol name);
  void growNames();
  // Enters the live entries of a table of oldSize places into a new one
  // of size places; false, nothing changed, when one would have to go in
  // the last entry.
  bool moveNames(NameEntry *old, uint32_t oldSize, uint32_t size);
  // Brings the table and the stamp to the epoch, rebuilding the table.
  [[gnu::noinline]] void syncBindings();
  // Empties the table and enters every binding above the base again.
  void rebuildNames();
  // A binding above the base, made where no dictionary above it holds the
  // name.
  void bindName(Symbol name, Token *slot, uint32_t level);
  // The binding at level, the top, goes; the one it hid comes back.
  void unbindName(Symbol name, uint32_t level);
  // A kept binding changed: records and remembered builtins look again.
  void bindingMoved(NameEntry &entry);
  bool mayKeep(NameEntry &entry) const { return entry.level < m_base && !entry.rebound; }
  // define() into the dictionary at a stack index: false when refused.
  bool defineAt(uint32_t level, Symbol name, Token &&value, bool &stored);
  // Takes the top dictionary off the stack, its names' bindings with it;
  // the handle goes to the caller (null for a scope of locals).
  Dictionary *removeTop();
  // defineLocal() of a name the top scope lacks, whose entry (if any) the
  // caller has found.
  [[gnu::noinline]] bool defineNew(NameEntry *entry, Symbol name, Token &value);
  // Its common case, written out with nothing to call: the name has an
  // entry, the local a place in the last block, and the binding it hides
  // (if any, above the base) a free node, and no record keeps it. False,
  // nothing done, for any other case.
  [[gnu::always_inline]] bool defineNewQuickly(NameEntry *entry, Symbol name, Token &value);
  // The next local of the top scope (at index and level) for the name whose
  // entry it is, hiding what the entry held; its value is the caller's to
  // write.
  [[gnu::always_inline]] inline Token &newLocal(NameEntry *entry, Symbol name, uint32_t index,
                                                uint32_t level);
  // Its cases out of the common one.
  [[gnu::noinline]] bool defineNewSlowly(NameEntry *entry, Symbol name, Token &value);
  // The "name: swap def" records after a "begin" in the compiled loop (the
  // first at bind, each three records on), once the scope is pushed: the
  // values on top of the operands (which hold that many) become its locals,
  // the first from the top, as defineNew() would make them one by one.
  // takeKnown() takes them where the "begin" record's takenVersion is the
  // names version (each name's entry where its record found it, no record
  // keeping the binding it hides) and the cursor's block has room: it tests
  // nothing per local, calls nothing, and is written into the loop (a call
  // costs more than the registers it takes there); it takes them from the
  // slot below top on, into the scope at level whose first local is first
  // (the count), leaves the operands' count to its caller and returns the
  // record after the last bind. takeLocals() takes them in any case, one by
  // one, each popped, and sets the record's takenVersion when the next call
  // may take them by takeKnown().
  [[gnu::always_inline]] inline const CodeStep *
  takeKnown(const CodeStep *bind, uint32_t count, Token *top, uint32_t level, uint32_t first);
  [[gnu::noinline]] void takeLocals(CodeStep *begin, ArrayBody *operands);
  // Changes whenever a name's entry may have moved in the table or a name
  // may have become kept (unique to this interpreter, as stamps are; kNoVersion
  // once they run out, which no record takes as its own).
  uint32_t m_nameVersion = kNoVersion;
  static constexpr uint32_t kNoVersion = UINT32_MAX;
  void renewNameVersion();
  // A record or a remembered builtin keeps the entry's binding under the
  // stamp (the single-step loop's own copy of it, or the interpreter's): a
  // name newly kept renews the names version.
  void keep(NameEntry &entry, uint32_t stamp) {
    if (entry.kept != stamp) {
      entry.kept = stamp;
      renewNameVersion();
    }
  }
  void keep(NameEntry &entry) { keep(entry, m_stamp); }
  // The local at that index of the top scope (or of the scope at level,
  // when the table is made anew) takes its name's entry, as
  // defineNewQuickly() does, telling records that kept the binding.
  void bindLocal(uint32_t index, NameEntry &entry, uint32_t level);
  // Every local's place, found again after the table moved its entries.
  void placeLocals();
  // bindName() of a binding that hides the one the entry holds.
  void hideBinding(NameEntry &entry, Token *slot, uint32_t level);
  // The scope of locals on top goes, with its names' bindings.
  void removeLocals(uint32_t first, uint32_t level);
  // endLocalsQuickly()'s loop, over the left locals below local (the
  // scope's, from its first); released once a value has been let go on the
  // way, which the loop then knows by where it is rather than by a note kept
  // in a register.
  template <bool released>
  [[gnu::always_inline]] EndedLocals endLocalsDown(Local *local, uint32_t left, uint32_t first,
                                                   uint32_t level);
  // The place of a binding at a stack index moved (a scope made a
  // dictionary).
  void rebindName(Symbol name, uint32_t level, Token *slot);
  container::Vector<ProcedureFrame> m_procedures;
  // Room for the step loop's frames not made yet: as many as the procedure
  // stack has room for (reserved with it).
  container::Vector<PendingFrame> m_pendingFrames;
  // The most tokens of any form compiled here: a budget above it has room
  // for what is left of any body running by its records, which a return
  // then needs no look at its caller's form to know.
  uint32_t m_longestForm = 0;
  // The top frame, or null when the procedure stack is empty (each step
  // starts from it).
  ProcedureFrame *m_top = nullptr;
  // Pushes a frame when the procedure stack is full.
  [[gnu::noinline]] void growProcedures(Array &&procedure, uint32_t position);
  // Pops the top frame, whose body the caller has taken or released.
  [[gnu::always_inline]] void dropTopFrame() {
    uint32_t n = m_procedures.size() - 1;
    m_procedures.setSize(n);
    m_top = n ? m_top - 1 : nullptr;
  }
  int m_atomicDepth = 0;
  MessageWait m_wait;
  uint8_t m_finished = 0;
  // The procedure whose last token is executing: its frame is already gone,
  // but the token must outlive the step.
  Array m_retired;
};

inline Token &Interpreter::newLocal(NameEntry *entry, Symbol name, uint32_t index, uint32_t level) {
  Local &local = *m_localNext++;
  m_localCount = index + 1;
  local.name = name;
  // (Stored alone: packed with the slot below into a vector register, the
  // two cost two instructions more.)
  __asm__("" : "+m"(local.name));
  local.entry = entry;
  local.hidden = HiddenBinding{entry->slot, entry->level, entry->hidden};
  entry->hidden = entry->slot ? kLocalLink | index : kNoBinding;
  entry->slot = &local.value;
  entry->level = level;
  return local.value;
}

inline bool Interpreter::defineNewQuickly(NameEntry *entry, Symbol name, Token &value) {
  uint32_t level = m_scopes.size() - 1;
  uint32_t index = m_localCount;
  // (The binding the entry holds is below the top scope, which is taken
  // only by names it lacks. A binding kept by a record goes by the general
  // way, which renews the stamp.)
  if (__builtin_expect(!entry || index >= m_localRoom || entry->kept == m_stamp, 0))
    return false;
#ifndef NDEBUG
  CORVANE_ASSERT(!entry->slot || entry->level < level);
#endif
  newLocal(entry, name, index, level).swap(value);
  return true;
}

inline bool Interpreter::defineLocalNumberAt(Symbol name, float number, const void *const *&place) {
#ifndef NDEBUG
  CORVANE_ASSERT(m_epoch == g_bindingEpoch);
#endif
  uint32_t level = m_scopes.size() - 1;
  if (level == UINT32_MAX || m_scopes[level].dictionary)
    return false;
  NameEntry *entry = __builtin_expect(*place == name.identity(), 1)
                         ? reinterpret_cast<NameEntry *>(const_cast<const void **>(place))
                         : rememberName(name, place);
  uint32_t index = m_localCount;
  if (__builtin_expect(!entry || (entry->slot && entry->level == level) || index >= m_localRoom ||
                           entry->kept == m_stamp,
                       0))
    return false;
  Token &value = newLocal(entry, name, index, level);
  // A local past the count holds nothing to let go (its value went when its
  // scope did).
#ifndef NDEBUG
  CORVANE_ASSERT(!value.hasPayload());
#endif
  value.setPlainNumber(number);
  return true;
}

inline bool Interpreter::storeLocalNumberAt(Symbol name, float number, const void *const *place) {
  uint32_t level = m_scopes.size() - 1;
  if (level == UINT32_MAX || m_scopes[level].dictionary || *place != name.identity())
    return false;
  Token *slot = reinterpret_cast<const NameEntry *>(place)->slot;
  if (!slot || reinterpret_cast<const NameEntry *>(place)->level != level || !slot->isPlainNumber())
    return false;
  slot->setValueOfPlainNumber(number);
  return true;
}

inline Token *Interpreter::unkeptBinding(Symbol name, bool inTop) {
#ifndef NDEBUG
  CORVANE_ASSERT(m_epoch == g_bindingEpoch && (!inTop || atBase()));
#endif
  NameEntry *entry = m_names + namePlace(name.identity());
  if (entry->name == name.identity() && entry->slot && entry->rebound &&
      (!inTop || entry->level + 1 == m_scopes.size()))
    return entry->slot;
  return nullptr;
}

inline Interpreter::EndedLocals Interpreter::endLocalsQuickly() {
  // (The compiled loop, its one caller, keeps the table at the epoch: see
  // resolveInCode.)
#ifndef NDEBUG
  CORVANE_ASSERT(m_epoch == g_bindingEpoch);
#endif
  uint32_t level = m_scopes.size() - 1;
  const Scope &scope = m_scopes[level];
  if (__builtin_expect(scope.dictionary != nullptr, 0))
    return NOT_ENDED;
  uint32_t first = scope.firstLocal;
  // The scope's locals, all in the block of the cursor.
  if (__builtin_expect(first < m_localFloor, 0))
    return NOT_ENDED;
  m_scopes.setSize(level);
  return endLocalsDown<false>(m_localNext, m_localCount - first, first, level);
}

template <bool released>
inline Interpreter::EndedLocals Interpreter::endLocalsDown(Local *local, uint32_t left,
                                                           uint32_t first, uint32_t level) {
  // Counted down: the scope's first local is not worked out from the count.
  if (left != 0) {
    do {
      --local;
      // The table is at the epoch and the scope is the top one, not made a
      // dictionary: its locals are the bindings seen of their names, and no
      // record keeps one; nothing was put in or taken out below them since
      // they were taken (the floor would have risen above the scope's
      // first): each has the binding right below it.
      NameEntry *entry = local->entry;
#ifndef NDEBUG
      CORVANE_ASSERT(entry->name == local->name.identity() && entry->slot == &local->value &&
                     entry->level == level && !(m_stamp && entry->kept == m_stamp) &&
                     entry->hidden ==
                         (local->hidden.slot ? kLocalLink | (first + left - 1) : kNoBinding));
#endif
      std::memcpy(bindingOf(entry), &local->hidden, kBindingBytes);
      // A record or a procedure that another holder keeps (a local taken
      // from an argument) goes with nothing freed; any other value that is
      // not plain goes as in removeLocals, while the count still holds it.
      if (__builtin_expect(local->value.hasPayload(), 0) && !local->value.releaseShared()) {
        m_localCount = first + left;
        m_localNext = local + 1;
        local->value.release();
        if constexpr (!released)
          return endLocalsDown<true>(local, left - 1, first, level);
      }
    } while (--left != 0);
  }
  m_localCount = first;
  m_localNext = local;
  return released ? ENDED_BY_CALLS : ENDED;
}

// The process-wide diagnostics switch (off at start).
void setDiagnostics(bool on);
bool diagnostics();
// How many errors the scripts of the process have reported (shown or not),
// undefined names included.
uint64_t reportedErrors();

} // namespace quip
