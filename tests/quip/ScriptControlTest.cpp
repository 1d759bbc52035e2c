/*
 * Exercises the script-control builtins (messages, select, halt, atomic sections, spawning across
 * managers, parse, read and deserialize, and argument checks) by running small scripts inside a
 * ScriptManager. The fixture registers a fresh Database, makes it current, and attaches two
 * managers, framework and other, to its registry, so builtins that name a manager can find them.
 * The destructor undoes these steps in reverse order. Each test spawns scripts into framework,
 * steps them with update or runUntilItWaits, and compares the operand stack rendered as text.
 */
#include "support/QuipTestSupport.h"

#include "file/Database.h"
#include "quip/ScriptManagerRegistry.h"
#include "quip/Serializer.h"

using namespace quip;
using quiptest::captureOutput;
using quiptest::Diagnostics;
using testing_support::TempFolder;

namespace {

// Translates script text under the source name "test" into the array a manager spawns.
Array code(const wchar_t *text) { return translate(String(text), String(L"test")); }

// Managers registered in a current database, as the engine has them.
class ScriptControlTest : public testing::Test {
protected:
  ScriptControlTest() {
    database = new Database(Symbol::intern(L"controlTest"), String(L"."));
    Database::registerDatabase(database);
    // The current name is saved before setCurrent so the destructor can put it back.
    previous = Database::currentName();
    Database::setCurrent(database->name());
    framework = new ScriptManager(database->scriptManagers(), Symbol::intern(L"framework"));
    testing_support::boundSteps(*framework);
    other = new ScriptManager(database->scriptManagers(), Symbol::intern(L"other"));
    testing_support::boundSteps(*other);
  }
  ~ScriptControlTest() override {
    // The managers are deleted before the database they were registered with is unregistered and
    // deleted.
    delete framework;
    delete other;
    Database::setCurrent(previous);
    Database::unregisterDatabase(database);
    delete database;
  }

  Interpreter *spawn(const wchar_t *name, const wchar_t *text) {
    // Every script spawned here goes into framework, so framework->size() counts it along with
    // whatever it spawns locally.
    return framework->spawn(Symbol::intern(name), code(text));
  }
  static std::string stack(Interpreter *interpreter) {
    // Renders the operand stack as a bracketed list, e.g. the counts 2 and 0 print as "[2 0]".
    return quiptest::utf8(Token(interpreter->operands(), false).toString());
  }

  Database *database;
  Symbol previous;
  ScriptManager *framework;
  ScriptManager *other;
};

TEST_F(ScriptControlTest, MessagesCountLiveReceivers) {
  Interpreter *sender =
      spawn(L"sender", L"{ 1 wait } 'twin' spawnNamed { 1 wait } 'twin' spawnNamed");
  // A zero time step runs the sender to its end and leaves both twins inside their one-second
  // wait; the finished sender is removed, which leaves 2.
  framework->update(20, 0);
  EXPECT_EQ(framework->size(), 2u);
  Interpreter *post = spawn(L"post", L"twin: hello: 5 sendMessage nobody: hello: 5 sendMessage");
  quiptest::runUntilItWaits(post);
  // sendMessage leaves the number of live receivers of that name: 2 for the twins, 0 for a name no
  // script has.
  EXPECT_EQ(stack(post), "[2 0]");
  (void)sender;
  // Run the twins to their end: they no longer receive.
  framework->update(20, 2);
  framework->update(20, 0);
  // By now both twins have ended, so the same message reaches no one.
  Interpreter *late = spawn(L"late", L"twin: hello: 5 sendMessage");
  quiptest::runUntilItWaits(late);
  EXPECT_EQ(stack(late), "[0]");
}

TEST_F(ScriptControlTest, SelectRunsTheHandlerOfAMessage) {
  Interpreter *receiver =
      spawn(L"receiver", L"( ping: { 'gotPing' } timeout: { 'timedOut' } ) 10 select 'after'");
  framework->update(20, 0);
  EXPECT_EQ(receiver->state(), Interpreter::WAITING);
  // sendRemoteMessage addresses a manager by name; it leaves 1 when framework holds the receiver
  // and 0 for the unknown manager "missing".
  Interpreter *remote = other->spawn(Symbol::intern(L"remote"),
                                     code(L"framework: receiver: ping: 7 sendRemoteMessage "
                                          L"missing: receiver: ping: 7 sendRemoteMessage"));
  quiptest::runUntilItWaits(remote);
  EXPECT_EQ(stack(remote), "[1 0]");
  // 0.1 s is far short of the 10 s timeout, so the receiver ends through the queued ping, and the
  // update removes it.
  framework->update(20, 0.1f);
  EXPECT_EQ(framework->size(), 0u);
}

TEST_F(ScriptControlTest, HaltAtomicAndManagerName) {
  // finish runs the script to its end and returns the top operand; halt stops it before 2 is
  // pushed, so the result is 1.
  EXPECT_EQ(framework->finish(spawn(L"a", L"1 halt 2")), Token(1.0f));
  Interpreter *halted = spawn(L"h", L"1 halt 2");
  quiptest::runUntilItWaits(halted);
  EXPECT_EQ(stack(halted), "[1]");
  Interpreter *atomic = spawn(L"at", L"beginAtomic beginAtomic endAtomic 'x'");
  // Three steps enter two atomic sections and leave one, so the script is still atomic.
  for (int i = 0; i < 3; ++i)
    atomic->step();
  EXPECT_EQ(atomic->state(), Interpreter::ATOMIC);
  Interpreter *unmatched = spawn(L"un", L"endAtomic beginAtomic 'x'");
  unmatched->step();
  unmatched->step();
  EXPECT_EQ(unmatched->atomicDepth(), 0);
  EXPECT_EQ(unmatched->state(), Interpreter::RUNNING);
  // currentScriptManager pushes the manager's name as an executable token, which prints bare as
  // [framework].
  Interpreter *name = spawn(L"cur", L"currentScriptManager");
  quiptest::runUntilItWaits(name);
  ASSERT_EQ(name->stackSize(), 1u);
  EXPECT_TRUE(name->operands()[0].isExecutable());
  EXPECT_EQ(stack(name), "[framework]");
  // Halting both managers also halts the caller, so 'notReached' never runs and the update drops
  // it from framework.
  Interpreter *all =
      spawn(L"all", L"{ 5 wait } spawn other: haltAll framework: haltAll 'notReached'");
  framework->update(20, 0);
  EXPECT_FALSE(framework->contains(all));
}

TEST_F(ScriptControlTest, SpawningIntoManagers) {
  Interpreter *spawner =
      spawn(L"s", L"{ 1 } other: spawnRemote { 2 } other: 'named' spawnRemoteNamed "
                  L"{ 3 } spawn { 4 } spawn");
  quiptest::runUntilItWaits(spawner);
  EXPECT_EQ(other->size(), 2u);
  EXPECT_EQ(other->interpreterAt(1)->name(), Symbol::intern(L"named"));
  // runUntilItWaits removes nothing, so the spawner is still listed beside its two local children,
  // and each child is a distinct interpreter.
  EXPECT_EQ(framework->size(), 3u);
  EXPECT_NE(framework->interpreterAt(1), framework->interpreterAt(2));
  Diagnostics on;
  // An unknown manager name makes spawnRemote print a report that starts with the builtin's name.
  std::string printed = captureOutput(
      [&] { quiptest::runUntilItWaits(spawn(L"bad", L"{ 1 } nowhere: spawnRemote")); });
  EXPECT_NE(printed.find("builtin_spawnRemote: "), std::string::npos);
}

TEST_F(ScriptControlTest, SpawnToCompletionRefusesWaits) {
  Diagnostics on;
  Interpreter *caller = nullptr;
  std::string printed = captureOutput([&] {
    // spawnToCompletion runs the inner block without allowing waits: its wait and its select are
    // both refused, yet the block carries on to its end, and the caller then pushes 'caller'.
    caller = spawn(L"caller",
                   L"{ 'inner' 1 wait 'afterWait' ( ) 5 select 'end' } spawnToCompletion 'caller'");
    quiptest::runUntilItWaits(caller);
  });
  EXPECT_EQ(stack(caller), "['caller']");
  size_t first = printed.find("Waiting not allowed while atomic");
  ASSERT_NE(first, std::string::npos);
  // The second search starts past the first match, so the refusal must be printed twice, once for
  // wait and once for select.
  EXPECT_NE(printed.find("Waiting not allowed while atomic", first + 1), std::string::npos);
  // Index 0 holds the caller, so the spawned inner script is at index 1.
  Interpreter *inner = framework->interpreterAt(1);
  ASSERT_NE(inner, nullptr);
  EXPECT_TRUE(inner->isFinished());
  EXPECT_EQ(stack(inner), "['inner' 'afterWait' 'end']");
}

TEST_F(ScriptControlTest, ParseReadAndDeserialize) {
  Interpreter *parsed = spawn(L"p", L"\"1 2\" parse \"\" parse");
  std::string printed = captureOutput([&] { quiptest::runUntilItWaits(parsed); });
  // parse leaves the procedure and true on success; an empty source leaves the failure string and
  // false.
  EXPECT_EQ(stack(parsed), "[{1 2} true \"Parse Failed: No code generated\" false]");
  Interpreter *broken = spawn(L"b", L"\"{ 1\" parse");
  // An unbalanced brace also fails, and the translator writes "translation failed" to the error
  // stream.
  printed = quiptest::captureErrors([&] { quiptest::runUntilItWaits(broken); });
  EXPECT_EQ(stack(broken), "[\"Parse Failed: No code generated\" false]");
  EXPECT_NE(printed.find("translation failed"), std::string::npos);

  TempFolder dir;
  // read runs this file, so answer is defined as 42 in the reader's globals before "answer" is
  // looked up.
  std::string script = dir.write("defs.!", "answer: 42 def");
  String value = dir.wide("value.bin");
  ASSERT_TRUE(Serializer(value).write(Token(code(L"( a: 1 )"), false)));
  std::wstring text = L"\"" + std::wstring(String::fromUtf8(script.c_str()).c_str()) +
                      L"\" read answer \"" + value.c_str() + L"\" deserialize \"" +
                      dir.wide("missing.bin").c_str() + L"\" deserialize";
  Interpreter *reader = spawn(L"r", text.c_str());
  // Loader log lines on stderr are captured and dropped, so only the builtins' printed reports are
  // checked.
  testing::internal::CaptureStderr();
  printed = captureOutput([&] {
    Diagnostics on;
    quiptest::runUntilItWaits(reader);
  });
  testing::internal::GetCapturedStderr();
  // A missing value file makes deserialize push an error token after the two good results.
  EXPECT_EQ(stack(reader), "[42 ['(' 'a' 1 )] <<ERROR>>]");
  EXPECT_NE(printed.find("builtin_deserialize: Unable to open value file: "), std::string::npos);

  // A path that cannot be opened makes read report the path it tried.
  Interpreter *unreadable = spawn(L"u", L"\"/nonexistent/x.!\" read");
  testing::internal::CaptureStderr();
  printed = captureOutput([&] {
    Diagnostics on;
    quiptest::runUntilItWaits(unreadable);
  });
  testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("builtin_read: Unable to parse script: /nonexistent/x.!"),
            std::string::npos);
}

TEST_F(ScriptControlTest, ArgumentErrors) {
  Diagnostics on;
  // Each case pairs a script that gives a builtin too few or wrongly typed operands with the start
  // of the report it should print.
  struct Case {
    const wchar_t *text;
    const char *report;
  } cases[] = {
      {L"wait", "builtin_wait: stack underflow"},
      {L"'x' wait", "builtin_wait: Type-check failed.  Argument 'delay'"},
      {L"1 select", "builtin_select: stack underflow"},
      {L"a: b: \"s\" 1 sendMessage",
       "builtin_sendMessage: Type-check failed.  Argument 'messageId'"},
      {L"\"n\" m: 1 sendMessage",
       "builtin_sendMessage: Type-check failed.  Argument 'interpreterName'"},
      {L"1 spawn", "builtin_spawn: Type-check failed.  Argument 'script'"},
      {L"1 parse", "builtin_parse: Type-check failed.  Argument 'source'"},
      {L"1 read", "builtin_read: Type-check failed.  Argument 'scriptFile'"},
      {L"{ } 1 spawnNamed", "builtin_spawnNamed: Type-check failed.  Argument 'name'"},
      {L"1 haltAll", "builtin_haltAll: Type-check failed.  Argument 'managerName'"},
  };
  for (const Case &c : cases) {
    std::string printed = captureOutput([&] { quiptest::runUntilItWaits(spawn(L"e", c.text)); });
    // On failure, the script text and the whole output are shown.
    EXPECT_NE(printed.find(c.report), std::string::npos) << quiptest::utf8(c.text) << printed;
  }
}

} // namespace
