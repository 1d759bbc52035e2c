// The drop and effect builtins in a framework's database with a current game
// engine: where drops and effects start, which render group receives them,
// what dropV's settings change, the clearing of groups, and the failures
// that leave nothing behind.

#include "bindings/Bindings.h"
#include "framework/GameEngine.h"
#include "particle/Drop.h"
#include "particle/DropFactory.h"
#include "particle/ParticleSystem.h"
#include "particle/ParticleSystemDefinition.h"
#include "particle/ParticleSystemFactory.h"
#include "support/BuiltinCases.h"
#include "support/FrameworkTestSupport.h"
#include "text/FormattedText.h"
#include "video/RenderGroup.h"

using quiptest::BuiltinCase;

namespace {

// Fixture for the drop and effect builtins. It makes a test framework the instance and registers
// the framework builtins in the test's script manager. It loads three drops and one particle
// system into the database. No engine is made here: a test that needs one calls engine(), so
// FailuresLeaveNothingBehind can first check every builtin with no engine current.
class EffectTest : public quiptest::BuiltinTest {
protected:
  EffectTest() {
    framework = new testing_support::TestFramework;
    Framework::setInstance(framework);
    bindings::registerFrameworkBuiltins(manager.builtins(), false);
    CorvaneDatabase *database = corvaneDatabase();
    // "spark" is the plain drop. "label" has a formatted text, so the text setting has something
    // to replace. The script frame of "clearer" runs at time 0: it clears the group named null:
    // (the engine's group, as the last test shows) and then starts a spark at 1 2.
    database->dropFactory().loadArray(
        value(L"[(name: spark: lifespan: 2)"
              L" (name: label: lifespan: 2 formattedText: (text: \"7\"))"
              // Clears the group it is in, then starts another drop there.
              L" (name: clearer: lifespan: 2 scriptChannel: (frames: ["
              L"   (type: scriptFrame: time: 0 code: { null: clearEffects spark: 1 2 drop })]))]"));
    // "puff" has no emitters; the tests only need it to be found by name.
    database->particleSystemFactory().loadArray(value(L"[(name: puff: emitters: [])]"));
  }
  // Deletes the engine that engine() may have made, so the next test again starts with none
  // current.
  ~EffectTest() override {
    framework::GameEngine::deleteCurrent();
    testing_support::tearDownFramework();
  }

  // Runs the text and pops its top value. A script that leaves nothing, or leaves something other
  // than an array, gives an empty Array(0), so loadArray is handed nothing to load.
  quip::Array value(const wchar_t *text) {
    quip::Interpreter *interpreter = start(text);
    quip::Token top;
    if (interpreter->stackSize() > 0)
      interpreter->pop(top);
    return top.isArray() ? top.array() : quip::Array(0);
  }

  // The current engine, made on first use.
  framework::GameEngine &engine() {
    // Only makes a NullEngine when none is current, so repeated calls within a test keep the same
    // engine and its groups.
    if (!framework::GameEngine::current())
      framework::GameEngine::setCurrent(new framework::NullEngine);
    return *framework::GameEngine::current();
  }
  video::RenderGroup &gameGroup() { return engine().renderGroup(); }
  video::RenderGroup &frameworkGroup() { return framework->frameworkGroup(); }

  // Records a failure unless the game group holds exactly one child. It returns null when the
  // count is wrong or the child is not a Drop, which is why callers ASSERT_NE it against nullptr
  // before using it.
  Drop *onlyDrop() {
    EXPECT_EQ(gameGroup().size(), 1u);
    return gameGroup().size() == 1 ? dynamic_cast<Drop *>(gameGroup().childAt(0)) : nullptr;
  }
  // The drop that the script starts, taken out of the group.
  Drop *dropOf(const wchar_t *text) {
    // Emptied first, so the one child left afterwards is the drop this script started.
    gameGroup().clear();
    EXPECT_EQ(run(text).errors, "");
    return onlyDrop();
  }

  static void expectAt(const math::Vector2 &p, float x, float y) {
    EXPECT_FLOAT_EQ(p.x, x);
    EXPECT_FLOAT_EQ(p.y, y);
  }

  testing_support::TestFramework *framework = nullptr;
};

TEST_F(EffectTest, FailuresLeaveNothingBehind) {
  // The expected message for a number (3) given where the name symbol was due, as the third
  // argument counted from the top.
  static const std::string name = typeCheck("builtin_drop", "name", "3", "number", "symbol");
  static const std::string args =
      typeCheck("builtin_particleSystemV", "args", "4", "number", "dictionary");
  // With no engine current, every drop and effect builtin fails, even one aimed at the framework's
  // group. clearGameEffects is the exception: it is not an error, and the 5 after it stays on the
  // stack.
  static const BuiltinCase noEngine[] = {
      {L"spark: 1 2 drop", "", "builtin_drop: no game engine is current"},
      {L"spark: 1 2 () dropV", "", "builtin_dropV: no game engine is current"},
      // In world space the engine's transform is needed, whatever the group.
      {L"spark: 1 2 (inWorldSpace: true: display: framework:) dropV", "",
       "builtin_dropV: no game engine is current"},
      {L"puff: 1 2 particleSystem", "", "builtin_particleSystem: no game engine is current"},
      {L"puff: 1 2 () particleSystemV", "", "builtin_particleSystemV: no game engine is current"},
      {L"clearGameEffects 5", "5", ""},
  };
  CHECK_CASES(noEngine);
  // Nothing reached the framework's group: the failing dropV did not add its drop before failing.
  EXPECT_EQ(frameworkGroup().size(), 0u);

  // From here an engine exists, so the cases below fail for their own reasons. The second field is
  // the stack left behind: "spark: 1 2 4 particleSystemV" pops only the bad settings (4), so
  // 'spark' 1 2 remain.
  engine();
  static const BuiltinCase cases[] = {
      {L"3 1 2 drop", "", name.c_str()},
      {L"spark: 1 2 4 particleSystemV", "'spark' 1 2", args.c_str()},
      {L"1 2 drop", "", "builtin_drop: stack underflow"},
      {L"nope: 1 2 drop", "", "builtin_drop: no drop named nope in database framework"},
      {L"spark: 1 2 (display: nowhere:) dropV", "", "builtin_dropV: no render group named nowhere"},
      {L"puff: 1 2 (display: nowhere:) particleSystemV", "",
       "builtin_particleSystemV: no render group named nowhere"},
      {L"nowhere: clearEffects", "", "builtin_clearEffects: no render group named nowhere"},
  };
  CHECK_CASES(cases);
  EXPECT_EQ(gameGroup().size(), 0u);
  EXPECT_EQ(frameworkGroup().size(), 0u);
}

// A drop or an effect at a position that is not finite would blacken the
// whole frame: the call fails naming the argument or setting and starts
// nothing.
TEST_F(EffectTest, PositionsThatAreNotFiniteStartNothing) {
  engine();
  // The arguments are popped from the top until the bad one, and whatever lies below it stays. In
  // "spark: 5 1 0 / drop", ypos (1/0 = inf) is popped and fails, leaving 'spark' 5. In "spark: 0 0
  // / 5 drop", ypos and then xpos (0/0) are popped, leaving only 'spark'. A bad setting empties
  // the stack, because all the arguments were popped before the settings were checked.
  static const BuiltinCase cases[] = {
      {L"spark: 0 0 / 5 drop", "'spark'",
       "builtin_drop: Argument 'xpos' (-nan) is not a finite number."},
      {L"spark: 5 1 0 / drop", "'spark' 5",
       "builtin_drop: Argument 'ypos' (inf) is not a finite number."},
      {L"spark: 1 -1 0 / () dropV", "'spark' 1",
       "builtin_dropV: Argument 'ypos' (-inf) is not a finite number."},
      {L"spark: 1 2 (destX: 0 0 /) dropV", "",
       "builtin_dropV: Argument 'destX' (-nan) is not a finite number."},
      {L"spark: 1 2 (inWorldSpace: true: display: framework: destY: 1 0 /) dropV", "",
       "builtin_dropV: Argument 'destY' (inf) is not a finite number."},
      {L"puff: 0 0 / 2 particleSystem", "'puff'",
       "builtin_particleSystem: Argument 'xpos' (-nan) is not a finite number."},
      {L"puff: 1 -1 0 / (display: framework:) particleSystemV", "'puff' 1",
       "builtin_particleSystemV: Argument 'ypos' (-inf) is not a finite number."},
  };
  CHECK_CASES(cases);
  EXPECT_EQ(gameGroup().size(), 0u);
  EXPECT_EQ(frameworkGroup().size(), 0u);
}

TEST_F(EffectTest, DropsStartAtTheScreenPointOrInTheWorld) {
  engine();
  // In screen space the point is kept as given (10.9, not truncated), and the target is the start
  // itself.
  Drop *plain = dropOf(L"spark: 10.9 20.9 drop");
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->inWorldSpace);
  expectAt(plain->start, 10.9f, 20.9f);
  expectAt(plain->target, 10.9f, 20.9f);

  // Empty settings, and settings of other types, change nothing ("inWorldSpace",
  // a truth value, is of every type: 0 too would be true).
  for (const wchar_t *text :
       {L"spark: 10.9 20.9 () dropV", L"spark: 10.9 20.9 (inWorldSpace: false: destX: a: destY: "
                                      L"\"3\" display: 2 color: [1 0]) dropV"}) {
    SCOPED_TRACE(quiptest::utf8(String(text)));
    Drop *drop = dropOf(text);
    ASSERT_NE(drop, nullptr);
    EXPECT_FALSE(drop->inWorldSpace);
    expectAt(drop->start, 10.9f, 20.9f);
    expectAt(drop->position, 10.9f, 20.9f);
    expectAt(drop->target, 10.9f, 20.9f);
    // A colour setting of the wrong type ([1 0] is too short) leaves the default white.
    EXPECT_EQ(drop->color, math::Color::white);
  }

  // destX alone moves only the target's x; its y stays the start's 20.
  Drop *destX = dropOf(L"spark: 10 20 (destX: 100) dropV");
  ASSERT_NE(destX, nullptr);
  expectAt(destX->target, 100, 20);

  // World space: the point, then the destination, truncated and converted.
  ViewTransform &view = engine().viewTransform();
  // Worked example of the screen-to-world conversion with origin (0, 480) and half a world unit
  // per pixel. The point (10.9, 20.9) is first truncated to (10, 20). Then x becomes 10*0.5 = 5
  // and y becomes (480-20)*0.5 = 230.
  view.screenOrigin = math::Vector2(0, 480);
  view.worldPerPixel = math::Vector2(0.5f, 0.5f);
  // 0 counts as true for inWorldSpace, as the comment above the loop says.
  Drop *world = dropOf(L"spark: 10.9 20.9 (inWorldSpace: 0) dropV");
  ASSERT_NE(world, nullptr);
  EXPECT_TRUE(world->inWorldSpace);
  expectAt(world->start, 5, 230);
  expectAt(world->position, 5, 230);
  expectAt(world->target, 5, 230);
  // The destination is converted the same way: 40.7 truncates to 40, giving 40*0.5 = 20; 80.2
  // truncates to 80, giving (480-80)*0.5 = 200.
  Drop *flying = dropOf(L"spark: 10 20 (inWorldSpace: yes: destX: 40.7 destY: 80.2) dropV");
  ASSERT_NE(flying, nullptr);
  EXPECT_TRUE(flying->inWorldSpace);
  expectAt(flying->target, 20, 200);
  // With inWorldSpace false the destination is neither truncated nor converted, so destY stays
  // 5.5.
  Drop *screen = dropOf(L"spark: 10.9 20.9 (inWorldSpace: false: destY: 5.5) dropV");
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->inWorldSpace);
  expectAt(screen->target, 10.9f, 5.5f);
}

TEST_F(EffectTest, DropSettingsForTextColourAndGroup) {
  engine();
  // The colour's alpha (0.5) is kept, not forced to 1.
  Drop *label = dropOf(L"label: 1 2 (text: \"42\" color: [1 0 0 0.5]) dropV");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->text(), nullptr);
  EXPECT_EQ(label->text()->text(), String(L"42"));
  EXPECT_EQ(label->color, math::Color(1.0f, 0.0f, 0.0f, 0.5f));
  // A definition without text ignores the setting; the drop still starts.
  Drop *spark = dropOf(L"spark: 1 2 (text: \"42\") dropV");
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->text(), nullptr);

  // display: framework: sends the drop to the framework's group alone; the engine's group gets
  // nothing.
  gameGroup().clear();
  EXPECT_EQ(run(L"spark: 1 2 (display: framework:) dropV").errors, "");
  EXPECT_EQ(gameGroup().size(), 0u);
  ASSERT_EQ(frameworkGroup().size(), 1u);
  EXPECT_NE(dynamic_cast<Drop *>(frameworkGroup().childAt(0)), nullptr);
}

TEST_F(EffectTest, ADropWhoseScriptClearsItsOwnGroup) {
  engine();
  // The group's children, in order: spark, clearer, spark.
  EXPECT_EQ(run(L"spark: 5 5 drop clearer: 5 5 drop spark: 6 6 drop").errors, "");
  ASSERT_EQ(gameGroup().size(), 3u);
  // The clearer's script runs inside the group's update: the three go, the
  // running one with them, once the update is over; the one its script
  // started stays.
  gameGroup().update(0.1f);
  ASSERT_EQ(gameGroup().size(), 1u);
  Drop *started = dynamic_cast<Drop *>(gameGroup().childAt(0));
  ASSERT_NE(started, nullptr);
  // The survivor is the spark that the clearer's script started at 1 2. It was added after the
  // clear, so the clear did not take it.
  expectAt(started->start, 1, 2);
  // A second update removes nothing more. The spark's lifespan of 2 outlasts the 0.2 seconds that
  // have passed.
  gameGroup().update(0.1f);
  EXPECT_EQ(gameGroup().size(), 1u);
}

TEST_F(EffectTest, AnUnknownParticleSystemIsAPlaceholderAtThePoint) {
  engine();
  // Each missing name gives a placeholder effect at its point and a line on stderr.
  testing::internal::CaptureStderr();
  EXPECT_EQ(run(L"ghost: 30 40 particleSystem ghost: 50 60 particleSystem").errors, "");
  std::string log = testing::internal::GetCapturedStderr();
  const std::string line =
      "ParticleSystem ghost not found in database framework.  Using placeholder.";
  size_t first = log.find(line);
  EXPECT_NE(first, std::string::npos) << log;
  // The search from first+1 finds no second copy, so the warning for ghost is printed only once
  // although it was asked for twice.
  EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
  ASSERT_EQ(gameGroup().size(), 2u);
  auto *effect = dynamic_cast<ParticleSystem *>(gameGroup().childAt(0));
  ASSERT_NE(effect, nullptr);
  // The placeholder's definition carries the asked-for name, and its position is the point with z
  // 0.
  EXPECT_EQ(effect->definition()->name, Symbol::intern(L"ghost"));
  EXPECT_EQ(effect->getPosition(), math::Vector3(30, 40, 0));
}

TEST_F(EffectTest, EffectsGoToTheirGroupsAndAreClearedWithThem) {
  engine();
  // The first two effects go to the engine's group. Only the third, with display: framework:, goes
  // to the framework's group, carrying its blue colour.
  EXPECT_EQ(run(L"puff: 1 2 particleSystem puff: 3 4 () particleSystemV "
                L"puff: 5 6 (display: framework: color: [0 0 1 1]) particleSystemV")
                .errors,
            "");
  ASSERT_EQ(gameGroup().size(), 2u);
  ASSERT_EQ(frameworkGroup().size(), 1u);
  auto *framed = dynamic_cast<ParticleSystem *>(frameworkGroup().childAt(0));
  ASSERT_NE(framed, nullptr);
  EXPECT_EQ(framed->color, math::Color(0.0f, 0.0f, 1.0f, 1.0f));
  EXPECT_EQ(framed->getPosition(), math::Vector3(5, 6, 0));
  // Children are kept in the order they were started: index 1 is the second puff, at 3 4, still
  // white.
  auto *plain = dynamic_cast<ParticleSystem *>(gameGroup().childAt(1));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getPosition(), math::Vector3(3, 4, 0));
  EXPECT_EQ(plain->color, math::Color::white);

  // clearGameEffects and clearFrameworkEffects each empty only their own group.
  EXPECT_EQ(run(L"clearGameEffects").errors, "");
  EXPECT_EQ(gameGroup().size(), 0u);
  EXPECT_EQ(frameworkGroup().size(), 1u);
  EXPECT_EQ(run(L"clearFrameworkEffects").errors, "");
  EXPECT_EQ(frameworkGroup().size(), 0u);

  // By name: the engine's group is the one clearGameEffects clears.
  EXPECT_EQ(run(L"puff: 1 2 particleSystem puff: 1 2 (display: framework:) particleSystemV "
                L"null: clearEffects")
                .errors,
            "");
  // null: names the engine's group: the game puff is cleared and the framework one stays.
  EXPECT_EQ(gameGroup().size(), 0u);
  EXPECT_EQ(frameworkGroup().size(), 1u);
  // The groups stay and take new effects.
  EXPECT_EQ(run(L"puff: 1 2 particleSystem framework: clearEffects").errors, "");
  EXPECT_EQ(gameGroup().size(), 1u);
  EXPECT_EQ(frameworkGroup().size(), 0u);
}

} // namespace
